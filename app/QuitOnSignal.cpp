/*
 * Turns SIGTERM, SIGINT and SIGHUP into a quit of the Qt event loop. The handler only writes one
 * byte into one end of a process-wide socket pair. A QSocketNotifier on the other end wakes the
 * loop, which drains the bytes and quits. The sockets are set up once, and the destructor restores
 * default handling before closing them.
 */
#include "app/QuitOnSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] written by the handler, [1] read by the event loop; -1 while no watcher is set up.
int g_signalSockets[2] = {-1, -1};

extern "C" void writeSignalByte(int)
{
    // The handler can interrupt code that is about to read errno, and write may change it.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signalSockets[0], &byte, 1);
    errno = savedErrno;
}

bool installHandlers(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals)
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}

void closeSignalSockets()
{
    close(g_signalSockets[0]);
    close(g_signalSockets[1]);
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

} // namespace

QuitOnSignal::QuitOnSignal(QObject *parent) : QObject(parent)
{
    if (g_signalSockets[0] >= 0)
        return; // one watcher per process
    // Non-blocking, so the handler never waits on a full socket and the drain loop stops once it
    // is empty.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalSockets) != 0) {
        g_signalSockets[0] = g_signalSockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignal::quitEventLoop);
    if (!installHandlers(writeSignalByte)) {
        // Some of the handlers may already be in place, so all of them go back to the default.
        installHandlers(SIG_DFL);
        delete m_notifier;
        m_notifier = nullptr;
        closeSignalSockets();
    }
}

QuitOnSignal::~QuitOnSignal()
{
    if (!m_notifier)
        return;
    // The handlers go before the sockets close, so no signal can write to a closed descriptor.
    installHandlers(SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    closeSignalSockets();
}

void QuitOnSignal::quitEventLoop()
{
    char bytes[16];
    while (read(g_signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::quit();
}
