// Stand-in for the report program's half of the image hand-off: listens as a window with the given
// title and, for each "WM_REPORT_IMAGECOMING", reads the path from the shared block while handling
// the message and checks that it names a JPEG file. Prints "listening" once it takes messages, then
// one line per message: "image <path>" or "bad <reason>". Runs until --timeout has passed or it is
// stopped.
//
// Exit status: 0 when it took a message, 1 bad use, 2 cannot listen, 3 no message came.

#include "platform/ReportHandOff.h"
#include "platform/WindowMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

enum ExitStatus { TookMessages = 0, BadUse = 1, CannotListen = 2, NoMessage = 3 };

void printLine(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// What the report program would take from one message.
QString describeHandOff(const QString &blockName)
{
    const std::optional<QString> path = readReportImagePath(blockName);
    if (!path)
        return QStringLiteral("bad no block");
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("bad cannot open ") + *path;
    if (!file.read(3).startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("bad not a JPEG ") + *path;
    return QStringLiteral("image ") + *path;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes images handed to the report program."));
    parser.addHelpOption();
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Window title to listen as."),
                                   QStringLiteral("text"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Longest wait in milliseconds."),
                                     QStringLiteral("ms"), QStringLiteral("30000"));
    const QCommandLineOption blockName(QStringLiteral("block"), QStringLiteral("Name of the shared block."),
                                       QStringLiteral("name"), QString::fromLatin1(kReportBlockName));
    parser.addOptions({title, timeout, blockName});
    parser.process(app);

    bool timeoutIsNumber = false;
    const int timeoutMs = parser.value(timeout).toInt(&timeoutIsNumber);
    if (!parser.isSet(title) || !timeoutIsNumber || timeoutMs < 0) {
        std::fputs("usage: report_receiver --title text [--timeout ms] [--block name]\n", stderr);
        return BadUse;
    }

    WindowMessageServer window;
    if (!window.listen(parser.value(title)))
        return CannotListen;
    bool tookMessage = false;
    const QString block = parser.value(blockName);
    window.setHandler(kReportImageMessage, [&] {
        printLine(describeHandOff(block));
        tookMessage = true;
    });
    QTimer::singleShot(timeoutMs, &app, [&] { app.exit(tookMessage ? TookMessages : NoMessage); });
    printLine(QStringLiteral("listening"));
    return app.exec();
}
