#pragma once
// Ends the event loop when the process is asked to stop (SIGTERM, SIGINT, SIGHUP), so shut-down
// runs as after closing the main window: the bar state and the recent files are saved. The signal
// handler only writes a byte to a socket; the loop reads it and quits.

#include <QObject>

class QSocketNotifier;

class QuitOnSignal : public QObject {
public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

    QuitOnSignal(const QuitOnSignal &) = delete;
    QuitOnSignal &operator=(const QuitOnSignal &) = delete;

    // False when the socket pair or a handler could not be set up (the signals then end the
    // process the usual way).
    bool isActive() const { return m_notifier != nullptr; }

private:
    void quitEventLoop();

    QSocketNotifier *m_notifier = nullptr;
};
