/*
 * Tests the in-place operations of CDib: the mirrors, the quarter turn, the negative, smoothing,
 * sharpening, the template filter, pseudo-colour and outline tracing. Pictures are written as Rows
 * of values, top row first. makePicture turns them into colour indices at 4 and 8 bits, or into
 * three distinct channel bytes at 24 bits. expectPicture reads a bitmap back the same way, so one
 * table of cases checks every depth. Several tests work their expected numbers out by hand, to pin
 * down whether a filter reads pixels it has already rewritten and in what row order.
 */
#include "image/geometry/FloatGeometry.h"
#include "image/pixels/Dib.h"

#include "tests/image/pixels/DibPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace dibtest;

namespace {

// ---- mirrors, quarter turn and negative, at every depth --------------------------------------

// The picture of every case, top row first. Odd widths and heights so row padding and the
// middle column or row matter.
const Rows kPicture = {{1, 2, 3}, {4, 5, 6}};

// One geometry case: a name, the operation as a callable returning its success, and the picture
// expected afterwards.
struct GeometryCase {
    const char *name;
    std::function<bool(CDib &)> operation;
    Rows expected;
};

// The quarter turn is clockwise: the new top row is the old left column read from the bottom up,
// {4, 1}. Two turns give the half turn, and four turns must give back the picture.
const GeometryCase kGeometryCases[] = {
    {"FlipHorizontal", [](CDib &d) { return d.FlipHorizontal(); }, {{3, 2, 1}, {6, 5, 4}}},
    {"FlipVertical", [](CDib &d) { return d.FlipVertical(); }, {{4, 5, 6}, {1, 2, 3}}},
    {"Rotate90", [](CDib &d) { return d.Rotate90(); }, {{4, 1}, {5, 2}, {6, 3}}},
    {"Rotate90Twice", [](CDib &d) { return d.Rotate90() && d.Rotate90(); }, {{6, 5, 4}, {3, 2, 1}}},
    {"Rotate90FourTimes", [](CDib &d) { return d.Rotate90() && d.Rotate90() && d.Rotate90() && d.Rotate90(); },
     kPicture},
};

// At 24 bits the picture value v becomes blue v, green 100 + v, red 200 + v, so a channel mix-up
// shows.
Bgr colourOf(int v)
{
    // Channels stay within a byte for picture values up to 55.
    return Bgr(v, 100 + v, 200 + v);
}

void makePicture(CDib &dib, int bitCount, const Rows &rows)
{
    // At 4 and 8 bits the picture values are colour indices, written by makeIndexed.
    if (bitCount != 24) {
        makeIndexed(dib, bitCount, rows);
        return;
    }
    // The width comes from the first row, so every row of the picture must have the same length.
    dib.Create(int(rows[0].size()), int(rows.size()), 24, nullptr, 0);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            setBgr(dib, x, y, colourOf(rows[y][x]));
}

void expectPicture(CDib &dib, int bitCount, const Rows &expected)
{
    // The size checks are fatal, so the loop below never reads outside the bitmap.
    ASSERT_EQ(dib.GetHeight(), int(expected.size()));
    ASSERT_EQ(dib.GetWidth(), int(expected[0].size()));
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x) {
            if (bitCount == 24)
                EXPECT_EQ(bgrAt(dib, x, y), colourOf(expected[y][x])) << "pixel " << x << "," << y;
            else
                EXPECT_EQ(index(dib, x, y), expected[y][x]) << "pixel " << x << "," << y;
        }
}

// Each test gets a geometry case paired with a bit depth.
class DibGeometry : public ::testing::TestWithParam<std::tuple<GeometryCase, int>> {};

TEST_P(DibGeometry, MovesEveryPixelWhereItBelongs)
{
    const auto &[c, bitCount] = GetParam();
    CDib dib;
    makePicture(dib, bitCount, kPicture);
    ASSERT_TRUE(c.operation(dib));
    expectPicture(dib, bitCount, c.expected);
    // After a turn the stride must match the new width. Indexed bitmaps keep 16 or 256 table
    // entries, and 24-bit ones keep none.
    EXPECT_EQ(dib.GetStride(), CDib::StrideOf(dib.GetWidth(), bitCount));
    EXPECT_EQ(dib.GetColorCount(), bitCount == 24 ? 0 : 1 << bitCount);
}

// Combine runs every case at 4, 8 and 24 bits, with names such as Rotate90_bits4.
INSTANTIATE_TEST_SUITE_P(Depths, DibGeometry,
                         ::testing::Combine(::testing::ValuesIn(kGeometryCases), ::testing::Values(4, 8, 24)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_bits" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(DibGeometry, RotationOfAnOddSizedPictureAtEveryDepth)
{
    // 5 x 3: at 4 bits the rows hold an odd number of half-bytes and the rotated rows too.
    const Rows picture = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};
    // The same clockwise turn: new row i is old column i read from the bottom up.
    const Rows turned = {{11, 6, 1}, {12, 7, 2}, {13, 8, 3}, {14, 9, 4}, {15, 10, 5}};
    for (int bitCount : {4, 8, 24}) {
        SCOPED_TRACE(bitCount);
        CDib dib;
        makePicture(dib, bitCount, picture);
        ASSERT_TRUE(dib.Rotate90());
        expectPicture(dib, bitCount, turned);
        // Rows of 3 pixels: the bytes past them are padding and come out zero.
        const int rowBytes = (3 * bitCount + 7) / 8;
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int b = rowBytes; b < dib.GetStride(); ++b)
                EXPECT_EQ(rowFromTop(dib, y)[b], 0) << "row " << y << " byte " << b;
    }
}

TEST(DibGeometry, RotationCoversMoreThanOneTile)
{
    // Larger than the tiles the turn works in, with sides that are not multiples of them.
    const int width = 70;
    const int height = 37;
    Rows picture(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[y][x] = (x * 7 + y * 13) % 251;
    CDib dib;
    makeIndexed(dib, 8, picture);
    ASSERT_TRUE(dib.Rotate90());
    ASSERT_EQ(dib.GetWidth(), height);
    ASSERT_EQ(dib.GetHeight(), width);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x)
            ASSERT_EQ(index(dib, x, y), picture[height - 1 - x][y]) << x << "," << y;
}

TEST(DibGeometry, HorizontalMirrorLeavesRowPaddingAlone)
{
    CDib dib;
    makeIndexed(dib, 8, kPicture);
    // Stride 4 for 3 pixels: byte 3 of each row is padding.
    dib.GetBits()[3] = 0xAB;
    dib.GetBits()[7] = 0xCD;
    ASSERT_TRUE(dib.FlipHorizontal());
    EXPECT_EQ(dib.GetBits()[3], 0xAB);
    EXPECT_EQ(dib.GetBits()[7], 0xCD);
}

TEST(DibGeometry, VerticalMirrorMovesWholeRowsForEveryHeight)
{
    // One to seven rows: odd counts keep their middle row, and each row takes its padding along.
    for (int height = 1; height <= 7; ++height) {
        SCOPED_TRACE(height);
        CDib dib;
        ASSERT_TRUE(dib.Create(5, height, 8, nullptr, 0));
        const int stride = dib.GetStride();
        for (int y = 0; y < height; ++y)
            std::memset(rowFromTop(dib, y), 10 + y, std::size_t(stride));
        ASSERT_TRUE(dib.FlipVertical());
        for (int y = 0; y < height; ++y)
            for (int b = 0; b < stride; ++b)
                ASSERT_EQ(rowFromTop(dib, y)[b], 10 + height - 1 - y) << "row " << y << " byte " << b;
    }
}

TEST(DibNegative, TwentyFourBitsInvertThePixels)
{
    CDib dib;
    makePicture(dib, 24, kPicture);
    ASSERT_TRUE(dib.Negative());
    // Each channel becomes 255 minus itself: value 1 is (1, 101, 201) and becomes (254, 154, 54).
    // Value 6 at (2, 1) becomes (249, 149, 49).
    EXPECT_EQ(bgrAt(dib, 0, 0), Bgr(254, 154, 54));
    EXPECT_EQ(bgrAt(dib, 2, 1), Bgr(249, 149, 49));
}

TEST(DibNegative, IndexedBitmapsInvertTheTableNotThePixels)
{
    for (int bitCount : {4, 8}) {
        SCOPED_TRACE(bitCount);
        CDib dib;
        makeIndexed(dib, bitCount, kPicture);
        // The reserved byte is given a mark to check that Negative leaves it untouched.
        dib.GetColorTable()[1].rgbReserved = 9;
        ASSERT_TRUE(dib.Negative());
        // The indices stay as they were. Only the table entries change, and entry i of the ramp
        // becomes 255 - i.
        expectPicture(dib, bitCount, kPicture);
        const int last = (1 << bitCount) - 1;
        EXPECT_EQ(tableEntry(dib, 0), Bgr(255, 255, 255));
        EXPECT_EQ(tableEntry(dib, last), Bgr(255 - last, 255 - last, 255 - last)); // ramp entry i is i
        EXPECT_EQ(dib.GetColorTable()[1].rgbReserved, 9);
    }
}

TEST(DibOperations, EveryOperationFailsWithoutBits)
{
    // A default-constructed bitmap has no bits. Each operation answers false, and tracing writes
    // no points.
    CDib dib;
    EXPECT_FALSE(dib.FlipHorizontal());
    EXPECT_FALSE(dib.FlipVertical());
    EXPECT_FALSE(dib.Rotate90());
    EXPECT_FALSE(dib.Negative());
    EXPECT_FALSE(dib.Smooth());
    EXPECT_FALSE(dib.Sharpen());
    EXPECT_FALSE(dib.PseudoColour(3));
    CFloatPoint outline[4];
    EXPECT_EQ(dib.TraceRegion(0, 0, outline, 4), 0);
}

// ---- smoothing ----------------------------------------------------------------------------

Rows uniform(int width, int height, int value)
{
    return Rows(height, std::vector<int>(width, value));
}

TEST(DibSmooth, EightBitsScaleTheSumByPoint111)
{
    CDib dib;
    makeIndexed(dib, 8, uniform(5, 5, 100));
    ASSERT_TRUE(dib.Smooth());
    // 900 x 0.111 = 99.9, truncated; the outermost rows and columns stay.
    expectPicture(dib, 8,
                  {{100, 100, 100, 100, 100},
                   {100, 99, 99, 99, 100},
                   {100, 99, 99, 99, 100},
                   {100, 99, 99, 99, 100},
                   {100, 100, 100, 100, 100}});
}

// The expected values show that smoothing works in place, left to right, and takes the
// already-smoothed left pixel into the next pixel's sum.
TEST(DibSmooth, EightBitsUseThePixelToTheLeftAlreadySmoothed)
{
    CDib dib;
    makeIndexed(dib, 8, {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}});
    ASSERT_TRUE(dib.Smooth());
    // (1,1): 540 x 0.111 = 59.94 -> 59. (2,1): the sum takes the new 59 in place of 60:
    // 629 x 0.111 = 69.8 -> 69 (from the old values it would be 71).
    expectPicture(dib, 8, {{10, 20, 30, 40}, {50, 59, 69, 80}, {90, 100, 110, 120}});
}

TEST(DibSmooth, EightBitsUseTheRowBelowAlreadySmoothed)
{
    CDib dib;
    makeIndexed(dib, 8, {{0, 0, 0}, {0, 0, 0}, {0, 180, 0}, {0, 0, 0}});
    ASSERT_TRUE(dib.Smooth());
    // Memory rows go upward: image row 2 first (180 x 0.111 = 19.98 -> 19), then image row 1,
    // whose sum sees the 19: 19 x 0.111 = 2.1 -> 2.
    expectPicture(dib, 8, {{0, 0, 0}, {0, 2, 0}, {0, 19, 0}, {0, 0, 0}});
}

// The first and last columns are border pixels and keep their values, as the last two checks show.
TEST(DibSmooth, TwentyFourBitsDivideEachChannelByNine)
{
    CDib dib;
    ASSERT_TRUE(dib.Create(4, 3, 24, nullptr, 0));
    const Rows blue = {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            setBgr(dib, x, y, Bgr(blue[y][x], blue[y][x] + 1, 100));
    ASSERT_TRUE(dib.Smooth());
    // Blue (1,1): 540 / 9 = 60; (2,1) with the new 60 on its left: 630 / 9 = 70.
    // Green (1,1): 549 / 9 = 61; (2,1): 639 / 9 = 71. A flat red 100 stays 100.
    EXPECT_EQ(bgrAt(dib, 1, 1), Bgr(60, 61, 100));
    EXPECT_EQ(bgrAt(dib, 2, 1), Bgr(70, 71, 100));
    EXPECT_EQ(bgrAt(dib, 0, 1), Bgr(50, 51, 100));
    EXPECT_EQ(bgrAt(dib, 3, 1), Bgr(80, 81, 100));
}

// None of these pictures has a pixel whose eight neighbours all lie inside it. Both filters answer
// true and change nothing.
TEST(DibSmooth, TinyBitmapsHaveNoInteriorToChange)
{
    for (const Rows &picture : {Rows{{7}}, Rows{{1, 2}, {3, 4}}, Rows{{1, 2, 3}, {4, 5, 6}}}) {
        for (int bitCount : {8, 24}) {
            SCOPED_TRACE(bitCount);
            CDib dib;
            makePicture(dib, bitCount, picture);
            ASSERT_TRUE(dib.Smooth());
            ASSERT_TRUE(dib.Sharpen());
            expectPicture(dib, bitCount, picture);
        }
    }
}

// At 4 bits both filters answer true but leave the indices as they are.
TEST(DibSmooth, FourBitsAreLeftAsTheyAre)
{
    CDib dib;
    makeIndexed(dib, 4, {{1, 2, 3}, {4, 15, 6}, {7, 8, 9}});
    ASSERT_TRUE(dib.Smooth());
    ASSERT_TRUE(dib.Sharpen());
    expectPicture(dib, 4, {{1, 2, 3}, {4, 15, 6}, {7, 8, 9}});
}

// ---- sharpening and the template filter -----------------------------------------------------

struct SharpenCase {
    int centre;
    int surround;
    int expected;
};

class DibSharpen : public ::testing::TestWithParam<SharpenCase> {};

TEST_P(DibSharpen, NineTimesTheCentreLessTheEightNeighbours)
{
    const SharpenCase c = GetParam();
    CDib dib;
    // A flat surround with one interior pixel, so the result depends only on the centre and one
    // neighbour value.
    makeIndexed(dib, 8,
                {{c.surround, c.surround, c.surround},
                 {c.surround, c.centre, c.surround},
                 {c.surround, c.surround, c.surround}});
    ASSERT_TRUE(dib.Sharpen());
    EXPECT_EQ(index(dib, 1, 1), c.expected);
    EXPECT_EQ(index(dib, 0, 0), c.surround);
    EXPECT_EQ(index(dib, 2, 1), c.surround);
}

// The result is |9 x centre - 8 x surround|, capped at 255.
INSTANTIATE_TEST_SUITE_P(Values, DibSharpen,
                         ::testing::Values(SharpenCase{200, 100, 255}, // 1000, capped
                                           SharpenCase{0, 50, 255},    // |-400|, capped
                                           SharpenCase{77, 77, 77},    // flat area unchanged
                                           SharpenCase{110, 100, 190}, // 990 - 800
                                           SharpenCase{10, 20, 70}));  // |90 - 160|

TEST(DibSharpen, EveryResultComesFromTheValuesBefore)
{
    CDib dib;
    makeIndexed(dib, 8, {{0, 0, 0, 0}, {0, 30, 30, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(dib.Sharpen());
    // Each: 9 x 30 - 30 = 240. Had the left result been used, the right one would be 30.
    expectPicture(dib, 8, {{0, 0, 0, 0}, {0, 240, 240, 0}, {0, 0, 0, 0}});
}

TEST(DibSharpen, TwentyFourBitsFilterEachChannel)
{
    CDib dib;
    ASSERT_TRUE(dib.Create(3, 3, 24, nullptr, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            setBgr(dib, x, y, Bgr(100, 100, 20));
    // Blue: 9 x 200 - 800 = 1000, capped to 255. Green: 990 - 800 = 190. Red: |90 - 160| = 70. The
    // border pixel keeps its colour.
    setBgr(dib, 1, 1, Bgr(200, 110, 10));
    ASSERT_TRUE(dib.Sharpen());
    EXPECT_EQ(bgrAt(dib, 1, 1), Bgr(255, 190, 70));
    EXPECT_EQ(bgrAt(dib, 0, 1), Bgr(100, 100, 20));
}

// A reproducible pattern with edges of every strength.
Rows noise(int width, int height)
{
    Rows rows(height, std::vector<int>(width));
    // A fixed seed and a fixed update rule give the same picture on every run. Bits 16 to 23 of
    // the state give a value from 0 to 255.
    unsigned state = 12345;
    for (auto &row : rows)
        for (int &v : row) {
            state = state * 1103515245u + 12345u;
            v = int((state >> 16) & 0xFF);
        }
    return rows;
}

// Nine times the centre less each of the eight neighbours: the weights Sharpen is expected to
// apply.
const float kSharpenKernel[9] = {-1, -1, -1, -1, 9, -1, -1, -1, -1};

TEST(DibSharpen, MatchesTheTemplateFilterWithTheSharpeningKernel)
{
    const Rows picture = noise(17, 11);
    CDib sharpened;
    makeIndexed(sharpened, 8, picture);
    ASSERT_TRUE(sharpened.Sharpen());
    CDib filtered;
    makeIndexed(filtered, 8, picture);
    // Arguments: bits, width, height, kernel rows, kernel columns, centre column, centre row,
    // kernel, coefficient. Here a 3 x 3 kernel centred at (1, 1), with coefficient 1.
    ASSERT_TRUE(CDib::ApplyTemplate(filtered.GetBits(), 17, 11, 3, 3, 1, 1, kSharpenKernel, 1.0f));
    // The test expects the two index grids to agree pixel for pixel.
    EXPECT_EQ(indices(sharpened), indices(filtered));
}

TEST(DibSharpen, TwentyFourBitsMatchTheTemplateFilterPerChannel)
{
    // All three calls start from the same seed and give the same pattern. Green is inverted and
    // red halved below so the three channels differ.
    const Rows channels[3] = {noise(13, 9), noise(13, 9), noise(13, 9)};
    CDib colour;
    ASSERT_TRUE(colour.Create(13, 9, 24, nullptr, 0));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            setBgr(colour, x, y, Bgr(channels[0][y][x], 255 - channels[1][y][x], channels[2][y][x] / 2));
    ASSERT_TRUE(colour.Sharpen());

    CDib blue, green, red;
    Rows greenRows = channels[1], redRows = channels[2];
    for (auto &row : greenRows)
        for (int &v : row)
            v = 255 - v;
    for (auto &row : redRows)
        for (int &v : row)
            v /= 2;
    makeIndexed(blue, 8, channels[0]);
    makeIndexed(green, 8, greenRows);
    makeIndexed(red, 8, redRows);
    // Each channel is filtered on its own as an 8-bit plane, then compared with the colour result
    // channel by channel.
    for (CDib *plane : {&blue, &green, &red})
        ASSERT_TRUE(CDib::ApplyTemplate(plane->GetBits(), 13, 9, 3, 3, 1, 1, kSharpenKernel, 1.0f));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(bgrAt(colour, x, y), Bgr(index(blue, x, y), index(green, x, y), index(red, x, y)))
                << x << "," << y;
}

// One column, rows given top first, filtered with a kernel of one column.
Rows filterColumn(const Rows &rows, int kernelRows, int centreRow, const float *kernel, float coef, bool *ok)
{
    // The kernel is one column wide with its centre in column 0. ok receives ApplyTemplate's
    // answer.
    CDib dib;
    makeIndexed(dib, 8, rows);
    *ok =
        CDib::ApplyTemplate(dib.GetBits(), dib.GetWidth(), dib.GetHeight(), kernelRows, 1, 0, centreRow, kernel, coef);
    return indices(dib);
}

TEST(DibTemplate, KernelRowsRunDownTheImage)
{
    bool ok = false;
    // Kernel (0, 1) with its centre on the first row: each pixel takes the one below it.
    const float below[] = {0, 1};
    // The last row has no row below it for the kernel and keeps 30.
    EXPECT_EQ(filterColumn({{10}, {20}, {30}}, 2, 0, below, 1.0f, &ok), (Rows{{20}, {30}, {30}}));
    EXPECT_TRUE(ok);
    // Kernel (1, 0) with its centre on the second row: each pixel takes the one above it.
    const float above[] = {1, 0};
    // The first row has no row above it and keeps 10.
    EXPECT_EQ(filterColumn({{10}, {20}, {30}}, 2, 1, above, 1.0f, &ok), (Rows{{10}, {10}, {20}}));
    EXPECT_TRUE(ok);
}

TEST(DibTemplate, ResultIsRoundedToNearest)
{
    CDib dib;
    makeIndexed(dib, 8, {{10, 20, 32, 40}});
    const float mean[] = {1, 1, 1};
    // A kernel of one row and three columns centred on column 1, so the end pixels 10 and 40 keep
    // their values.
    ASSERT_TRUE(CDib::ApplyTemplate(dib.GetBits(), 4, 1, 1, 3, 1, 0, mean, 1.0f / 3.0f));
    // 62 / 3 = 20.67 -> 21; 92 / 3 = 30.67 -> 31.
    EXPECT_EQ(indices(dib), (Rows{{10, 21, 31, 40}}));
}

TEST(DibTemplate, RefusesArgumentsThatWouldReachOutsideTheRows)
{
    CDib dib;
    makeIndexed(dib, 8, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const float k[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    std::uint8_t *bits = dib.GetBits();
    EXPECT_FALSE(CDib::ApplyTemplate(bits, 3, 3, 3, 3, 3, 1, k, 1.0f)); // centre column past the kernel
    EXPECT_FALSE(CDib::ApplyTemplate(bits, 3, 3, 3, 3, 1, 3, k, 1.0f)); // centre row past the kernel
    // A negative centre column, zero kernel rows, zero width, null bits and a null kernel are all
    // refused.
    EXPECT_FALSE(CDib::ApplyTemplate(bits, 3, 3, 3, 3, -1, 1, k, 1.0f));
    EXPECT_FALSE(CDib::ApplyTemplate(bits, 3, 3, 0, 3, 0, 0, k, 1.0f));
    EXPECT_FALSE(CDib::ApplyTemplate(bits, 0, 3, 3, 3, 1, 1, k, 1.0f));
    EXPECT_FALSE(CDib::ApplyTemplate(nullptr, 3, 3, 3, 3, 1, 1, k, 1.0f));
    EXPECT_FALSE(CDib::ApplyTemplate(bits, 3, 3, 3, 3, 1, 1, nullptr, 1.0f));
    // A kernel larger than the picture has nothing to cover.
    const float big[16] = {};
    // A 4 x 4 kernel on a 3 x 3 picture answers true and leaves every pixel as it was.
    EXPECT_TRUE(CDib::ApplyTemplate(bits, 3, 3, 4, 4, 1, 1, big, 1.0f));
    EXPECT_EQ(indices(dib), (Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
}

// ---- pseudo-colour --------------------------------------------------------------------------

struct TableSpot {
    // One table check: the pseudo-colour scheme, the table entry looked at and its expected
    // colour.
    int scheme;
    int entry;
    Bgr expected;
};

class DibPseudoColourTable : public ::testing::TestWithParam<TableSpot> {};

TEST_P(DibPseudoColourTable, RewritesTheColourTableOfAGreyRamp)
{
    const TableSpot c = GetParam();
    CDib dib;
    // makeIndexed gives a grey ramp, entry i being (i, i, i), so every entry's input is its own
    // index.
    makeIndexed(dib, 8, {{0, 128, 255}});
    ASSERT_TRUE(dib.PseudoColour(c.scheme));
    EXPECT_EQ(tableEntry(dib, c.entry), c.expected);
    // On an indexed bitmap only the colour table is rewritten; the indices stay.
    EXPECT_EQ(indices(dib), (Rows{{0, 128, 255}}));
}

// Scheme 1 keeps the greys and scheme 2 inverts them. Schemes 3 to 8 keep one or two channels at
// the entry's value and zero the rest, in blue-green-red order. Entries falling in a gap between
// bands keep their grey.
INSTANTIATE_TEST_SUITE_P(
    Schemes, DibPseudoColourTable,
    ::testing::Values(TableSpot{1, 200, {200, 200, 200}}, TableSpot{2, 0, {255, 255, 255}},
                      TableSpot{2, 255, {0, 0, 0}}, TableSpot{3, 10, {0, 0, 10}}, TableSpot{3, 255, {0, 0, 255}},
                      TableSpot{4, 10, {0, 10, 0}}, TableSpot{5, 10, {10, 0, 0}}, TableSpot{6, 10, {0, 10, 10}},
                      TableSpot{7, 10, {10, 10, 0}}, TableSpot{8, 10, {10, 0, 10}},
                      // rainbow 1, one entry per band, and a gap entry keeping its grey
                      TableSpot{9, 1, {8, 0, 0}}, TableSpot{9, 40, {255, 56, 0}}, TableSpot{9, 70, {215, 255, 0}},
                      TableSpot{9, 100, {0, 255, 24}}, TableSpot{9, 130, {0, 251, 255}},
                      TableSpot{9, 255, {248, 248, 255}}, TableSpot{9, 32, {32, 32, 32}},
                      // rainbow 2
                      TableSpot{10, 10, {0, 40, 255}}, TableSpot{10, 70, {0, 255, 215}},
                      TableSpot{10, 100, {24, 255, 0}}, TableSpot{10, 130, {255, 251, 0}},
                      TableSpot{10, 200, {255, 28, 28}}, TableSpot{10, 64, {64, 64, 64}},
                      // hot metal 1
                      TableSpot{11, 10, {40, 0, 0}}, TableSpot{11, 70, {255, 0, 20}}, TableSpot{11, 130, {0, 4, 255}},
                      TableSpot{11, 200, {28, 255, 255}}, TableSpot{11, 128, {128, 128, 128}},
                      // hot metal 2
                      TableSpot{12, 5, {50, 0, 0}}, TableSpot{12, 20, {24, 255, 21}}, TableSpot{12, 40, {56, 0, 0}},
                      TableSpot{12, 70, {255, 0, 20}}, TableSpot{12, 150, {0, 84, 255}},
                      TableSpot{12, 255, {248, 255, 255}}, TableSpot{12, 16, {16, 16, 16}}),
    [](const auto &info) {
        return "scheme" + std::to_string(info.param.scheme) + "_entry" + std::to_string(info.param.entry);
    });

// At 4 bits the inverse maps entry i to 15 - i. Rainbow entry 15 reads (120, 0, 0), not the (248,
// 248, 255) of entry 255 at 8 bits, and the table stays at 16 entries.
TEST(DibPseudoColourTable, FourBitTablesAreRewrittenWithinTheirSixteenEntries)
{
    CDib inverse;
    makeIndexed(inverse, 4, {{0, 15}});
    ASSERT_TRUE(inverse.PseudoColour(2));
    EXPECT_EQ(tableEntry(inverse, 0), Bgr(15, 15, 15));
    EXPECT_EQ(tableEntry(inverse, 15), Bgr(0, 0, 0));

    CDib rainbow;
    makeIndexed(rainbow, 4, {{0, 15}});
    ASSERT_TRUE(rainbow.PseudoColour(9));
    EXPECT_EQ(tableEntry(rainbow, 15), Bgr(120, 0, 0));
    EXPECT_EQ(rainbow.GetColorCount(), 16);
}

// One pixel check: the scheme, the colour written to every pixel, and the colour expected back.
struct PixelSpot {
    int scheme;
    Bgr before;
    Bgr expected;
};

class DibPseudoColourPixels : public ::testing::TestWithParam<PixelSpot> {};

TEST_P(DibPseudoColourPixels, RecolourFromTheBlueByte)
{
    const PixelSpot c = GetParam();
    CDib dib;
    // Three identical pixels, so each must come out the same and a slip between neighbouring
    // pixels would show.
    ASSERT_TRUE(dib.Create(3, 1, 24, nullptr, 0));
    for (int x = 0; x < 3; ++x)
        setBgr(dib, x, 0, c.before);
    ASSERT_TRUE(dib.PseudoColour(c.scheme));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bgrAt(dib, x, 0), c.expected) << x;
}

// Most schemes read only the blue byte: scheme 1 turns (77, 7, 9) into grey 77. Scheme 2 instead
// inverts each channel: (77, 7, 9) becomes (178, 248, 246). Unlike in the table, scheme 3 on
// pixels puts 255 - blue into red: 0 gives 255 and 200 gives 55.
INSTANTIATE_TEST_SUITE_P(
    Schemes, DibPseudoColourPixels,
    ::testing::Values(PixelSpot{1, {77, 7, 9}, {77, 77, 77}}, PixelSpot{1, {255, 7, 9}, {255, 255, 255}},
                      PixelSpot{2, {77, 7, 9}, {178, 248, 246}}, PixelSpot{3, {0, 7, 9}, {0, 0, 255}},
                      PixelSpot{3, {200, 0, 0}, {0, 0, 55}}, PixelSpot{3, {255, 0, 0}, {0, 0, 0}},
                      PixelSpot{4, {0, 0, 0}, {0, 255, 0}}, PixelSpot{5, {0, 0, 0}, {255, 0, 0}},
                      PixelSpot{6, {55, 0, 0}, {0, 200, 200}}, PixelSpot{7, {55, 0, 0}, {200, 200, 0}},
                      PixelSpot{8, {55, 0, 0}, {200, 0, 200}},
                      // rainbow 1: red at 0, blue at 255
                      PixelSpot{9, {0, 0, 0}, {0, 0, 255}}, PixelSpot{9, {255, 0, 0}, {255, 0, 0}},
                      PixelSpot{9, {100, 0, 0}, {0, 255, 108}}, PixelSpot{9, {150, 0, 0}, {88, 255, 0}},
                      // rainbow 2: the first band wraps modulo 256
                      PixelSpot{10, {0, 0, 0}, {0, 255, 252}}, PixelSpot{10, {63, 0, 0}, {0, 255, 0}},
                      PixelSpot{10, {64, 0, 0}, {0, 255, 252}}, PixelSpot{10, {200, 0, 0}, {255, 220, 0}},
                      // hot metal 1: f(84) = 253, f(42) = 168, f(85) = 255
                      PixelSpot{11, {0, 0, 0}, {0, 0, 253}}, PixelSpot{11, {42, 0, 0}, {0, 168, 168}},
                      PixelSpot{11, {85, 0, 0}, {0, 253, 0}}, PixelSpot{11, {170, 0, 0}, {255, 0, 0}},
                      PixelSpot{11, {255, 0, 0}, {0, 0, 255}},
                      // hot metal 2: f(63) = 221, f(105) = 265 kept as its low byte 9
                      PixelSpot{12, {0, 0, 0}, {0, 0, 221}}, PixelSpot{12, {64, 0, 0}, {0, 9, 0}},
                      PixelSpot{12, {127, 0, 0}, {221, 168, 0}}),
    [](const auto &info) {
        // Each test is named after its scheme and the blue value it starts from.
        return "scheme" + std::to_string(info.param.scheme) + "_value" + std::to_string(std::get<0>(info.param.before));
    });

TEST(DibPseudoColour, SchemesOutsideTheTwelveChangeNothing)
{
    // Scheme numbers outside 1 to 12 answer false. They leave both the indexed table and the
    // 24-bit pixels as they were.
    for (int scheme : {0, 13, 255, -1}) {
        SCOPED_TRACE(scheme);
        CDib indexed;
        makeIndexed(indexed, 8, {{0, 128, 255}});
        EXPECT_FALSE(indexed.PseudoColour(scheme));
        EXPECT_EQ(tableEntry(indexed, 128), Bgr(128, 128, 128));

        CDib colour;
        makePicture(colour, 24, kPicture);
        EXPECT_FALSE(colour.PseudoColour(scheme));
        expectPicture(colour, 24, kPicture);
    }
}

TEST(DibPseudoColour, TwentyFourBitGreyRampSpansTheScheme)
{
    CDib dib;
    ASSERT_TRUE(dib.Create(256, 1, 24, nullptr, 0));
    for (int x = 0; x < 256; ++x)
        setBgr(dib, x, 0, Bgr(x, x, x));
    ASSERT_TRUE(dib.PseudoColour(3));
    // Red saturation runs from red to black on pixels.
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(bgrAt(dib, x, 0), Bgr(0, 0, 255 - x)) << x;
}

// ---- outline tracing ------------------------------------------------------------------------

// A width x height 8-bit bitmap of value 200 with a dark disc of value 20.
void makeDisc(CDib &dib, int width, int height, int cx, int cy, int radius)
{
    // Background 200. Pixels within the radius, boundary included, hold 20, so radius 0 marks the
    // centre pixel alone.
    Rows rows(height, std::vector<int>(width, 200));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                rows[y][x] = 20;
    makeIndexed(dib, 8, rows);
}

std::vector<CPoint> trace(const CDib &dib, int x, int y, int room)
{
    // The buffer holds room points. Only the count returned is read, and each point is cut to
    // whole pixels.
    std::vector<CFloatPoint> outline(room);
    const int count = dib.TraceRegion(x, y, outline.data(), room);
    std::vector<CPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back(CPoint(int(outline[i].x), int(outline[i].y)));
    return points;
}

TEST(DibTrace, OutlineOfASinglePixelIsTheRingAroundIt)
{
    CDib dib;
    makeDisc(dib, 5, 5, 2, 2, 0);
    // The outline starts at the background pixel below the seed. It goes through the right, upper
    // and left neighbours and repeats the start to close.
    const std::vector<CPoint> expected = {{2, 3}, {3, 2}, {2, 1}, {1, 2}, {2, 3}};
    EXPECT_EQ(trace(dib, 2, 2, 25), expected);
}

TEST(DibTrace, OutlineOfADiscRunsAlongTheBackgroundTouchingIt)
{
    CDib dib;
    makeDisc(dib, 9, 9, 4, 4, 2);
    // A room of 27 points, more than the 13 this outline needs.
    const std::vector<CPoint> points = trace(dib, 4, 4, 9 * 9 / 3);
    const std::vector<CPoint> expected = {{4, 7}, {5, 6}, {6, 5}, {7, 4}, {6, 3}, {5, 2}, {4, 1},
                                          {3, 2}, {2, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}};
    EXPECT_EQ(points, expected);
    // Every point is background next to the disc.
    for (const CPoint &p : points) {
        EXPECT_EQ(index(dib, p.x, p.y), 200);
        bool touches = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                touches = touches || index(dib, p.x + dx, p.y + dy) == 20;
        EXPECT_TRUE(touches) << p.x << "," << p.y;
    }
}

TEST(DibTrace, RegionReachingTheBorderIsOutlinedInsideTheBitmap)
{
    CDib dib;
    // A quarter disc in the top-left corner. Its outline must stay inside the bitmap, starting
    // below the disc at (0, 3).
    makeDisc(dib, 8, 6, 0, 0, 2);
    const std::vector<CPoint> points = trace(dib, 0, 0, 8 * 6 / 3);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), CPoint(0, 3));
    for (size_t i = 0; i < points.size(); ++i) {
        const CPoint &p = points[i];
        EXPECT_TRUE(p.x >= 0 && p.x < 8 && p.y >= 0 && p.y < 6) << p.x << "," << p.y;
        if (i > 0) {
            // Consecutive points are neighbours, horizontally, vertically or diagonally.
            EXPECT_LE(std::abs(p.x - points[i - 1].x), 1);
            EXPECT_LE(std::abs(p.y - points[i - 1].y), 1);
        }
    }
}

TEST(DibTrace, StopsWhenTheCallersRoomIsFull)
{
    CDib dib;
    makeDisc(dib, 9, 9, 4, 4, 2);
    // Room for 4 points in an array of 6. The marker at index 4 shows nothing is written past the
    // room given.
    CFloatPoint outline[6];
    std::memset(static_cast<void *>(outline), 0, sizeof outline);
    outline[4] = CFloatPoint(-7.0f, -7.0f);
    EXPECT_EQ(dib.TraceRegion(4, 4, outline, 4), 4);
    // The fourth point, (7, 4), matches the fourth point of the full outline above.
    EXPECT_EQ(outline[3], CFloatPoint(7.0f, 4.0f));
    EXPECT_EQ(outline[4], CFloatPoint(-7.0f, -7.0f));
}

TEST(DibTrace, NoOutlineAnswersZeroOrTheStartAlone)
{
    CDib dib;
    // A uniform picture, so no pixel below the seed differs from it.
    makeIndexed(dib, 8, uniform(5, 5, 20));
    CFloatPoint outline[25];
    EXPECT_EQ(dib.TraceRegion(2, 2, outline, 25), 0); // nothing differs below the seed

    // A single bright pixel below the seed, nothing bright around it: the start point alone.
    setIndex(dib, 2, 3, 200);
    EXPECT_EQ(dib.TraceRegion(2, 1, outline, 25), 1);
    EXPECT_EQ(outline[0], CFloatPoint(2.0f, 3.0f));

    // Seeds outside the bitmap, a null buffer and zero room each give zero points.
    EXPECT_EQ(dib.TraceRegion(-1, 2, outline, 25), 0);
    EXPECT_EQ(dib.TraceRegion(5, 2, outline, 25), 0);
    EXPECT_EQ(dib.TraceRegion(2, 5, outline, 25), 0);
    EXPECT_EQ(dib.TraceRegion(2, 1, nullptr, 25), 0);
    EXPECT_EQ(dib.TraceRegion(2, 1, outline, 0), 0);
}

TEST(DibTrace, OnlyEightBitBitmapsAreTraced)
{
    CDib colour;
    makePicture(colour, 24, kPicture);
    CDib nibbles;
    makeIndexed(nibbles, 4, kPicture);
    CFloatPoint outline[6];
    // Only 8-bit bitmaps are traced: the 24-bit and 4-bit ones give zero points.
    EXPECT_EQ(colour.TraceRegion(1, 0, outline, 6), 0);
    EXPECT_EQ(nibbles.TraceRegion(1, 0, outline, 6), 0);
}

} // namespace
