/*
 * Tests the float rectangle and point types, then the integer layout helpers that fit a rectangle
 * by its proportions, choose a grid of rows and columns, give the rectangle of one grid cell and
 * find the cell under a point. The rectangle checks cover emptiness, size and corners,
 * normalising, growing and moving, and intersection and union. Intersection and union are also
 * checked against tables of named cases. Each parameterised suite keeps its cases in a value list
 * and names every generated test after the case's name field, so a failure names the shape that
 * broke.
 */
#include "image/geometry/FloatGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A rectangle counts as empty only when its width and its height are both zero. A zero-width line,
// a zero-height line and a reversed rectangle all count as not empty.
TEST(FloatRect, EmptyOnlyWhenASinglePoint)
{
    EXPECT_TRUE(CFloatRect(5, 5, 5, 5).IsRectEmpty());
    EXPECT_FALSE(CFloatRect(0, 0, 0, 10).IsRectEmpty());
    EXPECT_FALSE(CFloatRect(0, 0, 10, 0).IsRectEmpty());
    EXPECT_FALSE(CFloatRect(10, 10, 0, 0).IsRectEmpty());
}

TEST(FloatRect, SizeCentreAndCorners)
{
    // Built from a top-left point and a width and height: right is 1.5 + 3 = 4.5 and bottom is 2 +
    // 4 = 6. The centre is ((1.5 + 4.5) / 2, (2 + 6) / 2) = (3, 4).
    const CFloatRect r(CFloatPoint(1.5f, 2.0f), 3.0f, 4.0f);
    EXPECT_EQ(r, CFloatRect(1.5f, 2.0f, 4.5f, 6.0f));
    EXPECT_FLOAT_EQ(r.Width(), 3.0f);
    EXPECT_FLOAT_EQ(r.Height(), 4.0f);
    EXPECT_EQ(r.CenterPoint(), CFloatPoint(3.0f, 4.0f));
    EXPECT_EQ(r.BottomRight(), CFloatPoint(4.5f, 6.0f));
    EXPECT_NE(CFloatPoint(1, 2), CFloatPoint(1, 3));
}

TEST(FloatRect, InflateOffsetAndNormalize)
{
    // Both pairs are reversed here (left 10 > right 0, top 20 > bottom 5), so normalising has to
    // swap each pair.
    CFloatRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CFloatRect(0, 5, 10, 20));
    // Inflating moves every side outward by the given amount: 0 - 1, 5 - 2, 10 + 1, 20 + 2.
    r.InflateRect(1.0f, 2.0f);
    EXPECT_EQ(r, CFloatRect(-1, 3, 11, 22));
    // The offset moves both corners: -1 + 0.5 = -0.5 and 3 - 3 = 0 on the left and top, the same
    // on the right and bottom.
    r.OffsetRect(0.5f, -3.0f);
    EXPECT_EQ(r, CFloatRect(-0.5f, 0, 11.5f, 19));
    r.SetRectEmpty();
    EXPECT_EQ(r, CFloatRect(0, 0, 0, 0));
}

// One case type serves both the intersection and the union tables; name becomes the suffix of the
// generated test.
struct RectPairCase {
    const char *name;
    CFloatRect a;
    CFloatRect b;
    bool expectedAnswer;
    CFloatRect expected; // what the target holds afterwards; it starts as (1, 2, 3, 4)
};

class IntersectCases : public ::testing::TestWithParam<RectPairCase> {};

TEST_P(IntersectCases, AnswerAndResult)
{
    const RectPairCase &c = GetParam();
    // The target starts as a non-zero rectangle, so a case can tell a call that leaves it from one
    // that clears or fills it.
    CFloatRect target(1, 2, 3, 4);
    EXPECT_EQ(target.IntersectRect(c.a, c.b), c.expectedAnswer);
    EXPECT_EQ(target, c.expected);
}

// Reversed inputs give the same overlap as ordered ones. Rectangles that only share an edge, and
// rectangles that are apart, make the call answer false and zero the target. A single-point
// operand also answers false but leaves the target as it was.
INSTANTIATE_TEST_SUITE_P(
    FloatRect, IntersectCases,
    ::testing::Values(RectPairCase{"Overlap", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
                      RectPairCase{"Reversed", {10, 10, 0, 0}, {20, 20, 5, 5}, true, {5, 5, 10, 10}},
                      RectPairCase{"TouchingEdges", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}},
                      RectPairCase{"Apart", {0, 0, 1, 1}, {2, 2, 3, 3}, false, {0, 0, 0, 0}},
                      RectPairCase{"PointLeavesTarget", {0, 0, 10, 10}, {5, 5, 5, 5}, false, {1, 2, 3, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

class UnionCases : public ::testing::TestWithParam<RectPairCase> {};

TEST_P(UnionCases, AnswerAndResult)
{
    const RectPairCase &c = GetParam();
    CFloatRect target(1, 2, 3, 4);
    EXPECT_EQ(target.UnionRect(c.a, c.b), c.expectedAnswer);
    EXPECT_EQ(target, c.expected);
}

// Apart rectangles give their bounding box, (0, 0, 3, 3). Reversed inputs are ordered first: (0,
// 0, 1, 1) with (0, 4, 2, 5) gives (0, 0, 2, 5). A single-point operand answers false and leaves
// the target alone.
INSTANTIATE_TEST_SUITE_P(FloatRect, UnionCases,
                         ::testing::Values(RectPairCase{"Apart", {0, 0, 1, 1}, {2, 2, 3, 3}, true, {0, 0, 3, 3}},
                                           RectPairCase{"Reversed", {1, 1, 0, 0}, {0, 5, 2, 4}, true, {0, 0, 2, 5}},
                                           RectPairCase{
                                               "PointLeavesTarget", {0, 0, 1, 1}, {7, 7, 7, 7}, false, {1, 2, 3, 4}}),
                         [](const auto &info) { return std::string(info.param.name); });

// The in-place form keeps only the overlap: (0, 0, 10, 10) with (5, -5, 15, 5) gives (5, 0, 10,
// 5). The binary form gives the all-zero rectangle both for apart inputs and for a point operand.
TEST(FloatRect, IntersectionOperators)
{
    CFloatRect r(0, 0, 10, 10);
    r &= CFloatRect(5, -5, 15, 5);
    EXPECT_EQ(r, CFloatRect(5, 0, 10, 5));
    EXPECT_EQ(CFloatRect(0, 0, 1, 1) & CFloatRect(3, 3, 4, 4), CFloatRect(0, 0, 0, 0));
    EXPECT_EQ(CFloatRect(0, 0, 1, 1) & CFloatRect(2, 2, 2, 2), CFloatRect(0, 0, 0, 0));
}

// One case for FitRectInRect: the rectangle to reshape, the area to fit it into, the otherSide
// flag and the rectangle the call should leave.
struct FitCase {
    const char *name;
    CRect rect;
    CRect target;
    bool otherSide;
    CRect expected;
};

class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, Result)
{
    const FitCase &c = GetParam();
    CRect r = c.rect;
    FitRectInRect(&r, c.target, c.otherSide);
    EXPECT_EQ(r, c.expected);
}

// A square of side 511 in a 400 x 300 area becomes 300 x 300, centred: (400 - 300) / 2 = 50 gives
// (50, 0, 350, 300). With an offset area the centring adds its origin: 10 + 50 = 60. A 10 : 1
// strip fills the width at height 40, centred at (300 - 40) / 2 = 130. With otherSide set the
// square covers the area instead, 400 x 400, running (300 - 400) / 2 = -50 above it. Zero width or
// zero height leaves the rectangle untouched.
INSTANTIATE_TEST_SUITE_P(
    Layout, FitCases,
    ::testing::Values(FitCase{"SquareInWide", {0, 0, 511, 511}, {0, 0, 400, 300}, false, {50, 0, 350, 300}},
                      FitCase{"SquareInTall", {0, 0, 511, 511}, {0, 0, 300, 400}, false, {0, 50, 300, 350}},
                      FitCase{"OffsetTarget", {0, 0, 100, 100}, {10, 20, 410, 320}, false, {60, 20, 360, 320}},
                      // Wider in proportion than a wide target: fills the width and stays inside.
                      FitCase{"VeryWideInWide", {0, 0, 1000, 100}, {0, 0, 400, 300}, false, {0, 130, 400, 170}},
                      FitCase{"VeryTallInTall", {0, 0, 100, 1000}, {0, 0, 300, 400}, false, {130, 0, 170, 400}},
                      FitCase{"OtherSideCovers", {0, 0, 511, 511}, {0, 0, 400, 300}, true, {0, -50, 400, 350}},
                      FitCase{"AllZeroUnchanged", {0, 0, 0, 0}, {0, 0, 400, 300}, false, {0, 0, 0, 0}},
                      FitCase{"ZeroWidthUnchanged", {5, 5, 5, 50}, {0, 0, 400, 300}, false, {5, 5, 5, 50}},
                      FitCase{"ZeroHeightUnchanged", {5, 5, 50, 5}, {0, 0, 400, 300}, false, {5, 5, 50, 5}}),
    [](const auto &info) { return std::string(info.param.name); });

// One case for CalcBestLayout: the area, how many cells to place, the expected answer and the
// expected grid.
struct LayoutCase {
    const char *name;
    CRect area;
    int count;
    bool expectedAnswer;
    int rows;
    int columns;
};

class BestLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BestLayoutCases, RowsAndColumns)
{
    const LayoutCase &c = GetParam();
    // Both outputs start at 99 so the check can see what the call wrote. Even a refused call is
    // expected to leave them at 1 x 1.
    std::uint16_t rows = 99;
    std::uint16_t columns = 99;
    EXPECT_EQ(CalcBestLayout(c.area, c.count, &rows, &columns), c.expectedAnswer);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(columns, c.columns);
}

// A square with two cells gives 1 row of 2 columns rather than 2 rows of 1. Five cells in 400 x
// 300 give 2 rows of 3, and three cells in a tall area give 3 rows of 1. A count of zero, a
// negative count or a zero-width area answers false.
INSTANTIATE_TEST_SUITE_P(Layout, BestLayoutCases,
                         ::testing::Values(LayoutCase{"FourInSquare", {0, 0, 400, 400}, 4, true, 2, 2},
                                           LayoutCase{"TwoInSquarePrefersColumns", {0, 0, 400, 400}, 2, true, 1, 2},
                                           LayoutCase{"FiveInWide", {0, 0, 400, 300}, 5, true, 2, 3},
                                           LayoutCase{"OneCell", {0, 0, 400, 300}, 1, true, 1, 1},
                                           LayoutCase{"ThreeInTall", {0, 0, 100, 900}, 3, true, 3, 1},
                                           LayoutCase{"NoCells", {0, 0, 400, 300}, 0, false, 1, 1},
                                           LayoutCase{"NegativeCount", {0, 0, 400, 300}, -3, false, 1, 1},
                                           LayoutCase{"EmptyArea", {0, 0, 0, 300}, 4, false, 1, 1},
                                           // More cells than pixels across: no cell has a shape, the first best stays.
                                           LayoutCase{"TinyArea", {0, 0, 2, 2}, 9, true, 1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// One case for GetCellRect: the area, the grid, the cell index and the rectangle expected for that
// cell.
struct CellRectCase {
    const char *name;
    CRect area;
    int rows;
    int columns;
    int index;
    CRect expected;
};

class CellRectCases : public ::testing::TestWithParam<CellRectCase> {};

TEST_P(CellRectCases, Rectangle)
{
    const CellRectCase &c = GetParam();
    // The case stores plain ints and narrows them to the 16-bit counts GetCellRect takes.
    EXPECT_EQ(GetCellRect(c.area, std::uint16_t(c.rows), std::uint16_t(c.columns), std::uint16_t(c.index)), c.expected);
}

// Cells are numbered along each row: index 4 in a 2 x 3 grid is row 1, column 1. Right and bottom
// are the cell's last pixel, so the first 200 x 150 cell is (0, 0, 199, 149). For 100 / 3 =
// 33-pixel cells, cell 2 runs from 66 to 98 and pixel 99 falls in no cell. An index past the
// cells, zero rows or an empty area gives the all-zero rectangle.
INSTANTIATE_TEST_SUITE_P(Layout, CellRectCases,
                         ::testing::Values(CellRectCase{"First", {0, 0, 400, 300}, 2, 2, 0, {0, 0, 199, 149}},
                                           CellRectCase{"Last", {0, 0, 400, 300}, 2, 2, 3, {200, 150, 399, 299}},
                                           CellRectCase{"AlongRows", {0, 0, 300, 200}, 2, 3, 4, {100, 100, 199, 199}},
                                           CellRectCase{"OffsetArea", {10, 20, 410, 320}, 1, 2, 1, {210, 20, 409, 319}},
                                           CellRectCase{"UnevenWidth", {0, 0, 100, 100}, 1, 3, 2, {66, 0, 98, 99}},
                                           CellRectCase{"PastTheCells", {0, 0, 400, 300}, 2, 2, 4, {0, 0, 0, 0}},
                                           CellRectCase{"NoRows", {0, 0, 400, 300}, 0, 2, 0, {0, 0, 0, 0}},
                                           CellRectCase{"EmptyArea", {0, 0, 400, 0}, 1, 1, 0, {0, 0, 0, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

// One case for HitTestCell: the area, the grid, the point and the expected cell index, with -1 for
// no cell.
struct HitCase {
    const char *name;
    CRect area;
    int rows;
    int columns;
    int x;
    int y;
    int expected;
};

class HitTestCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestCases, Index)
{
    const HitCase &c = GetParam();
    EXPECT_EQ(HitTestCell(c.area, std::uint16_t(c.rows), std::uint16_t(c.columns), c.x, c.y), c.expected);
}

// The area's right and bottom coordinates lie outside it, so x = 400 or y = 300 gives -1, as do a
// point left of the area and a grid with no columns. The pixel left over by an odd width goes to
// the last column: 301 / 2 = 150 and x = 300 gives column 1. Three pixel rows shared by four grid
// rows give no row any height, so the answer is -1.
INSTANTIATE_TEST_SUITE_P(
    Layout, HitTestCases,
    ::testing::Values(HitCase{"SecondColumn", {0, 0, 400, 300}, 2, 2, 250, 10, 1},
                      HitCase{"LastCell", {0, 0, 400, 300}, 2, 2, 399, 299, 3},
                      HitCase{"RightEdgeExcluded", {0, 0, 400, 300}, 2, 2, 400, 10, -1},
                      HitCase{"BottomEdgeExcluded", {0, 0, 400, 300}, 2, 2, 10, 300, -1},
                      HitCase{"LeftOfArea", {10, 10, 400, 300}, 2, 2, 5, 50, -1},
                      HitCase{"NoColumns", {0, 0, 400, 300}, 2, 0, 10, 10, -1},
                      // 301 rows of pixels in two rows of 150: the last pixel row is still row 1.
                      HitCase{"RemainderRowBelongsToLastRow", {0, 0, 400, 301}, 2, 2, 10, 300, 2},
                      HitCase{"RemainderColumnBelongsToLastColumn", {0, 0, 301, 300}, 1, 2, 300, 10, 1},
                      HitCase{"MoreRowsThanPixels", {0, 0, 400, 3}, 4, 1, 10, 1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
