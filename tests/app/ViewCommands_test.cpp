// Layout, navigation, image and cine commands of the view, and the window/level panel's signals.
#include "annotate/AnnotationTool.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include "common/SettingRanges.h"

#include <dcmtk/dcmdata/dcdeftag.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ViewCommandTest : public ::testing::Test {
protected:
    // The view is 300 by 300 and wired to the bar before any image opens, so relabels and
    // thumbnail clicks reach the bar.
    void SetUp() override
    {
        view.resize(300, 300);
        view.setThumbnailBar(&bar);
    }

    // Opens the named sample file count times; each open adds a separate image even for the same
    // path.
    void open(int count, const char *name = "CT_small.dcm")
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QString::fromLatin1(name))));
    }

    // Writes a 16 by 16 fixture with the given frame count to a file named after that count, so
    // fixtures with different counts get different files. Then it opens that file.
    void openFramesFixture(unsigned frames)
    {
        DicomFixture fixture;
        fixture.rows = 16;
        fixture.columns = 16;
        fixture.frames = frames;
        const QString path = dir.filePath(QStringLiteral("frames%1.dcm").arg(frames));
        ASSERT_TRUE(writeDicomFixture(path, fixture));
        ASSERT_TRUE(doc.OnOpenDocument(path));
    }

    // Returns the command's UI state as the view's update handler leaves it.
    CmdUI state(int id)
    {
        CmdUI ui(id);
        view.runUpdate(ui);
        return ui;
    }
    // An unset enabled state counts as enabled here, the opposite default from the document test.
    // Only an explicit disable makes this return false.
    bool enabled(int id) { return state(id).enabled().value_or(true); }

    CImageSet &set() { return doc.GetImageSet(); }
    // Starts at -1, so if GetFrame writes nothing the result is -1.
    int shownFrame()
    {
        int frame = -1;
        int count = 0;
        set().GetFrame(&frame, &count);
        return frame;
    }

    QTemporaryDir dir;
    CQuenviaDoc doc;
    CQuenviaView view{&doc};
    CThumbnailBar bar;
};

// Each fixed layout command sets its grid and turns auto layout off. LayoutOne then reads as
// checked, while LayoutAll turns auto layout on and clears that check.
TEST_F(ViewCommandTest, LayoutCommandsSetRowsAndColumns)
{
    open(3);
    const struct {
        int id;
        int rows;
        int columns;
    } cases[] = {{Cmd::LayoutTwo, 1, 2}, {Cmd::LayoutFour, 2, 2}, {Cmd::LayoutNine, 3, 3}, {Cmd::LayoutOne, 1, 1}};
    for (const auto &c : cases) {
        ASSERT_TRUE(view.runCommand(c.id));
        EXPECT_EQ(set().GetRows(), c.rows) << c.id;
        EXPECT_EQ(set().GetColumns(), c.columns) << c.id;
        EXPECT_FALSE(set().GetGrid().IsAutoLayout()) << c.id;
    }
    EXPECT_EQ(state(Cmd::LayoutOne).checked(), true);
    ASSERT_TRUE(view.runCommand(Cmd::LayoutAll));
    EXPECT_TRUE(set().GetGrid().IsAutoLayout());
    EXPECT_EQ(state(Cmd::LayoutOne).checked(), false);
}

// Previous at index 0 and Next at the last index both leave the index unchanged, yet the command
// still reports as handled.
TEST_F(ViewCommandTest, NextAndPreviousImageStopAtTheEnds)
{
    open(3);
    ASSERT_TRUE(view.runCommand(Cmd::ImagePrevious));
    EXPECT_EQ(set().GetCurrentIndex(), 0);
    for (int expected : {1, 2, 2}) {
        ASSERT_TRUE(view.runCommand(Cmd::ImageNext));
        EXPECT_EQ(set().GetCurrentIndex(), expected);
    }
    ASSERT_TRUE(view.runCommand(Cmd::ImagePrevious));
    EXPECT_EQ(set().GetCurrentIndex(), 1);
}

// Twelve images in 3 by 3 with image 10 current put the page start at 9, since pages start at 0
// and 9. The toggle shows image 10 alone, and toggling back restores the 3 by 3 grid, page start 9
// and image 10 as current.
TEST_F(ViewCommandTest, SingleImageToggleReturnsToTheSamePage)
{
    open(12);
    int rows = 3;
    int columns = 3;
    set().SetLayout(rows, columns);
    ASSERT_TRUE(set().SelectImage(10, false));
    const int first = set().GetFirstVisible();
    ASSERT_EQ(first, 9);

    view.OnSingleImageToggle();
    EXPECT_EQ(set().GetRows(), 1);
    EXPECT_EQ(set().GetColumns(), 1);
    EXPECT_EQ(set().GetFirstVisible(), 10);

    ASSERT_TRUE(view.runCommand(Cmd::SingleImageToggle));
    EXPECT_EQ(set().GetRows(), 3);
    EXPECT_EQ(set().GetColumns(), 3);
    EXPECT_EQ(set().GetFirstVisible(), first);
    EXPECT_EQ(set().GetCurrentIndex(), 10);
}

// With two displays and a 2 by 4 grid, toggling twice must give back the same rows, columns, first
// visible image and current image 13.
TEST(SingleImageToggle, RestoresTheExactLayoutAndImagesWithSeveralDisplays)
{
    ViewSettings settings;
    settings.displayCount = 2;
    CQuenviaDoc doc;
    CQuenviaView view(&doc, settings);
    view.resize(400, 300);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
    CImageSet &set = doc.GetImageSet();
    int rows = 2;
    int columns = 4;
    set.SetLayout(rows, columns);
    ASSERT_TRUE(set.SelectImage(13, false));
    const int first = set.GetFirstVisible();

    view.OnSingleImageToggle();
    ASSERT_EQ(set.GetRows() * set.GetColumns(), 1);
    view.OnSingleImageToggle();
    EXPECT_EQ(set.GetRows(), 2);
    EXPECT_EQ(set.GetColumns(), 4);
    EXPECT_EQ(set.GetFirstVisible(), first);
    EXPECT_EQ(set.GetCurrentIndex(), 13);
}

// While the polygon shape is the active tool, the toggle leaves the 2 by 2 layout alone. The shape
// is set back to select before the check.
TEST_F(ViewCommandTest, SingleImageToggleWaitsWhileAPolygonIsTheShape)
{
    open(4);
    int rows = 2;
    int columns = 2;
    set().SetLayout(rows, columns);
    view.AnnotationTools().m_nShape = CAnnotationTool::polygonShape;
    view.OnSingleImageToggle();
    view.AnnotationTools().m_nShape = CAnnotationTool::selectShape;
    EXPECT_EQ(set().GetRows(), 2);
}

// With no image, every listed command reports disabled. With one image, the listed ones enable. In
// cine mode, those that change the still image or the one-up layout disable again, while rotation,
// smoothing, blur, brightness and the four-up layout are not disabled.
TEST_F(ViewCommandTest, ImageCommandsNeedAnImageAndAStillView)
{
    for (int id : {Cmd::MirrorLeftRight, Cmd::MirrorUpDown, Cmd::ImageNegative, Cmd::ImageRestore, Cmd::ImageFit,
                   Cmd::ImageActualSize, Cmd::PagePrevious, Cmd::PageNext, Cmd::ImagePseudoColour})
        EXPECT_FALSE(enabled(id)) << id;
    open(1);
    for (int id : {Cmd::MirrorLeftRight, Cmd::ImageNegative, Cmd::ImageFit, Cmd::ImagePseudoColour})
        EXPECT_TRUE(enabled(id)) << id;
    view.setMouseMode(CQuenviaView::ModeCine);
    for (int id : {Cmd::MirrorLeftRight, Cmd::ImageNegative, Cmd::ImageFit, Cmd::LayoutOne})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {Cmd::RotateClockwise, Cmd::ImageSmooth, Cmd::LayoutFour, Cmd::ImageBlur, Cmd::ImageBrightness})
        EXPECT_TRUE(enabled(id)) << id;
}

// Each command must change the page compared with the original picture. ImageRestore runs after
// each one, before the next is tried.
TEST_F(ViewCommandTest, ImageCommandsChangeThePicture)
{
    open(1);
    const QImage original = view.pagePicture().copy();
    for (int id :
         {Cmd::MirrorLeftRight, Cmd::MirrorUpDown, Cmd::RotateClockwise, Cmd::ImageNegative, Cmd::ImageSharpen}) {
        ASSERT_TRUE(view.runCommand(id));
        EXPECT_NE(view.pagePicture(), original) << id;
        ASSERT_TRUE(view.runCommand(Cmd::ImageRestore));
    }
}

// Uses two copies of one image. Turning the first anticlockwise once must look the same as the
// second turned clockwise three times, both compared while image 0 is current.
TEST_F(ViewCommandTest, AnticlockwiseIsThreeClockwiseTurns)
{
    open(2, "MR_small.dcm");
    ASSERT_TRUE(view.runCommand(Cmd::RotateAnticlockwise));
    const QImage anticlockwise = view.pagePicture().copy();
    ASSERT_TRUE(set().SelectImage(1, false));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view.runCommand(Cmd::RotateClockwise));
    ASSERT_TRUE(set().SelectImage(0, false));
    EXPECT_EQ(view.pagePicture(), anticlockwise);
}

// ImageActualSize sets fit mode 2, checks itself and unchecks Fit; ImageFit then becomes the
// checked one.
TEST_F(ViewCommandTest, FitAndActualSizeAreCheckedByFitMode)
{
    open(1);
    ASSERT_TRUE(view.runCommand(Cmd::ImageActualSize));
    EXPECT_EQ(set().GetFitMode(), 2);
    EXPECT_EQ(state(Cmd::ImageActualSize).checked(), true);
    EXPECT_EQ(state(Cmd::ImageFit).checked(), false);
    ASSERT_TRUE(view.runCommand(Cmd::ImageFit));
    EXPECT_EQ(state(Cmd::ImageFit).checked(), true);
}

// A chooser returning 0 leaves the page as it was, while one returning 3 changes the picture.
TEST_F(ViewCommandTest, CancelledPseudoColourLeavesTheImageAndAChosenSchemeColoursIt)
{
    open(1);
    const QImage original = view.pagePicture().copy();
    ASSERT_TRUE(view.runCommand(Cmd::ImagePseudoColour)); // no chooser: nothing to choose from
    view.setSchemeChooser([] { return 0; });
    ASSERT_TRUE(view.runCommand(Cmd::ImagePseudoColour));
    EXPECT_EQ(view.pagePicture(), original);
    view.setSchemeChooser([] { return 3; });
    ASSERT_TRUE(view.runCommand(Cmd::ImagePseudoColour));
    EXPECT_NE(view.pagePicture(), original);
}

// OnSetLayout(0, 5) ends with the chooser's 2 by 3. Otherwise the low 16 bits of each argument are
// the rows and columns, so 0x10004 and 0x20001 give 4 by 1. A chooser that sets showAll switches
// to auto layout, and one returning false leaves that auto layout in place.
TEST_F(ViewCommandTest, CustomFormatAppliesTheChoiceOrShowsAll)
{
    open(5);
    view.setLayoutChooser([](int &rows, int &columns, bool &showAll) {
        rows = 2;
        columns = 3;
        showAll = false;
        return true;
    });
    view.OnSetLayout(0, 5);
    EXPECT_EQ(set().GetRows(), 2);
    EXPECT_EQ(set().GetColumns(), 3);
    view.OnSetLayout(0x10004, 0x20001); // only the low 16 bits count
    EXPECT_EQ(set().GetRows(), 4);
    EXPECT_EQ(set().GetColumns(), 1);
    view.setLayoutChooser([](int &, int &, bool &showAll) { return showAll = true; });
    ASSERT_TRUE(view.runCommand(Cmd::LayoutCustom));
    EXPECT_TRUE(set().GetGrid().IsAutoLayout());
    view.setLayoutChooser([](int &rows, int &columns, bool &) { return (rows = columns = 1, false); });
    ASSERT_TRUE(view.runCommand(Cmd::LayoutCustom));
    EXPECT_TRUE(set().GetGrid().IsAutoLayout());
}

// The command turns off patient text and annotations on the grid and patient text on the cell. A
// second run turns the grid's patient text back on.
TEST_F(ViewCommandTest, PatientInfoCommandFlipsTextAndAnnotations)
{
    open(1);
    ASSERT_TRUE(view.runCommand(Cmd::ViewPatientInfo));
    EXPECT_FALSE(set().GetGrid().GetShowPatientText());
    EXPECT_FALSE(set().GetGrid().GetShowAnnotations());
    EXPECT_FALSE(set().GetCell(0)->GetShowPatientText());
    ASSERT_TRUE(view.runCommand(Cmd::ViewPatientInfo));
    EXPECT_TRUE(set().GetGrid().GetShowPatientText());
}

// Closing the study empties both the images and the files, and resets the bar to its default
// label.
TEST_F(ViewCommandTest, CloseStudyEmptiesTheSetAndRelabelsTheBar)
{
    open(3);
    bar.SetLabel(QStringLiteral("study"));
    ASSERT_TRUE(view.runCommand(Cmd::CloseStudy));
    EXPECT_EQ(set().GetCount(), 0);
    EXPECT_EQ(set().GetFileCount(), 0);
    EXPECT_EQ(bar.label(), QStringLiteral("缩略图"));
}

TEST_F(ViewCommandTest, CloseStudyClearsTheReportTexts)
{
    open(1);
    view.reportTexts().patientName = QStringLiteral("张三");
    view.reportTexts().diagnosis = QStringLiteral("正常");
    ASSERT_TRUE(view.runCommand(Cmd::CloseStudy));
    EXPECT_TRUE(view.reportTexts().patientName.isEmpty());
    EXPECT_TRUE(view.reportTexts().diagnosis.isEmpty());
}

// With one cell per page, PageNext moves the page start to 1, makes that image current and emits
// one window/level signal. PagePrevious returns to image 0.
TEST_F(ViewCommandTest, PagingMakesTheFirstImageOfTheNewPageCurrent)
{
    open(1, "CT_small.dcm");
    open(1, "MR_small.dcm");
    int rows = 1;
    int columns = 1;
    set().SetLayout(rows, columns);
    ASSERT_EQ(set().GetCurrentIndex(), 0);
    QSignalSpy window(&view, &CQuenviaView::windowLevelChanged);

    ASSERT_TRUE(view.runCommand(Cmd::PageNext));
    EXPECT_EQ(set().GetFirstVisible(), 1);
    EXPECT_EQ(set().GetCurrentIndex(), 1);
    EXPECT_EQ(window.count(), 1);
    ASSERT_TRUE(view.runCommand(Cmd::PagePrevious));
    EXPECT_EQ(set().GetCurrentIndex(), 0);
}

// Rotation, negative, mirror, sharpen and zoom are applied to image 0. After paging two pages
// away, neither earlier cell holds a bitmap, yet paging back must give exactly the same picture.
TEST_F(ViewCommandTest, APagedAwayImageComesBackAsItWasLeft)
{
    open(3);
    int rows = 1;
    int columns = 1;
    set().SetLayout(rows, columns);
    for (int id : {Cmd::RotateClockwise, Cmd::ImageNegative, Cmd::MirrorLeftRight, Cmd::ImageSharpen})
        ASSERT_TRUE(view.runCommand(id));
    set().Zoom(50.0f);
    const QImage before = view.pagePicture().copy();

    ASSERT_TRUE(view.runCommand(Cmd::PageNext));
    ASSERT_TRUE(view.runCommand(Cmd::PageNext));
    view.pagePicture();
    EXPECT_FALSE(set().GetCell(0)->HoldsBitmap());
    EXPECT_FALSE(set().GetCell(1)->HoldsBitmap());
    ASSERT_TRUE(view.runCommand(Cmd::PagePrevious));
    ASSERT_TRUE(view.runCommand(Cmd::PagePrevious));
    EXPECT_EQ(view.pagePicture(), before);
}

// With three images, a click at 50, 250 on a 100 by 300 canvas makes index 2 current, the third
// and last thumbnail, and emits one window/level signal.
TEST_F(ViewCommandTest, ThumbnailClickMakesTheViewFollow)
{
    open(3);
    bar.canvas()->resize(100, 300);
    QSignalSpy window(&view, &CQuenviaView::windowLevelChanged);
    bar.OnCanvasClicked(QPoint(50, 250));
    EXPECT_EQ(set().GetCurrentIndex(), 2);
    EXPECT_EQ(window.count(), 1);
}

// With nothing connected the update returns false. Once the spies connect, it emits one range
// signal with -2048, 2047, 0, 4095 and one window signal with -2048, 0, and the path name stays a
// single space.
TEST_F(ViewCommandTest, WindowLevelBarWithoutAnImageShowsTheDefaultRanges)
{
    EXPECT_FALSE(view.UpdateWindowLevelBar()); // no panel listens
    QSignalSpy ranges(&view, &CQuenviaView::windowLevelRangeChanged);
    QSignalSpy window(&view, &CQuenviaView::windowLevelChanged);
    EXPECT_TRUE(view.UpdateWindowLevelBar());
    ASSERT_EQ(ranges.count(), 1);
    EXPECT_EQ(ranges.at(0), (QVariantList{-2048, 2047, 0, 4095}));
    ASSERT_EQ(window.count(), 1);
    EXPECT_EQ(window.at(0), (QVariantList{-2048, 0}));
    EXPECT_EQ(doc.GetPathName(), QStringLiteral(" "));
}

// The window signal carries truncated integers, so 40.7 and 400.2 arrive as 40 and 400, while the
// selected cell keeps the exact width. Other cells follow only when applyToAll is set.
TEST_F(ViewCommandTest, SetWindowLevelAppliesToTheSelectionOrToAll)
{
    open(3);
    ASSERT_TRUE(set().SelectImage(1, true));
    QSignalSpy window(&view, &CQuenviaView::windowLevelChanged);
    view.SetWindowLevel(40.7, 400.2);
    ASSERT_EQ(window.count(), 1);
    EXPECT_EQ(window.at(0), (QVariantList{40, 400}));
    double center = 0;
    double width = 0;
    // Reading a window changes the current image as a side effect; each read leaves the given
    // index current.
    const auto windowOf = [&](int index) {
        set().SelectImage(index, false);
        set().GetWindow(&center, &width);
        return width;
    };
    EXPECT_NEAR(windowOf(1), 400.2, 1e-6);
    EXPECT_NE(windowOf(2), 400.2);
    view.setApplyToAll(true);
    view.SetWindowLevel(50, 300);
    EXPECT_NEAR(windowOf(2), 300.0, 1e-6);
}

// A BMP picture opens as an image but takes no window, so setting one emits no signal.
TEST_F(ViewCommandTest, WindowWithoutACellTakingItReportsNothing)
{
    const QString path = dir.filePath(QStringLiteral("photo.bmp"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(path, "BMP"));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    QSignalSpy window(&view, &CQuenviaView::windowLevelChanged);
    view.SetWindowLevel(40, 400);
    EXPECT_EQ(window.count(), 0);
}

// A rescale slope of 1e6 and a window of 2e9 by 4e9 exceed what the int sliders hold. The ranges
// reach the panel as -1e9 to 1e9 and 0 to 1e9, with the values clamped to 1e9. A later setting of
// 3e9, 5e9 clamps to the same values.
TEST_F(ViewCommandTest, WindowValuesBeyondTheSlidersReachThePanelClamped)
{
    DicomFixture fixture;
    fixture.extraElements = {{DCM_RescaleSlope, "1000000"}, {DCM_RescaleIntercept, "0"}};
    fixture.windowCenter = "2000000000";
    fixture.windowWidth = "4000000000";
    const QString path = dir.filePath(QStringLiteral("wide.dcm"));
    ASSERT_TRUE(writeDicomFixture(path, fixture));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    QSignalSpy ranges(&view, &CQuenviaView::windowLevelRangeChanged);
    QSignalSpy window(&view, &CQuenviaView::windowLevelChanged);
    ASSERT_TRUE(view.UpdateWindowLevelBar());
    ASSERT_EQ(ranges.count(), 1);
    constexpr int kLimit = 1000000000;
    EXPECT_EQ(ranges.at(0), (QVariantList{-kLimit, kLimit, 0, kLimit}));
    ASSERT_EQ(window.count(), 1);
    EXPECT_EQ(window.at(0), (QVariantList{kLimit, kLimit}));

    view.SetWindowLevel(3.0e9, 5.0e9);
    ASSERT_EQ(window.count(), 2);
    EXPECT_EQ(window.at(1), (QVariantList{kLimit, kLimit}));
}

// Cine playback.

TEST_F(ViewCommandTest, PlayOnASingleFrameImageStepsThroughTheImagesAndWraps)
{
    // Play on single-frame images enters cine mode over images and shows one cell at a time. It
    // ticks every 41 ms, which is 1000 / 24 in integer division. Ticks go 1, 2, then wrap to 0 and
    // reach 1; reverse then steps to 0 and wraps to 2. Stop returns to select mode with the cine
    // kind undecided.
    open(3);
    int rows = 2;
    int columns = 2;
    set().SetLayout(rows, columns);
    ASSERT_TRUE(view.runCommand(Cmd::CinePlay));
    EXPECT_EQ(view.mouseMode(), CQuenviaView::ModeCine);
    EXPECT_EQ(view.cineMode(), CQuenviaView::CineImages);
    EXPECT_EQ(set().GetRows(), 1);
    EXPECT_EQ(set().GetColumns(), 1);
    EXPECT_TRUE(view.isCineTimerActive());
    EXPECT_EQ(view.cineInterval(), 41);
    EXPECT_FALSE(enabled(Cmd::CinePlay));
    EXPECT_TRUE(enabled(Cmd::CineStop));
    for (int expected : {1, 2, 0, 1}) {
        view.OnTimer();
        EXPECT_EQ(set().GetCurrentIndex(), expected);
    }
    ASSERT_TRUE(view.runCommand(Cmd::CineReverse));
    EXPECT_EQ(state(Cmd::CineReverse).checked(), true);
    for (int expected : {0, 2}) {
        view.OnTimer();
        EXPECT_EQ(set().GetCurrentIndex(), expected);
    }
    ASSERT_TRUE(view.runCommand(Cmd::CineStop));
    EXPECT_FALSE(view.isCineTimerActive());
    EXPECT_EQ(view.mouseMode(), CQuenviaView::ModeSelect);
    EXPECT_EQ(view.cineMode(), CQuenviaView::CineUndecided);
}

TEST_F(ViewCommandTest, PlayOnAMultiFrameImageStepsThroughItsFrames)
{
    // With ten frames, eleven ticks run 1 to 9, wrap to 0 and reach 1. After stopping, Last gives
    // 9, First gives 0, and Previous from 0 wraps to 9.
    openFramesFixture(10);
    view.OnCinePlay();
    EXPECT_EQ(view.cineMode(), CQuenviaView::CineFrames);
    std::vector<int> shown;
    for (int i = 0; i < 11; ++i) {
        view.OnTimer();
        shown.push_back(shownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    view.OnCineStop();
    view.OnCineLast();
    EXPECT_EQ(shownFrame(), 9);
    view.OnCineFirst();
    EXPECT_EQ(shownFrame(), 0);
    view.OnCinePrevious();
    EXPECT_EQ(shownFrame(), 9);
}

TEST_F(ViewCommandTest, ManualStepsDecideTheModeUntilStopWhilePlaying)
{
    // The first manual step fixes the cine kind from the current image. Later steps keep it even
    // when a multi-frame image is current, so CineNext from index 1 wraps to 0 and CineLast goes
    // to index 1.
    open(1);
    openFramesFixture(4);
    ASSERT_TRUE(set().SelectImage(0, false));
    ASSERT_TRUE(view.runCommand(Cmd::CineNext)); // single-frame image: steps images
    EXPECT_EQ(view.cineMode(), CQuenviaView::CineImages);
    EXPECT_EQ(set().GetCurrentIndex(), 1);
    view.OnCineNext(); // the multi-frame image is current, yet images are stepped
    EXPECT_EQ(set().GetCurrentIndex(), 0);
    view.OnCineLast();
    EXPECT_EQ(set().GetCurrentIndex(), 1);
    view.OnCineStop(); // not playing: changes nothing
    EXPECT_EQ(view.cineMode(), CQuenviaView::CineImages);
}

// Speed changes the interval only while playing: 10 fps gives 100 ms, and 0 is ignored.
// framesPerSecond stays 24, so playing again uses 41 ms.
TEST_F(ViewCommandTest, CineSpeedChangesOnlyARunningTimer)
{
    open(2);
    view.OnSetCineSpeed(10);
    EXPECT_FALSE(view.isCineTimerActive());
    view.OnCinePlay();
    view.OnSetCineSpeed(10);
    EXPECT_EQ(view.cineInterval(), 100);
    view.OnSetCineSpeed(0);
    EXPECT_EQ(view.cineInterval(), 100);
    EXPECT_EQ(view.framesPerSecond(), 24);
    view.OnCineStop();
    view.OnCinePlay();
    EXPECT_EQ(view.cineInterval(), 41);
    view.OnCineStop();
}

// 5000 fps is held to the shared maximum, and the interval is 1000 divided by that maximum.
TEST_F(ViewCommandTest, CineSpeedStaysInTheSharedRange)
{
    open(2);
    view.OnCinePlay();
    view.OnSetCineSpeed(5000);
    EXPECT_EQ(view.cineInterval(), 1000 / SettingRanges::kCineSpeed.max);
    view.OnCineStop();
}

// With no image, every step and tick leaves the index at -1, and Play and First report disabled.
TEST_F(ViewCommandTest, CineStepsWithoutImagesDoNothing)
{
    for (auto step : {&CQuenviaView::OnCineFirst, &CQuenviaView::OnCineLast, &CQuenviaView::OnCineNext,
                      &CQuenviaView::OnCinePrevious, &CQuenviaView::OnTimer})
        (view.*step)();
    EXPECT_EQ(set().GetCurrentIndex(), -1);
    EXPECT_FALSE(enabled(Cmd::CinePlay));
    EXPECT_FALSE(enabled(Cmd::CineFirst));
}

} // namespace
