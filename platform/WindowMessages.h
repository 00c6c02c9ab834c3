#pragma once
// Registered messages between windows of different programs of the same user on one desktop.
// A window that takes messages listens on a local socket in the user's runtime folder, named
// after what its peers use to find it (its program name or its title). A request is the message
// name on one line; the answer ("0" on one line) is written once the message has been handled, so
// a sender that waits for it knows the handling is over. Both sides check that the other end
// belongs to the same user.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <set>

class QLocalServer;
class QLocalSocket;

// The socket path of the window found by `windowName`: the user's private runtime folder (see
// privateRuntimeFolder) plus a name made from a hash of `windowName`, so any title gives a short,
// safe file name. Empty when the user has no private runtime folder.
QString windowChannelPath(const QString &windowName);

// Whether the process at the other end of the connected local socket `socketDescriptor` runs
// as the current user.
bool peerIsCurrentUser(qintptr socketDescriptor);

enum class SendResult {
    Answered, // the window handled the message
    NoWindow, // nobody of ours listens under that name
    NoAnswer, // the window took the request but gave no answer in time
};

// Sends `messageName` to the window `windowName` and waits at most `timeoutMs` for the answer.
SendResult sendWindowMessage(const QString &windowName, const QByteArray &messageName, int timeoutMs);

// The receiving side: listens as one window and runs the handler registered for each message.
// It never blocks on a peer: a peer that sends nothing, too much, or never reads the answer is
// dropped after the request time-out.
class WindowMessageServer : public QObject {
public:
    using Handler = std::function<void()>;

    explicit WindowMessageServer(QObject *parent = nullptr);
    ~WindowMessageServer() override;

    // Listens as `windowName`. False when a live window of ours already listens under that name
    // or the socket cannot be made; a socket left behind by a dead process is replaced.
    bool listen(const QString &windowName);
    void close();
    bool isListening() const;
    // Why the last listen failed, in the program's language; empty after one that succeeded.
    const QString &errorString() const { return m_error; }

    // Runs `handler` for each request naming `messageName`; other requests are answered unhandled.
    void setHandler(const QByteArray &messageName, Handler handler);
    // How long a peer may take to send its request, and to go after the answer (default 5000 ms).
    void setRequestTimeout(int milliseconds) { m_requestTimeoutMs = milliseconds; }

private:
    // Records and logs why listening at `path` failed; false.
    bool refuseListening(const QString &reason, const QString &path);
    void acceptConnections();
    void readRequest(QLocalSocket *socket);
    void handleRequest(const QPointer<QLocalSocket> &peer, const QByteArray &messageName);
    void answer(QLocalSocket *socket);

    QLocalServer *m_server;
    std::map<QByteArray, Handler> m_handlers;
    std::set<QLocalSocket *> m_peers;
    int m_requestTimeoutMs = 5000;
    QString m_error;
};
