// Start-up and shut-down of the whole program inside the test process: the settings file beside
// the program, the single-instance rule, colours and title, files named on the command line, File
// Open, the recent files, the command vocabulary as the running program serves it, and the About
// box. Each test runs with a program folder, a working folder and a per-user profile of its own.

#include "app/AboutDlg.h"
#include "app/FileLoadQueue.h"
#include "app/QuenviaApp.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/dicom/DicomImage.h"
#include "image/display/ImageCell.h"
#include "image/files/MemoryBudget.h"
#include "platform/FileDialog.h"
#include "platform/Notifier.h"
#include "platform/SingleInstance.h"
#include "print/FilmPrintManager.h"
#include "print/ui/FilmFormatDlg.h"
#include "print/ui/FilmPrintDlg.h"
#include "settings/ui/EnvironmentOptionDlg.h"
#include "settings/ui/SystemSettingsDlg.h"
#include "settings/ui/WindowPresetDlg.h"
#include "shell/AppGlobals.h"
#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "tests/support/DicomBytes.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <memory>

#include <unistd.h>

namespace {

QString uniqueProgramName()
{
    // Each test uses its own program name, so its single-instance lock never meets the lock of
    // another test or of a parallel run.
    return uniqueName(QStringLiteral("quenvia-apptest"));
}

QString sizeText(CImageCell *cell)
{
    // Gives "none" for a missing cell or a cell without an image. A hole in the list then shows up
    // in the comparison instead of crashing.
    CDicomImage *image = cell ? cell->GetImage() : nullptr;
    return image ? QStringLiteral("%1x%2").arg(image->GetWidth()).arg(image->GetHeight()) : QStringLiteral("none");
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Same isolation as the panels test: a private per-user profile, the temporary folder as
        // working folder, and the configuration file copied in.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("profile")));
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
    }

    void TearDown() override
    {
        // ExitInstance is called whenever an app object exists, including one built by makeApp
        // whose InitInstance returned false.
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        QDir::setCurrent(m_previousFolder);
    }

    // With a trailing slash, as the program folder is handed to the program. The settings file is
    // expected directly inside it.
    QString programFolder() const { return m_folder.path() + u'/'; }

    void writeSettings(const QByteArray &text)
    {
        // Writes the bytes as given, with no line-ending conversion, so tests can use LF or CRLF
        // and compare the file byte for byte later.
        QFile file(m_folder.filePath(QStringLiteral("Brisvane.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Builds the program without starting it, for tests that need a fixed name or a shorter answer
    // timeout before InitInstance.
    CQuenviaApp &makeApp(const QString &programName = uniqueProgramName())
    {
        m_app = std::make_unique<CQuenviaApp>(programFolder(), programName);
        return *m_app;
    }

    // Starts the program and lets it open the command line's files.
    CQuenviaApp &start(const QStringList &arguments = {})
    {
        CQuenviaApp &app = makeApp();
        // EXPECT rather than ASSERT, because the helper must return the reference; a failed start
        // is recorded and the test goes on.
        EXPECT_TRUE(app.InitInstance(arguments));
        EXPECT_TRUE(loaded());
        return app;
    }

    // Waits until every queued file is open or reported.
    bool loaded() const
    {
        // Polls with QTest::qWaitFor's default timeout of five seconds. It returns false if the
        // queue is still loading then.
        return QTest::qWaitFor([this] { return !m_app->loadQueue()->isLoading(); });
    }

    void openChosenFiles()
    {
        // Runs File Open through the router. The file dialog takes the next queued answer from
        // m_fileDialog; with none queued it acts as a cancelled dialog, as
        // CancelledFileOpenChangesNothing shows.
        ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::FileOpen));
        ASSERT_TRUE(loaded());
    }

    // Ends the running program as the event loop's end does, and starts it once more.
    CQuenviaApp &restart()
    {
        // The folders stay in place, so the settings file and recent list written by the first run
        // are there for the second.
        m_app->ExitInstance();
        m_app.reset();
        return start();
    }

    // Width x height of each open image, in the order of the cells.
    QStringList openImages() const
    {
        QStringList sizes;
        const CImageSet &set = m_app->document()->GetImageSet();
        for (int i = 0; i < set.GetCount(); ++i)
            sizes.append(sizeText(set.GetCell(i)));
        return sizes;
    }

    // The enabled/checked state the router reports for a command number.
    CmdUI stateOf(int id) const { return m_app->mainFrame()->router().queryState(id); }

    QString textFile(const char *name)
    {
        const QString path = m_folder.filePath(QLatin1String(name));
        // Writes a small text file under any name, giving a file that exists but is not an image.
        writeFile(path, "not an image\n");
        return path;
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    RecordingNotifier m_messages;
    ScriptedFileDialog m_fileDialog;
    std::unique_ptr<CQuenviaApp> m_app;
};

TEST_F(AppTest, TheSettingsFileLiesInTheProgramFolder)
{
    start();
    EXPECT_EQ(g_strIniPath, m_folder.filePath(QStringLiteral("Brisvane.ini")));
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
    // The frame shows without its menu bar.
    EXPECT_FALSE(m_app->mainFrame()->menuBar()->isVisible());
}

// One colour case: the settings bytes and the six values expected after start-up. Empty settings
// means no file is written at all.
struct ColourCase {
    const char *name;
    QByteArray settings;
    COLORREF bk, foreground, indicate, font, fontToolbar, button;
};

std::ostream &operator<<(std::ostream &out, const ColourCase &c)
{
    return out << c.name;
}

// The third case sets only the font colour. The other five values must match the first case's
// defaults.
const ColourCase kColourCases[] = {
    {"NoFileGivesTheDefaults", "", 9736493, 13947308, 13947308, 0, 0, 11187811},
    {"EveryKeyRead",
     "[SYSCOLOR]\nVIEW_DEFAULT_BK_COLOR=1\nVIEW_DEFAULT_FOREGROUND_COLOR=2\nVIEW_INDICATE_TEXT_BK_COLOR=3\n"
     "VIEW_DEFAULT_FONT_COLOR=4\nVIEW_DEFAULT_FONT_TOOLBAR=5\nVIEW_DEFAULT_BUTTON_COLOR=16777215\n",
     1, 2, 3, 4, 5, 0xFFFFFF},
    {"MissingKeysKeepTheirDefaults", "[SYSCOLOR]\nVIEW_DEFAULT_FONT_COLOR=255\n", 9736493, 13947308, 13947308, 255, 0,
     11187811},
};

class ColourTest : public AppTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, StartUpLoadsTheSixColours)
{
    const ColourCase &c = GetParam();
    // The file is written only for non-empty settings, so the first case covers a missing file,
    // not an empty one.
    if (!c.settings.isEmpty())
        writeSettings(c.settings);
    start();
    EXPECT_EQ(g_crViewBk, c.bk);
    EXPECT_EQ(g_crViewForeground, c.foreground);
    EXPECT_EQ(g_crViewIndicateTextBk, c.indicate);
    EXPECT_EQ(g_crViewFont, c.font);
    EXPECT_EQ(g_nViewFontToolbar, c.fontToolbar);
    EXPECT_EQ(g_crViewButton, c.button);
}

INSTANTIATE_TEST_SUITE_P(Settings, ColourTest, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.name); });

TEST_F(AppTest, TheTitleComesFromTheSettingsFile)
{
    const QString title = QStringLiteral("医学影像工作站");
    // The title is written as UTF-8 bytes under [ProductName], key Quenvia.
    writeSettings("[ProductName]\nQuenvia=" + title.toUtf8() + "\n");
    EXPECT_EQ(start().mainFrame()->windowTitle(), title);
}

TEST_F(AppTest, EveryItemTheRunningProgramEnablesHasAHandler)
{
    CQuenviaApp &app = start({pydicomFile("CT_small.dcm")});
    CommandTable &commands = app.mainFrame()->commands();
    // The states are refreshed first, so isEnabled reflects what the running program allows with
    // one image open.
    commands.updateAll();
    int enabled = 0;
    for (int id : commands.ids()) {
        for (QAction *action : commands.actionsOf(id)) {
            if (action->isEnabled()) {
                ++enabled;
                EXPECT_TRUE(app.mainFrame()->router().handlerOf(id).has_value()) << id;
            }
        }
    }
    // At least one action must be enabled, so the loop cannot pass without checking anything.
    EXPECT_GT(enabled, 0);
}

TEST_F(AppTest, TheShippedExampleSettingsStartTheUsualViewer)
{
    // Uses the example settings file from the resources, with one image open. The title,
    // background colour, 1×1 grid and silence are what that file gives.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Brisvane.ini"), m_folder.filePath("Brisvane.ini")));
    start({pydicomFile("CT_small.dcm")});
    EXPECT_EQ(m_app->mainFrame()->windowTitle(), QStringLiteral("Quenvia 医学影像工作站"));
    EXPECT_EQ(g_crViewBk, 9736493u);
    EXPECT_EQ(m_app->document()->GetImageSet().GetRows(), 1);
    EXPECT_EQ(m_app->document()->GetImageSet().GetColumns(), 1);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AppTest, WithoutATitleKeyTheTitleIsEmpty)
{
    EXPECT_EQ(start().mainFrame()->windowTitle(), QString());
}

TEST_F(AppTest, ALongTitleShowsItsFirst254Characters)
{
    // 300 characters in the key; the title keeps the first 254.
    writeSettings("[ProductName]\nQuenvia=" + QByteArray(300, 'T') + "\n");
    EXPECT_EQ(start().mainFrame()->windowTitle(), QString(254, u'T'));
}

TEST_F(AppTest, ASecondInstanceStartsWhenTheSettingsAllowIt)
{
    // IsStartOtherView=1 lets this start go ahead even though the lock under the same name is
    // already held in this process.
    writeSettings("[other]\nIsStartOtherView=1\n");
    const QString name = uniqueProgramName();
    SingleInstance running(name);
    ASSERT_TRUE(running.acquire());
    EXPECT_TRUE(makeApp(name).InitInstance({}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AppTest, ALaterStartBringsTheRunningInstanceForwardAndEnds)
{
    // The running instance is a real second process that answers "come forward".
    const QString name = uniqueProgramName();
    QProcess running;
    // The peer holds the lock under this name and prints "ready" once it does. Starting only after
    // that line means the lock is surely taken when InitInstance runs.
    running.start(QStringLiteral(QUENVIA_BINARY_DIR "/tools/instance_peer"), {QStringLiteral("--hold"), name});
    ASSERT_TRUE(running.waitForReadyRead(30000));
    ASSERT_EQ(running.readLine().trimmed(), QByteArray("ready"));

    // InitInstance returns false and builds no main frame, and it shows no message. The peer then
    // reports that it was brought forward.
    EXPECT_FALSE(makeApp(name).InitInstance({}));
    EXPECT_EQ(m_app->mainFrame(), nullptr);
    EXPECT_TRUE(m_messages.messages.empty());
    ASSERT_TRUE(running.waitForReadyRead(30000));
    EXPECT_EQ(running.readLine().trimmed(), QByteArray("brought forward"));
    // The peer keeps holding until killed, so it is ended here, not left running.
    running.kill();
    running.waitForFinished();
}

TEST_F(AppTest, AnInstanceWhoseWindowNeverAnswersIsReportedAndTheStartEnds)
{
    // IsStartOtherView other than exactly 1 applies the rule.
    writeSettings("[other]\nIsStartOtherView=2\n");
    const QString name = uniqueProgramName();
    // The lock is held in this process, and no window answers for it.
    SingleInstance running(name);
    ASSERT_TRUE(running.acquire());
    CQuenviaApp &app = makeApp(name);
    // The answer timeout is shortened to 200 ms, so the test waits only briefly before the
    // warning.
    app.setInstanceAnswerTimeout(200);
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("程序已经运行，但出现了意想不到的问题!\n请重新启动。"));
    EXPECT_EQ(m_messages.messages[0].caption, QStringLiteral("报告"));
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Warning);
}

// Without a folder of its own for its lock, the program cannot tell whether another instance runs:
// it says so and starts, instead of claiming one already runs.
TEST_F(AppTest, WithoutAPrivateRuntimeFolderTheStartSaysSoAndGoesOn)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // HOME points at a fresh folder whose runtime entry is a symbolic link to the test folder, and
    // XDG_RUNTIME_DIR is removed. This leaves the program no runtime folder of its own.
    QTemporaryDir fakeHome(QDir::tempPath() + QStringLiteral("/qh-XXXXXX"));
    ASSERT_TRUE(QFile::link(m_folder.path(), fakeHome.filePath(QStringLiteral(".quenvia-runtime"))));
    qputenv("HOME", QFile::encodeName(fakeHome.path()));
    qunsetenv("XDG_RUNTIME_DIR");

    start();

    // The environment is restored before any ASSERT, so a failing check cannot leave HOME changed
    // for later tests.
    qputenv("HOME", home);
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("运行文件夹")));
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
}

TEST_F(AppTest, CommandLineFilesOpenInOrderAndOnesThatFailAreReportedInOneMessage)
{
    const QString missing = m_folder.filePath(QStringLiteral("missing.dcm"));
    const QString notAnImage = textFile("notes.txt");
    // Five arguments: the switch is not counted as a file, the missing file and the text file
    // fail, and the two images open in argument order (128×128, then 64×64). The message therefore
    // counts 2 files.
    start({pydicomFile("CT_small.dcm"), QStringLiteral("-unknown-switch"), missing, notAnImage,
           pydicomFile("MR_small.dcm")});

    EXPECT_EQ(openImages(), (QStringList{"128x128", "64x64"}));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    const QString text = m_messages.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("以下 2 个文件无法打开："))) << text.toStdString();
    EXPECT_TRUE(text.contains(missing + QStringLiteral("\n    文件不存在"))) << text.toStdString();
    EXPECT_TRUE(text.contains(notAnImage)) << text.toStdString();
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
}

// A FIFO nobody writes to would hold a blocking open, and with it the start, forever.
TEST_F(AppTest, ACommandLineFifoOrFolderIsReportedWithoutWaiting)
{
    const QString fifo = m_folder.filePath(QStringLiteral("pipe.dcm"));
    // A FIFO with owner-only permissions and a folder, both named like DICOM files, come before
    // one real image. Each is reported with its own reason, and the image still opens.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = m_folder.filePath(QStringLiteral("folder.dcm"));
    ASSERT_TRUE(QDir().mkdir(folder));
    start({fifo, folder, pydicomFile("CT_small.dcm")});

    EXPECT_EQ(openImages(), QStringList{"128x128"});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    const QString text = m_messages.messages[0].text;
    EXPECT_TRUE(text.contains(fifo + QStringLiteral("\n    不是普通文件"))) << text.toStdString();
    EXPECT_TRUE(text.contains(folder + QStringLiteral("\n    这是一个文件夹"))) << text.toStdString();
}

// The budget set in the settings file holds against a file that claims more pixels than it: the
// file is refused with the reason instead of being read whole.
TEST_F(AppTest, AnImageBeyondTheMemoryBudgetIsRefusedWithTheReason)
{
    // A 1 MB budget against a sparse 2048×2048 image. The file's claimed pixels exceed the budget,
    // while the small CT image fits.
    writeSettings("[Environment]\nImageMemoryMB=1\n");
    const QString large = m_folder.filePath(QStringLiteral("large.dcm"));
    WriteSparseImageFile(large, 2048, 2048);
    start({large, pydicomFile("CT_small.dcm")});
    // Gives the process-wide budget a new value once the files are tried, so this test's 1 MB does
    // not reach later tests in the same process.
    SetImageMemoryBudget(0);

    EXPECT_EQ(openImages(), QStringList{"128x128"});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(large)) << m_messages.messages[0].text.toStdString();
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("内存")))
        << m_messages.messages[0].text.toStdString();
}

// The number of open images each time the view paints.
class PaintLog : public QObject {
public:
    explicit PaintLog(const CImageSet &set) : m_set(set) {}
    // Records the image count on each paint. It returns false, so the paint still reaches the
    // view.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            counts.append(m_set.GetCount());
        return false;
    }
    QList<int> counts;

private:
    const CImageSet &m_set;
};

TEST_F(AppTest, ALongSeriesShowsItsFirstImageAtOnceAndTheRestLoadWhileTheWindowRuns)
{
    // Forty copies of one image plus a missing file: 41 files in the queue.
    const QStringList series(40, pydicomFile("CT_small.dcm"));
    CQuenviaApp &app = makeApp();
    ASSERT_TRUE(app.InitInstance(series + QStringList{m_folder.filePath(QStringLiteral("gone.dcm"))}));
    // InitInstance returns before reading any file; loading goes on afterwards.
    EXPECT_EQ(openImages().size(), 0) << "the start-up itself reads no file";
    PaintLog paints(app.document()->GetImageSet());
    app.view()->installEventFilter(&paints);
    QSignalSpy progress(app.loadQueue(), &CFileLoadQueue::progress);

    // The first progress signal arrives after one file. The status bar shows 1 of 41, and loading
    // is still going on.
    ASSERT_TRUE(progress.wait());
    EXPECT_EQ(openImages(), QStringList{"128x128"});
    EXPECT_EQ(app.mainFrame()->statusBar()->currentMessage(), QStringLiteral("正在打开图像 1/41"));
    EXPECT_TRUE(app.loadQueue()->isLoading());

    ASSERT_TRUE(loaded());
    // The view painted the first image before the next files were read.
    paints.counts.removeAll(0);
    ASSERT_FALSE(paints.counts.isEmpty());
    EXPECT_EQ(paints.counts.first(), 1);
    EXPECT_EQ(openImages().size(), 40);
    // Once the queue is empty the status message is cleared. Only the missing file is reported.
    EXPECT_EQ(app.mainFrame()->statusBar()->currentMessage(), QString());
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("gone.dcm")));
}

// ---- every way of opening files names each file that failed and why, in one message

enum class OpenWay { FileOpen, CommandLine, Announcement };

// A file that must fail, and a piece of text that its reason line must contain.
struct FailingFile {
    QString path;
    QString reason; // part of the reason shown
};

class FailingOpen : public AppTest, public ::testing::WithParamInterface<OpenWay> {
protected:
    std::vector<FailingFile> failingFiles()
    {
        // The failing files are a compressed file, a truncated file, a text file, a folder named
        // like a DICOM file, and a file that does not exist.
        const QString folder = m_folder.filePath(QStringLiteral("a folder.dcm"));
        EXPECT_TRUE(QDir().mkpath(folder));
        return {{pydicomFile("JPEG2000.dcm"), QStringLiteral("1.2.840.10008.1.2.4.91")},
                {pydicomFile("MR_truncated.dcm"), QStringLiteral("无法读取DICOM文件")},
                {textFile("notes.dcm"), QStringLiteral("无法")},
                {folder, QStringLiteral("这是一个文件夹")},
                {m_folder.filePath(QStringLiteral("gone.dcm")), QStringLiteral("文件不存在")}};
    }

    void openThrough(OpenWay way, const QStringList &paths)
    {
        switch (way) {
        case OpenWay::FileOpen:
            start();
            // The dialog answer is queued after start and before File Open, so the dialog returns
            // these paths.
            m_fileDialog.answers.push_back(paths);
            openChosenFiles();
            return;
        case OpenWay::CommandLine:
            start(paths);
            return;
        case OpenWay::Announcement:
            start();
            announce(paths);
            return;
        }
    }

    // The archive program's stand-in announces the paths; its box comes once it has its answer.
    void announce(const QStringList &paths)
    {
        QProcess sender;
        sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sender.start(QStringLiteral(QUENVIA_BINARY_DIR "/tools/archive_sender"),
                     {QStringLiteral("--window"), m_app->programName(), QStringLiteral("--timeout"),
                      QStringLiteral("20000"), paths.join(u'|')});
        ASSERT_TRUE(sender.waitForStarted());
        // The files are queued before the answer; the box comes once they are all tried.
        EXPECT_EQ(finishServing(sender, 30000), 0);
        ASSERT_TRUE(loaded());
    }
};

TEST_P(FailingOpen, NamesEachFileWithItsReasonInOneMessage)
{
    const std::vector<FailingFile> failing = failingFiles();
    // One good file first, then five failing ones. The message must open with the count 5 and only
    // the CT image may open.
    QStringList paths{pydicomFile("CT_small.dcm")};
    for (const FailingFile &file : failing)
        paths << file.path;
    openThrough(GetParam(), paths);

    EXPECT_EQ(openImages(), QStringList{"128x128"});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    const QString text = m_messages.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("以下 %1 个文件无法打开：").arg(failing.size()))) << text.toStdString();
    for (const FailingFile &file : failing) {
        // Each path is followed by a newline in the message. The next line is taken as its reason
        // and must contain the expected text.
        const int at = text.indexOf(file.path + u'\n');
        ASSERT_GE(at, 0) << file.path.toStdString() << "\n" << text.toStdString();
        const QString reason = text.mid(at + file.path.size() + 1).section(u'\n', 0, 0);
        EXPECT_TRUE(reason.contains(file.reason)) << file.path.toStdString() << ": " << reason.toStdString();
    }
}

std::string wayName(const ::testing::TestParamInfo<OpenWay> &info)
{
    // The Announcement case leaves the switch and reaches the final return, so every path through
    // the function returns a name.
    switch (info.param) {
    case OpenWay::FileOpen:
        return "FileOpen";
    case OpenWay::CommandLine:
        return "CommandLine";
    case OpenWay::Announcement:
        break;
    }
    return "Announcement";
}

INSTANTIATE_TEST_SUITE_P(Ways, FailingOpen,
                         ::testing::Values(OpenWay::FileOpen, OpenWay::CommandLine, OpenWay::Announcement), wayName);

TEST_F(AppTest, AFileWithoutReadPermissionIsReportedWithItsReason)
{
    // A process with effective user id 0 can read the file despite its permissions, so the test is
    // skipped there.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString locked = textFile("locked.dcm");
    // The owner may only write, so opening the file for reading is refused.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    start({locked});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("无法打开文件：\n%1\n    没有读取此文件的权限").arg(locked));
}

TEST_F(AppTest, ARecentFileThatNoLongerOpensIsReportedAndLeavesTheList)
{
    const QString path = m_folder.filePath(QStringLiteral("copy.dcm"));
    ASSERT_TRUE(QFile::copy(pydicomFile("CT_small.dcm"), path));
    // The copy opens from the command line and enters the recent list. It is then deleted before
    // being reopened from that list.
    start({path});
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::RecentFile1));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("无法打开文件：\n%1\n    文件不存在").arg(path));
    // Besides the message, the failed entry is removed from the list.
    EXPECT_EQ(m_app->recentFiles().count(), 0);
}

TEST_F(AppTest, CompressedFilesOpenFromTheCommandLine)
{
    // JPEG baseline, JPEG-LS and RLE: their decoders are registered before the command line is read.
    start({pydicomFile("JPEG-lossy.dcm"), pydicomFile("MR_small_jpeg_ls_lossless.dcm"), pydicomFile("MR_small_RLE.dcm"),
           pydicomFile("SC_rgb_jpeg_dcmtk.dcm")});
    EXPECT_EQ(openImages(), (QStringList{"256x1024", "64x64", "64x64", "100x100"}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AppTest, FileOpenOpensEveryChosenFileInTheDialogsOrderAndTheyAccumulate)
{
    start();
    // Two answers are queued. The first opens five files in the dialog's order; the second adds
    // one more, giving six, because opening adds to the set instead of replacing it.
    m_fileDialog.answers.push_back({pydicomFile("CT_small.dcm"), pydicomFile("MR_small.dcm"),
                                    pydicomFile("JPEG-lossy.dcm"), pydicomFile("SC_rgb_jpeg_dcmtk.dcm"),
                                    pydicomFile("MR_small_RLE.dcm")});
    m_fileDialog.answers.push_back({pydicomFile("CT_small.dcm")});
    openChosenFiles();
    EXPECT_EQ(openImages(), (QStringList{"128x128", "64x64", "256x1024", "100x100", "64x64"}));
    openChosenFiles();
    EXPECT_EQ(openImages().size(), 6);

    ASSERT_EQ(m_fileDialog.requests.size(), 2u);
    EXPECT_EQ(m_fileDialog.requests[0].mode, FileDialogRequest::OpenFiles);
    // The filter and default extension are compared verbatim against what the program asks the
    // dialog for.
    EXPECT_EQ(m_fileDialog.requests[0].filter, QStringLiteral("DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||"));
    EXPECT_EQ(m_fileDialog.requests[0].defaultExtension, QStringLiteral("bmp"));
}

TEST_F(AppTest, CancelledFileOpenChangesNothing)
{
    start({pydicomFile("CT_small.dcm")});
    openChosenFiles();
    // No answer is queued, so the dialog is asked once and acts as cancelled. The command-line
    // image and its recent-list entry remain.
    EXPECT_EQ(m_fileDialog.requests.size(), 1u);
    EXPECT_EQ(openImages(), QStringList{"128x128"});
    EXPECT_EQ(m_app->recentFiles().count(), 1);
}

TEST_F(AppTest, FileNewKeepsTheImages)
{
    start({pydicomFile("CT_small.dcm")});
    // File New runs but leaves the image set as it was.
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::FileNew));
    EXPECT_EQ(openImages(), QStringList{"128x128"});
}

TEST_F(AppTest, ExitClosesTheMainWindow)
{
    start();
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::AppExit));
    EXPECT_FALSE(m_app->mainFrame()->isVisible());
}

// The visible texts of the recent-file items of the File menu, from command 57616 on.
QStringList recentFileItems(CMainFrame &frame)
{
    // Finds the menu that holds the first recent-file action, whichever menu that is. If there is
    // none, the list is empty.
    QAction *first = frame.commands().action(Cmd::RecentFile1);
    QMenu *menu = nullptr;
    for (QObject *owner : first->associatedObjects())
        if ((menu = qobject_cast<QMenu *>(owner)))
            break;
    QStringList texts;
    if (!menu)
        return texts;
    // aboutToShow is emitted by hand so the menu refreshes its recent items, as it would when
    // opened, before they are read.
    emit menu->aboutToShow();
    const QList<QAction *> items = menu->actions();
    // Walks from the first recent item up to the next separator. Only visible items are kept, and
    // disabled ones are marked greyed.
    for (qsizetype i = items.indexOf(first); i < items.size() && !items[i]->isSeparator(); ++i)
        if (items[i]->isVisible())
            texts.append(items[i]->text() + (items[i]->isEnabled() ? QString() : QStringLiteral(" (greyed)")));
    return texts;
}

TEST_F(AppTest, RecentFilesListTheLastFourOpenedNewestFirst)
{
    start();
    // With nothing opened, a single greyed placeholder is shown.
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()), QStringList{"最近文件 (greyed)"});

    const QString ct = pydicomFile("CT_small.dcm");
    const QString mr = pydicomFile("MR_small.dcm");
    // Six opens, with MR opened twice: the newest comes first, the repeated MR moves to the top
    // instead of appearing twice, and only four are kept, so CT drops out.
    for (const QString &path : {ct, mr, pydicomFile("JPEG-lossy.dcm"), pydicomFile("MR_small_RLE.dcm"),
                                pydicomFile("SC_rgb_jpeg_dcmtk.dcm"), mr})
        ASSERT_TRUE(m_app->OpenDocumentFile(path));
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()),
              (QStringList{"&1 " + mr, "&2 " + pydicomFile("SC_rgb_jpeg_dcmtk.dcm"),
                           "&3 " + pydicomFile("MR_small_RLE.dcm"), "&4 " + pydicomFile("JPEG-lossy.dcm")}));

    // The list outlives the program.
    restart();
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()).size(), 4);
    // After the restart, the first entry is MR_small, which opens as 64×64.
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::RecentFile1));
    EXPECT_EQ(openImages(), QStringList{"64x64"});
}

TEST_F(AppTest, ARecentFileThatNoLongerOpensLeavesTheList)
{
    const QString copy = m_folder.filePath(QStringLiteral("copy.dcm"));
    ASSERT_TRUE(QFile::copy(pydicomFile("CT_small.dcm"), copy));
    start({copy});
    // The list holds only the command-line copy before the copy is deleted.
    ASSERT_EQ(m_app->recentFiles().count(), 1);
    ASSERT_TRUE(QFile::remove(copy));

    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::RecentFile1));
    EXPECT_EQ(m_app->recentFiles().count(), 0);
    // With the list empty, the greyed placeholder comes back.
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()), QStringList{"最近文件 (greyed)"});
}

TEST_F(AppTest, AFileWithAnAmpersandShowsItInTheMenu)
{
    const QString odd = m_folder.filePath(QStringLiteral("R&D.dcm"));
    ASSERT_TRUE(QFile::copy(pydicomFile("CT_small.dcm"), odd));
    start({odd});
    // In a menu text a single '&' marks a mnemonic, so the path shows it doubled. The "&1 " prefix
    // is the mnemonic itself.
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()), QStringList{"&1 " + m_folder.filePath(QStringLiteral("R&&D.dcm"))});
}

TEST_F(AppTest, TheRunningProgramServesEveryCommandWhereTheCatalogSays)
{
    start();
    CommandRouter &router = m_app->mainFrame()->router();
    // Each catalog entry must be handled at the step the catalog names.
    for (const CommandInfo &info : commandCatalog()) {
        const std::optional<CommandRouter::Step> step = router.handlerOf(info.id);
        switch (info.handledBy) {
        case HandledBy::Nobody:
            EXPECT_FALSE(step.has_value()) << info.id;
            // value_or(true) treats an unset state as enabled, so a command without a handler must
            // be explicitly greyed.
            EXPECT_FALSE(stateOf(info.id).enabled().value_or(true)) << info.id << " has no handler and is greyed";
            break;
        case HandledBy::Application:
            EXPECT_EQ(step, CommandRouter::Step::Application) << info.id;
            break;
        case HandledBy::Frame:
            EXPECT_EQ(step, CommandRouter::Step::Frame) << info.id;
            break;
        case HandledBy::Document:
            EXPECT_EQ(step, CommandRouter::Step::Document) << info.id;
            break;
        case HandledBy::View:
            // The view's own commands come with its mouse modes and dialogs; none reaches another step.
            EXPECT_TRUE(!step || *step == CommandRouter::Step::View) << info.id;
            break;
        }
    }
    // The four basic commands must be enabled, or at least not greyed.
    for (int id : {Cmd::FileOpen, Cmd::FileNew, Cmd::AppAbout, Cmd::AppExit})
        EXPECT_TRUE(stateOf(id).enabled().value_or(true)) << id;
}

TEST_F(AppTest, ShowPrintDialogShowsTheFilmPrintDialogOverTheFramesFilm)
{
    start();
    CFilmPrintDlg *dialog = m_app->filmPrintDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible()) << "made hidden at start-up";
    // The dialog is made at start-up as a hidden child of the frame.
    EXPECT_EQ(dialog->parentWidget(), m_app->mainFrame());

    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::ShowPrintDialog));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->preview().imageSet(), m_app->mainFrame()->filmImageSet());

    // The chosen format reaches the frame's print manager.
    QTimer::singleShot(0, [] {
        if (auto *chooser = qobject_cast<CFilmFormatDlg *>(QApplication::activeModalWidget()))
            chooser->button(1047)->click();
    });
    dialog->button(1114)->click();
    DVPSStoredPrint &storedPrint = m_app->mainFrame()->printManager()->printInterface()->getPrintHandler();
    EXPECT_EQ(storedPrint.getImageDisplayFormatColumns(), 3u);
    EXPECT_EQ(storedPrint.getImageDisplayFormatRows(), 2u);

    // The notifier answers No to the next question, so closing asks once and the dialog closes.
    m_messages.answer = MessageAnswer::No;
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_EQ(m_messages.messages.back().text, QStringLiteral("您想取消打印么"));
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::ShowPrintDialog));
    EXPECT_TRUE(dialog->isVisible()) << "shown again after closing";
}

TEST_F(AppTest, KeysWorkWhileTheMenuBarIsHidden)
{
    start({pydicomFile("CT_small.dcm"), pydicomFile("MR_small.dcm")});
    CMainFrame &frame = *m_app->mainFrame();
    // The frame is made active and the view focused, so key presses go to the view with the menu
    // bar hidden.
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    m_app->view()->setFocus();
    ASSERT_FALSE(frame.menuBar()->isVisible());
    CImageSet &set = m_app->document()->GetImageSet();

    // Key 4 gives 2 rows. Return then switches to 1 row and back to 2.
    QTest::keyClick(m_app->view(), Qt::Key_4);
    EXPECT_EQ(set.GetRows(), 2);
    QTest::keyClick(m_app->view(), Qt::Key_Return);
    EXPECT_EQ(set.GetRows(), 1);
    QTest::keyClick(m_app->view(), Qt::Key_Return);
    EXPECT_EQ(set.GetRows(), 2);

    // Ctrl+O reaches File Open without the menu bar and asks the dialog once.
    QTest::keyClick(m_app->view(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_fileDialog.requests.size(), 1u);
}

TEST_F(AppTest, SystemSettingsOpenFromTheCommandTableWriteTheFileAndPushTheStyles)
{
    // Settings with CRLF line ends and 3 display rows. The file later written must keep that line
    // and its CRLF.
    writeSettings("[Environment]\r\nDisplayRowNum=3\r\n");
    start({pydicomFile("CT_small.dcm")});
    CQuenviaView *view = m_app->view();
    bool opened = false;
    // The zero-delay timer runs inside the modal dialog's event loop. It checks the dialog's
    // parent and rows, sets 4 columns, switches to the second page, changes two colours and
    // accepts.
    QTimer::singleShot(0, view, [&] {
        auto *dialog = qobject_cast<CSystemSettingsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_EQ(dialog->parentWidget(), view);
        EXPECT_EQ(dialog->environmentPage()->rowsBox()->value(), 3);
        dialog->environmentPage()->columnsBox()->setValue(4);
        dialog->sheet()->setCurrentIndex(1);
        OverlayStyles styles = dialog->otherPage()->styles();
        styles.annotation = RGB(1, 2, 3);
        styles.patientText = RGB(4, 5, 6);
        dialog->otherPage()->setStyles(styles);
        dialog->accept();
    });
    m_app->mainFrame()->commands().action(Cmd::SystemSettings)->trigger();
    // If the dialog never opened, the timer found nothing modal and the rest is meaningless, so
    // the test stops here.
    ASSERT_TRUE(opened);

    QFile file(m_folder.filePath(QStringLiteral("Brisvane.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The existing key stays first. The other keys follow in this order, with the new column
    // count, and a [Quenvia] section with its four values comes after.
    EXPECT_EQ(file.readAll(), QByteArray("[Environment]\r\nDisplayRowNum=3\r\nTempDir=\r\nExternalExe=\r\n"
                                         "DoubleClick=0\r\nDisplayColNum=4\r\n[Quenvia]\r\nMagHeight=200\r\n"
                                         "MagWidth=200\r\nMagScale=2\r\nFilmRate=25\r\n"));
    COLORREF annotation = 0;
    // The accepted annotation colour reaches the image set. The patient text colour reaches the
    // view and the first cell.
    m_app->document()->GetImageSet().GetAnnotationStyle(&annotation, nullptr, nullptr);
    EXPECT_EQ(annotation, RGB(1, 2, 3));
    EXPECT_EQ(view->patientTextColour(), RGB(4, 5, 6));
    EXPECT_EQ(m_app->document()->GetImageSet().GetCell(0)->GetPatientTextColour(), RGB(4, 5, 6));
}

TEST_F(AppTest, CancelledSystemSettingsWriteNothing)
{
    start();
    bool opened = false;
    QTimer::singleShot(0, m_app->view(), [&opened] {
        auto *dialog = qobject_cast<CSystemSettingsDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        // The rows are changed and then the dialog is cancelled. No settings file may be created
        // at all.
        dialog->environmentPage()->rowsBox()->setValue(6);
        dialog->reject();
    });
    m_app->mainFrame()->commands().action(Cmd::SystemSettings)->trigger();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Brisvane.ini"))));
}

TEST_F(AppTest, TheWindowPresetCommandOpensTheEditorOnTheSettingsDatabase)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("app-presets"));
        db.setDatabaseName(m_folder.filePath(QStringLiteral("presets.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("create table G_Window (W_ID integer primary key, WinTitle varchar(64), "
                                              "WinWidth double precision, WinLevel double precision)")));
        ASSERT_TRUE(query.exec(QStringLiteral("insert into G_Window values (1, '腹部', 400, 40)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("app-presets"));
    // A relative database file name, found in the test folder, which is both program and working
    // folder.
    writeSettings("[reporter]\nDatabaseType=ACCESS\nDBFile=presets.db\n");
    start();
    QStringList shown;
    // The zero-delay timer reads the modal editor's title and first row, then accepts it.
    QTimer::singleShot(0, [&shown] {
        auto *editor = qobject_cast<CWindowPresetDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        const QAbstractItemModel &rows = editor->presets();
        shown = QStringList{editor->windowTitle(), rows.index(0, 0).data().toString(),
                            rows.index(0, 1).data().toString(), rows.index(0, 2).data().toString()};
        editor->accept();
    });
    m_app->mainFrame()->commands().action(Cmd::WindowPresetEditor)->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("标准窗值设置"), QStringLiteral("腹部"), QStringLiteral("400"),
                                  QStringLiteral("40")}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AppTest, TheWindowPresetCommandReportsAMissingDatabase)
{
    writeSettings("[reporter]\nDatabaseType=ACCESS\nDBFile=missing.db\n");
    start();
    m_app->mainFrame()->commands().action(Cmd::WindowPresetEditor)->trigger();
    ASSERT_EQ(m_messages.messages.size(), 1u);
    // The missing database is reported once with this text and caption.
    EXPECT_EQ(m_messages.messages[0].text, QStringLiteral("没有找到数据库！"));
    EXPECT_EQ(m_messages.messages[0].caption, QStringLiteral("ACCESS数据库连接失败"));
    // Trying to open the database does not create the file.
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("missing.db"))));
}

TEST(AboutBox, ShowsTheProgramVersionAndALink)
{
    // Built alone, without a running program, to check its title, version text, non-empty about
    // text and link.
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quenvia"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("version"))->text(), QStringLiteral("Quenvia Version 1.0"));
    EXPECT_FALSE(about.findChild<QLabel *>(QStringLiteral("about"))->text().isEmpty());
    QLabel *link = about.findChild<QLabel *>(QStringLiteral("link"));
    EXPECT_TRUE(link->openExternalLinks());
    // The link label opens external links itself, and its text holds the dialog's own link
    // address.
    EXPECT_TRUE(link->text().contains(CAboutDlg::linkAddress()));
    EXPECT_FALSE(programIcon().isNull());
}

} // namespace
