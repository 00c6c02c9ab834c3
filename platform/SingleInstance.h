#pragma once
// One running instance of the program per user. The first start holds a lock that the system
// releases when the process ends, however it ends (a killed instance never blocks the next
// start); its main window takes a message by which a later start asks it to come forward.

#include "platform/WindowMessages.h"

#include <QString>

#include <functional>

inline constexpr char kBringForwardMessage[] = "QUENVIA_BRING_FORWARD";

class SingleInstance {
public:
    // `programName` is what the main window listens as (the program's name).
    explicit SingleInstance(const QString &programName);
    ~SingleInstance();

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock; true when no other instance holds it, and this one now does.
    bool acquire();
    bool isAcquired() const { return m_lockFd >= 0; }
    // True when the last acquire failed because no lock could be made at all (no private runtime
    // folder), not because another instance holds it.
    bool lockUnavailable() const { return m_lockUnavailable; }

    // Lets later starts bring the window forward: `bringForward` runs on `window` for each.
    static void acceptBringForward(WindowMessageServer &window, std::function<void()> bringForward);

    // From a later start: asks the running instance to bring its window forward, waiting at
    // most `timeoutMs` for its window to answer (it may still be starting). False when it did not.
    bool bringRunningInstanceForward(int timeoutMs = 5000) const;

private:
    QString m_programName;
    int m_lockFd = -1;
    bool m_lockUnavailable = false;
};
