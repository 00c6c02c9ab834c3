// The panel bar in the running program, started as the program starts: its place at the window's
// left edge, panel buttons reaching the view with what they change there, the window/level panel and
// the view following each other, apply-to-all kept across starts, and the cine panel's buttons and
// speed on a multi-frame image.

#include "annotate/AnnotationTool.h"
#include "app/QuenviaApp.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/display/ImageSet.h"
#include "platform/FileDialog.h"
#include "platform/Notifier.h"
#include "print/ui/FilmPrintDlg.h"
#include "shell/CinePanel.h"
#include "shell/CommandPanels.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/PanelBar.h"
#include "shell/WindowLevelPanel.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"
#include "tests/support/UniqueName.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Turns a UTF-8 literal, such as a panel caption, into the QString that the bar's lookups and
// comparisons take.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

class AppPanelsTest : public ::testing::Test {
protected:
    // Each test gets its own per-user profile inside the temporary folder, so apply-to-all and
    // other per-user values written by one test never reach another test or the real user. The
    // temporary folder also becomes the working folder. Because these are ASSERTs, a failure here
    // ends SetUp, and the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("profile")));
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        // The configuration file is copied into the folder that start() hands to the program as
        // its program folder.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
    }
    // The program is stopped before the working folder is put back, so ExitInstance still runs
    // with the folder the program started in.
    void TearDown() override
    {
        stop();
        QDir::setCurrent(m_previousFolder);
    }

    void start(const QStringList &files)
    {
        // The trailing slash comes with the folder, as the program folder is handed over. A fresh
        // name on every start means no instance from another test or run is found under the same
        // name.
        m_app = std::make_unique<CQuenviaApp>(m_folder.path() + u'/', uniqueName(QStringLiteral("quenvia-panels")));
        ASSERT_TRUE(m_app->InitInstance(files));
        // Waiting for exposure lets the geometry checks (position, width, height) see the laid-out
        // frame rather than its size before the first show.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_app->mainFrame()));
    }
    // Does nothing when no program was started. A test that already called stop() therefore leaves
    // TearDown only the working folder to restore. ExitInstance runs before the object is
    // destroyed.
    void stop()
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
    }

    // These accessors dereference without checking, so they are usable only between start() and
    // stop().
    CPanelBar &bar() const { return *m_app->mainFrame()->panels(); }
    CQuenviaView &view() const { return *m_app->view(); }
    CImageSet &images() const { return m_app->document()->GetImageSet(); }
    // Expands the panel named by the caption, then looks it up as a T. The result is dereferenced
    // unchecked, so the caption must name a panel of that type.
    template <typename T> T &expand(const char *caption)
    {
        bar().ExpandPanel(u8(caption), true);
        return *bar().findPanel<T>(u8(caption));
    }
    // Both values are read from the image set in one call; only the width is kept.
    double windowWidth() const
    {
        double centre = 0, width = 0;
        images().GetWindow(&centre, &width);
        return width;
    }
    double windowCentre() const
    {
        double centre = 0, width = 0;
        images().GetWindow(&centre, &width);
        return centre;
    }
    // Reads the program folder's settings file as raw bytes. If the file is missing it gives an
    // empty array, so a contains() check fails instead of the test stopping.
    QByteArray settingsBytes() const
    {
        QFile file(m_folder.filePath(QStringLiteral("Brisvane.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Serves as program folder, working folder and per-user profile root all at once.
    QTemporaryDir m_folder;
    QString m_previousFolder;
    // The notifier and file dialog are declared before m_app, so they are built before the program
    // and destroyed after it.
    RecordingNotifier m_messages;
    ScriptedFileDialog m_fileDialog;
    std::unique_ptr<CQuenviaApp> m_app;
};

TEST_F(AppPanelsTest, ThePanelBarStandsAtTheLeftEdgeWithTheImageToolsExpanded)
{
    start({});
    ASSERT_NE(m_app->mainFrame()->panels(), nullptr);
    EXPECT_TRUE(bar().isVisible());
    // The bar's top-left corner maps to the central widget's origin, which means it sits flush at
    // the left edge. Its height must equal the central widget's, so it spans the whole client
    // area.
    EXPECT_EQ(bar().mapTo(m_app->mainFrame()->centralWidget(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(bar().width(), 200);
    EXPECT_EQ(bar().height(), m_app->mainFrame()->centralWidget()->height());
    EXPECT_EQ(bar().panelCount(), 7);
    EXPECT_TRUE(bar().isExpanded(0));
    EXPECT_EQ(bar().caption(0), u8("图像处理"));
    // Starting with no files must not produce any message.
    EXPECT_TRUE(m_messages.messages.empty());
}

// One panel click: the panel caption, the control number inside that panel, the command number the
// command table must report, and a check of what changed in the view or image set. Control numbers
// are per panel: 1045 sends 32839 in one panel and 32859 in another.
struct ClickCase {
    const char *name;
    const char *panel;
    int control;
    int command;
    std::function<bool(const CQuenviaView &, const CImageSet &)> holds;
};

// Lets gtest print a case by its name instead of its raw bytes.
std::ostream &operator<<(std::ostream &out, const ClickCase &c)
{
    return out << c.name;
}

class PanelClick : public AppPanelsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PanelClick, TheClickHasRunTheViewsCommand)
{
    const ClickCase &c = GetParam();
    // Two images are open, so the layout cases have a grid to change and the close case has
    // something to close.
    start({pydicomFile(QStringLiteral("CT_small.dcm")), pydicomFile(QStringLiteral("MR_small.dcm"))});
    QSignalSpy sent(&m_app->mainFrame()->commands(), &CommandTable::commandExecuted);
    QTest::mouseClick(expand<CommandPanel>(c.panel).button(c.control), Qt::LeftButton);
    // Exactly one commandExecuted emission means the click ran a single command. Its first
    // argument is the command number.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().first().toInt(), c.command);
    EXPECT_TRUE(c.holds(view(), images()));
}

TEST_F(AppPanelsTest, ThePrintPanelShowsTheFilmPrintDialog)
{
    start({});
    ASSERT_NE(m_app->filmPrintDialog(), nullptr);
    ASSERT_FALSE(m_app->filmPrintDialog()->isVisible());
    // The dialog exists from start-up but is hidden; only the click makes it visible.
    QTest::mouseClick(expand<CommandPanel>(PanelCaption::kPrint).button(1125), Qt::LeftButton);
    EXPECT_TRUE(m_app->filmPrintDialog()->isVisible());
}

bool inMode(const CQuenviaView &view, int mode)
{
    return view.mouseMode() == mode;
}

// The Line case checks the mode and also the annotation tool's shape. The layout cases check the
// grid: 2×2 and 3×3. CloseStudy expects the image set to be empty afterwards.
const ClickCase kClickCases[] = {
    {"Zoom", "图像处理", 1045, 32839, [](auto &v, auto &) { return inMode(v, CQuenviaView::ModeZoom); }},
    {"Pan", "图像处理", 1044, 32838, [](auto &v, auto &) { return inMode(v, CQuenviaView::ModePan); }},
    {"Window", "图像处理", 1043, 32840, [](auto &v, auto &) { return inMode(v, CQuenviaView::ModeWindow); }},
    {"Magnifier", "图像处理", 1046, 32854, [](auto &v, auto &) { return inMode(v, CQuenviaView::ModeMagnifier); }},
    {"Line", "测量标注", 1095, 32866,
     [](auto &v, auto &) {
         return inMode(v, CQuenviaView::ModeAnnotate) && v.AnnotationTools().m_nShape == CAnnotationTool::lineShape;
     }},
    {"FourPerPage", "显示格式", 1045, 32859, [](auto &, auto &s) { return s.GetRows() == 2 && s.GetColumns() == 2; }},
    {"NinePerPage", "显示格式", 1046, 32860, [](auto &, auto &s) { return s.GetRows() == 3 && s.GetColumns() == 3; }},
    {"CloseStudy", "其它工具", 1126, 32827, [](auto &, auto &s) { return s.GetCount() == 0; }},
};

// Each instance is named after its case's name field, so a failure shows the button's name.
INSTANTIATE_TEST_SUITE_P(RunningProgram, PanelClick, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase> &info) { return std::string(info.param.name); });

TEST_F(AppPanelsTest, TheWindowLevelSlidersFollowTheImageAndSetItsWindow)
{
    start({pydicomFile(QStringLiteral("CT_small.dcm"))});
    auto &panel = expand<CWindowLevelPanel>("窗宽窗位");
    // At start the sliders hold the image's window, truncated to int.
    EXPECT_EQ(panel.widthSlider()->value(), int(windowWidth()));
    EXPECT_EQ(panel.levelSlider()->value(), int(windowCentre()));

    // End moves the width slider to its maximum. The image's width then follows exactly, and the
    // edit box shows the same whole number.
    QTest::keyClick(panel.widthSlider(), Qt::Key_End);
    EXPECT_EQ(windowWidth(), double(panel.widthSlider()->maximum()));
    EXPECT_EQ(panel.widthEdit()->text(), QString::number(panel.widthSlider()->maximum()));
    // Home moves the level slider to its minimum; the centre and its edit box follow in the same
    // way.
    QTest::keyClick(panel.levelSlider(), Qt::Key_Home);
    EXPECT_EQ(windowCentre(), double(panel.levelSlider()->minimum()));
    EXPECT_EQ(panel.levelEdit()->text(), QString::number(panel.levelSlider()->minimum()));
}

TEST_F(AppPanelsTest, AWindowDragMovesTheSlidersWithoutApplyingTheWindowAgain)
{
    start({pydicomFile(QStringLiteral("CT_small.dcm"))});
    auto &panel = expand<CWindowLevelPanel>("窗宽窗位");
    view().pagePicture();
    // Two spies: one on the view applying a window, and one on the panel asking for one. The drag
    // must show up on the first but not the second.
    QSignalSpy applied(&view(), &CQuenviaView::windowLevelChanged);
    QSignalSpy requested(&panel, &CWindowLevelPanel::windowLevelRequested);
    const QPoint from = view().rect().center();
    // A right-button drag with two moves, each by (15, -10), gives one windowLevelChanged per
    // move, so two in all.
    QTest::mousePress(&view(), Qt::RightButton, {}, from);
    QTest::mouseMove(&view(), from + QPoint(15, -10));
    QTest::mouseMove(&view(), from + QPoint(30, -20));
    QTest::mouseRelease(&view(), Qt::RightButton, {}, from + QPoint(30, -20));
    EXPECT_EQ(applied.size(), 2);
    // Nothing was requested by the panel. Updating the sliders from the drag did not send the
    // value back to the view, which would apply the window a second time.
    EXPECT_TRUE(requested.isEmpty());
    EXPECT_EQ(panel.widthSlider()->value(), int(windowWidth()));
    EXPECT_EQ(panel.levelSlider()->value(), int(windowCentre()));
    EXPECT_EQ(panel.widthEdit()->text(), QString::number(int(windowWidth())));
}

TEST_F(AppPanelsTest, ApplyToAllReachesTheViewAtOnceAndTheNextStart)
{
    start({});
    auto &panel = expand<CWindowLevelPanel>("窗宽窗位");
    // One click on the box must switch the view's flag at once and write IsApplyAllImage=1 into
    // the settings file in the program folder.
    QTest::mouseClick(panel.applyAllBox(), Qt::LeftButton);
    EXPECT_TRUE(view().applyToAll());
    EXPECT_TRUE(settingsBytes().contains("IsApplyAllImage=1"));
    // A full stop and start in the same folders. The box and the view's flag must both come back
    // set from the saved value.
    stop();
    start({});
    EXPECT_TRUE(bar().findPanel<CWindowLevelPanel>(u8("窗宽窗位"))->applyAllBox()->isChecked());
    EXPECT_TRUE(view().applyToAll());
}

TEST_F(AppPanelsTest, TheCinePanelPlaysStepsAndSetsTheSpeedWhilePlaying)
{
    // A generated 16×16 image with 10 frames, written into the test folder. Frame indices run from
    // 0 to 9.
    DicomFixture tenFrames;
    tenFrames.rows = 16;
    tenFrames.columns = 16;
    tenFrames.frames = 10;
    const QString path = m_folder.filePath(QStringLiteral("frames.dcm"));
    ASSERT_TRUE(writeDicomFixture(path, tenFrames));
    start({path});
    auto &cine = expand<CCinePanel>("电影播放");
    // Returns the current frame index; the frame count is read along with it but not used.
    const auto frame = [this] {
        int frame = 0, count = 0;
        images().GetFrame(&frame, &count);
        return frame;
    };
    QTest::mouseClick(cine.button(32883), Qt::LeftButton); // "最前": the last frame
    EXPECT_EQ(frame(), 9);
    QTest::mouseClick(cine.button(32882), Qt::LeftButton); // "最后": the first frame
    EXPECT_EQ(frame(), 0);
    // After the first frame (0), this button moves one frame on, to 1.
    QTest::mouseClick(cine.button(32881), Qt::LeftButton);
    EXPECT_EQ(frame(), 1);

    QTest::keyClick(cine.speedSlider(), Qt::Key_End); // not playing: the view ignores it
    EXPECT_FALSE(view().isCineTimerActive());
    // This button starts playback; the view's cine timer must then be running.
    QTest::mouseClick(cine.button(32877), Qt::LeftButton);
    ASSERT_TRUE(view().isCineTimerActive());
    QTest::keyClick(cine.speedSlider(), Qt::Key_Home);
    // With the slider at its minimum, the interval is 1000 ms.
    EXPECT_EQ(view().cineInterval(), 1000);
    QTest::keyClick(cine.speedSlider(), Qt::Key_End);
    // At the maximum the interval is 1000 / 35 in integer division, that is 28 ms.
    EXPECT_EQ(view().cineInterval(), 1000 / 35);
    // This button stops playback, and the timer is inactive again.
    QTest::mouseClick(cine.button(32878), Qt::LeftButton);
    EXPECT_FALSE(view().isCineTimerActive());
}

} // namespace
