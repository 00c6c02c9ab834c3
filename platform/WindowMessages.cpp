/*
 * Carries named messages between windows of the same user over local sockets. A sender connects to
 * the socket path derived from the window name, checks the peer's user, writes the name on one
 * line and waits for any full line back. The server accepts up to a fixed number of same-user
 * peers and gives each one a single-shot timer named "deadline". It reads one request line per
 * connection, then runs the handler through a queued call, answers, and disconnects. m_peers
 * tracks the live sockets so that close can abort them.
 */
#include "platform/WindowMessages.h"

#include "platform/PlatformLog.h"
#include "platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The read buffer is set one byte larger than this, so a request with no newline shows up as more
// than 256 buffered bytes and is dropped.
constexpr qint64 kLongestRequest = 256;
constexpr size_t kMostPeers = 16;
constexpr int kProbeTimeoutMs = 500;
const QByteArray kAnswer = "0\n";

// An expired deadline gives 0 here, never a negative wait.
int remainingMs(const QDeadlineTimer &deadline)
{
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

// Connects to the window and checks it is ours; false when nobody of ours listens there.
bool connectToWindow(QLocalSocket &socket, const QString &windowName, const QDeadlineTimer &deadline)
{
    socket.connectToServer(windowChannelPath(windowName));
    // The user check only runs after the connection is made, because short-circuit evaluation
    // skips it when the connect fails.
    return socket.waitForConnected(remainingMs(deadline)) && peerIsCurrentUser(socket.socketDescriptor());
}

bool isLiveServer(const QString &path)
{
    // A socket file that accepts a connection counts as live; one that refuses it was left behind
    // by a dead process.
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(kProbeTimeoutMs);
}

} // namespace

QString windowChannelPath(const QString &windowName)
{
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    // The SHA-256 hex digest is 64 characters, and keeping 32 of them gives a 47-character file
    // name whatever the title's length or characters.
    const QByteArray hash = QCryptographicHash::hash(windowName.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return folder + QStringLiteral("/quenvia-window-") + QString::fromLatin1(hash);
}

bool peerIsCurrentUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    // SO_PEERCRED fills a ucred for the connected peer, and a short length is treated as failure
    // rather than reading a partly filled struct.
    return socketDescriptor >= 0 &&
           getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == geteuid();
}

SendResult sendWindowMessage(const QString &windowName, const QByteArray &messageName, int timeoutMs)
{
    // One deadline covers connecting, writing and reading, so the whole exchange stays within
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (!connectToWindow(socket, windowName, deadline))
        return SendResult::NoWindow;
    socket.write(messageName + '\n');
    socket.flush();
    // Any complete line counts as the answer, because its content is not checked; a disconnect or
    // time-out before that gives NoAnswer.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(remainingMs(deadline)))
            return SendResult::NoAnswer;
    }
    return SendResult::Answered;
}

WindowMessageServer::WindowMessageServer(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // UserAccessOption restricts the socket file to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &WindowMessageServer::acceptConnections);
}

WindowMessageServer::~WindowMessageServer()
{
    close();
}

bool WindowMessageServer::listen(const QString &windowName)
{
    // Listening again first drops the old socket and every connected peer.
    close();
    m_error.clear();
    const QString path = windowChannelPath(windowName);
    if (path.isEmpty())
        return refuseListening(QStringLiteral("没有只属于本用户的运行文件夹"), path);
    // Listening with access options replaces whatever file has the name, so a live window's
    // socket must be recognised first; one left by a dead process goes.
    if (QFileInfo::exists(path)) {
        if (isLiveServer(path))
            return refuseListening(QStringLiteral("另一个窗口已在接收这些消息"), path);
        QLocalServer::removeServer(path);
    }
    // Because of the `||`, a failed listen still records and logs its reason, and false is
    // returned.
    return m_server->listen(path) || refuseListening(m_server->errorString(), path);
}

bool WindowMessageServer::refuseListening(const QString &reason, const QString &path)
{
    m_error = QStringLiteral("%1（%2）").arg(reason, path);
    qCWarning(lcPlatform).noquote() << "cannot listen on" << path << ":" << reason;
    return false;
}

void WindowMessageServer::close()
{
    m_server->close();
    for (QLocalSocket *peer : m_peers) {
        // The signals are cut before the abort, so the disconnected handler cannot erase from
        // m_peers while this loop walks it.
        disconnect(peer, nullptr, this, nullptr);
        peer->abort();
        peer->deleteLater();
    }
    m_peers.clear();
}

bool WindowMessageServer::isListening() const
{
    return m_server->isListening();
}

void WindowMessageServer::setHandler(const QByteArray &messageName, Handler handler)
{
    // A second handler for the same name replaces the first.
    m_handlers[messageName] = std::move(handler);
}

void WindowMessageServer::acceptConnections()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_peers.size() >= kMostPeers || !peerIsCurrentUser(socket->socketDescriptor())) {
            qCWarning(lcPlatform) << "peer refused:"
                                  << (m_peers.size() >= kMostPeers ? "too many peers" : "another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peers.insert(socket);
        socket->setReadBufferSize(kLongestRequest + 1);
        // The timer is a child of the socket, so it dies with the socket; later steps find it by
        // its object name.
        auto *deadline = new QTimer(socket);
        deadline->setObjectName(QStringLiteral("deadline"));
        deadline->setSingleShot(true);
        // Aborting emits disconnected, whose handler removes the peer from m_peers and frees the
        // socket.
        connect(deadline, &QTimer::timeout, socket, [socket] {
            qCWarning(lcPlatform) << "peer timed out";
            socket->abort();
        });
        deadline->start(m_requestTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_peers.erase(socket);
            socket->deleteLater();
        });
        // Data that arrived before readyRead was connected would otherwise wait for the next
        // signal.
        readRequest(socket);
    }
}

void WindowMessageServer::readRequest(QLocalSocket *socket)
{
    // A partial line waits for more data, unless it already exceeds the limit.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest)
            socket->abort();
        return;
    }
    // Only one request is taken per connection; any further bytes are never read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The deadline stops while the handler runs, so handling has no time limit.
    socket->findChild<QTimer *>(QStringLiteral("deadline"))->stop();
    // trimmed removes the newline and any surrounding whitespace, so "name\r\n" matches "name".
    const QByteArray messageName = socket->readLine(kLongestRequest + 1).trimmed();
    // Handled once the socket's signal is over: the handler may run an event loop of its own in
    // which the peer goes away and its socket is freed.
    QMetaObject::invokeMethod(
        this, [this, peer = QPointer<QLocalSocket>(socket), messageName] { handleRequest(peer, messageName); },
        Qt::QueuedConnection);
}

void WindowMessageServer::handleRequest(const QPointer<QLocalSocket> &peer, const QByteArray &messageName)
{
    const auto handler = m_handlers.find(messageName);
    if (handler != m_handlers.end()) {
        // The handler is copied before it is called, so a handler that re-registers its own name
        // does not destroy the function that is running.
        const Handler handle = handler->second;
        handle();
    }
    // The QPointer is null when the peer went away during the handler, so no answer is written
    // then.
    if (peer)
        answer(peer);
}

void WindowMessageServer::answer(QLocalSocket *socket)
{
    // Unknown messages reach this point too and get the same answer.
    socket->write(kAnswer);
    socket->flush();
    // A peer that never reads the answer is dropped when the deadline passes.
    socket->findChild<QTimer *>(QStringLiteral("deadline"))->start(m_requestTimeoutMs);
    // disconnectFromServer waits until the pending answer is written before it closes.
    socket->disconnectFromServer();
}
