// The cell's transforms: what they do to the shown bitmap, and which of them a later render keeps.
#include "image/display/ImageCell.h"

#include "tests/image/display/CellFixtures.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace celltest;

namespace {

// Fixture shared by the transform tests; each test gets its own temporary directory, so files
// written there by one test are never seen by another.
class ImageCellTransformTest : public ::testing::Test {
protected:
    // Three frames of 6 columns by 4 rows with a window, so every effect shows and a window can be set.
    DicomFixture framesFixture() const
    {
        DicomFixture f;
        f.columns = 6;
        f.rows = 4;
        f.frames = 3;
        f.windowCenter = "2048";
        f.windowWidth = "4096";
        return f;
    }

    // Holds the files the loaders write; QTemporaryDir removes the directory and its contents when
    // the fixture is destroyed after the test.
    QTemporaryDir dir;
};

// 8-bit bitmap values by (column, row from the top).
using Grid = std::vector<std::vector<int>>;

// Rows are read bottom-up because the bitmap stores its last row first: with height 4, grid row 0
// (the top) comes from stored row 3. Each stored row is found through the padded stride, not the
// width, so rows after the first start at the right byte.
Grid gridOf(const std::uint8_t *bits, int width, int height)
{
    const int stride = CDib::StrideOf(width, 8);
    Grid grid(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid[y][x] = bits[(height - 1 - y) * stride + x];
    return grid;
}

// The grey level each pixel of an 8-bit bitmap shows through its colour table.
Grid shownOf(const CDib &dib)
{
    // Only the red entry of the colour table is read: for a grey ramp it equals the level, and for
    // any other table it gives the red part alone.
    Grid grid = gridOf(dib.GetBits(), dib.GetWidth(), dib.GetHeight());
    for (auto &row : grid)
        for (int &v : row)
            v = dib.GetColorTable()[v].rgbRed;
    return grid;
}

// Renders the frame straight from the image at 8 bits, without any cell, as the untransformed
// reference. On failure it records a non-fatal failure and returns an empty grid, so later
// comparisons fail on size instead of reading a null buffer.
Grid frameOf(CDicomImage &image, unsigned long frame)
{
    const FrameBits bits = image.GetFrameBits(frame, 8);
    EXPECT_TRUE(bits);
    return bits ? gridOf(bits.get(), image.GetWidth(), image.GetHeight()) : Grid();
}

Grid mirroredLeftRight(const Grid &g)
{
    Grid out = g;
    for (auto &row : out)
        std::reverse(row.begin(), row.end());
    return out;
}

// Reverse iterators copy the rows last to first, so the top row becomes the bottom one.
Grid mirroredUpDown(const Grid &g)
{
    return Grid(g.rbegin(), g.rend());
}

// Quarter turn clockwise: new (x, y) is old (y, oldHeight - 1 - x).
Grid turnedClockwise(const Grid &g)
{
    // Example: a 6-wide, 4-tall grid becomes 4 wide and 6 tall; out[0][0] takes g[3][0], so the
    // old bottom-left pixel lands top-left.
    const int oldHeight = int(g.size());
    const int oldWidth = int(g[0].size());
    Grid out(oldWidth, std::vector<int>(oldHeight));
    for (int y = 0; y < oldWidth; ++y)
        for (int x = 0; x < oldHeight; ++x)
            out[y][x] = g[oldHeight - 1 - x][y];
    return out;
}

// Each level becomes 255 minus itself: 0 becomes 255 and 200 becomes 55.
Grid inverted(const Grid &g)
{
    Grid out = g;
    for (auto &row : out)
        for (int &v : row)
            v = 255 - v;
    return out;
}

// ---- Bitmap files: what the transform shows ----

struct ShownTransform {
    const char *name;
    // Returns the transform's own success flag, so a refused transform fails the test through
    // ASSERT_TRUE.
    std::function<bool(CImageCell &)> apply;
    // Bitmap size after the transform; a quarter turn swaps the 8 x 6 picture to 6 x 8.
    int shownWidth;
    int shownHeight;
    // The colour bitmap pixel (x, y) shows afterwards, for an 8 x 6 picture.
    BitmapColour colour;
};

class TransformShown : public ImageCellTransformTest, public ::testing::WithParamInterface<ShownTransform> {};

// Actual-pixels mode keeps one screen pixel per bitmap pixel at zoom 1, centred at (20, 20) in the
// 40 x 40 cell. Requiring the count to equal width times height means every bitmap pixel was
// checked and showed its expected colour.
TEST_P(TransformShown, TheDrawnBitmapShowsTheTransformedPicture)
{
    const ShownTransform &t = GetParam();
    LoadedImage bmp = loadBmp(dir, 8, 6);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    cell.SetFitMode(CImageCell::ActualPixels);
    ASSERT_TRUE(t.apply(cell));
    ASSERT_EQ(cell.GetDib()->GetWidth(), t.shownWidth);
    ASSERT_EQ(cell.GetDib()->GetHeight(), t.shownHeight);

    QImage screen = blankScreen(40, 40);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 40, 40)));
    EXPECT_EQ(expectLanding(screen, CRect(0, 0, 40, 40), 20, 20, 1, t.shownWidth, t.shownHeight, 0.5f, t.colour),
              t.shownWidth * t.shownHeight);
}

// The rotated case reads original pixel (y, 5 - x), 5 being the old height minus one; the inverted
// case complements the colour and masks it to 24 bits so the top byte stays zero.
INSTANTIATE_TEST_SUITE_P(
    BitmapFile, TransformShown,
    ::testing::Values(ShownTransform{"MirrorLeftRight", [](CImageCell &c) { return c.MirrorLeftRight(); }, 8, 6,
                                     [](int x, int y) { return pixelColour(7 - x, y); }},
                      ShownTransform{"MirrorUpDown", [](CImageCell &c) { return c.MirrorUpDown(); }, 8, 6,
                                     [](int x, int y) { return pixelColour(x, 5 - y); }},
                      ShownTransform{"RotateClockwise", [](CImageCell &c) { return c.Rotate(); }, 6, 8,
                                     [](int x, int y) { return pixelColour(y, 5 - x); }},
                      ShownTransform{"Invert", [](CImageCell &c) { return c.Invert(); }, 8, 6,
                                     [](int x, int y) { return ~pixelColour(x, y) & 0xFFFFFF; }}),
    [](const ::testing::TestParamInfo<ShownTransform> &info) { return std::string(info.param.name); });

// A copy of the first render's bits is kept, all six effects are applied, and attaching with null
// image and info renders the same image again; the bits must then match the copy byte for byte, so
// for a bitmap file no effect survives a render.
TEST_F(ImageCellTransformTest, EveryTransformOfABitmapFileIsGoneAfterTheNextRender)
{
    LoadedImage bmp = loadBmp(dir, 8, 6);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    const std::vector<std::uint8_t> plain(cell.GetDib()->GetBits(),
                                          cell.GetDib()->GetBits() + cell.GetDib()->GetImageSize());
    ASSERT_TRUE(cell.Invert());
    ASSERT_TRUE(cell.MirrorLeftRight());
    ASSERT_TRUE(cell.MirrorUpDown());
    ASSERT_TRUE(cell.Smooth());
    ASSERT_TRUE(cell.Sharpen());
    ASSERT_TRUE(cell.PseudoColour(3));

    // Null image and info keep the bound image and only render it again.
    ASSERT_TRUE(cell.Attach(nullptr, nullptr, -1));
    ASSERT_EQ(cell.GetDib()->GetImageSize(), plain.size());
    EXPECT_EQ(0, std::memcmp(plain.data(), cell.GetDib()->GetBits(), plain.size()));
}

// ---- DICOM files: the rendering keeps the effect ----

struct KeptTransform {
    const char *name;
    std::function<bool(CImageCell &)> apply;
    // Maps the plain frame to the grid the cell should show.
    std::function<Grid(const Grid &)> expected; // from the untransformed frame
    int tolerance;                              // the toolkit's inverse LUT may round a level the other way
};

// ASSERT inside this void helper returns from the helper only. Sizes are checked before indexing
// so a mismatch stops before reading out of range.
void expectNear(const Grid &actual, const Grid &expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t y = 0; y < actual.size(); ++y) {
        ASSERT_EQ(actual[y].size(), expected[y].size());
        for (std::size_t x = 0; x < actual[y].size(); ++x)
            EXPECT_NEAR(actual[y][x], expected[y][x], tolerance) << "at (" << x << ", " << y << ")";
    }
}

class TransformKept : public ImageCellTransformTest, public ::testing::WithParamInterface<KeptTransform> {};

// The same file is loaded twice: one copy goes into the cell and may be changed by it, the other
// stays untouched to render reference frames. After switching to frame 2 the shown bitmap must
// still carry the effect.
TEST_P(TransformKept, ShowingAnotherFrameKeepsTheEffect)
{
    const KeptTransform &t = GetParam();
    LoadedImage shown = loadDicomFixture(dir, framesFixture(), QStringLiteral("shown.dcm"));
    LoadedImage plain = loadDicom(dir.filePath(QStringLiteral("shown.dcm")));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(shown.image.get(), shown.info.get(), 0));
    ASSERT_TRUE(t.apply(cell));
    expectNear(shownOf(*cell.GetDib()), t.expected(frameOf(*plain.image, 0)), t.tolerance);

    // Null image and info with frame 2 keep the image and render another frame.
    ASSERT_TRUE(cell.Attach(nullptr, nullptr, 2));
    expectNear(shownOf(*cell.GetDib()), t.expected(frameOf(*plain.image, 2)), t.tolerance);
}

// Only Invert has a tolerance of 1; the geometric transforms move pixels without changing levels,
// so they must match exactly.
INSTANTIATE_TEST_SUITE_P(
    DicomFile, TransformKept,
    ::testing::Values(KeptTransform{"Invert", [](CImageCell &c) { return c.Invert(); }, inverted, 1},
                      KeptTransform{"MirrorLeftRight", [](CImageCell &c) { return c.MirrorLeftRight(); },
                                    mirroredLeftRight, 0},
                      KeptTransform{"MirrorUpDown", [](CImageCell &c) { return c.MirrorUpDown(); }, mirroredUpDown, 0},
                      KeptTransform{"Rotate", [](CImageCell &c) { return c.Rotate(); }, turnedClockwise, 0}),
    [](const ::testing::TestParamInfo<KeptTransform> &info) { return std::string(info.param.name); });

// Two inversions must cancel both on the bitmap at once and after frame 1 is rendered again, so
// whatever state the render keeps must also cancel out.
TEST_F(ImageCellTransformTest, InvertingTwiceShowsTheImageNormalAgainAfterARender)
{
    LoadedImage shown = loadDicomFixture(dir, framesFixture(), QStringLiteral("twice.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(shown.image.get(), shown.info.get(), 1));
    const Grid normal = shownOf(*cell.GetDib());
    ASSERT_TRUE(cell.Invert());
    ASSERT_TRUE(cell.Invert());
    EXPECT_EQ(shownOf(*cell.GetDib()), normal);
    ASSERT_TRUE(cell.Attach(nullptr, nullptr, 1));
    EXPECT_EQ(shownOf(*cell.GetDib()), normal);
}

struct BitmapOnlyEffect {
    const char *name;
    std::function<bool(CImageCell &)> apply;
};

class BitmapOnly : public ImageCellTransformTest, public ::testing::WithParamInterface<BitmapOnlyEffect> {};

// The file is loaded twice so the reference image gets the same window without going through the
// cell. The effect must change either the pixels or the colour table, since a pseudo-colour may
// touch only the table; after SetWindow both must equal the plain render and the starting table.
TEST_P(BitmapOnly, AWindowChangeRendersTheEffectAway)
{
    LoadedImage shown = loadDicom(pydicomFile("CT_small.dcm"));
    LoadedImage plain = loadDicom(pydicomFile("CT_small.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(shown.image.get(), shown.info.get(), -1));
    const Grid before = shownOf(*cell.GetDib());
    // 256 entries are copied, the size of the grey table an 8-bit monochrome render gets.
    const std::vector<RGBQUAD> table(cell.GetDib()->GetColorTable(), cell.GetDib()->GetColorTable() + 256);
    ASSERT_TRUE(GetParam().apply(cell));
    const bool pixelsChanged = shownOf(*cell.GetDib()) != before;
    const bool tableChanged =
        std::memcmp(table.data(), cell.GetDib()->GetColorTable(), table.size() * sizeof(RGBQUAD)) != 0;
    EXPECT_TRUE(pixelsChanged || tableChanged);

    ASSERT_TRUE(cell.SetWindow(100.0, 400.0));
    ASSERT_NE(plain.image->SetWindow(100.0, 400.0), 0);
    // Compares against frame 0 of the reference image after the same window was set on it.
    EXPECT_EQ(shownOf(*cell.GetDib()), frameOf(*plain.image, 0));
    EXPECT_EQ(0, std::memcmp(table.data(), cell.GetDib()->GetColorTable(), table.size() * sizeof(RGBQUAD)));
}

INSTANTIATE_TEST_SUITE_P(
    DicomFile, BitmapOnly,
    ::testing::Values(BitmapOnlyEffect{"Smooth", [](CImageCell &c) { return c.Smooth(); }},
                      BitmapOnlyEffect{"Sharpen", [](CImageCell &c) { return c.Sharpen(); }},
                      BitmapOnlyEffect{"PseudoColour", [](CImageCell &c) { return c.PseudoColour(5); }}),
    [](const ::testing::TestParamInfo<BitmapOnlyEffect> &info) { return std::string(info.param.name); });

// Scheme numbers 1 to 12 are accepted; 0 and 13 fall just outside and are refused.
TEST_F(ImageCellTransformTest, PseudoColourRefusesAnUnknownScheme)
{
    LoadedImage ct = loadDicom(pydicomFile("CT_small.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(ct.image.get(), ct.info.get(), -1));
    EXPECT_FALSE(cell.PseudoColour(0));
    EXPECT_FALSE(cell.PseudoColour(13));
    EXPECT_TRUE(cell.PseudoColour(12));
}

// A cell never attached has no bitmap, so each transform returns false instead of acting.
TEST_F(ImageCellTransformTest, ACellWithoutBitmapRefusesEveryTransform)
{
    CImageCell cell;
    EXPECT_FALSE(cell.Invert());
    EXPECT_FALSE(cell.PseudoColour(1));
    EXPECT_FALSE(cell.MirrorLeftRight());
    EXPECT_FALSE(cell.MirrorUpDown());
    EXPECT_FALSE(cell.Rotate());
    EXPECT_FALSE(cell.Smooth());
    EXPECT_FALSE(cell.Sharpen());
}

} // namespace
