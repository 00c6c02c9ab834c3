// The panel bar and its seven panels in a real main window: the accordion's header geometry and
// clicks, the width from the settings file, every panel button's command along the route, the two
// mouse-mode radio groups clearing each other, the window/level panel's sliders, numbers and
// apply-to-all switch, and the cine panel's speed slider.

#include "settings/ProfileSettings.h"
#include "shell/AppGlobals.h"
#include "shell/CinePanel.h"
#include "shell/CommandIds.h"
#include "shell/CommandPanels.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/PanelBar.h"
#include "shell/PanelStyle.h"
#include "shell/WindowLevelPanel.h"
#include "tests/shell/RecordingTarget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The test literals are UTF-8, so captions are converted explicitly before comparing them with the
// bar's QString captions.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A panel of a fixed height.
class FixedPanel : public QWidget {
public:
    // The bar lays panels out from their size hint, so the height given here sets how far an
    // expanded panel pushes the headers below it.
    explicit FixedPanel(int height) : m_height(height) {}
    QSize sizeHint() const override { return QSize(100, m_height); }

private:
    int m_height;
};

// Each test reads its own settings file through g_strIniPath.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // The code under test reads the global g_strIniPath. Each test points it at a file in its
        // own folder, and TearDown restores it, so no two tests share a settings file.
        m_previousIni = g_strIniPath;
        g_strIniPath = m_folder.filePath(QStringLiteral("Brisvane.ini"));
    }
    void TearDown() override { g_strIniPath = m_previousIni; }

    void writeSettings(const QByteArray &text)
    {
        QFile file(g_strIniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when it leaves scope, so the bytes are on disk before the bar reads
        // them.
        file.write(text);
    }
    QByteArray settingsBytes() const
    {
        QFile file(g_strIniPath);
        // A missing or unreadable file gives empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    QString m_previousIni;
};

// A bar 200 pixels wide with three panels of 100, 50 and 80 pixels, without a toolbar margin.
class PanelBarTest : public SettingsFileTest {
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        bar = std::make_unique<CPanelBar>();
        for (auto [caption, height] : {std::pair{"A", 100}, std::pair{"B", 50}, std::pair{"C", 80}})
            bar->AddPanel(u8(caption), QPixmap(), new FixedPanel(height));
        bar->resize(200, 600);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }
    // Clicks with no modifiers at a position relative to the bar.
    void click(QPoint at) { QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at); }
    QList<int> headerTops() const
    {
        QList<int> tops;
        for (int i = 0; i < bar->panelCount(); ++i)
            tops.append(bar->headerRect(i).top());
        return tops;
    }
    QList<bool> expanded() const
    {
        QList<bool> states;
        for (int i = 0; i < bar->panelCount(); ++i)
            states.append(bar->isExpanded(i));
        return states;
    }

    std::unique_ptr<CPanelBar> bar;
};

TEST_F(PanelBarTest, CollapsedHeadersStandThirtyPixelsApartAndATenthOfTheWidthHigh)
{
    // Collapsed headers start at -1 and step 30 apart. With width 200, a header spans 21 rows (20,
    // a tenth of the width, plus one), from -1 to 19, followed by a 10-pixel gap. It is inset 10
    // pixels on each side, so it runs from 10 to 190.
    EXPECT_EQ(headerTops(), (QList<int>{-1, 29, 59}));
    EXPECT_EQ(bar->headerRect(0), QRect(QPoint(10, -1), QPoint(190, 19)));
    EXPECT_EQ(expanded(), (QList<bool>{false, false, false}));
}

TEST_F(PanelBarTest, AnExpandedPanelPushesTheHeadersBelowItDownByItsHeightAndTen)
{
    bar->ExpandPanel(u8("A"), true);
    // Expanding A adds its 100-pixel height plus 10 to every header below it, so B moves from 29
    // to 139 and C from 59 to 169.
    EXPECT_EQ(headerTops(), (QList<int>{-1, 29 + 110, 59 + 110}));
    QWidget *panel = bar->FindPanel(u8("A"));
    EXPECT_TRUE(panel->isVisible());
    // The panel sits right under its header, inset 10 like the header, and 180 wide in a 200-pixel
    // bar.
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 180, 100));
    EXPECT_FALSE(bar->FindPanel(u8("B"))->isVisible());
}

struct ClickCase {
    const char *name;
    const char *expandedFirst; // "" for none
    QPoint at;
    QList<bool> after;
};

std::ostream &operator<<(std::ostream &out, const ClickCase &c)
{
    return out << c.name;
}

class PanelBarClick : public PanelBarTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PanelBarClick, OnlyAClickStrictlyInsideAHeaderTogglesItsPanel)
{
    const ClickCase &c = GetParam();
    // A non-empty caption means one panel is expanded before the click.
    if (*c.expandedFirst)
        bar->ExpandPanel(u8(c.expandedFirst), true);
    click(c.at);
    EXPECT_EQ(expanded(), c.after);
}

// Worked cases: with A expanded, C's header runs from 169 to 189, so y = 185 hits it. y = 40 lies
// inside B's header (29 to 49), while y = 24 falls in the gap after A's. y = 29 and x = 10 sit
// exactly on the top and left borders, and x = 5 is in the side margin.
INSTANTIATE_TEST_SUITE_P(
    Headers, PanelBarClick,
    ::testing::Values(ClickCase{"InsideExpands", "", {100, 40}, {false, true, false}},
                      ClickCase{"AnotherCollapsesTheExpanded", "A", {100, 75 + 110}, {false, false, true}},
                      ClickCase{"TheExpandedCollapsesAll", "B", {100, 40}, {false, false, false}},
                      ClickCase{"TheGapDoesNothing", "", {100, 24}, {false, false, false}},
                      ClickCase{"TheTopBorderDoesNothing", "", {100, 29}, {false, false, false}},
                      ClickCase{"TheLeftBorderDoesNothing", "", {10, 40}, {false, false, false}},
                      ClickCase{"TheMarginDoesNothing", "C", {5, 70}, {false, false, true}}),
    [](const ::testing::TestParamInfo<ClickCase> &info) { return std::string(info.param.name); });

TEST_F(PanelBarTest, HeadersArePaintedInTheHeaderColourWithTheirBitmapOverTheBackground)
{
    QPixmap bitmap(8, 30);
    bitmap.fill(Qt::red);
    bar->AddPanel(u8("D"), bitmap, new FixedPanel(10));
    const QImage picture = bar->grab().toImage();
    const QRect header = bar->headerRect(3);
    // The middle of the header shows the header colour, and the gap shows the view background.
    EXPECT_EQ(picture.pixelColor(header.center()), toQColor(g_crViewForeground));
    EXPECT_EQ(picture.pixelColor(100, 24), toQColor(g_crViewBk)); // the gap above the second header
    EXPECT_EQ(picture.pixelColor(header.left() + 8, header.bottom() - 2), QColor(Qt::red));
    // The 30-pixel bitmap is taller than the 21-pixel header, so it is expected to reach above it:
    // bottom - 25 lies above the header's top at bottom - 20.
    EXPECT_EQ(picture.pixelColor(header.left() + 8, header.bottom() - 25), QColor(Qt::red)); // above the header
}

TEST_F(PanelBarTest, ExpandingAnUnknownCaptionCollapsesEveryPanel)
{
    bar->ExpandPanel(u8("B"), true);
    // An unknown caption does not leave B expanded; every panel ends collapsed.
    bar->ExpandPanel(u8("none"), true);
    EXPECT_EQ(expanded(), (QList<bool>{false, false, false}));
}

TEST_F(PanelBarTest, FindPanelAnswersOnlyThePanelsOwnType)
{
    EXPECT_NE(bar->findPanel<QWidget>(u8("B")), nullptr);
    // A typed lookup gives null when the panel under that caption is of another type.
    EXPECT_EQ(bar->findPanel<CWindowLevelPanel>(u8("B")), nullptr);
    // Captions compare case-sensitively, so "b" does not find "B".
    EXPECT_EQ(bar->FindPanel(u8("b")), nullptr);
}

TEST_F(PanelBarTest, ALongCaptionIsKeptWhole)
{
    // 33 bytes of UTF-8: a 31-byte cut would split the eleventh character.
    const QString caption = u8("窗宽窗位窗宽窗位窗宽窗");
    bar->AddPanel(caption, QPixmap(), new FixedPanel(10));
    EXPECT_EQ(bar->caption(3), caption);
    EXPECT_NE(bar->FindPanel(caption), nullptr);
}

struct WidthCase {
    const char *name;
    QByteArray settings;
    int width;
};

std::ostream &operator<<(std::ostream &out, const WidthCase &c)
{
    return out << c.name;
}

class PanelBarWidth : public SettingsFileTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(PanelBarWidth, TheWidthComesFromTheSettingsFileAndKeepsTheHeadersApart)
{
    writeSettings(GetParam().settings);
    CPanelBar bar;
    for (const char *caption : {"A", "B", "C"})
        bar.AddPanel(u8(caption), QPixmap(), new FixedPanel(10));
    bar.show();
    const int width = GetParam().width;
    EXPECT_EQ(bar.width(), width);
    // The header's height minus one equals a tenth of the width; at 300, for example, a header is
    // 31 rows tall.
    EXPECT_EQ(bar.headerRect(0).height() - 1, width / 10);
    for (int i = 1; i < bar.panelCount(); ++i)
        EXPECT_LE(bar.headerRect(i - 1).bottom(), bar.headerRect(i).top());
}

// A missing file gives the default of 200. Values of 1 and 300 are kept as written, while 0 and
// 400 both fall back to 200.
INSTANTIATE_TEST_SUITE_P(Settings, PanelBarWidth,
                         ::testing::Values(WidthCase{"Missing", "", 200},
                                           WidthCase{"Widest", "[SYSFONT]\nVIEW_TOOLBAR_WIDTH=300\n", 300},
                                           WidthCase{"Narrowest", "[SYSFONT]\nVIEW_TOOLBAR_WIDTH=1\n", 1},
                                           WidthCase{"TooWideOverlapped", "[SYSFONT]\nVIEW_TOOLBAR_WIDTH=400\n", 200},
                                           WidthCase{"Zero", "[SYSFONT]\nVIEW_TOOLBAR_WIDTH=0\n", 200}),
                         [](const ::testing::TestParamInfo<WidthCase> &info) { return std::string(info.param.name); });

// The real main window with recording targets for the view and the application; the film print
// dialog's opener records the frame's own command.
class FramePanelsTest : public SettingsFileTest {
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        frame = std::make_unique<CMainFrame>();
        // Every command id is handled by both targets, so each click is recorded by the first
        // target its route reaches.
        for (int id : frame->commands().ids()) {
            viewCommands.handle(id);
            appCommands.handle(id);
        }
        frame->setView(new QWidget, &viewCommands);
        frame->router().setApplication(&appCommands);
        // The opener logs into the same list as the targets, so a click that reaches the frame's
        // own print dialog command shows up among the target lines.
        frame->setFilmPrintDialogOpener([this] { log.append(QStringLiteral("frame:32892")); });
        frame->resize(900, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    CPanelBar &bar() const { return *frame->panels(); }
    // Expands the panel before returning it, because its buttons are only visible while the panel
    // is expanded.
    template <typename T> T &panel(const char *caption)
    {
        T *found = bar().findPanel<T>(u8(caption));
        EXPECT_NE(found, nullptr);
        bar().ExpandPanel(u8(caption), true);
        return *found;
    }

    QStringList log;
    RecordingTarget viewCommands{QStringLiteral("view"), &log};
    RecordingTarget appCommands{QStringLiteral("application"), &log};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(FramePanelsTest, TheFrameStartsWithTheSevenPanelsAndTheImageToolsExpanded)
{
    QStringList captions;
    for (int i = 0; i < bar().panelCount(); ++i)
        captions.append(bar().caption(i));
    // The panels must appear in this order, with the first one expanded at start.
    EXPECT_EQ(captions,
              QString::fromUtf8("图像处理,窗宽窗位,测量标注,电影播放,显示格式,打印管理,其它工具").split(u','));
    EXPECT_TRUE(bar().isExpanded(0));
    EXPECT_TRUE(bar().FindPanel(u8(PanelCaption::kImageTools))->isVisible());
    // At 19 rather than the bare bar's -1, because the toolbar margin pushes the headers down by
    // 20.
    EXPECT_EQ(bar().headerRect(0).top(), 19); // below the toolbar's 20-pixel margin
    EXPECT_NE(bar().findPanel<CImageToolPanel>(u8(PanelCaption::kImageTools)), nullptr);
    EXPECT_NE(bar().findPanel<CWindowLevelPanel>(u8(PanelCaption::kWindowLevel)), nullptr);
    EXPECT_NE(bar().findPanel<CMeasurePanel>(u8(PanelCaption::kMeasure)), nullptr);
    EXPECT_NE(bar().findPanel<CCinePanel>(u8(PanelCaption::kCine)), nullptr);
    EXPECT_NE(bar().findPanel<CLayoutPanel>(u8(PanelCaption::kLayout)), nullptr);
    EXPECT_NE(bar().findPanel<CPrintPanel>(u8(PanelCaption::kPrint)), nullptr);
    EXPECT_NE(bar().findPanel<CStudyToolPanel>(u8(PanelCaption::kStudyTools)), nullptr);
}

struct ButtonCase {
    const char *panel;
    int control;
    const char *sent; // the log line of the handler that ran
};

std::ostream &operator<<(std::ostream &out, const ButtonCase &c)
{
    return out << c.panel << ' ' << c.control;
}

class PanelButton : public FramePanelsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PanelButton, AClickHasRunItsCommandWhenItReturns)
{
    const ButtonCase &c = GetParam();
    QAbstractButton *button = nullptr;
    // Cine and window/level panels are not CommandPanels, so their buttons come from their own
    // accessors. For window/level the only case is its preset editor button, and control is not
    // used.
    if (QString::fromUtf8(c.panel) == u8(PanelCaption::kCine))
        button = panel<CCinePanel>(c.panel).button(c.control);
    else if (QString::fromUtf8(c.panel) == u8(PanelCaption::kWindowLevel))
        button = panel<CWindowLevelPanel>(c.panel).presetEditorButton();
    else
        button = panel<CommandPanel>(c.panel).button(c.control);
    ASSERT_NE(button, nullptr);
    // Counts commandExecuted emissions. Exactly one is expected, and its id must match the log
    // line.
    QSignalSpy sent(&frame->commands(), &CommandTable::commandExecuted);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(log, QStringList{QString::fromUtf8(c.sent)});
    ASSERT_EQ(sent.size(), 1);
    // section(':', 1) takes the id after the colon; for example, "view:32865" gives 32865.
    EXPECT_EQ(sent.first().first().toInt(), QString::fromUtf8(c.sent).section(u':', 1).toInt());
}

// Each row gives a panel caption, a control id within that panel, and the log line its click must
// produce. The same control id can mean different commands in different panels, as 1044 shows.
const ButtonCase kButtonCases[] = {
    {"图像处理", 32865, "view:32865"},
    {"图像处理", 1044, "view:32838"},
    {"图像处理", 1043, "view:32840"},
    {"图像处理", 1045, "view:32839"},
    {"图像处理", 1046, "view:32854"},
    {"图像处理", 1051, "view:32847"},
    {"图像处理", 1108, "view:32856"},
    {"图像处理", 1110, "view:32857"},
    {"图像处理", 1111, "view:32846"},
    {"图像处理", 1116, "view:32855"},
    {"图像处理", 1112, "view:32930"},
    {"图像处理", 1113, "view:32929"},
    {"图像处理", 1114, "view:32844"},
    {"图像处理", 1115, "view:32845"},
    {"测量标注", 1095, "view:32866"},
    {"测量标注", 1096, "view:32869"},
    {"测量标注", 1097, "view:32868"},
    {"测量标注", 1098, "view:32871"},
    {"测量标注", 1099, "view:32870"},
    {"测量标注", 1100, "view:32867"},
    {"测量标注", 1101, "view:32873"},
    {"测量标注", 1102, "view:32872"},
    {"测量标注", 1093, "view:32875"},
    {"测量标注", 1059, "view:32876"},
    {"测量标注", 1131, "view:32835"},
    {"显示格式", 1044, "view:32858"},
    {"显示格式", 1051, "view:32893"},
    {"显示格式", 1045, "view:32859"},
    {"显示格式", 1046, "view:32860"},
    {"显示格式", 1047, "view:32861"},
    {"显示格式", 1048, "view:32862"},
    {"显示格式", 1050, "view:32863"},
    {"显示格式", 1049, "view:32864"},
    // The frame's commands go the whole route, which starts at the view.
    {"打印管理", 1123, "view:32852"},
    {"打印管理", 1124, "view:32843"},
    {"其它工具", 1126, "view:32827"},
    {"其它工具", 1127, "view:57601"},
    {"其它工具", 1128, "view:32885"},
    {"其它工具", 1130, "view:32891"},
    {"其它工具", 1133, "view:32874"},
    {"其它工具", 1134, "view:32894"},
    {"电影播放", 32877, "view:32877"},
    {"电影播放", 32878, "view:32878"},
    {"电影播放", 32881, "view:32881"},
    {"电影播放", 32880, "view:32880"},
    {"电影播放", 32883, "view:32883"},
    {"电影播放", 32882, "view:32882"},
    {"窗宽窗位", 1058, "view:32887"},
};

INSTANTIATE_TEST_SUITE_P(EveryButton, PanelButton, ::testing::ValuesIn(kButtonCases));

TEST_F(FramePanelsTest, FrameButtonsReachTheFrameAndTheApplicationWhenTheViewHandlesNothing)
{
    RecordingTarget quietView{QStringLiteral("quiet"), &log};
    // This view handles no ids, so the frame's commands fall through to the frame and then to the
    // application.
    frame->router().setView(&quietView);
    CommandPanel &print = panel<CommandPanel>("打印管理");
    QTest::mouseClick(print.button(1125), Qt::LeftButton);
    QTest::mouseClick(print.button(1123), Qt::LeftButton);
    CommandPanel &tools = panel<CommandPanel>("其它工具");
    QTest::mouseClick(tools.button(1127), Qt::LeftButton);
    // A view command reaches nothing without a view handling it.
    QTest::mouseClick(tools.button(1126), Qt::LeftButton);
    // Four clicks give three lines: 1125 reaches the frame's opener, 1123 and 1127 reach the
    // application, and 1126 leaves no line.
    EXPECT_EQ(log, (QStringList{"frame:32892", "application:32852", "application:57601"}));
}

TEST_F(FramePanelsTest, TheHiddenReportButtonAndTheDisabledCtButtonCannotBeClicked)
{
    CommandPanel &tools = panel<CommandPanel>("其它工具");
    // One button is hidden and the other disabled; clicking the disabled one must log nothing.
    EXPECT_FALSE(tools.button(1129)->isVisible());
    EXPECT_FALSE(tools.button(1132)->isEnabled());
    QTest::mouseClick(tools.button(1132), Qt::LeftButton);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FramePanelsTest, ReverseSendsNothing)
{
    // This cine button is not tied to any command, so a click logs nothing.
    QTest::mouseClick(panel<CCinePanel>("电影播放").button(1080), Qt::LeftButton);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FramePanelsTest, TheTwoMouseModeGroupsClearEachOther)
{
    CommandPanel &tools = panel<CommandPanel>("图像处理");
    CommandPanel &measure = *bar().findPanel<CommandPanel>(u8("测量标注"));
    QTest::mouseClick(tools.button(1045), Qt::LeftButton); // 缩放
    EXPECT_EQ(tools.checkedRadio(), 1045);
    bar().ExpandPanel(u8("测量标注"), true);
    QTest::mouseClick(measure.button(1095), Qt::LeftButton); // 直线
    // Checking a radio in the measure panel clears the tools panel's radio, so at most one mouse
    // mode is checked across both groups.
    EXPECT_EQ(tools.checkedRadio(), 0);
    EXPECT_EQ(measure.checkedRadio(), 1095);
    // Push buttons clear nothing.
    QTest::mouseClick(measure.button(1093), Qt::LeftButton);
    EXPECT_EQ(measure.checkedRadio(), 1095);
    bar().ExpandPanel(u8("图像处理"), true);
    // A push button in the tools panel, like 1093 in the measure panel, leaves the other group's
    // radio checked.
    QTest::mouseClick(tools.button(1108), Qt::LeftButton);
    EXPECT_EQ(measure.checkedRadio(), 1095);
    // A tools radio clears the measure radio in the other direction as well.
    QTest::mouseClick(tools.button(32865), Qt::LeftButton);
    EXPECT_EQ(measure.checkedRadio(), 0);
    EXPECT_EQ(tools.checkedRadio(), 32865);
}

TEST_F(FramePanelsTest, TheWindowLevelPanelStartsWideOpenAtAHundred)
{
    CWindowLevelPanel &wl = panel<CWindowLevelPanel>("窗宽窗位");
    for (QSlider *slider : {wl.widthSlider(), wl.levelSlider()}) {
        // Both sliders start with the full range of -65535 to 65535 and the value 100.
        EXPECT_EQ(slider->minimum(), -65535);
        EXPECT_EQ(slider->maximum(), 65535);
        EXPECT_EQ(slider->value(), 100);
    }
    EXPECT_EQ(wl.widthEdit()->text(), QStringLiteral("100"));
    EXPECT_EQ(wl.levelEdit()->text(), QStringLiteral("100"));
    EXPECT_FALSE(wl.widthEdit()->isEnabled());
    EXPECT_EQ(wl.presetCombo()->count(), 0);
    EXPECT_FALSE(wl.applyAllBox()->isChecked());
    // Refresh sends no command, so the log stays empty.
    QTest::mouseClick(wl.refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FramePanelsTest, UserSliderMovesAskForTheWindowAndTheViewsAnswerDoesNot)
{
    CWindowLevelPanel &wl = panel<CWindowLevelPanel>("窗宽窗位");
    QSignalSpy requested(&wl, &CWindowLevelPanel::windowLevelRequested);
    // The arguments are the level's bounds, then the width's: -1024 to 3071 and 1 to 4096. End on
    // the width slider gives 4096, and Home on the level slider gives -1024.
    wl.setRanges(-1024, 3071, 1, 4096);
    // showWindow takes the level, then the width (40 and 400). It only updates the display, so no
    // request is emitted.
    wl.showWindow(40, 400);
    EXPECT_TRUE(requested.isEmpty());
    EXPECT_EQ(wl.levelSlider()->value(), 40);
    EXPECT_EQ(wl.widthEdit()->text(), QStringLiteral("400"));

    wl.widthSlider()->setFocus();
    QTest::keyClick(wl.widthSlider(), Qt::Key_End);
    ASSERT_EQ(requested.size(), 1);
    // A request carries the level first and the width second, both as doubles.
    EXPECT_EQ(requested.last(), (QList<QVariant>{40.0, 4096.0}));
    EXPECT_EQ(wl.widthEdit()->text(), QStringLiteral("4096"));
    QTest::keyClick(wl.levelSlider(), Qt::Key_Home);
    EXPECT_EQ(requested.last(), (QList<QVariant>{-1024.0, 4096.0}));
    EXPECT_EQ(wl.levelEdit()->text(), QStringLiteral("-1024"));
}

TEST_F(FramePanelsTest, ApplyToAllIsWrittenAtOnceAndReadAtTheNextStart)
{
    CWindowLevelPanel &wl = panel<CWindowLevelPanel>("窗宽窗位");
    QSignalSpy changed(&wl, &CWindowLevelPanel::applyToAllChanged);
    QTest::mouseClick(wl.applyAllBox(), Qt::LeftButton);
    // The value is written at the click, so the file holds it at once; the 1 follows from checking
    // the box.
    EXPECT_EQ(settingsBytes(), QByteArray("[Quenvia]\nIsApplyAllImage=1\n"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.first().first().toBool());
    // A new panel built on the same command table reads the written value, just as it would at the
    // next start.
    EXPECT_TRUE(CWindowLevelPanel(frame->commands()).applyAllBox()->isChecked());
    QTest::mouseClick(wl.applyAllBox(), Qt::LeftButton);
    // A second click unchecks the box and rewrites the value as 0.
    EXPECT_EQ(settingsBytes(), QByteArray("[Quenvia]\nIsApplyAllImage=0\n"));
}

struct SpeedCase {
    const char *name;
    Qt::Key key;
    int speed;
};

std::ostream &operator<<(std::ostream &out, const SpeedCase &c)
{
    return out << c.name;
}

class CineSpeed : public FramePanelsTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CineSpeed, TheSliderShowsAndSendsItsSpeed)
{
    CCinePanel &cine = panel<CCinePanel>("电影播放");
    // The speed text starts at 25 before any key is pressed.
    EXPECT_EQ(cine.speedText()->text(), QStringLiteral("25"));
    QSignalSpy speed(&cine, &CCinePanel::speedChanged);
    QTest::keyClick(cine.speedSlider(), GetParam().key);
    ASSERT_EQ(speed.size(), 1);
    EXPECT_EQ(speed.first().first().toInt(), GetParam().speed);
    EXPECT_EQ(cine.speedText()->text(), QString::number(GetParam().speed));
}

// Home and End move the slider to its ends, 1 and 35. Each move emits exactly one speedChanged and
// updates the text to the same number.
INSTANTIATE_TEST_SUITE_P(Ends, CineSpeed,
                         ::testing::Values(SpeedCase{"Slowest", Qt::Key_Home, 1},
                                           SpeedCase{"Fastest", Qt::Key_End, 35}),
                         [](const ::testing::TestParamInfo<SpeedCase> &info) { return std::string(info.param.name); });

} // namespace
