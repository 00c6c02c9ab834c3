/*
 * Keeps one instance per user with an exclusive flock on a lock file beside the window channel; a
 * later start finds the lock taken and instead asks the first instance, by window message, to come
 * forward. The locked descriptor stays open for the object's life, and closing it in the
 * destructor releases the lock.
 */
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr unsigned long kRetryPauseMs = 100;

// The lock file sits beside the window's socket in the user's runtime folder; empty without one.
QByteArray lockFilePath(const QString &programName)
{
    const QString channel = windowChannelPath(programName);
    return channel.isEmpty() ? QByteArray() : QFile::encodeName(channel + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString &programName) : m_programName(programName) {}

SingleInstance::~SingleInstance()
{
    if (m_lockFd >= 0)
        close(m_lockFd);
}

bool SingleInstance::acquire()
{
    if (isAcquired())
        return true;
    const QByteArray path = lockFilePath(m_programName);
    // O_NOFOLLOW refuses a link planted under the lock file's name.
    const int fd = path.isEmpty() ? -1 : open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Set on every attempt, so it describes only the latest one; a lock held by another instance
    // leaves it false.
    m_lockUnavailable = fd < 0;
    if (fd < 0)
        return false;
    int locked;
    do {
        // LOCK_NB returns at once when another instance holds the lock; only an interrupted call
        // is tried again.
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

void SingleInstance::acceptBringForward(WindowMessageServer &window, std::function<void()> bringForward)
{
    window.setHandler(kBringForwardMessage, std::move(bringForward));
}

bool SingleInstance::bringRunningInstanceForward(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Each send waits only for the time left, so the whole call stays within timeoutMs.
        const int remaining = static_cast<int>(deadline.remainingTime());
        switch (sendWindowMessage(m_programName, kBringForwardMessage, remaining)) {
        case SendResult::Answered:
            return true;
        // The window exists but did not answer in the time left, so waiting longer is not tried.
        case SendResult::NoAnswer:
            return false;
        // No window yet: the instance may still be starting, so the send is repeated every 100 ms
        // until the deadline.
        case SendResult::NoWindow:
            QThread::msleep(kRetryPauseMs);
            break;
        }
    }
    return false;
}
