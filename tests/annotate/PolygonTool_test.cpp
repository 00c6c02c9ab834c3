/*
 * Drives the polygon, angle and trace tools through ToolTest's mouse helpers, then checks the
 * objects left in the cell, their points and measurements, and the tool context afterwards. Each
 * fixture picks its tool by setting the context's shape in SetUp. A finished or abandoned drawing
 * hands the context back to the select shape and releases the mouse capture. Spacing is known only
 * after SetSpacing, and areas are checked against a count of pixels inside the rounded outline
 * times the squared spacing.
 */
#include "annotate/DrawPoly.h"
#include "annotate/PolygonTool.h"
#include "annotate/SelectionTool.h"

#include "ToolTestSupport.h"

#include <vector>

namespace {

// Turns a braced list into a vector so it compares directly with m_points.
std::vector<CFloatPoint> pts(std::initializer_list<CFloatPoint> list)
{
    return list;
}

// Gives nullptr when the object at that index is not a polygon, which the tests catch with
// ASSERT_NE before using it.
CDrawPoly *polygonAt(const CellLists &cell, size_t index)
{
    return dynamic_cast<CDrawPoly *>(cell.Object(index));
}

// The area the polygon tool gives a finished polygon at zoom 1: pixels inside times the spacing.
float expectedArea(const CDrawPoly &polygon, float spacing)
{
    // Each vertex is rounded to a whole pixel before counting, so with 0.5 mm spacing every pixel
    // inside adds 0.25 square mm.
    std::vector<CPoint> window;
    for (const CFloatPoint &p : polygon.m_points)
        window.emplace_back(RoundCoord(p.x), RoundCoord(p.y));
    return spacing * spacing * float(CDrawPoly::CountInsidePixels(window));
}

class PolygonToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        context.m_nShape = CAnnotationTool::polygonShape;
    }
    // Click at each point, moving the mouse there first as a user does.
    void ClickAll(std::initializer_list<CPoint> points)
    {
        for (const CPoint &p : points) {
            Move(p.x, p.y);
            Click(p.x, p.y);
        }
    }
    // The last point comes from the single click; the double click that follows ends the polygon
    // without adding that point a second time, which leaves four points in the first test.
    void FinishWithDoubleClick(int x, int y)
    {
        Move(x, y);
        Click(x, y);
        DoubleClick(x, y);
        Up(x, y);
    }
};

TEST_F(PolygonToolTest, ClicksAndADoubleClickMakeAMeasuredPolygon)
{
    SetSpacing(0.5f, 0.5f);
    ClickAll({{100, 100}, {160, 100}, {160, 150}});
    FinishWithDoubleClick(100, 150);

    ASSERT_EQ(cell.objects.size(), 1u);
    CDrawPoly *polygon = polygonAt(cell, 0);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_points, pts({{100, 100}, {160, 100}, {160, 150}, {100, 150}}));
    EXPECT_EQ(polygon->m_position, CFloatRect(100, 100, 160, 150));
    const float area = expectedArea(*polygon, 0.5f);
    // 60 by 50 pixels at 0.25 each is 750; the allowance of 30, which is 120 pixels, covers edge
    // pixels the count may take in or leave out.
    EXPECT_NEAR(area, 0.25f * 60.0f * 50.0f, 0.25f * 120.0f);
    EXPECT_FLOAT_EQ(polygon->m_fArea, area);
    EXPECT_FLOAT_EQ(g_fLastMeasurement, area);
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(context.IsCaptured());
    EXPECT_TRUE(polygon->m_bSpacingKnown);
}

TEST_F(PolygonToolTest, RubberBandPointFollowsTheMouseBetweenClicks)
{
    Click(100, 100);
    ASSERT_EQ(cell.objects.size(), 1u);
    CDrawPoly *polygon = polygonAt(cell, 0);
    // The first click adds a second, trailing point one pixel to the right, and each move then
    // carries that point until the next click.
    EXPECT_EQ(polygon->m_points, pts({{100, 100}, {101, 100}}));
    EXPECT_TRUE(context.IsCaptured());
    Move(130, 120);
    EXPECT_EQ(polygon->m_points, pts({{100, 100}, {130, 120}}));
    EXPECT_EQ(host.cursor, Qt::CrossCursor);
}

TEST_F(PolygonToolTest, DraggingDrawsFreehandWithoutRepeats)
{
    Down(100, 100);
    Drag(101, 100);
    Drag(102, 101);
    Drag(102, 101);
    Drag(104, 103);
    Up(104, 103);
    CDrawPoly *polygon = polygonAt(cell, 0);
    EXPECT_EQ(polygon->m_points, pts({{100, 100}, {101, 100}, {102, 101}, {104, 103}}));
    EXPECT_TRUE(host.freehandCursor);
    EXPECT_TRUE(context.IsCaptured());
    EXPECT_EQ(context.m_nShape, CAnnotationTool::polygonShape);
}

struct CloseCase {
    const char *name;
    std::vector<CPoint> clicksBeforeClosing; // after the first click at (100, 100)
    // What remains after the closing click, which adds no point of its own: one extra click leaves
    // two points and two leave three.
    size_t objectsLeft;
    size_t pointsLeft;
};

class PolygonClose : public PolygonToolTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PolygonClose, ClickOnTheFirstPointEndsTheDrawing)
{
    const CloseCase &c = GetParam();
    Click(100, 100);
    for (const CPoint &p : c.clicksBeforeClosing) {
        Move(p.x, p.y);
        Click(p.x, p.y);
    }
    Move(100, 100);
    Click(100, 100);
    ASSERT_EQ(cell.objects.size(), c.objectsLeft);
    EXPECT_EQ(cell.selection.size(), c.objectsLeft);
    // No spacing is set here, so even a closed polygon measures 0, and the finished polygon ends
    // up selected.
    if (c.objectsLeft) {
        EXPECT_EQ(polygonAt(cell, 0)->m_points.size(), c.pointsLeft);
        EXPECT_FLOAT_EQ(polygonAt(cell, 0)->m_fArea, 0.0f);
    }
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(context.IsCaptured());
}

// Closing straight away leaves nothing: the single-point polygon is removed and so is its
// selection.
INSTANTIATE_TEST_SUITE_P(Table, PolygonClose,
                         ::testing::Values(CloseCase{"Immediately", {}, 0, 0},
                                           CloseCase{"AfterOnePoint", {{150, 100}}, 1, 2},
                                           CloseCase{"AfterTwoPoints", {{150, 100}, {150, 150}}, 1, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PolygonToolTest, DoubleClickWithoutAPolygonDoesNothing)
{
    DoubleClick(50, 50);
    EXPECT_TRUE(cell.objects.empty());
    EXPECT_EQ(context.m_nShape, CAnnotationTool::polygonShape);
}

TEST_F(PolygonToolTest, NoSpacingGivesNoArea)
{
    ClickAll({{100, 100}, {160, 100}});
    FinishWithDoubleClick(160, 150);
    EXPECT_FLOAT_EQ(polygonAt(cell, 0)->m_fArea, 0.0f);
    EXPECT_FALSE(polygonAt(cell, 0)->m_bSpacingKnown);
}

class AngleToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        context.m_nShape = CAnnotationTool::angleShape;
    }
    CDrawAngle *Angle() { return dynamic_cast<CDrawAngle *>(cell.Object(0)); }
};

TEST_F(AngleToolTest, ThreeClicksMakeAFinalAngle)
{
    // The first click ends one arm and the second is the vertex; the moving point is the other
    // arm's end. From (100, 100) the first arm points along +x, so (100, 50) and (100, 0) give 90
    // degrees and (0, 100) gives 180.
    Click(200, 100);
    Move(100, 100);
    Click(100, 100);
    Move(100, 50);
    // Live from the second click on.
    ASSERT_NE(Angle(), nullptr);
    EXPECT_NEAR(Angle()->m_fAngle, 90.0f, 0.01f);
    Move(100, 0);
    EXPECT_NEAR(Angle()->m_fAngle, 90.0f, 0.01f);
    Move(0, 100);
    EXPECT_NEAR(Angle()->m_fAngle, 180.0f, 0.01f);
    Move(150, 50);
    Click(150, 50);

    ASSERT_EQ(cell.objects.size(), 1u);
    EXPECT_EQ(Angle()->m_points, pts({{200, 100}, {100, 100}, {150, 50}}));
    // (150, 50) lies 50 right of the vertex and 50 above it, which gives 45 degrees. The position
    // is the bounding box of all three points.
    EXPECT_NEAR(Angle()->m_fAngle, 45.0f, 0.01f);
    EXPECT_EQ(Angle()->m_position, CFloatRect(100, 50, 200, 100));
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(context.IsCaptured());
}

TEST_F(AngleToolTest, ClickOnTheFirstPointRemovesTheAngle)
{
    Click(200, 100);
    Move(120, 100);
    Click(120, 100);
    Move(200, 100);
    // A third click on the first point drops the whole angle instead of finishing it.
    Click(200, 100);
    EXPECT_TRUE(cell.objects.empty());
    EXPECT_TRUE(cell.selection.empty());
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
}

TEST_F(AngleToolTest, UnequalSpacingGivesTheAngleOnThePatient)
{
    SetSpacing(2.0f, 1.0f); // rows twice as far apart as columns
    Click(200, 100);
    Move(100, 100);
    Click(100, 100);
    Move(200, 200);
    // In pixels both arms are 100 long and the angle would be 45 degrees; the expected 63.43 is
    // atan(200 / 100).
    Click(200, 200);
    // 100 columns across (100 mm) against 100 rows down (200 mm).
    EXPECT_NEAR(Angle()->m_fAngle, 63.43f, 0.05f);
}

class TraceToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        context.m_nShape = CAnnotationTool::traceShape;
    }
    // Hands the outline over by pointer and count inside the mouse input and calls OnLButtonDown
    // directly, so the vector must outlive the call.
    void TraceDown(int x, int y, const std::vector<CFloatPoint> &outline)
    {
        MouseInput input = At(x, y, MK_LBUTTON);
        input.traced = outline.data();
        input.tracedCount = int(outline.size());
        Tool().OnLButtonDown(cell.selection, cell.objects, input);
    }
};

// The outline of the square (10, 10)-(50, 50) walked one pixel at a time, as the view traces it.
std::vector<CFloatPoint> squareOutline()
{
    // 40 points per side, 160 in all; each corner appears once, as the first point of the side it
    // starts.
    std::vector<CFloatPoint> outline;
    for (int x = 10; x < 50; ++x)
        outline.emplace_back(float(x), 10.0f);
    for (int y = 10; y < 50; ++y)
        outline.emplace_back(50.0f, float(y));
    for (int x = 50; x > 10; --x)
        outline.emplace_back(float(x), 50.0f);
    for (int y = 50; y > 10; --y)
        outline.emplace_back(10.0f, float(y));
    return outline;
}

TEST_F(TraceToolTest, TracedOutlineBecomesAMeasuredRegion)
{
    SetSpacing(0.5f, 0.5f);
    const std::vector<CFloatPoint> outline = squareOutline();
    TraceDown(30, 30, outline);
    ASSERT_EQ(cell.objects.size(), 1u);
    auto *region = dynamic_cast<CDrawAutoPoly *>(cell.Object(0));
    ASSERT_NE(region, nullptr);
    // The region keeps every fourth outline point, starting with the first: (160 + 3) / 4 = 40
    // points, and the second of them is outline[4].
    EXPECT_EQ(region->m_points.size(), (outline.size() + 3) / 4);
    EXPECT_EQ(region->m_points[1], outline[4]);
    Drag(40, 40);
    Up(40, 40);
    const float area = expectedArea(*region, 0.5f);
    // 40 by 40 pixels at 0.25 each is 400, with 25 allowed for the edge.
    EXPECT_NEAR(area, 0.25f * 40.0f * 40.0f, 0.25f * 100.0f);
    EXPECT_FLOAT_EQ(region->m_fArea, area);
    EXPECT_FLOAT_EQ(g_fLastMeasurement, area);
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(context.IsCaptured());
}

struct ShortTraceCase {
    const char *name;
    size_t outlinePoints;
};

class TraceShort : public TraceToolTest, public ::testing::WithParamInterface<ShortTraceCase> {};

TEST_P(TraceShort, TooShortAnOutlineLeavesNothing)
{
    std::vector<CFloatPoint> outline;
    for (size_t i = 0; i < GetParam().outlinePoints; ++i)
        outline.emplace_back(10.0f + float(i), 10.0f);
    // Four outline points reduce to (4 + 3) / 4 = 1 kept point, which is as useless as none or
    // one, so no region remains.
    TraceDown(10, 10, outline);
    Up(10, 10);
    EXPECT_TRUE(cell.objects.empty());
    EXPECT_TRUE(cell.selection.empty());
    EXPECT_FALSE(context.IsCaptured());
}

INSTANTIATE_TEST_SUITE_P(Table, TraceShort,
                         ::testing::Values(ShortTraceCase{"None", 0}, ShortTraceCase{"One", 1},
                                           ShortTraceCase{"FourGiveOnePoint", 4}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
