#pragma once
// Opens a list of files a few at a time between turns of the event loop, so a long series never
// freezes the window: the first file of a batch is opened on its own (and painted before the next
// one is read), then as many as fit in a short slice per turn. Each turn is a posted event of a
// priority below a widget's repaint request, so what a slice changed is painted before the next. A file that fails is
// noted with its reason and the others go on; the batch's failures are handed on together once the queue is empty.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

struct FailedFile {
    QString path;
    QString reason;
};

class CFileLoadQueue : public QObject {
    Q_OBJECT
public:
    // Opens `path`; false with `reason` set when it could not. `remember` is what the file was queued with.
    using OpenFile = std::function<bool(const QString &path, bool remember, QString &reason)>;

    // `sliceMs`: the longest a turn keeps the event loop waiting once the batch's first file is
    // shown (one file at least).
    explicit CFileLoadQueue(OpenFile open, int sliceMs = 40, QObject *parent = nullptr);

    // Adds `paths` after those still waiting; `remember` is passed back to the opener with each.
    void enqueue(const QStringList &paths, bool remember);
    // Files queued and not opened yet.
    int pending() const { return int(m_waiting.size()); }
    bool isLoading() const { return !m_waiting.empty(); }

protected:
    bool event(QEvent *event) override;

signals:
    // After each file: how many of the batch's files are done, of how many queued since it began.
    void progress(int done, int total);
    // The queue ran empty: the files of the batch that opened and those that did not, in order.
    void batchFinished(int opened, const QList<FailedFile> &failed);

private:
    struct Entry {
        QString path;
        bool remember = false;
    };

    void postTurn();
    void openSlice();
    void openOne();
    void finishBatch();

    OpenFile m_open;
    int m_sliceMs;
    bool m_turnPosted = false;
    std::deque<Entry> m_waiting;
    QList<FailedFile> m_failed;
    int m_done = 0;
    int m_total = 0;
    // A slice is running: a box shown by the opener must not start another one inside it.
    bool m_busy = false;
};
