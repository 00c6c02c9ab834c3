// The program: a QApplication, the application object's start-up, the event loop and shut-down.
//
// With QUENVIA_EXIT_SUMMARY=1 in the environment the program writes "open images: N" on standard
// output after its event loop ends, and "loaded: N" each time its queue of files to open runs
// empty, so a test that drives the running program from outside (the archive program's
// announcements, the command line) can read what it opened.

#include "app/FileLoadQueue.h"
#include "app/QuenviaApp.h"
#include "app/QuenviaDoc.h"
#include "app/QuitOnSignal.h"
#include "platform/FileNames.h"
#include "shell/DesktopFileDialog.h"

#include <QApplication>

#include <cstdio>

namespace {

// On a platform without a screen (offscreen, minimal) nobody could answer a message box; there
// the messages go to standard error instead.
bool dialogsCanBeAnswered()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool summaryAsked()
{
    return qEnvironmentVariableIntValue("QUENVIA_EXIT_SUMMARY") == 1;
}

void writeLoadSummariesWhenAsked(const CQuenviaApp &app)
{
    if (!summaryAsked() || !app.loadQueue())
        return;
    QObject::connect(app.loadQueue(), &CFileLoadQueue::batchFinished, app.loadQueue(), [&app] {
        std::printf("loaded: %d\n", app.document()->GetImageSet().GetCount());
        std::fflush(stdout);
    });
}

void writeExitSummaryWhenAsked(const CQuenviaApp &app)
{
    if (!summaryAsked() || !app.document())
        return;
    std::printf("open images: %d\n", app.document()->GetImageSet().GetCount());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QuitOnSignal quitOnSignal;
    if (dialogsCanBeAnswered())
        installDesktopDialogs();

    // Taken as the bytes they are: file names need not be UTF-8. The toolkit's own options are
    // gone from argv by now.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(fileNameFromBytes(QByteArray(argv[i])));
    CQuenviaApp app;
    if (!app.InitInstance(arguments))
        return app.ExitInstance();
    writeLoadSummariesWhenAsked(app);
    const int status = QApplication::exec();
    writeExitSummaryWhenAsked(app);
    const int exitStatus = app.ExitInstance();
    return status != 0 ? status : exitStatus;
}
