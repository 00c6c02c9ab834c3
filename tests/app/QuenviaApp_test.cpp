// Start-up and shut-down of the whole program inside the test process: the settings file beside
// the program, the single-instance rule, colours and title, files named on the command line, File
// Open, the recent files, the command vocabulary as the running program serves it, and the About
// box. Each test runs with a program folder, a working folder and a per-user profile of its own.

#include "app/AboutDlg.h"
#include "app/QuenviaApp.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/dicom/DicomImage.h"
#include "image/display/ImageCell.h"
#include "image/files/MemoryBudget.h"
#include "platform/FileDialog.h"
#include "platform/Notifier.h"
#include "platform/SingleInstance.h"
#include "shell/AppGlobals.h"
#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "tests/support/DicomBytes.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString uniqueProgramName()
{
    return uniqueName(QStringLiteral("quenvia-apptest"));
}

QString sizeText(CImageCell* cell)
{
    CDicomImage* image = cell ? cell->GetImage() : nullptr;
    return image ? QStringLiteral("%1x%2").arg(image->GetWidth()).arg(image->GetHeight()) : QStringLiteral("none");
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("profile")));
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
    }

    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        QDir::setCurrent(m_previousFolder);
    }

    QString programFolder() const { return m_folder.path() + u'/'; }

    void writeSettings(const QByteArray& text)
    {
        QFile file(m_folder.filePath(QStringLiteral("Brisvane.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    CQuenviaApp& makeApp(const QString& programName = uniqueProgramName())
    {
        m_app = std::make_unique<CQuenviaApp>(programFolder(), programName);
        return *m_app;
    }

    CQuenviaApp& start(const QStringList& arguments = {})
    {
        CQuenviaApp& app = makeApp();
        EXPECT_TRUE(app.InitInstance(arguments));
        return app;
    }

    // Ends the running program as the event loop's end does, and starts it once more.
    CQuenviaApp& restart()
    {
        m_app->ExitInstance();
        m_app.reset();
        return start();
    }

    // Width x height of each open image, in the order of the cells.
    QStringList openImages() const
    {
        QStringList sizes;
        const CImageSet& set = m_app->document()->GetImageSet();
        for (int i = 0; i < set.GetCount(); ++i)
            sizes.append(sizeText(set.GetCell(i)));
        return sizes;
    }

    CmdUI stateOf(int id) const { return m_app->mainFrame()->router().queryState(id); }

    QString textFile(const char* name)
    {
        const QString path = m_folder.filePath(QLatin1String(name));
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
    EXPECT_FALSE(m_app->mainFrame()->menuBar()->isVisible());
}

struct ColourCase {
    const char* name;
    QByteArray settings;
    COLORREF bk, foreground, indicate, font, fontToolbar, button;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) { return out << c.name; }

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
    const ColourCase& c = GetParam();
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
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(AppTest, TheTitleComesFromTheSettingsFile)
{
    const QString title = QStringLiteral("医学影像工作站");
    writeSettings("[ProductName]\nQuenvia=" + title.toUtf8() + "\n");
    EXPECT_EQ(start().mainFrame()->windowTitle(), title);
}

TEST_F(AppTest, TheShippedExampleSettingsStartTheUsualViewer)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Brisvane.ini"), m_folder.filePath("Brisvane.ini")));
    start({pydicomFile("CT_small.dcm")});
    EXPECT_EQ(m_app->mainFrame()->windowTitle(), QStringLiteral("Quenvia 医学影像工作站"));
    EXPECT_EQ(g_crViewBk, 9736493u);
    EXPECT_EQ(m_app->document()->GetImageSet().GetRows(), 1);
    EXPECT_EQ(m_app->document()->GetImageSet().GetColumns(), 1);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AppTest, WithoutATitleKeyTheTitleIsEmpty) { EXPECT_EQ(start().mainFrame()->windowTitle(), QString()); }

TEST_F(AppTest, ALongTitleShowsItsFirst254Characters)
{
    writeSettings("[ProductName]\nQuenvia=" + QByteArray(300, 'T') + "\n");
    EXPECT_EQ(start().mainFrame()->windowTitle(), QString(254, u'T'));
}

TEST_F(AppTest, ASecondInstanceStartsWhenTheSettingsAllowIt)
{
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
    running.start(QStringLiteral(QUENVIA_BINARY_DIR "/tools/instance_peer"), {QStringLiteral("--hold"), name});
    ASSERT_TRUE(running.waitForReadyRead(30000));
    ASSERT_EQ(running.readLine().trimmed(), QByteArray("ready"));

    EXPECT_FALSE(makeApp(name).InitInstance({}));
    EXPECT_EQ(m_app->mainFrame(), nullptr);
    EXPECT_TRUE(m_messages.messages.empty());
    ASSERT_TRUE(running.waitForReadyRead(30000));
    EXPECT_EQ(running.readLine().trimmed(), QByteArray("brought forward"));
    running.kill();
    running.waitForFinished();
}

TEST_F(AppTest, AnInstanceWhoseWindowNeverAnswersIsReportedAndTheStartEnds)
{
    // IsStartOtherView other than exactly 1 applies the rule.
    writeSettings("[other]\nIsStartOtherView=2\n");
    const QString name = uniqueProgramName();
    SingleInstance running(name);
    ASSERT_TRUE(running.acquire());
    EXPECT_FALSE(makeApp(name).InitInstance({}));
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
    QTemporaryDir fakeHome(QDir::tempPath() + QStringLiteral("/qh-XXXXXX"));
    ASSERT_TRUE(QFile::link(m_folder.path(), fakeHome.filePath(QStringLiteral(".quenvia-runtime"))));
    qputenv("HOME", QFile::encodeName(fakeHome.path()));
    qunsetenv("XDG_RUNTIME_DIR");

    start();

    qputenv("HOME", home);
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("运行文件夹")));
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
}

TEST_F(AppTest, CommandLineFilesOpenInOrderAndOnesThatFailAreReported)
{
    const QString missing = m_folder.filePath(QStringLiteral("missing.dcm"));
    const QString notAnImage = textFile("notes.txt");
    start({pydicomFile("CT_small.dcm"), QStringLiteral("-unknown-switch"), missing, notAnImage,
           pydicomFile("MR_small.dcm")});

    EXPECT_EQ(openImages(), (QStringList{"128x128", "64x64"}));
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(missing)) << m_messages.messages[0].text.toStdString();
    EXPECT_TRUE(m_messages.messages[1].text.contains(notAnImage)) << m_messages.messages[1].text.toStdString();
    EXPECT_TRUE(m_app->mainFrame()->isVisible());
}

// A FIFO nobody writes to would hold a blocking open, and with it the start, forever.
TEST_F(AppTest, ACommandLineFifoOrFolderIsReportedAtOnce)
{
    const QString fifo = m_folder.filePath(QStringLiteral("pipe.dcm"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = m_folder.filePath(QStringLiteral("folder.dcm"));
    ASSERT_TRUE(QDir().mkdir(folder));
    start({fifo, folder, pydicomFile("CT_small.dcm")});

    EXPECT_EQ(openImages(), QStringList{"128x128"});
    ASSERT_GE(m_messages.messages.size(), 2u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(fifo)) << m_messages.messages[0].text.toStdString();
    EXPECT_TRUE(m_messages.messages.back().text.contains(folder)) << m_messages.messages.back().text.toStdString();
}

// The budget set in the settings file holds against a file that claims more pixels than it: the
// file is refused with the reason instead of being read whole.
TEST_F(AppTest, AnImageBeyondTheMemoryBudgetIsRefusedWithTheReason)
{
    writeSettings("[Environment]\nImageMemoryMB=1\n");
    const QString large = m_folder.filePath(QStringLiteral("large.dcm"));
    WriteSparseImageFile(large, 2048, 2048);
    start({large, pydicomFile("CT_small.dcm")});
    SetImageMemoryBudget(0);

    EXPECT_EQ(openImages(), QStringList{"128x128"});
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_TRUE(m_messages.messages[0].text.contains(large)) << m_messages.messages[0].text.toStdString();
    EXPECT_TRUE(m_messages.messages[0].text.contains(QStringLiteral("memory"))) << m_messages.messages[0].text.toStdString();
}

TEST_F(AppTest, CompressedFilesOpenFromTheCommandLine)
{
    // JPEG baseline, JPEG-LS and RLE: their decoders are registered before the command line is read.
    start({pydicomFile("JPEG-lossy.dcm"), pydicomFile("MR_small_jpeg_ls_lossless.dcm"),
           pydicomFile("MR_small_RLE.dcm"), pydicomFile("SC_rgb_jpeg_dcmtk.dcm")});
    EXPECT_EQ(openImages(), (QStringList{"256x1024", "64x64", "64x64", "100x100"}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AppTest, FileOpenOpensEveryChosenFileInTheDialogsOrderAndTheyAccumulate)
{
    start();
    m_fileDialog.answers.push_back({pydicomFile("CT_small.dcm"), pydicomFile("MR_small.dcm"),
                                    pydicomFile("JPEG-lossy.dcm"), pydicomFile("SC_rgb_jpeg_dcmtk.dcm"),
                                    pydicomFile("MR_small_RLE.dcm")});
    m_fileDialog.answers.push_back({pydicomFile("CT_small.dcm")});
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::FileOpen));
    EXPECT_EQ(openImages(), (QStringList{"128x128", "64x64", "256x1024", "100x100", "64x64"}));
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::FileOpen));
    EXPECT_EQ(openImages().size(), 6);

    ASSERT_EQ(m_fileDialog.requests.size(), 2u);
    EXPECT_EQ(m_fileDialog.requests[0].mode, FileDialogRequest::OpenFiles);
    EXPECT_EQ(m_fileDialog.requests[0].filter, QStringLiteral("DICOM文件 (*.dcm)|*.dcm|所有文件 (*.*)|*.*||"));
    EXPECT_EQ(m_fileDialog.requests[0].defaultExtension, QStringLiteral("bmp"));
}

TEST_F(AppTest, CancelledFileOpenChangesNothing)
{
    start({pydicomFile("CT_small.dcm")});
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::FileOpen));
    EXPECT_EQ(m_fileDialog.requests.size(), 1u);
    EXPECT_EQ(openImages(), QStringList{"128x128"});
    EXPECT_EQ(m_app->recentFiles().count(), 1);
}

TEST_F(AppTest, FileNewKeepsTheImages)
{
    start({pydicomFile("CT_small.dcm")});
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
QStringList recentFileItems(CMainFrame& frame)
{
    QAction* first = frame.commands().action(Cmd::RecentFile1);
    QMenu* menu = nullptr;
    for (QObject* owner : first->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(owner)))
            break;
    QStringList texts;
    if (!menu)
        return texts;
    emit menu->aboutToShow();
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = items.indexOf(first); i < items.size() && !items[i]->isSeparator(); ++i)
        if (items[i]->isVisible())
            texts.append(items[i]->text() + (items[i]->isEnabled() ? QString() : QStringLiteral(" (greyed)")));
    return texts;
}

TEST_F(AppTest, RecentFilesListTheLastFourOpenedNewestFirst)
{
    start();
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()), QStringList{"最近文件 (greyed)"});

    const QString ct = pydicomFile("CT_small.dcm");
    const QString mr = pydicomFile("MR_small.dcm");
    for (const QString& path : {ct, mr, pydicomFile("JPEG-lossy.dcm"), pydicomFile("MR_small_RLE.dcm"),
                                pydicomFile("SC_rgb_jpeg_dcmtk.dcm"), mr})
        ASSERT_TRUE(m_app->OpenDocumentFile(path));
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()),
              (QStringList{"&1 " + mr, "&2 " + pydicomFile("SC_rgb_jpeg_dcmtk.dcm"), "&3 " + pydicomFile("MR_small_RLE.dcm"),
                           "&4 " + pydicomFile("JPEG-lossy.dcm")}));

    // The list outlives the program.
    restart();
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()).size(), 4);
    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::RecentFile1));
    EXPECT_EQ(openImages(), QStringList{"64x64"});
}

TEST_F(AppTest, ARecentFileThatNoLongerOpensLeavesTheList)
{
    const QString copy = m_folder.filePath(QStringLiteral("copy.dcm"));
    ASSERT_TRUE(QFile::copy(pydicomFile("CT_small.dcm"), copy));
    start({copy});
    ASSERT_EQ(m_app->recentFiles().count(), 1);
    ASSERT_TRUE(QFile::remove(copy));

    ASSERT_TRUE(m_app->mainFrame()->router().execute(Cmd::RecentFile1));
    EXPECT_EQ(m_app->recentFiles().count(), 0);
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()), QStringList{"最近文件 (greyed)"});
}

TEST_F(AppTest, AFileWithAnAmpersandShowsItInTheMenu)
{
    const QString odd = m_folder.filePath(QStringLiteral("R&D.dcm"));
    ASSERT_TRUE(QFile::copy(pydicomFile("CT_small.dcm"), odd));
    start({odd});
    EXPECT_EQ(recentFileItems(*m_app->mainFrame()), QStringList{"&1 " + m_folder.filePath(QStringLiteral("R&&D.dcm"))});
}

TEST_F(AppTest, TheRunningProgramServesEveryCommandWhereTheCatalogSays)
{
    start();
    CommandRouter& router = m_app->mainFrame()->router();
    for (const CommandInfo& info : commandCatalog()) {
        const std::optional<CommandRouter::Step> step = router.handlerOf(info.id);
        switch (info.handledBy) {
        case HandledBy::Nobody:
            EXPECT_FALSE(step.has_value()) << info.id;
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
    for (int id : {Cmd::FileOpen, Cmd::FileNew, Cmd::AppAbout, Cmd::AppExit})
        EXPECT_TRUE(stateOf(id).enabled().value_or(true)) << id;
}

TEST_F(AppTest, KeysWorkWhileTheMenuBarIsHidden)
{
    start({pydicomFile("CT_small.dcm"), pydicomFile("MR_small.dcm")});
    CMainFrame& frame = *m_app->mainFrame();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    m_app->view()->setFocus();
    ASSERT_FALSE(frame.menuBar()->isVisible());
    CImageSet& set = m_app->document()->GetImageSet();

    QTest::keyClick(m_app->view(), Qt::Key_4);
    EXPECT_EQ(set.GetRows(), 2);
    QTest::keyClick(m_app->view(), Qt::Key_Return);
    EXPECT_EQ(set.GetRows(), 1);
    QTest::keyClick(m_app->view(), Qt::Key_Return);
    EXPECT_EQ(set.GetRows(), 2);

    QTest::keyClick(m_app->view(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_fileDialog.requests.size(), 1u);
}

TEST(AboutBox, ShowsTheProgramVersionAndALink)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quenvia"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("version"))->text(), QStringLiteral("Quenvia Version 1.0"));
    EXPECT_FALSE(about.findChild<QLabel*>(QStringLiteral("about"))->text().isEmpty());
    QLabel* link = about.findChild<QLabel*>(QStringLiteral("link"));
    EXPECT_TRUE(link->openExternalLinks());
    EXPECT_TRUE(link->text().contains(CAboutDlg::linkAddress()));
    EXPECT_FALSE(programIcon().isNull());
}

}  // namespace
