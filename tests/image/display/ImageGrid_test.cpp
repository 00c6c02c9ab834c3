/*
 * Exercises CImageGrid, which lists CImageCell objects it does not own, lays them out in pages of
 * rows by columns, and keeps a current cell, a selection list and the first and last visible index
 * in step as cells come and go. It also answers hit tests and paints frames, centimetre rulers and
 * cells with a QPainter. GridWithCells owns the cells while the grid only points at them. The
 * pixel helpers count white runs or check for an all-black canvas, so drawn output can be checked
 * on QImage canvases. Parameterised suites cover layout clamping, paging, hit points, frame
 * colours, page rectangles and ruler inputs. GridOfImages loads real DICOM images to check that
 * redrawing only the changed cells matches a full redraw.
 */
#include "image/display/ImageGrid.h"

#include "image/display/ImageCell.h"
#include "tests/image/display/CellFixtures.h"
#include "tests/support/TestData.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The canvases use Format_RGB32, whose pixel() carries alpha 0xff, the same as qRgb, so these
// compare directly with read-back pixels.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);

// A grid listing `count` cells without images; the fixture owns the cells, the grid only lists them.
class GridWithCells {
public:
    // The grid is built with the given layout before any cell exists, then each Add appends one
    // cell, which becomes the current one.
    explicit GridWithCells(int count, int rows = 1, int columns = 1) : grid(rows, columns)
    {
        for (int i = 0; i < count; ++i)
            Add();
    }
    // Index -1 asks the grid to insert after its current cell. EXPECT_TRUE only records a failure,
    // so the cell stays owned here even if the grid refused it.
    CImageCell *Add()
    {
        cells.push_back(std::make_unique<CImageCell>());
        EXPECT_TRUE(grid.AppendCell(cells.back().get(), -1));
        return cells.back().get();
    }
    // The grid writes the clamped layout back through its arguments, so this wrapper's by-value
    // copies take that write and callers may pass literals.
    void SetLayout(int rows, int columns) { grid.SetLayout(rows, columns); }

    // Declared before the grid, so the grid is destroyed first and never holds pointers to cells
    // already freed.
    std::vector<std::unique_ptr<CImageCell>> cells;
    CImageGrid grid;
};

// Starting from black means any non-black pixel afterwards was put there by the code under test.
QImage blackCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

// Number of separate runs of white pixels met going down column x from y0 to y1 (exclusive).
int whiteRunsDown(const QImage &image, int x, int y0, int y1)
{
    // A run is counted at its first white pixel after a non-white one. For example, black, white,
    // white, black, white gives 2.
    int runs = 0;
    bool inRun = false;
    for (int y = y0; y < y1; ++y) {
        const bool white = image.pixel(x, y) == kWhite;
        if (white && !inRun)
            ++runs;
        inRun = white;
    }
    return runs;
}

// Does the same as whiteRunsDown, but along row y from x0 up to, but not including, x1.
int whiteRunsAcross(const QImage &image, int y, int x0, int x1)
{
    int runs = 0;
    bool inRun = false;
    for (int x = x0; x < x1; ++x) {
        const bool white = image.pixel(x, y) == kWhite;
        if (white && !inRun)
            ++runs;
        inRun = white;
    }
    return runs;
}

// Lets a test prove that a draw call left the canvas untouched.
bool allBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kBlack)
                return false;
    return true;
}

// ---- Layout: rows and columns from the settings file, dialogs and commands ----

struct ConstructCase {
    // The requested layout and the layout the constructor is expected to settle on.
    int rows;
    int columns;
    int expectedRows;
    int expectedColumns;
};

class GridConstruction : public ::testing::TestWithParam<ConstructCase> {};

// Construction clamps each dimension into 1 to 16 on its own, and even a zero request does not
// start the automatic layout. With no cells, the current, first and last visible indices are all
// -1.
TEST_P(GridConstruction, TakesTheInitialLayoutWithinBounds)
{
    const ConstructCase c = GetParam();
    const CImageGrid grid(c.rows, c.columns);
    EXPECT_EQ(grid.GetRows(), c.expectedRows);
    EXPECT_EQ(grid.GetColumns(), c.expectedColumns);
    EXPECT_FALSE(grid.IsAutoLayout());
    EXPECT_EQ(grid.GetCurrent(), -1);
    EXPECT_EQ(grid.GetFirstVisible(), -1);
    EXPECT_EQ(grid.GetLastVisible(), -1);
}

// For example, 0 x 0 becomes a fixed 1 x 1, -4 rows becomes 1 while 2 columns stays, and 256 and
// INT_MAX are cut to 16.
INSTANTIATE_TEST_SUITE_P(Settings, GridConstruction,
                         ::testing::Values(ConstructCase{1, 1, 1, 1}, ConstructCase{2, 3, 2, 3},
                                           ConstructCase{0, 0, 1, 1}, // written back by the settings dialog
                                           ConstructCase{-4, 2, 1, 2}, ConstructCase{256, 256, 16, 16},
                                           ConstructCase{INT_MIN, INT_MAX, 1, 16}));

// The font out-parameters are passed as nullptr, so only the colours are read back. The area stays
// empty until something sets or draws it.
TEST(GridConstruction, StartsWithTheDefaultStyles)
{
    const CImageGrid grid;
    EXPECT_TRUE(grid.GetShowAnnotations());
    EXPECT_TRUE(grid.GetShowPatientText());
    COLORREF normal = 0;
    COLORREF selected = 0;
    COLORREF text = 0;
    grid.GetAnnotationStyle(&normal, &selected, nullptr);
    grid.GetPatientInfoStyle(&text, nullptr);
    EXPECT_EQ(normal, 0x00FF00u);
    EXPECT_EQ(selected, 0x0000FFu);
    EXPECT_EQ(text, 0xFFFFFFu);
    EXPECT_TRUE(grid.GetArea().IsRectNull());
}

// Every layout a dialog, a command or a hand-edited settings file can ask for gives a page of at
// least one cell, and paging through seven cells ends on the page of the current cell.
struct LayoutCase {
    // Used only to name each instance in the test output.
    const char *name;
    int rows;
    int columns;
    // Whether an area is set before the layout, which the automatic layout needs in order to size
    // itself.
    bool withArea;
    int expectedRows;
    int expectedColumns;
    bool expectedAuto;
};

class GridLayouts : public ::testing::TestWithParam<LayoutCase> {};

// SetLayout returns the rows and writes both clamped values back. Selecting each cell from 6 down
// must bring it onto the page. The last-visible check is skipped for an automatic layout with no
// area. Ten pages each way is more than seven cells can need, even at one cell per page.
TEST_P(GridLayouts, PagingAlwaysEnds)
{
    const LayoutCase c = GetParam();
    GridWithCells g(7);
    if (c.withArea)
        g.grid.SetArea(CRect(0, 0, 400, 300));
    int rows = c.rows;
    int columns = c.columns;
    EXPECT_EQ(g.grid.SetLayout(rows, columns), c.expectedRows);
    EXPECT_EQ(rows, c.expectedRows);
    EXPECT_EQ(columns, c.expectedColumns);
    EXPECT_EQ(g.grid.GetRows(), c.expectedRows);
    EXPECT_EQ(g.grid.GetColumns(), c.expectedColumns);
    EXPECT_EQ(g.grid.IsAutoLayout(), c.expectedAuto);
    EXPECT_GE(g.grid.GetPageSize(), 1);

    for (int n = 6; n >= 0; --n) {
        ASSERT_TRUE(g.grid.Select(n, false));
        EXPECT_LE(g.grid.GetFirstVisible(), n);
        if (!c.expectedAuto || c.withArea) {
            EXPECT_GE(g.grid.GetLastVisible(), n);
        }
    }
    for (int i = 0; i < 10; ++i)
        g.grid.PageForward();
    EXPECT_LE(g.grid.GetFirstVisible(), 6);
    for (int i = 0; i < 10; ++i)
        g.grid.PageBack();
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
}

// A zero in either dimension asks for the automatic layout, which with seven cells in 400 x 300
// gives 3 x 3. With no area yet it gives 1 x 1. 256 x 256 is 65536, which is 0 in 16 bits, yet the
// expected result is a fixed 16 x 16, so the clamp never falls into the automatic case.
INSTANTIATE_TEST_SUITE_P(Requests, GridLayouts,
                         ::testing::Values(LayoutCase{"TwoByTwo", 2, 2, true, 2, 2, false},
                                           LayoutCase{"OneByOne", 1, 1, true, 1, 1, false},
                                           LayoutCase{"AllImages", 0, 0, true, 3, 3, true},
                                           LayoutCase{"ZeroRowsOnly", 0, 3, true, 3, 3, true},
                                           LayoutCase{"AllImagesBeforeTheFirstDraw", 0, 0, false, 1, 1, true},
                                           LayoutCase{"Negative", -1, -2, true, 1, 1, false},
                                           LayoutCase{"ProductWrapsIn16Bits", 256, 256, true, 16, 16, false},
                                           LayoutCase{"Word", 65535, 1, true, 16, 1, false},
                                           LayoutCase{"IntExtremes", INT_MIN, INT_MAX, true, 1, 16, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Seven cells in pages of four give cells 0 to 3, then cells 4 to 6. Paging stops at either end,
// and selecting a cell moves to the page that holds it.
TEST(GridPaging, SevenCellsInTwoByTwoPages)
{
    GridWithCells g(7);
    g.SetLayout(2, 2);
    ASSERT_TRUE(g.grid.Select(0, false));
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
    EXPECT_EQ(g.grid.GetLastVisible(), 3);
    g.grid.PageForward();
    EXPECT_EQ(g.grid.GetFirstVisible(), 4);
    EXPECT_EQ(g.grid.GetLastVisible(), 6);
    g.grid.PageForward(); // the last page stays
    EXPECT_EQ(g.grid.GetFirstVisible(), 4);
    g.grid.PageBack();
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
    g.grid.PageBack();
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
    ASSERT_TRUE(g.grid.Select(6, false));
    EXPECT_EQ(g.grid.GetFirstVisible(), 4);
    ASSERT_TRUE(g.grid.Select(1, false));
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
}

// Five cells in 400 x 300 fit a 2 x 3 layout on one page, so PageForward keeps the first visible
// at 0. The layout is worked out again when the area changes or a cell is added: 100 x 500 gives 5
// x 1, and a sixth cell gives 6 rows.
TEST(GridPaging, AutomaticLayoutShowsEveryCellFromTheFirst)
{
    GridWithCells g(5);
    g.grid.SetArea(CRect(0, 0, 400, 300));
    g.SetLayout(0, 0);
    EXPECT_EQ(g.grid.GetRows(), 2);
    EXPECT_EQ(g.grid.GetColumns(), 3);
    g.grid.PageForward();
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
    EXPECT_EQ(g.grid.GetLastVisible(), 4);
    // A new area and a new cell give a new automatic layout.
    g.grid.SetArea(CRect(0, 0, 100, 500));
    EXPECT_EQ(g.grid.GetRows(), 5);
    EXPECT_EQ(g.grid.GetColumns(), 1);
    g.Add();
    EXPECT_EQ(g.grid.GetRows(), 6);
}

// Asking for exactly the layout the automatic one chose keeps the automatic flag, while any other
// layout clears it.
TEST(GridPaging, SameLayoutAsTheAutomaticOneKeepsItAutomatic)
{
    GridWithCells g(4);
    g.grid.SetArea(CRect(0, 0, 400, 400));
    g.SetLayout(0, 0);
    ASSERT_EQ(g.grid.GetRows(), 2);
    ASSERT_EQ(g.grid.GetColumns(), 2);
    g.SetLayout(2, 2);
    EXPECT_TRUE(g.grid.IsAutoLayout());
    g.SetLayout(1, 2);
    EXPECT_FALSE(g.grid.IsAutoLayout());
}

// Before an area exists the automatic layout is 1 x 1, so selecting cell 6 pages to it. Setting a
// 300 x 300 area lays out 3 x 3 and puts all seven cells back on one page starting at 0.
TEST(GridPaging, AutomaticLayoutBeforeTheFirstDrawCatchesUpWithTheArea)
{
    GridWithCells g(7);
    g.SetLayout(0, 0);
    ASSERT_TRUE(g.grid.Select(6, false));
    g.grid.SetArea(CRect(0, 0, 300, 300));
    EXPECT_EQ(g.grid.GetRows(), 3);
    EXPECT_EQ(g.grid.GetFirstVisible(), 0);
    EXPECT_EQ(g.grid.GetLastVisible(), 6);
}

// ---- The cell list, the current cell and the selection ----

TEST(GridCells, AppendGoesAfterTheCurrentCellAndBecomesCurrent)
{
    // Each Add makes the new cell current, so after three adds the current index is 2.
    GridWithCells g(3);
    EXPECT_EQ(g.grid.GetCurrent(), 2);
    ASSERT_TRUE(g.grid.Select(0, false));
    // After selecting cell 0, the new cell goes in at index 1 and pushes the old cells 1 and 2
    // along to 2 and 3.
    CImageCell *inserted = g.Add();
    EXPECT_EQ(g.grid.GetAt(1), inserted);
    EXPECT_EQ(g.grid.GetCurrent(), 3); // the last cell, whatever was inserted
    EXPECT_EQ(g.grid.GetAt(3), g.cells[2].get());

    // An index past the end appends at the end. RemoveAt unlists the cell before this local owner
    // frees it, since the grid outlives this scope.
    auto atEnd = std::make_unique<CImageCell>();
    EXPECT_TRUE(g.grid.AppendCell(atEnd.get(), 99));
    EXPECT_EQ(g.grid.GetAt(4), atEnd.get());
    g.grid.RemoveAt(4);
}

// A null cell and a cell already in the list are both refused, and the count is left at 2.
TEST(GridCells, RefusesANullOrAlreadyListedCell)
{
    GridWithCells g(2);
    EXPECT_FALSE(g.grid.AppendCell(nullptr, -1));
    EXPECT_FALSE(g.grid.AppendCell(g.cells[0].get(), -1));
    EXPECT_EQ(g.grid.GetCount(), 2);
}

// Negative, one-past-the-end and extreme indices all answer null or false and change nothing.
TEST(GridCells, BadIndicesGiveNothing)
{
    GridWithCells g(2);
    for (int n : {-1, 2, 65535, INT_MIN, INT_MAX}) {
        EXPECT_EQ(g.grid.GetAt(n), nullptr) << n;
        EXPECT_EQ(g.grid.GetSelectedAt(n), nullptr) << n;
        EXPECT_FALSE(g.grid.Select(n, true)) << n;
        EXPECT_FALSE(g.grid.RemoveAt(n)) << n;
    }
    EXPECT_EQ(g.grid.GetCount(), 2);
}

// Select with true appends to the selection list, duplicates included, giving [0, 2, 2], and the
// newly selected cell becomes current. Select with false replaces the whole list.
TEST(GridCells, SelectionAddsOrStartsAgain)
{
    GridWithCells g(3);
    ASSERT_TRUE(g.grid.Select(0, false));
    ASSERT_TRUE(g.grid.Select(2, true));
    ASSERT_TRUE(g.grid.Select(2, true)); // a cell may stand in the list twice
    EXPECT_EQ(g.grid.GetSelectedCount(), 3);
    EXPECT_TRUE(g.grid.IsSelected(g.cells[0].get()));
    EXPECT_FALSE(g.grid.IsSelected(g.cells[1].get()));
    EXPECT_EQ(g.grid.GetCurrent(), 2);
    ASSERT_TRUE(g.grid.Select(1, false));
    EXPECT_EQ(g.grid.GetSelectedCount(), 1);
    EXPECT_EQ(g.grid.GetSelectedAt(0), g.cells[1].get());
}

// The selection is [1, 2, 2]. Removing cell 2 drops both of its entries and moves the current cell
// to 1. Emptying the list resets current, first visible and selection, and RemoveAll on an empty
// grid still answers true.
TEST(GridCells, RemovingKeepsCurrentAndSelectionInRange)
{
    GridWithCells g(3);
    ASSERT_TRUE(g.grid.Select(1, false));
    ASSERT_TRUE(g.grid.Select(2, true));
    ASSERT_TRUE(g.grid.Select(2, true));
    ASSERT_TRUE(g.grid.RemoveAt(2)); // the current, last cell
    EXPECT_EQ(g.grid.GetCurrent(), 1);
    EXPECT_EQ(g.grid.GetSelectedCount(), 1);
    EXPECT_FALSE(g.grid.IsSelected(g.cells[2].get()));
    EXPECT_EQ(g.grid.IndexOf(g.cells[2].get()), -1);

    ASSERT_TRUE(g.grid.RemoveAt(0));
    ASSERT_TRUE(g.grid.RemoveAt(0));
    EXPECT_EQ(g.grid.GetCount(), 0);
    EXPECT_EQ(g.grid.GetCurrent(), -1);
    EXPECT_EQ(g.grid.GetFirstVisible(), -1);
    EXPECT_EQ(g.grid.GetSelectedCount(), 0);
    EXPECT_TRUE(g.grid.RemoveAll());
}

// Colours, fonts and show flags set on the grid are pushed to every listed cell and also to cells
// appended afterwards.
TEST(GridCells, StylesAndFlagsReachEveryCell)
{
    GridWithCells g(2);
    QFont font(QStringLiteral("Sans"), 20);
    g.grid.SetAnnotationStyle(RGB(1, 2, 3), RGB(4, 5, 6), font);
    g.grid.SetPatientInfoStyle(RGB(7, 8, 9), font);
    g.grid.SetShowAnnotations(false);
    g.grid.SetShowPatientText(false);
    CImageCell *later = g.Add(); // a new cell takes them too
    for (const auto &cell : g.cells) {
        EXPECT_EQ(cell->GetAnnotationColour(), RGB(1, 2, 3));
        EXPECT_EQ(cell->GetSelectedColour(), RGB(4, 5, 6));
        EXPECT_EQ(cell->GetPatientTextColour(), RGB(7, 8, 9));
        EXPECT_EQ(cell->GetAnnotationFont(), font);
        EXPECT_EQ(cell->GetPatientTextFont(), font);
        EXPECT_FALSE(cell->GetShowAnnotations());
        EXPECT_FALSE(cell->GetShowPatientText());
    }
    EXPECT_EQ(later, g.cells.back().get());
}

// ---- Hit tests ----

struct HitCase {
    const char *name;
    int cells;
    int rows; // 0 x 0: the automatic layout
    int columns;
    int selectFirst; // a cell selected first, moving the page
    // The area is set before the layout, so the automatic layout can size itself from it.
    CRect area;
    int x;
    int y;
    bool automatic; // thumbnails: laid out over every cell
    // The index of the cell under the point, or -1 for none.
    int expected;
};

class GridHitTests : public ::testing::TestWithParam<HitCase> {};

// The area is set first and cell 0 selected before the layout, so the page starts at 0. An
// optional later selection then moves the page.
TEST_P(GridHitTests, AnswerTheCellOrNone)
{
    const HitCase c = GetParam();
    GridWithCells g(c.cells);
    g.grid.SetArea(c.area);
    g.grid.Select(0, false); // pages from the first cell
    g.SetLayout(c.rows, c.columns);
    if (c.selectFirst >= 0)
        g.grid.Select(c.selectFirst, false);
    EXPECT_EQ(g.grid.HitTest(c.area, c.x, c.y, c.automatic), c.expected);
}

// With a 2 x 2 layout, each place is 200 by 150 pixels.
const CRect kArea(0, 0, 400, 300);

// Point (250, 10) is in column 1, row 0, so cell 1. Right and bottom edges are exclusive, so x 400
// or y 300 misses. On the second page, place 0 is cell 4, and place 3 would be cell 7, which does
// not exist. With 16 columns over 8 pixels the places have no width. Over 100 pixels in three
// places, x 99 still hits the third cell. Thumbnails lay five cells out as 2 x 3, so x 390 is cell
// 2 and the sixth place is empty.
INSTANTIATE_TEST_SUITE_P(
    Points, GridHitTests,
    ::testing::Values(HitCase{"SecondCell", 4, 2, 2, -1, kArea, 250, 10, false, 1},
                      HitCase{"ThirdCell", 4, 2, 2, -1, kArea, 10, 160, false, 2},
                      HitCase{"TopLeftPixel", 4, 2, 2, -1, kArea, 0, 0, false, 0},
                      HitCase{"LastPixel", 4, 2, 2, -1, kArea, 399, 299, false, 3},
                      HitCase{"RightEdge", 4, 2, 2, -1, kArea, 400, 10, false, -1},
                      HitCase{"BottomEdge", 4, 2, 2, -1, kArea, 10, 300, false, -1},
                      HitCase{"LeftOfArea", 4, 2, 2, -1, kArea, -1, 10, false, -1},
                      HitCase{"EmptyFourthPlace", 3, 2, 2, -1, kArea, 250, 160, false, -1},
                      HitCase{"SecondPage", 7, 2, 2, 6, kArea, 10, 10, false, 4},
                      HitCase{"PastTheLastCell", 7, 2, 2, 6, kArea, 399, 299, false, -1},
                      HitCase{"NoCells", 0, 2, 2, -1, kArea, 10, 10, false, -1},
                      HitCase{"ZeroSizedArea", 4, 2, 2, -1, CRect(5, 5, 5, 5), 5, 5, false, -1},
                      HitCase{"AreaSmallerThanItsLayout", 4, 16, 16, -1, CRect(0, 0, 8, 8), 1, 1, false, -1},
                      HitCase{"RemainderPixels", 3, 1, 3, -1, CRect(0, 0, 100, 10), 99, 5, false, 2},
                      HitCase{"ThumbnailThird", 5, 1, 1, -1, kArea, 390, 10, true, 2},
                      HitCase{"ThumbnailEmptyPlace", 5, 1, 1, -1, kArea, 399, 299, true, -1},
                      HitCase{"ThumbnailNoCells", 0, 1, 1, -1, kArea, 10, 10, true, -1},
                      HitCase{"AutomaticLayout", 5, 0, 0, -1, kArea, 399, 10, false, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Drawing: frames ----

struct FrameCase {
    const char *name;
    bool current;
    bool selected;
    // Forces a white frame whatever the current and selected flags say.
    bool white;
    QRgb expected;
};

class GridFrames : public ::testing::TestWithParam<FrameCase> {};

// The rectangle's right and bottom are exclusive, so the outline sits on x 5 and 24 and on y 4 and
// 19. The pixels just past it and inside it stay black. The painter's scope ends before any pixel
// is read.
TEST_P(GridFrames, OutlineTheCellInsideItsRightAndBottom)
{
    const FrameCase c = GetParam();
    QImage image = blackCanvas(40, 30);
    {
        QPainter painter(&image);
        EXPECT_TRUE(CImageGrid::DrawFrame(painter, CRect(5, 4, 25, 20), c.current, c.selected, c.white));
    }
    // The outline runs from (5, 4) to (24, 19).
    for (int x = 5; x <= 24; ++x) {
        EXPECT_EQ(image.pixel(x, 4), c.expected) << x;
        EXPECT_EQ(image.pixel(x, 19), c.expected) << x;
    }
    for (int y = 4; y <= 19; ++y) {
        EXPECT_EQ(image.pixel(5, y), c.expected) << y;
        EXPECT_EQ(image.pixel(24, y), c.expected) << y;
    }
    EXPECT_EQ(image.pixel(25, 10), kBlack);
    EXPECT_EQ(image.pixel(10, 20), kBlack);
    EXPECT_EQ(image.pixel(10, 10), kBlack);
}

// Forced white wins over current, current wins over selected, and selected wins over a plain white
// frame.
INSTANTIATE_TEST_SUITE_P(Colours, GridFrames,
                         ::testing::Values(FrameCase{"Current", true, false, false, kRed},
                                           FrameCase{"CurrentAndSelected", true, true, false, kRed},
                                           FrameCase{"Selected", false, true, false, kYellow},
                                           FrameCase{"Other", false, false, false, kWhite},
                                           FrameCase{"ForcedWhite", true, true, true, kWhite}),
                         [](const auto &info) { return std::string(info.param.name); });

// The frame of every visible cell lies on the rectangle of its place in the page.
struct PageCase {
    const char *name;
    CRect area;
    int cells;
    int rows;
    int columns;
    // Each step is one PageForward call after cell 0 has been selected.
    int page;                  // pages forward from the first
    std::vector<CRect> frames; // right and bottom inclusive, as the cells get them
};

class GridPages : public ::testing::TestWithParam<PageCase> {};

// Only cell 0 is current, so only the first frame on the first page is red. The mid-edge pixels
// are read one inside the listed right and bottom, where DrawFrame puts the outline. The canvas
// has a 10-pixel margin past the area.
TEST_P(GridPages, FramesSitOnTheCellRectangles)
{
    const PageCase &c = GetParam();
    GridWithCells g(c.cells);
    g.SetLayout(c.rows, c.columns);
    g.grid.Select(0, false);
    for (int i = 0; i < c.page; ++i)
        g.grid.PageForward();
    QImage image = blackCanvas(c.area.right + 10, c.area.bottom + 10);
    {
        QPainter painter(&image);
        EXPECT_TRUE(g.grid.Draw(painter, c.area, false, true, false));
    }
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
        const CRect &f = c.frames[k];
        const QRgb colour = (c.page == 0 && k == 0) ? kRed : kWhite;
        const int midX = (f.left + f.right) / 2;
        const int midY = (f.top + f.bottom) / 2;
        EXPECT_EQ(image.pixel(midX, f.top), colour) << k;
        EXPECT_EQ(image.pixel(midX, f.bottom - 1), colour) << k;
        EXPECT_EQ(image.pixel(f.left, midY), colour) << k;
        EXPECT_EQ(image.pixel(f.right - 1, midY), colour) << k;
        EXPECT_EQ(image.pixel(midX, midY), kBlack) << k; // frames only: nothing inside
    }
}

// The offset case adds the area origin (10, 20) to every place. In the second-page case, five
// cells in 2 x 2 leave only cell 4 on page two, in the 150 x 150 top-left place, framed white
// because cell 0 is still current.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GridPages,
    ::testing::Values(PageCase{"OneByOne", CRect(0, 0, 400, 300), 1, 1, 1, 0, {CRect(0, 0, 399, 299)}},
                      PageCase{"TwoByTwo",
                               CRect(0, 0, 400, 300),
                               4,
                               2,
                               2,
                               0,
                               {CRect(0, 0, 199, 149), CRect(200, 0, 399, 149), CRect(0, 150, 199, 299),
                                CRect(200, 150, 399, 299)}},
                      PageCase{"OddSizeOffset",
                               CRect(10, 20, 111, 81),
                               3,
                               1,
                               3,
                               0,
                               {CRect(10, 20, 42, 80), CRect(43, 20, 75, 80), CRect(77, 20, 109, 80)}},
                      PageCase{"SecondPage", CRect(0, 0, 300, 300), 5, 2, 2, 1, {CRect(0, 0, 149, 149)}}),
    [](const auto &info) { return std::string(info.param.name); });

// The blue background shows that Draw fills its area black and leaves the pixels outside alone.
// Select(1, true) adds cell 1 and makes it current, so its frame is red and cell 0's is yellow.
// Draw also stores the area it was given.
TEST(GridDrawing, PageFillsBlackAndFramesTheCurrentAndSelectedCells)
{
    GridWithCells g(3);
    g.SetLayout(1, 3);
    g.grid.Select(0, false);
    g.grid.Select(1, true);
    QImage image(310, 110, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 200));
    {
        QPainter painter(&image);
        EXPECT_TRUE(g.grid.Draw(painter, CRect(0, 0, 300, 100), false, false, false));
    }
    EXPECT_EQ(image.pixel(50, 50), kBlack);
    EXPECT_EQ(image.pixel(305, 50), qRgb(0, 0, 200)); // outside the area
    EXPECT_EQ(image.pixel(50, 0), kYellow);           // selected
    EXPECT_EQ(image.pixel(150, 0), kRed);             // current and selected
    EXPECT_EQ(image.pixel(250, 0), kWhite);
    EXPECT_EQ(g.grid.GetArea(), CRect(0, 0, 300, 100));

    // The selection is now [2, 0] and cell 0 is current, so the colours swap.
    g.grid.Select(2, false);
    g.grid.Select(0, true);
    {
        QPainter painter(&image);
        g.grid.Draw(painter, CRect(0, 0, 300, 100), false, true, false);
    }
    EXPECT_EQ(image.pixel(50, 0), kRed);
    EXPECT_EQ(image.pixel(150, 0), kWhite);
    EXPECT_EQ(image.pixel(250, 0), kYellow);
}

// Cell 0 is selected before the layout, so the page starts at 0. With the first flag set, only
// current cell 1 is framed, and x 98 is where cell 0's right frame line would fall.
TEST(GridDrawing, CurrentOnlyDrawsJustTheCurrentCell)
{
    GridWithCells g(2);
    g.grid.Select(0, false);
    g.SetLayout(1, 2);
    g.grid.Select(1, false);
    QImage image = blackCanvas(200, 100);
    {
        QPainter painter(&image);
        g.grid.Draw(painter, CRect(0, 0, 200, 100), true, true, false);
    }
    EXPECT_EQ(image.pixel(150, 0), kRed);   // cell 1 is current
    EXPECT_EQ(image.pixel(98, 50), kBlack); // no frame for cell 0
}

// DrawAll lays the five cells out as 2 x 3 over the area. Pixel (200, 150) is the top edge of cell
// 4, (300, 150) is in the empty sixth place, and (60, 0) is the red edge of current cell 0. The
// stored layout and area stay as they were.
TEST(GridDrawing, ThumbnailsLayOutEveryCellWithoutTouchingThePage)
{
    GridWithCells g(5);
    g.SetLayout(1, 1);
    g.grid.Select(0, false);
    QImage image = blackCanvas(400, 300);
    {
        QPainter painter(&image);
        EXPECT_TRUE(g.grid.DrawAll(painter, CRect(0, 0, 400, 300), false, false));
    }
    // 2 rows of 3: the fifth cell's frame, none in the sixth place.
    EXPECT_EQ(image.pixel(200, 150), kWhite);
    EXPECT_EQ(image.pixel(300, 150), kBlack);
    EXPECT_EQ(image.pixel(60, 0), kRed);
    EXPECT_EQ(g.grid.GetRows(), 1);
    EXPECT_EQ(g.grid.GetColumns(), 1);
    EXPECT_TRUE(g.grid.GetArea().IsRectNull());
}

// An empty grid, a null area and a zero-width area all draw nothing but still answer true. A
// reversed rectangle is normalised before it is stored.
TEST(GridDrawing, NothingToDrawStillAnswersTrue)
{
    QImage image = blackCanvas(50, 50);
    QPainter painter(&image);
    CImageGrid empty;
    EXPECT_TRUE(empty.Draw(painter, CRect(0, 0, 50, 50), false, false, false));
    EXPECT_TRUE(empty.DrawAll(painter, CRect(0, 0, 50, 50), false, false));
    GridWithCells g(3);
    g.SetLayout(0, 0);
    EXPECT_TRUE(g.grid.Draw(painter, CRect(), false, false, false));
    EXPECT_TRUE(g.grid.Draw(painter, CRect(10, 10, 10, 40), false, false, false));
    EXPECT_TRUE(g.grid.DrawAll(painter, CRect(), false, false));
    EXPECT_TRUE(g.grid.Draw(painter, CRect(40, 40, 0, 0), false, false, false)); // reversed: normalised
    EXPECT_EQ(g.grid.GetArea(), CRect(0, 0, 40, 40));
}

// ---- Drawing: the centimetre rulers ----

// A 400-pixel cell showing 0.5 mm pixels at zoom 1: three quarters of the side show 15 cm, so each
// ruler has fifteen centimetre ticks after its starting tick, 20 pixels apart from 50 to 350.
TEST(GridRuler, FifteenCentimetresOnAFourHundredPixelCell)
{
    // 400 pixels at 0.5 mm give a 20 cm side, so one centimetre is 20 pixels. The two ticks 50 +
    // 15 x 20 = 350 bound the ruler.
    const CRect cell(0, 0, 400, 400);
    QImage image = blackCanvas(401, 401);
    {
        QPainter painter(&image);
        EXPECT_TRUE(CImageGrid::DrawRuler(painter, cell, 1.0f, 0.5f, 0.5f));
    }
    // Vertical: ticks from x 380 to 389, the line at x 390 from y 50 to 349.
    EXPECT_EQ(whiteRunsDown(image, 385, 0, 350), 15);
    for (int y = 50; y <= 350; y += 20) {
        EXPECT_EQ(image.pixel(380, y), kWhite) << y;
        EXPECT_EQ(image.pixel(389, y), kWhite) << y;
        EXPECT_EQ(image.pixel(379, y), kBlack) << y;
    }
    // The line covers exactly 15 cm, 300 pixels from 50 to 349, so both ends are checked black.
    for (int y = 50; y < 350; ++y)
        EXPECT_EQ(image.pixel(390, y), kWhite) << y;
    EXPECT_EQ(image.pixel(390, 49), kBlack);
    EXPECT_EQ(image.pixel(390, 350), kBlack);

    // Horizontal: ticks from y 360 to 372, the line at y 373 from x 50 to 349.
    EXPECT_EQ(whiteRunsAcross(image, 365, 0, 350), 15);
    for (int x = 50; x <= 350; x += 20) {
        EXPECT_EQ(image.pixel(x, 360), kWhite) << x;
        EXPECT_EQ(image.pixel(x, 372), kWhite) << x;
        EXPECT_EQ(image.pixel(x, 359), kBlack) << x;
    }
    for (int x = 50; x < 350; ++x)
        EXPECT_EQ(image.pixel(x, 373), kWhite) << x;
    EXPECT_EQ(image.pixel(49, 373), kBlack);
}

TEST(GridRuler, LabelsNameTheWholeCentimetres)
{
    const CRect cell(0, 0, 400, 400);
    // The expected image draws the last tick and a "15 cm" label in the painter's default font,
    // with its top at y 350. A horizontal spacing of 0 leaves out the horizontal ruler, so only
    // these marks fall in the compared region.
    QImage drawn = blackCanvas(401, 401);
    QImage expected = blackCanvas(401, 401);
    {
        QPainter painter(&drawn);
        CImageGrid::DrawRuler(painter, cell, 1.0f, 0.5f, 0.0f);
    }
    {
        QPainter painter(&expected);
        painter.fillRect(380, 350, 10, 1, Qt::white); // the last tick
        painter.setPen(Qt::white);
        painter.drawText(QPoint(360, 350 + QFontMetrics(painter.font()).ascent()), QStringLiteral("15 cm"));
    }
    const QRect label(360, 350, 41, 51);
    EXPECT_EQ(drawn.copy(label), expected.copy(label));
    // Guards against the comparison passing because both crops are empty.
    EXPECT_FALSE(allBlack(drawn.copy(label)));
}

// Spacings, zooms and sizes no ruler can be worked out from draw nothing and never hang.
struct RulerCase {
    const char *name;
    CRect cell;
    float zoom;
    float spacing;
};

class GridRulerInputs : public ::testing::TestWithParam<RulerCase> {};

// Each unusable input must answer true and leave every pixel black.
TEST_P(GridRulerInputs, DrawNothing)
{
    const RulerCase c = GetParam();
    QImage image = blackCanvas(420, 420);
    {
        QPainter painter(&image);
        EXPECT_TRUE(CImageGrid::DrawRuler(painter, c.cell, c.zoom, c.spacing, c.spacing));
    }
    EXPECT_TRUE(allBlack(image));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The cases are a zero, negative, NaN, infinite or huge spacing, a zero or NaN zoom, and a cell
// with no size.
INSTANTIATE_TEST_SUITE_P(Unusable, GridRulerInputs,
                         ::testing::Values(RulerCase{"ZeroSpacing", CRect(0, 0, 400, 400), 1.0f, 0.0f},
                                           RulerCase{"NegativeSpacing", CRect(0, 0, 400, 400), 1.0f, -0.5f},
                                           RulerCase{"NaNSpacing", CRect(0, 0, 400, 400), 1.0f, kNaN},
                                           RulerCase{"InfiniteSpacing", CRect(0, 0, 400, 400), 1.0f, kInf},
                                           RulerCase{"HugeSpacing", CRect(0, 0, 400, 400), 1.0f, 1e30f},
                                           RulerCase{"ZeroZoom", CRect(0, 0, 400, 400), 0.0f, 0.5f},
                                           RulerCase{"NaNZoom", CRect(0, 0, 400, 400), kNaN, 0.5f},
                                           RulerCase{"ZeroSizedCell", CRect(10, 10, 10, 10), 1.0f, 0.5f}),
                         [](const auto &info) { return std::string(info.param.name); });

// Only the vertical spacing is usable, so its line at x 390 appears and row 373, where the
// horizontal line would run, has no white.
TEST(GridRuler, OneUsableSpacingDrawsOneRuler)
{
    QImage image = blackCanvas(401, 401);
    {
        QPainter painter(&image);
        CImageGrid::DrawRuler(painter, CRect(0, 0, 400, 400), 1.0f, 0.5f, 0.0f);
    }
    EXPECT_EQ(image.pixel(390, 200), kWhite);
    EXPECT_EQ(whiteRunsAcross(image, 373, 0, 350), 0);
}

// 400 pixels at 0.01 mm give 4 mm, and three quarters of that is 3 mm, under one centimetre, so
// column 390 shows no line or ticks.
TEST(GridRuler, LessThanACentimetreDrawsAZeroLabelOnly)
{
    QImage image = blackCanvas(401, 401);
    {
        QPainter painter(&image);
        EXPECT_TRUE(CImageGrid::DrawRuler(painter, CRect(0, 0, 400, 400), 1.0f, 0.01f, 0.01f));
    }
    EXPECT_EQ(whiteRunsDown(image, 390, 20, 350), 0);
}

} // namespace

// The page is filled only where no cell paints: whatever the buffer held before, every pixel of the
// area comes out the same as on a freshly cleared one.
TEST(GridDrawing, RedrawOverAnOldPageGivesTheSamePixelsAsOnAClearedOne)
{
    // Three cells in 2 x 2 leave the fourth place empty. A yellow canvas stands for an old page,
    // and only the 201 x 151 area is compared, since outside it the two canvases differ.
    GridWithCells g(3);
    g.SetLayout(2, 2);
    const CRect area(5, 7, 206, 158);
    QImage cleared = blackCanvas(220, 170);
    QImage stale(220, 170, QImage::Format_RGB32);
    stale.fill(kYellow);
    for (QImage *image : {&cleared, &stale}) {
        QPainter painter(image);
        EXPECT_TRUE(g.grid.Draw(painter, area, false, false, false));
    }
    EXPECT_EQ(cleared.copy(5, 7, 201, 151), stale.copy(5, 7, 201, 151));
}

// Four CT images with their pixel spacing, so every cell draws rulers whose labels reach past it.
class GridOfImages : public ::testing::Test {
protected:
    // The same file is loaded four times. The images and cells are declared before the grid, so
    // they outlive it. SetLayout needs writable ints for its write-back.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            images.push_back(celltest::loadDicom(pydicomFile(QStringLiteral("CT_small.dcm"))));
            cells.push_back(std::make_unique<CImageCell>());
            ASSERT_TRUE(cells.back()->Attach(images.back().image.get(), images.back().info.get(), -1));
            ASSERT_TRUE(grid.AppendCell(cells.back().get(), -1));
        }
        int rows = 2;
        int columns = 2;
        grid.SetLayout(rows, columns);
        ASSERT_TRUE(grid.Select(0, false)); // the page of the first four
    }

    // Draws the whole page onto a fresh black canvas, which gives the reference that partial
    // redraws are compared with.
    QImage fullPage()
    {
        QImage page = blackCanvas(kArea.Width(), kArea.Height());
        QPainter painter(&page);
        grid.Draw(painter, kArea, false, false, false);
        return page;
    }

    // In 2 x 2, each place is 150 by 120 pixels.
    const CRect kArea{0, 0, 300, 240};
    std::vector<celltest::LoadedImage> images;
    std::vector<std::unique_ptr<CImageCell>> cells;
    CImageGrid grid;
};

// Each step shifts the window of the listed cells so that their pixels change, then redraws only
// those cells over the old full page. The result must differ from before and equal a fresh full
// draw, ruler labels included. Window changes build up from step to step, and each full page is
// taken before the change.
TEST_F(GridOfImages, RedrawingTheChangedCellsGivesTheFullPage)
{
    struct Step {
        const char *name;
        std::vector<int> changed;
    };
    const Step steps[] = {{"first", {0}}, {"right of another", {1}}, {"below another", {2}}, {"two", {1, 3}}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        QImage page = fullPage();
        std::vector<const CImageCell *> changed;
        for (const int i : step.changed) {
            double center = 0.0;
            double width = 0.0;
            ASSERT_TRUE(cells[std::size_t(i)]->GetWindow(&center, &width));
            ASSERT_TRUE(cells[std::size_t(i)]->SetWindow(center + 30.0, width * 0.5));
            changed.push_back(cells[std::size_t(i)].get());
        }
        const QImage before = page.copy();
        QPainter painter(&page);
        // Painting must end before the image is compared, hence painter.end().
        EXPECT_TRUE(grid.DrawCells(painter, kArea, changed));
        painter.end();
        EXPECT_NE(page, before);
        EXPECT_EQ(page, fullPage());
    }
}

// A 1 x 1 layout puts only cell 0 on the page, so redrawing cell 3 after its window changes must
// leave every pixel as it was.
TEST_F(GridOfImages, CellsOffThePageDrawNothing)
{
    int rows = 1;
    int columns = 1;
    grid.SetLayout(rows, columns);
    grid.Select(0, false);
    QImage page = fullPage();
    const QImage before = page.copy();
    ASSERT_TRUE(cells[3]->SetWindow(50.0, 100.0));
    QPainter painter(&page);
    EXPECT_TRUE(grid.DrawCells(painter, kArea, {cells[3].get()}));
    painter.end();
    EXPECT_EQ(page, before);
}
