// Stand-in for a second start of the program: takes the single-instance lock or, when another
// instance holds it, asks that one to bring its window forward. With --hold it stays as the
// running instance, printing "ready" once it listens and "brought forward" for each request.
//
// Exit status: 0 first instance, 1 bad use, 4 the running instance came forward, 5 it did not.

#include "platform/SingleInstance.h"
#include "platform/WindowMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

enum ExitStatus { First = 0, BadUse = 1, BroughtForward = 4, NotAnswered = 5 };

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption hold(QStringLiteral("hold"), QStringLiteral("Stay as the running instance."));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Longest wait in milliseconds."),
                                     QStringLiteral("ms"), QStringLiteral("5000"));
    parser.addOptions({hold, timeout});
    parser.addPositionalArgument(QStringLiteral("program"), QStringLiteral("Program name to hold the instance of."));
    parser.process(app);
    bool timeoutIsNumber = false;
    const int timeoutMs = parser.value(timeout).toInt(&timeoutIsNumber);
    if (parser.positionalArguments().size() != 1 || !timeoutIsNumber || timeoutMs < 0) {
        std::fputs("usage: instance_peer [--hold] [--timeout ms] program\n", stderr);
        return BadUse;
    }
    const QString programName = parser.positionalArguments().front();

    SingleInstance instance(programName);
    if (!instance.acquire())
        return instance.bringRunningInstanceForward(timeoutMs) ? BroughtForward : NotAnswered;
    if (!parser.isSet(hold))
        return First;

    WindowMessageServer window;
    SingleInstance::acceptBringForward(window, [] { say("brought forward"); });
    if (!window.listen(programName))
        return BadUse;
    say("ready");
    return app.exec();
}
