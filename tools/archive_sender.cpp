// Stand-in for the archive program's half of the image announcement: writes the path text into
// the shared block and sends the message to the workstation's window, keeping the block until the
// answer comes. A few switches make it misbehave the ways a peer can.
//
// Exit status: 0 answered (or, misbehaving, done), 1 bad use or no block, 2 no window, 3 no answer.

#include "platform/ImageAnnouncement.h"
#include "platform/SharedBlock.h"
#include "platform/WindowMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

enum ExitStatus { Answered = 0, BadUse = 1, NoWindow = 2, NoAnswer = 3 };

int exitStatusOf(SendResult result)
{
    switch (result) {
    case SendResult::Answered:
        return Answered;
    case SendResult::NoWindow:
        return NoWindow;
    case SendResult::NoAnswer:
        break;
    }
    return NoAnswer;
}

// Sends the request, then neither reads the answer nor goes away until `timeoutMs` has passed.
int sendWithoutReading(const QString &windowName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(windowChannelPath(windowName));
    if (!socket.waitForConnected(timeoutMs))
        return NoWindow;
    socket.write(QByteArray(kImageComingMessage) + '\n');
    socket.waitForBytesWritten(timeoutMs);
    QThread::msleep(static_cast<unsigned long>(timeoutMs));
    return Answered;
}

// Connects and says nothing; answers whether the window hung up within `timeoutMs`.
int stayConnectedSilently(const QString &windowName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(windowChannelPath(windowName));
    if (!socket.waitForConnected(timeoutMs))
        return NoWindow;
    return socket.waitForDisconnected(timeoutMs) ? Answered : NoAnswer;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Announces image files to the workstation."));
    parser.addHelpOption();
    const QCommandLineOption window(QStringLiteral("window"),
                                    QStringLiteral("Window name of the workstation (its program file name)."),
                                    QStringLiteral("name"), QStringLiteral("quenvia"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Longest wait in milliseconds."),
                                     QStringLiteral("ms"), QStringLiteral("30000"));
    const QCommandLineOption blockName(QStringLiteral("block"), QStringLiteral("Name of the shared block."),
                                       QStringLiteral("name"), QString::fromLatin1(kImageBlockName));
    const QCommandLineOption noNul(QStringLiteral("no-nul"), QStringLiteral("Size the block to the text, no NUL."));
    const QCommandLineOption messageOnly(QStringLiteral("message-only"), QStringLiteral("Send without a block."));
    const QCommandLineOption neverRead(QStringLiteral("never-read"), QStringLiteral("Never read the answer."));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Connect and send nothing."));
    parser.addOptions({window, timeout, blockName, noNul, messageOnly, neverRead, silent});
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("Paths separated by |."));
    parser.process(app);

    const QString windowName = parser.value(window);
    bool timeoutIsNumber = false;
    const int timeoutMs = parser.value(timeout).toInt(&timeoutIsNumber);
    if (!timeoutIsNumber || timeoutMs < 0 || parser.positionalArguments().size() > 1) {
        std::fputs("usage: archive_sender [options] [text]\n", stderr);
        return BadUse;
    }
    if (parser.isSet(silent))
        return stayConnectedSilently(windowName, timeoutMs);

    // The text's bytes as given (it comes last): file names need not be UTF-8.
    const QByteArray text = parser.positionalArguments().isEmpty() ? QByteArray() : QByteArray(argv[argc - 1]);
    const QByteArray block = parser.isSet(noNul) ? text : text + '\0';
    std::unique_ptr<SharedBlockWriter> writer;
    if (!parser.isSet(messageOnly)) {
        writer = std::make_unique<SharedBlockWriter>(parser.value(blockName), block.size());
        if (!writer->write(block)) {
            std::fputs("archive_sender: cannot write the shared block\n", stderr);
            return BadUse;
        }
    }
    if (parser.isSet(neverRead))
        return sendWithoutReading(windowName, timeoutMs);
    return exitStatusOf(sendWindowMessage(windowName, kImageComingMessage, timeoutMs));
}
