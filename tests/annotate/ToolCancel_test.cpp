/*
 * Checks CancelAll, the one call that abandons whatever the annotation tool is in the middle of. A
 * parameter table interrupts a polygon, an angle, a rectangle drag and a selection net at
 * different stages. It then checks that only a rectangle added beforehand is left, unmoved and
 * unselected, with no capture, no net rect and the selection tool idle. It also checks that the
 * next click starts a new drawing. The other tests cover the repaint after a cancel, cancelling
 * with null lists after a cell is gone, drawing on a second cell's lists, and a drawing removed by
 * clearing the cell.
 */
#include "annotate/DrawPoly.h"
#include "annotate/SelectionTool.h"

#include "ToolTestSupport.h"

#include <functional>
#include <memory>

namespace {

// A tool interrupted half-way by the one cancel call leaves nothing half-made behind, holds no
// mouse and starts afresh on the next press.
class ToolCancel;

struct InterruptCase {
    const char *name;
    int shape;
    // Takes the fixture so a row can call its mouse helpers, which is why ToolCancel is declared
    // ahead.
    std::function<void(ToolCancel &)> start;
};

// Re-declares the mouse helpers as public in ToolCancel, so the lambdas in the table, which are
// not members, can call them.
class ToolCancel : public ToolTest, public ::testing::WithParamInterface<InterruptCase> {
public:
    using ToolTest::Click;
    using ToolTest::Down;
    using ToolTest::Drag;
    using ToolTest::Move;
};

TEST_P(ToolCancel, CancelLeavesNoHalfMadeObject)
{
    const InterruptCase &c = GetParam();
    // An object that existed before the interruption must come through it untouched.
    auto *kept = cell.Add(newRect(300, 300, 340, 340));
    context.m_nShape = c.shape;
    c.start(*this);

    // Cancels with this cell's lists, as the view does while the cell still exists.
    context.CancelAll(&cell.selection, &cell.objects);

    ASSERT_EQ(cell.objects.size(), 1u);
    EXPECT_EQ(cell.Object(0), kept);
    EXPECT_EQ(kept->m_position, CFloatRect(300, 300, 340, 340));
    EXPECT_TRUE(cell.selection.empty());
    EXPECT_FALSE(context.IsCaptured());
    CRect net;
    // No rubber-band net is left to draw.
    EXPECT_FALSE(context.GetNetRect(net));
    EXPECT_EQ(context.SelectionTool().m_nMode, CSelectionTool::none);
    EXPECT_EQ(context.m_nShape, c.shape);

    // The next press starts a new drawing instead of going on with the dropped one.
    if (c.shape == CAnnotationTool::polygonShape || c.shape == CAnnotationTool::angleShape) {
        Click(50, 50);
        ASSERT_EQ(cell.objects.size(), 2u);
        // The new object's first point is the fresh click, not a point from the dropped drawing.
        EXPECT_EQ(dynamic_cast<CDrawPoly *>(cell.Object(1))->m_points.front(), CFloatPoint(50, 50));
    }
}

// NetMidDrag spans (10, 10) to (400, 400), which covers the kept rectangle, and the selection must
// still be empty afterwards.
INSTANTIATE_TEST_SUITE_P(Table, ToolCancel,
                         ::testing::Values(InterruptCase{"PolygonBetweenClicks", CAnnotationTool::polygonShape,
                                                         [](ToolCancel &self) {
                                                             self.Click(100, 100);
                                                             self.Move(150, 100);
                                                             self.Click(150, 100);
                                                             self.Move(150, 150);
                                                         }},
                                           InterruptCase{"AngleAfterOneClick", CAnnotationTool::angleShape,
                                                         [](ToolCancel &self) {
                                                             self.Click(100, 100);
                                                             self.Move(150, 120);
                                                         }},
                                           InterruptCase{"RectangleMidDrag", CAnnotationTool::rectangleShape,
                                                         [](ToolCancel &self) {
                                                             self.Down(100, 100);
                                                             self.Drag(150, 150);
                                                         }},
                                           InterruptCase{"NetMidDrag", CAnnotationTool::selectShape,
                                                         [](ToolCancel &self) {
                                                             self.Down(10, 10);
                                                             self.Drag(400, 400);
                                                         }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToolTest, CancelRepaintsWhereTheDroppedObjectWas)
{
    context.m_nShape = CAnnotationTool::rectangleShape;
    Down(100, 100);
    Drag(150, 140);
    context.CancelAll(&cell.selection, &cell.objects);
    ASSERT_EQ(host.repaintRects.size(), 1u);
    // This is the dropped rectangle (100, 100)-(150, 140) grown by 6 on each side.
    EXPECT_EQ(host.repaintRects[0], CRect(94, 94, 156, 146));
}

TEST_F(ToolTest, ClosedCellIsNeverTouchedAgain)
{
    context.m_nShape = CAnnotationTool::polygonShape;
    auto closing = std::make_unique<CellLists>();
    // At builds the left-button mouse input that the tool's handlers take along with the lists.
    const MouseInput click = At(100, 100, MK_LBUTTON);
    // Calls the tool directly with a separate pair of lists, so the polygon lives only in them.
    Tool().OnLButtonDown(closing->selection, closing->objects, click);
    Tool().OnLButtonUp(closing->selection, closing->objects, click);
    ASSERT_EQ(closing->objects.size(), 1u);

    // The view cancels with no lists when the cell is already gone, and the cell deletes its objects.
    closing.reset();
    context.CancelAll(nullptr, nullptr);

    // The move and click must not reach the freed polygon; the click starts a new one at (200,
    // 200) in this cell.
    Move(120, 120);
    Click(200, 200);
    ASSERT_EQ(cell.objects.size(), 1u);
    EXPECT_EQ(dynamic_cast<CDrawPoly *>(cell.Object(0))->m_points.front(), CFloatPoint(200, 200));
}

TEST_F(ToolTest, DrawingOnAnotherCellStartsAfreshThere)
{
    // Without a cancel, a polygon left in cell A is never continued on cell B's lists.
    context.m_nShape = CAnnotationTool::angleShape;
    CellLists other;
    const MouseInput click = At(100, 100, MK_LBUTTON);
    // One click with the angle tool, on the other lists.
    Tool().OnLButtonDown(other.selection, other.objects, click);
    Tool().OnLButtonUp(other.selection, other.objects, click);

    Click(50, 50);
    ASSERT_EQ(cell.objects.size(), 1u);
    ASSERT_EQ(other.objects.size(), 1u);
    // After one click, the angle started here holds two points, as the one in the other lists
    // does.
    EXPECT_EQ(dynamic_cast<CDrawPoly *>(cell.Object(0))->m_points.size(), 2u);
    // The other angle still holds just its click point and a second point one pixel to the right,
    // so this cell's click added nothing to it.
    EXPECT_EQ(dynamic_cast<CDrawPoly *>(other.Object(0))->m_points, (std::vector<CFloatPoint>{{100, 100}, {101, 100}}));
    // Ends the drawing left open in this cell.
    context.CancelAll(&cell.selection, &cell.objects);
}

TEST_F(ToolTest, DeletedDrawingIsForgotten)
{
    // The delete command removes the selection, which holds the polygon being drawn.
    context.m_nShape = CAnnotationTool::polygonShape;
    Click(100, 100);
    // Clearing the cell removes the polygon still being drawn.
    cell.Clear();
    Move(130, 130);
    // The tool no longer holds the mouse for a polygon that is gone.
    EXPECT_FALSE(context.IsCaptured());
    DoubleClick(130, 130);
    // The double-click brings no polygon back.
    EXPECT_TRUE(cell.objects.empty());
    Click(40, 40);
    ASSERT_EQ(cell.objects.size(), 1u);
    EXPECT_EQ(dynamic_cast<CDrawPoly *>(cell.Object(0))->m_points.front(), CFloatPoint(40, 40));
}

} // namespace
