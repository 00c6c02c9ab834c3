// Binding an image to a cell, placing its bitmap by fit mode, zoom and pan, and drawing it.
#include "image/display/ImageCell.h"

#include "tests/image/display/CellFixtures.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

using namespace celltest;

namespace {

// Fixture for the view tests; its temporary directory holds the generated bitmap and DICOM files
// and is removed when each test ends.
class ImageCellViewTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

// ---- Binding ----

TEST_F(ImageCellViewTest, AttachRendersTheBitmapAtTheImageSizeAndTakesOneReference)
{
    // A bitmap file renders as 24 bits at its own size, and binding it adds exactly one reference
    // to the image.
    LoadedImage bmp = loadBmp(dir, 8, 6);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    EXPECT_TRUE(cell.HasImage());
    ASSERT_NE(cell.GetDib(), nullptr);
    EXPECT_EQ(cell.GetDib()->GetWidth(), 8);
    EXPECT_EQ(cell.GetDib()->GetHeight(), 6);
    EXPECT_EQ(cell.GetDib()->GetBitCount(), 24);
    EXPECT_EQ(bmp.image->GetRefCount(), 1u);
    EXPECT_EQ(cell.GetImage(), bmp.image.get());
    EXPECT_EQ(cell.GetInfo(), bmp.info.get());

    // Attaching the same image again keeps one reference.
    ASSERT_TRUE(cell.Attach(nullptr, nullptr, -1));
    EXPECT_EQ(bmp.image->GetRefCount(), 1u);
}

// CT_small is monochrome, so it renders at 8 bits with a table whose entries equal their index in
// all three channels, checked at both ends and in the middle.
TEST_F(ImageCellViewTest, MonochromeImagesRenderAtEightBitsWithAGreyRamp)
{
    LoadedImage ct = loadDicom(pydicomFile("CT_small.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(ct.image.get(), ct.info.get(), -1));
    ASSERT_EQ(cell.GetDib()->GetBitCount(), 8);
    EXPECT_EQ(cell.GetDib()->GetWidth(), 128);
    const RGBQUAD *table = cell.GetDib()->GetColorTable();
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(table[i].rgbRed, i);
        EXPECT_EQ(table[i].rgbGreen, i);
        EXPECT_EQ(table[i].rgbBlue, i);
    }
    EXPECT_EQ(cell.GetPalette().size(), 256);
}

// The cell's bitmap must equal, byte for byte over the whole image size, what the image itself
// renders for frame 0 at 8 bits.
TEST_F(ImageCellViewTest, AttachTheBitsAsTheImageRendersThem)
{
    LoadedImage ct = loadDicom(pydicomFile("CT_small.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(ct.image.get(), ct.info.get(), 0));
    const FrameBits direct = ct.image->GetFrameBits(0, 8);
    ASSERT_TRUE(direct);
    EXPECT_EQ(0, std::memcmp(direct.get(), cell.GetDib()->GetBits(), cell.GetDib()->GetImageSize()));
}

// Asking for frame 7 of a three-frame image fails and must change nothing: the same bitmap object,
// frame 2 and one reference.
TEST_F(ImageCellViewTest, AFailedAttachLeavesTheCellAsItWas)
{
    DicomFixture fixture;
    fixture.frames = 3;
    LoadedImage multi = loadDicomFixture(dir, fixture, QStringLiteral("multi.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(multi.image.get(), multi.info.get(), 2));
    const CDib *before = cell.GetDib();

    EXPECT_FALSE(cell.Attach(nullptr, nullptr, 7)); // no frame 7
    EXPECT_EQ(cell.GetDib(), before);
    EXPECT_EQ(cell.GetFrame(), 2);
    EXPECT_EQ(multi.image->GetRefCount(), 1u);

    // A cell with no bound image cannot accept null image and info, since there is nothing to
    // render again.
    CImageCell empty;
    EXPECT_FALSE(empty.Attach(nullptr, nullptr, -1));
    EXPECT_FALSE(empty.HasImage());
}

// ReleaseImage drops both the bitmap and the reference. The second attach is released when the
// cell is destroyed at the end of the scope, after which the reference count is back to 0 and the
// image, owned by the test, is still valid.
TEST_F(ImageCellViewTest, ReleasingTheImageDropsItsReferenceAndTheBitmapButNeverTheImage)
{
    LoadedImage bmp = loadBmp(dir, 4, 4);
    {
        CImageCell cell;
        ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
        cell.ReleaseImage();
        EXPECT_EQ(cell.GetDib(), nullptr);
        EXPECT_EQ(bmp.image->GetRefCount(), 0u);
        ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    }
    EXPECT_EQ(bmp.image->GetRefCount(), 0u);
    EXPECT_TRUE(bmp.image->IsValid());
}

// The cell starts on frame 5; SetWindow then renders the image's default frame instead, and
// GetWindow reports the values just set.
TEST_F(ImageCellViewTest, SetWindowRendersTheDefaultFrameAgain)
{
    DicomFixture fixture;
    fixture.frames = 6;
    fixture.windowCenter = "2048";
    fixture.windowWidth = "4096";
    LoadedImage multi = loadDicomFixture(dir, fixture, QStringLiteral("frames.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(multi.image.get(), multi.info.get(), 5));
    ASSERT_EQ(cell.GetFrame(), 5);

    ASSERT_TRUE(cell.SetWindow(1000.0, 500.0));
    EXPECT_EQ(cell.GetFrame(), int(multi.image->GetDefaultFrame()));
    // Rendered from the same image after the cell's SetWindow, so this reference already uses the
    // new window.
    const FrameBits expected = multi.image->GetFrameBits(multi.image->GetDefaultFrame(), 8);
    EXPECT_EQ(0, std::memcmp(expected.get(), cell.GetDib()->GetBits(), cell.GetDib()->GetImageSize()));
    double center = 0, width = 0;
    ASSERT_NE(cell.GetWindow(&center, &width), 0);
    EXPECT_DOUBLE_EQ(center, 1000.0);
    EXPECT_DOUBLE_EQ(width, 500.0);
}

// A bitmap has no window, so SetWindow fails and the cell keeps the same bitmap object; a cell
// without an image fails as well.
TEST_F(ImageCellViewTest, SetWindowOnAnImageWithoutWindowIsRefused)
{
    LoadedImage bmp = loadBmp(dir, 4, 4);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    const CDib *before = cell.GetDib();
    EXPECT_FALSE(cell.SetWindow(10, 20));
    EXPECT_EQ(cell.GetDib(), before);

    CImageCell empty;
    EXPECT_FALSE(empty.SetWindow(10, 20));
}

// ---- Where the bitmap lands ----

enum class Setup { Fit, Actual, ActualZoom, ActualZoomPan, FitZoomOut };

// Expected centre and zoom after the second draw; margin keeps the comparison away from the edges
// between bitmap pixels, where rounding could show a neighbour's colour.
struct LandingCase {
    const char *name;
    CRect cell;
    Setup setup;
    float centerX;
    float centerY;
    float zoom;
    float margin; // screen pixels kept from bitmap pixel edges when comparing
};

// Only the actual-size setups change the fit mode before the first draw; Fit and FitZoomOut keep
// the cell's default FitToCell.
void prepare(CImageCell &cell, Setup setup)
{
    if (setup == Setup::Actual || setup == Setup::ActualZoom || setup == Setup::ActualZoomPan)
        cell.SetFitMode(CImageCell::ActualPixels);
}

// Zoom and pan are applied after the first draw has given the cell its rectangle and centre.
// ASSERT here returns from this helper only, so the test goes on to its own checks.
void afterFirstDraw(CImageCell &cell, Setup setup)
{
    switch (setup) {
    case Setup::ActualZoom:
        // Zoom takes percent steps of 0.01 each: 200 from zoom 1 gives 3.
        ASSERT_TRUE(cell.Zoom(200.0f));
        break;
    case Setup::ActualZoomPan:
        ASSERT_TRUE(cell.Zoom(200.0f));
        // Pan moves the centre from (50, 50) to (60, 45).
        ASSERT_TRUE(cell.Pan(10, -5));
        break;
    case Setup::FitZoomOut:
        // A step of -100 lowers the fitted zoom by 1.
        ASSERT_TRUE(cell.Zoom(-100.0f)); // from 60 / 7 toward the range
        break;
    default:
        break;
    }
}

class BitmapLanding : public ImageCellViewTest, public ::testing::WithParamInterface<LandingCase> {};

// The cell is drawn once to set up the view, changed, then drawn again on a fresh screen so only
// the final view is checked.
TEST_P(BitmapLanding, EveryBitmapPixelShowsWhereTheMappingPutsIt)
{
    const LandingCase &c = GetParam();
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    prepare(cell, c.setup);

    QImage screen = blankScreen(200, 200);
    ASSERT_TRUE(drawCell(cell, screen, c.cell));
    afterFirstDraw(cell, c.setup);
    screen = blankScreen(200, 200);
    ASSERT_TRUE(drawCell(cell, screen, c.cell));

    EXPECT_FLOAT_EQ(cell.GetCenterX(), c.centerX);
    EXPECT_FLOAT_EQ(cell.GetCenterY(), c.centerY);
    EXPECT_FLOAT_EQ(cell.GetZoom(), c.zoom);
    const int seen = expectLanding(screen, c.cell, c.centerX, c.centerY, c.zoom, 8, 8, c.margin, pixelColour);
    EXPECT_GT(seen, 0);

    // Nothing is drawn outside the cell.
    const QRect inside(c.cell.left, c.cell.top, c.cell.Width(), c.cell.Height());
    // blankScreen's colour 0x010203 must survive exactly outside the cell: each pixel inside is
    // painted, by bitmap or background, and none outside is.
    EXPECT_EQ(countPixels(screen, screen.rect(), [](QRgb p) { return (p & 0xFFFFFF) == 0x010203; }),
              screen.width() * screen.height() - inside.width() * inside.height());
}

// The offset cell (10, 20, 110, 80) has its middle at (60, 50), where actual size puts the bitmap
// centre.
INSTANTIATE_TEST_SUITE_P(
    ZoomAndPan, BitmapLanding,
    ::testing::Values(
        // 8 x 8 bitmap. Actual size centres it: origin (46, 46).
        LandingCase{"ActualCentred", {0, 0, 100, 100}, Setup::Actual, 50, 50, 1.0f, 0.5f},
        LandingCase{"ActualInAnOffsetCell", {10, 20, 110, 80}, Setup::Actual, 60, 50, 1.0f, 0.5f},
        // Fit fills the height of a wide cell: (0, 0, 7, 7) fitted is (20, 0, 80, 60), zoom 60 / 7.
        LandingCase{"FitWideCell", {0, 0, 100, 60}, Setup::Fit, 50, 30, 60.0f / 7.0f, 1.0f},
        // ... and the width of a tall one: (0, 20, 60, 80), zoom 60 / 7.
        LandingCase{"FitTallCell", {0, 0, 60, 100}, Setup::Fit, 30, 50, 60.0f / 7.0f, 1.0f},
        // +200 percent about the cell's middle.
        LandingCase{"ZoomAboutTheMiddle", {0, 0, 100, 100}, Setup::ActualZoom, 50, 50, 3.0f, 1.0f},
        LandingCase{"ZoomThenPan", {0, 0, 100, 100}, Setup::ActualZoomPan, 60, 45, 3.0f, 1.0f},
        // From the fitted zoom 60 / 7 one percent step of -100 keeps the middle (50, 30) fixed.
        LandingCase{"ZoomOutFromAFit", {0, 0, 100, 60}, Setup::FitZoomOut, 50, 30, 60.0f / 7.0f - 1.0f, 1.0f}),
    [](const ::testing::TestParamInfo<LandingCase> &info) { return std::string(info.param.name); });

// 512 rows fit the 300-pixel height: zoom 300 / 511 makes the picture 300 wide, from column 50 to
// 350 around centre 200. Columns 10 and 389 lie outside it and stay black; (349, 299) lies inside
// on the last row.
TEST_F(ImageCellViewTest, FitPlacesA512ImageInA400By300Cell)
{
    DicomFixture fixture;
    fixture.rows = 512;
    fixture.columns = 512;
    fixture.bitsStored = 8;
    fixture.maximum = 255;
    LoadedImage big = loadDicomFixture(dir, fixture, QStringLiteral("big.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(big.image.get(), big.info.get(), -1));
    QImage screen = blankScreen(400, 300);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 400, 300)));
    EXPECT_EQ(cell.GetFitMode(), CImageCell::FitToCell);
    EXPECT_FLOAT_EQ(cell.GetCenterX(), 200.0f);
    EXPECT_FLOAT_EQ(cell.GetCenterY(), 150.0f);
    EXPECT_FLOAT_EQ(cell.GetZoom(), 300.0f / 511.0f);
    // Centred horizontally: the columns left and right of the picture stay black.
    EXPECT_EQ(screen.pixel(10, 150) & 0xFFFFFF, 0u);
    EXPECT_EQ(screen.pixel(389, 150) & 0xFFFFFF, 0u);
    EXPECT_NE(screen.pixel(349, 299) & 0xFFFFFF, 0u); // the ramp's last row reaches the bottom
}

// With one column the span between the first and last pixel is zero, as the fitted zooms above
// divide by size minus one; the fit then leaves the centre at (0, 0) and the zoom at 1.
TEST_F(ImageCellViewTest, ABitmapOnePixelWideKeepsItsCentreAndZoomInFitMode)
{
    LoadedImage thin = loadBmp(dir, 1, 5);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(thin.image.get(), thin.info.get(), -1));
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    EXPECT_FLOAT_EQ(cell.GetCenterX(), 0.0f);
    EXPECT_FLOAT_EQ(cell.GetCenterY(), 0.0f);
    EXPECT_FLOAT_EQ(cell.GetZoom(), 1.0f);
}

// A 1-pixel-high cell against a 300 x 2 bitmap must still give a positive zoom, so ScreenToImage,
// which divides by it, returns finite coordinates.
TEST_F(ImageCellViewTest, ACellTooThinForTheBitmapKeepsAPositiveZoom)
{
    LoadedImage wide = loadBmp(dir, 300, 2);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(wide.image.get(), wide.info.get(), -1));
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 1)));
    EXPECT_GT(cell.GetZoom(), 0.0f);
    CFloatPoint p(10, 0);
    cell.ScreenToImage(p);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

// ---- Zoom steps ----

struct ZoomStep {
    const char *name;
    // Applied once from zoom 1 to reach the start zoom; 250 gives 3.5.
    float startPercent; // from actual size (zoom 1.0) to the start zoom
    float step;
    bool accepted;
    // Only checked when the step is accepted; otherwise the zoom must stay as it was.
    float zoomAfter;
};

class ZoomSteps : public ImageCellViewTest, public ::testing::WithParamInterface<ZoomStep> {};

// A step that would leave the range is refused as a whole: the zoom is not clamped to the limit
// but stays exactly where it was.
TEST_P(ZoomSteps, StepsThatLeaveTheRangeAreRefusedWhole)
{
    const ZoomStep &s = GetParam();
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(cell.Zoom(s.startPercent));
    const float before = cell.GetZoom();

    EXPECT_EQ(cell.Zoom(s.step), s.accepted);
    EXPECT_FLOAT_EQ(cell.GetZoom(), s.accepted ? s.zoomAfter : before);
}

// The range ends at 4 and 0.125: 4 is reached and accepted, 4.01 and 0.12 are refused, a zero step
// is accepted and changes nothing, and NaN is refused.
INSTANTIATE_TEST_SUITE_P(Range, ZoomSteps,
                         ::testing::Values(ZoomStep{"UpToTheTop", 250, 50, true, 4.0f},       // 3.5 + 0.5
                                           ZoomStep{"PastTheTop", 300, 1, false, 0},          // 4.0 + 0.01
                                           ZoomStep{"PastTheBottom", -87, -1, false, 0},      // 0.13 - 0.01
                                           ZoomStep{"WithinTheRange", 0.0f, -50, true, 0.5f}, // 1.0 - 0.5
                                           ZoomStep{"ZeroChangesNothing", 100, 0, true, 2.0f},
                                           ZoomStep{"NotANumber", 0.0f, std::nanf(""), false, 0}),
                         [](const ::testing::TestParamInfo<ZoomStep> &info) { return std::string(info.param.name); });

struct OutsideStep {
    const char *name;
    CRect cell; // a fit into it leaves the zoom outside the range
    // Side of the square bitmap; the fit divides the cell side by this minus one.
    int bitmapSize;
    float step;
    bool accepted;
};

class StepsFromOutsideTheRange : public ImageCellViewTest, public ::testing::WithParamInterface<OutsideStep> {};

// A fit may place the zoom outside the range; from there a one-percent step toward the range is
// accepted although it stays outside, and a step further away is refused.
TEST_P(StepsFromOutsideTheRange, OnlyStepsTowardTheRangeAreAccepted)
{
    const OutsideStep &s = GetParam();
    LoadedImage bmp = loadBmp(dir, s.bitmapSize, s.bitmapSize);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(400, 400);
    ASSERT_TRUE(drawCell(cell, screen, s.cell));
    const float fitted = cell.GetZoom();
    // Guards the premise: if the fit landed inside the range the cases below would test nothing.
    ASSERT_TRUE(fitted < CImageCell::kMinZoom || fitted > CImageCell::kMaxZoom) << fitted;

    EXPECT_EQ(cell.Zoom(s.step), s.accepted);
    EXPECT_FLOAT_EQ(cell.GetZoom(), s.accepted ? fitted + s.step * 0.01f : fitted);
}

// 400 / 7 is about 57 and 50 / 999 about 0.05, so each cell starts well outside the range.
INSTANTIATE_TEST_SUITE_P(Range, StepsFromOutsideTheRange,
                         ::testing::Values(
                             // 8 x 8 in 400 x 400: zoom 400 / 7, far above 4.
                             OutsideStep{"DownFromAbove", {0, 0, 400, 400}, 8, -1, true},
                             OutsideStep{"FurtherUpFromAbove", {0, 0, 400, 400}, 8, 1, false},
                             // 1000 x 1000 in 50 x 50: zoom 50 / 999, below 0.125.
                             OutsideStep{"UpFromBelow", {0, 0, 50, 50}, 1000, 1, true},
                             OutsideStep{"FurtherDownFromBelow", {0, 0, 50, 50}, 1000, -1, false}),
                         [](const ::testing::TestParamInfo<OutsideStep> &info) {
                             return std::string(info.param.name);
                         });

// ---- Keeping the view across rectangle changes ----

TEST_F(ImageCellViewTest, AZoomedViewKeepsItsOffsetScaledWhenTheCellShrinks)
{
    // Zoom -100 and a pan of (40, -20) move the view off the fit, putting the centre at (240, 180)
    // against the middle (200, 200).
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(400, 400);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 400, 400)));
    ASSERT_TRUE(cell.Zoom(-100));
    ASSERT_TRUE(cell.Pan(40, -20));
    const float zoom = cell.GetZoom();
    ASSERT_FLOAT_EQ(cell.GetCenterX(), 240.0f);
    ASSERT_FLOAT_EQ(cell.GetCenterY(), 180.0f);

    // One cell of a 2 x 2 layout: (0, 0, 199, 199), middle (99, 99).
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 199, 199)));
    // Shrinking the cell keeps the zoom but scales the centre's offset from the middle by the size
    // ratio: x is 40 times 199 / 400, 19.9, plus 99, giving 118.9; y is -20 times the same ratio
    // plus 99, giving 89.05.
    EXPECT_EQ(cell.GetFitMode(), CImageCell::CustomView);
    EXPECT_FLOAT_EQ(cell.GetZoom(), zoom);
    EXPECT_FLOAT_EQ(cell.GetCenterX(), (240.0f - 200.0f) * (199.0f / 400.0f) + 99.0f);
    EXPECT_FLOAT_EQ(cell.GetCenterY(), (180.0f - 200.0f) * (199.0f / 400.0f) + 99.0f);
}

// A zero-width rectangle, a zero zoom and a NaN zoom are each ignored, leaving the centre and the
// stored rectangle as the draw set them.
TEST_F(ImageCellViewTest, RescaleViewIgnoresEmptyRectanglesAndUnusableZooms)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    const float x = cell.GetCenterX();
    cell.RescaleView(CRect(0, 0, 0, 50), 2.0f);
    cell.RescaleView(CRect(0, 0, 100, 100), 0.0f);
    cell.RescaleView(CRect(0, 0, 100, 100), std::nanf(""));
    EXPECT_FLOAT_EQ(cell.GetCenterX(), x);
    EXPECT_EQ(cell.GetRect(), CRect(0, 0, 100, 100));
}

// Zoom 2 with the centre at 50 puts bitmap 0 at screen 42: (46 - 42) / 2 is 2 and (58 - 42) / 2 is
// 8. The call returns the same point it was given, converted in place.
TEST_F(ImageCellViewTest, ScreenToImageInvertsTheMapping)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(cell.Zoom(100)); // zoom 2, origin 50 - 8 = 42
    CFloatPoint p(46.0f, 58.0f);
    EXPECT_EQ(&cell.ScreenToImage(p), &p);
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 8.0f);
}

// ---- Drawing ----

TEST_F(ImageCellViewTest, AnImagePannedOutOfItsCellDrawsOnlyTheBackground)
{
    // The pan puts the centre at x = -10, so the whole 8-pixel bitmap lies left of the cell. The
    // second draw covers the whole screen with the cell's background, so no pixel may be anything
    // but black.
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(cell.Pan(-60, 0));
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    EXPECT_EQ(countPixels(screen, screen.rect(), [](QRgb p) { return (p & 0xFFFFFF) != 0; }), 0);
}

// The third argument draws a thumbnail: the whole bitmap is fitted into the given rectangle while
// the cell's rectangle, centre and zoom, moved off the fit by Zoom(-10), stay unchanged.
TEST_F(ImageCellViewTest, AThumbnailFitsTheWholeBitmapAndLeavesTheViewAlone)
{
    LoadedImage bmp = loadBmp(dir, 8, 4);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 50, 50)));
    ASSERT_TRUE(cell.Zoom(-10));
    const CRect rect = cell.GetRect();
    const float x = cell.GetCenterX(), y = cell.GetCenterY(), zoom = cell.GetZoom();

    QPainter painter(&screen);
    const CRect thumb(0, 0, 80, 80);
    ASSERT_TRUE(cell.Draw(painter, &thumb, true, false));
    painter.end();
    EXPECT_EQ(cell.GetRect(), rect);
    EXPECT_FLOAT_EQ(cell.GetCenterX(), x);
    EXPECT_FLOAT_EQ(cell.GetCenterY(), y);
    EXPECT_FLOAT_EQ(cell.GetZoom(), zoom);
    // 8 x 4 fitted into 80 x 80: (0, 20, 80, 60), ten screen pixels per bitmap pixel.
    expectLanding(screen, thumb, 40, 40, 10, 8, 4, 1.0f, pixelColour);
}

// A zero-width rectangle and a missing rectangle on a never-drawn cell both succeed without
// painting, so the screen keeps its blank colour. A painter with no device is refused.
TEST_F(ImageCellViewTest, AnEmptyRectangleDrawsNothingAndAnInactivePainterFails)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(50, 50);
    {
        QPainter painter(&screen);
        const CRect empty(10, 10, 10, 40);
        EXPECT_TRUE(cell.Draw(painter, &empty, false, false));
        EXPECT_TRUE(cell.Draw(painter, nullptr, false, false)); // never drawn: no rectangle yet
    }
    EXPECT_EQ(countPixels(screen, screen.rect(), [](QRgb p) { return (p & 0xFFFFFF) != 0x010203; }), 0);

    QPainter idle;
    const CRect rect(0, 0, 20, 20);
    EXPECT_FALSE(cell.Draw(idle, &rect, false, false));
}

// With no rectangle Draw reuses (20, 20, 80, 80) from the last draw, so (10, 10) outside it keeps
// the blank colour.
TEST_F(ImageCellViewTest, ADrawWithoutRectangleUsesTheLastOne)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(20, 20, 80, 80)));
    screen = blankScreen(100, 100);
    QPainter painter(&screen);
    ASSERT_TRUE(cell.Draw(painter, nullptr, false, false));
    painter.end();
    expectLanding(screen, CRect(20, 20, 80, 80), 50, 50, 1, 8, 8, 0.5f, pixelColour);
    EXPECT_EQ(screen.pixel(10, 10) & 0xFFFFFF, 0x010203u);
}

// The fourth argument fills the background white: (2, 2) lies outside the centred bitmap and turns
// white, while the middle (30, 30) still shows bitmap pixel (4, 4).
TEST_F(ImageCellViewTest, TheWhiteModeFillsWhiteWithoutClipping)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    QPainter painter(&screen);
    const CRect rect(0, 0, 60, 60);
    ASSERT_TRUE(cell.Draw(painter, &rect, false, true));
    painter.end();
    EXPECT_EQ(screen.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen.pixel(30, 30) & 0xFFFFFF, pixelColour(4, 4) & 0xFFFFFF);
}

// ---- Magnifier ----

TEST_F(ImageCellViewTest, TheMagnifierShowsTheBitmapAroundThePointInsideAYellowRing)
{
    // Drawn first in actual-pixels mode, so the cell's background covers the whole screen and the
    // magnifier then draws over it.
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(200, 200);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 200, 200)));

    // 40 x 40 at 10 screen pixels per bitmap pixel: bitmap (2, 2) to (6, 6) fills the circle.
    QPainter painter(&screen);
    ASSERT_TRUE(cell.DrawMagnified(painter, 10.0f, 4, 4, CRect(100, 100, 140, 140), true));
    painter.end();
    // Screen x 115 is 15 pixels into the circle, 1.5 bitmap pixels from 2, so bitmap column 3; x
    // 125 gives column 4.
    EXPECT_EQ(screen.pixel(115, 115) & 0xFFFFFF, pixelColour(3, 3) & 0xFFFFFF);
    EXPECT_EQ(screen.pixel(125, 115) & 0xFFFFFF, pixelColour(4, 3) & 0xFFFFFF);
    EXPECT_EQ(screen.pixel(125, 125) & 0xFFFFFF, pixelColour(4, 4) & 0xFFFFFF);
    // The ring's left end, and a corner of its square outside it where the cell's background stays.
    EXPECT_GT(countPixels(screen, QRect(100, 110, 1, 20), [](QRgb p) { return (p & 0xFFFFFF) == 0xFFFF00; }), 0);
    EXPECT_EQ(screen.pixel(138, 101) & 0xFFFFFF, 0u);
}

// The last argument keeps the magnifier inside the cell (0, 0, 100, 100): its square spans x 80 to
// 140, and only the part left of 100 is painted.
TEST_F(ImageCellViewTest, TheMagnifierStaysInsideItsCellWhenAskedTo)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(200, 200);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    QPainter painter(&screen);
    ASSERT_TRUE(cell.DrawMagnified(painter, 4.0f, 7, 4, CRect(80, 30, 140, 90), true));
    painter.end();
    EXPECT_EQ(screen.pixel(120, 60) & 0xFFFFFF, 0x010203u); // past the cell's right edge
    EXPECT_NE(screen.pixel(95, 60) & 0xFFFFFF, 0x010203u);
}

// A zero or NaN magnification is refused; a zero-width square is accepted but paints nothing, and
// the cell was never drawn, so the screen keeps its blank colour everywhere.
TEST_F(ImageCellViewTest, TheMagnifierRefusesAMagnificationThatIsNotPositive)
{
    LoadedImage bmp = loadBmp(dir, 8, 8);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QImage screen = blankScreen(50, 50);
    QPainter painter(&screen);
    EXPECT_FALSE(cell.DrawMagnified(painter, 0.0f, 4, 4, CRect(0, 0, 20, 20), false));
    EXPECT_FALSE(cell.DrawMagnified(painter, std::nanf(""), 4, 4, CRect(0, 0, 20, 20), false));
    EXPECT_TRUE(cell.DrawMagnified(painter, 2.0f, 4, 4, CRect(0, 0, 0, 20), false));
    painter.end();
    EXPECT_EQ(countPixels(screen, screen.rect(), [](QRgb p) { return (p & 0xFFFFFF) != 0x010203; }), 0);
}

} // namespace

// The background goes only around a bitmap drawn straight into the buffer: whatever the buffer held
// before, every pixel of the cell must come out as on a freshly cleared one.
TEST_F(ImageCellViewTest, EveryPixelOfTheCellIsPaintedWhateverTheBufferHeld)
{
    LoadedImage image = loadDicom(pydicomFile(QStringLiteral("CT_small.dcm")));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    const CRect rect(7, 5, 207, 155);
    // Each change builds on the previous one: a fit, a pan partly out, a zoom past the cell, then
    // a pan far out of sight.
    const std::pair<const char *, std::function<void()>> views[] = {
        {"fitted", [&cell] { cell.FitToRect(); }},
        {"panned partly out", [&cell] { cell.Pan(-90, 40); }},
        {"zoomed past the cell", [&cell] { cell.Zoom(150.0f); }},
        {"panned out of sight", [&cell] { cell.Pan(-5000, 0); }},
    };
    // Each view is drawn into a black buffer and a yellow one; the cell rectangle (7, 5, 207, 155)
    // must come out identical in both, so none of the old content may show through.
    for (const auto &[name, change] : views) {
        SCOPED_TRACE(name);
        change();
        QImage cleared = blankScreen(220, 170);
        cleared.fill(Qt::black);
        QImage stale = blankScreen(220, 170);
        stale.fill(qRgb(255, 255, 0));
        ASSERT_TRUE(drawCell(cell, cleared, rect));
        ASSERT_TRUE(drawCell(cell, stale, rect));
        EXPECT_EQ(cleared.copy(7, 5, 200, 150), stale.copy(7, 5, 200, 150));
    }
}
