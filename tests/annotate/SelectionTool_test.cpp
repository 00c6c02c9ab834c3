/*
 * Exercises the selection tool and the tool context around it through ToolTest's mouse helpers. It
 * covers clicks that pick, add or keep objects and choose a mode, drags that move or resize, a net
 * that selects what lies wholly inside it, re-measuring after sizing, double-click text editing
 * through the host, and the property editor hook. Named parameter tables hold the cases for
 * clicks, nets, sizing and text editing. The last two tests check the order in which a context
 * lists its tools and that two contexts, each with its own host and cell, share no state.
 */
#include "annotate/DrawPoly.h"
#include "annotate/DrawText.h"
#include "annotate/SelectionTool.h"

#include "ToolTestSupport.h"

#include <cmath>
#include <vector>

namespace {

// Three rectangles: A and B overlap around (50, 50), B drawn later; C stands apart. A fourth
// object, a polygon of a single point at (150, 150), has bounds but nothing to hit.
class SelectionToolTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        cell.Add(newRect(10, 10, 60, 60));
        cell.Add(newRect(40, 40, 100, 100));
        cell.Add(newRect(200, 200, 240, 240));
        auto *dot = cell.Add(new CDrawPoly(CFloatRect(150, 150, 150, 150)));
        dot->AddPoint(CFloatPoint(150, 150));
    }
    // Replaces the selection with the objects at these indexes, in the given order;
    // SelectedIndexes reports that order back, so {2, 0} and {0, 2} differ.
    void Select(const std::vector<int> &indexes)
    {
        cell.selection.clear();
        for (int i : indexes)
            cell.selection.push_back(cell.Object(size_t(i)));
    }
};

struct ClickCase {
    const char *name;
    std::vector<int> before;
    CPoint click;
    unsigned flags;
    std::vector<int> after;
    // The selection tool's mode expected right after the press, before the button is released.
    int mode;
};

class SelectionClick : public SelectionToolTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SelectionClick, SelectsAndChoosesMode)
{
    const ClickCase &c = GetParam();
    Select(c.before);
    Down(c.click.x, c.click.y, c.flags);
    EXPECT_EQ(context.SelectionTool().m_nMode, c.mode);
    Up(c.click.x, c.click.y, c.flags);
    EXPECT_EQ(cell.SelectedIndexes(), c.after);
    EXPECT_FALSE(context.IsCaptured());
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
}

// (50, 50) lies in both A and B, and the later-drawn B wins. Shift appends a clicked object and
// leaves an already selected one where it is. A click on empty space starts a net and, without
// Shift, empties the selection. A handle counts only while exactly one object is selected.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionClick,
    ::testing::Values(ClickCase{"TopmostOfTwo", {}, {50, 50}, 0, {1}, CSelectionTool::move},
                      ClickCase{"SingleObject", {}, {20, 20}, 0, {0}, CSelectionTool::move},
                      ClickCase{"ReplacesSelection", {2}, {20, 20}, 0, {0}, CSelectionTool::move},
                      ClickCase{"ShiftAdds", {2}, {20, 20}, MK_SHIFT, {2, 0}, CSelectionTool::move},
                      ClickCase{"ShiftOnSelectedKeeps", {0, 2}, {20, 20}, MK_SHIFT, {0, 2}, CSelectionTool::move},
                      ClickCase{"EmptySpaceClears", {0, 2}, {150, 20}, 0, {}, CSelectionTool::net},
                      ClickCase{"ShiftEmptySpaceKeeps", {0}, {150, 20}, MK_SHIFT, {0}, CSelectionTool::net},
                      // (60, 60) is A's bottom-right handle and lies inside B, which is on top.
                      ClickCase{"HandleOfSoleWins", {0}, {60, 60}, 0, {0}, CSelectionTool::size},
                      ClickCase{"NoHandleWithTwoSelected", {0, 1}, {60, 60}, 0, {0, 1}, CSelectionTool::move},
                      // A click without a drag is no net: the point-sized polygon stays unselected.
                      ClickCase{"ClickOnNothingSelectsNothing", {}, {150, 150}, 0, {}, CSelectionTool::net}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SelectionToolTest, HandleOfSoleSelectionStartsSizing)
{
    Select({0});
    Down(60, 60);
    // (60, 60) is handle 5; dragging it moves only A's right and bottom edges, so A becomes (10,
    // 10, 70, 80) while B, under the same point, stays as it was.
    EXPECT_EQ(context.SelectionTool().m_nDragHandle, 5);
    Drag(70, 80);
    Up(70, 80);
    EXPECT_EQ(cell.Object(0)->m_position, CFloatRect(10, 10, 70, 80));
    EXPECT_EQ(cell.Object(1)->m_position, CFloatRect(40, 40, 100, 100));
}

TEST_F(SelectionToolTest, DragMovesEverySelectedObject)
{
    Select({0, 2});
    // The drag from (20, 20) to (35, 25) is 15 right and 5 down and is added to each selected
    // object; the unselected B stays put.
    DragFromTo(20, 20, 35, 25);
    EXPECT_EQ(cell.Object(0)->m_position, CFloatRect(25, 15, 75, 65));
    EXPECT_EQ(cell.Object(2)->m_position, CFloatRect(215, 205, 255, 245));
    EXPECT_EQ(cell.Object(1)->m_position, CFloatRect(40, 40, 100, 100));
    EXPECT_EQ(cell.SelectedIndexes(), (std::vector<int>{0, 2}));
}

struct NetCase {
    const char *name;
    std::vector<int> before;
    CPoint from;
    CPoint to;
    unsigned flags;
    std::vector<int> after;
};

class SelectionNet : public SelectionToolTest, public ::testing::WithParamInterface<NetCase> {};

TEST_P(SelectionNet, SelectsObjectsLyingWhollyInside)
{
    const NetCase &c = GetParam();
    Select(c.before);
    DragFromTo(c.from.x, c.from.y, c.to.x, c.to.y, c.flags);
    EXPECT_EQ(cell.SelectedIndexes(), c.after);
    CRect net;
    // Once the drag ends no net remains.
    EXPECT_FALSE(context.GetNetRect(net));
}

// A spans 10 to 60 and B 40 to 100, so a net to (110, 110) holds both, while one to (70, 70) holds
// only A. Corners may come in either order. With Shift the net adds to the selection without
// repeating A; without it C is dropped. The point-sized polygon is caught by a net even though a
// click cannot hit it.
INSTANTIATE_TEST_SUITE_P(Table, SelectionNet,
                         ::testing::Values(NetCase{"TwoInside", {}, {5, 5}, {110, 110}, 0, {0, 1}},
                                           NetCase{"DraggedBackwards", {}, {110, 110}, {5, 5}, 0, {0, 1}},
                                           NetCase{"PartlyInsideIsLeftOut", {}, {5, 5}, {70, 70}, 0, {0}},
                                           NetCase{"ShiftAddsEachOnce", {0}, {5, 5}, {110, 110}, MK_SHIFT, {0, 1}},
                                           NetCase{"WithoutShiftStartsAfresh", {2}, {5, 5}, {70, 70}, 0, {0}},
                                           NetCase{"PointObjectInsideADrag", {}, {140, 140}, {160, 160}, 0, {3}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SelectionToolTest, NetIsShownWhileDragged)
{
    Down(70, 5);
    Drag(5, 30);
    CRect net;
    ASSERT_TRUE(context.GetNetRect(net));
    // The net is the rectangle spanned by the press and the current point, put in order, so (70,
    // 5) to (5, 30) gives (5, 5, 70, 30).
    EXPECT_EQ(net, CRect(5, 5, 70, 30));
    const int repaintsBefore = host.repaints;
    Up(5, 30);
    EXPECT_FALSE(context.GetNetRect(net));
    // Ending the net asks the host for at least one repaint.
    EXPECT_GT(host.repaints, repaintsBefore);
}

TEST_F(ToolTest, NetOverEmptyCellDoesNothing)
{
    Down(10, 10);
    // On an empty cell the press leaves the tool in mode none, so dragging draws no net.
    EXPECT_EQ(context.SelectionTool().m_nMode, CSelectionTool::none);
    Drag(100, 100);
    CRect net;
    EXPECT_FALSE(context.GetNetRect(net));
    Up(100, 100);
    EXPECT_TRUE(cell.selection.empty());
}

TEST_F(ToolTest, HoverOverHandleShowsItsCursor)
{
    auto *rect = cell.Add(newRect(10, 10, 60, 60));
    cell.selection.push_back(rect);
    Move(60, 60);
    // Over the sole selected object's handle the cursor is that handle's own; away from any handle
    // it is the arrow.
    EXPECT_EQ(host.cursor, rect->HandleCursor(5));
    Move(150, 150);
    EXPECT_EQ(host.cursor, Qt::ArrowCursor);
}

// Sizing re-measures with the view's spacing, during the drag and when it ends.
struct SizeCase {
    const char *name;
    int kind;
    float expected; // for (10, 10, 90, 70) with 0.5 mm pixels
    bool isLength;
};

class SelectionSize : public ToolTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SelectionSize, MeasuresWhatWasSized)
{
    const SizeCase &c = GetParam();
    SetSpacing(0.5f, 0.5f);
    auto *rect = cell.Add(newRect(10, 10, 60, 60, c.kind));
    rect->SetPixelSpacing(0.5f, 0.5f);
    cell.selection.push_back(rect);
    g_fLastMeasurement = 999.0f; // left over from another object

    Down(60, 60);
    Drag(90, 70);
    const float during = c.isLength ? rect->m_fLength : rect->m_fArea;
    EXPECT_NEAR(during, c.expected, 0.01f);
    Up(90, 70);
    EXPECT_EQ(rect->m_position, CFloatRect(10, 10, 90, 70));
    const float after = c.isLength ? rect->m_fLength : rect->m_fArea;
    EXPECT_NEAR(after, c.expected, 0.01f);
}

// Sized to 80 by 60 pixels at 0.5 mm, the rectangle is 40 by 30 mm, or 1200 square mm. The ellipse
// has half-axes of 20 and 15 mm, so its area is pi times 300, about 942.5. The line runs 80 across
// and 60 down, 100 pixels, so 50 mm.
INSTANTIATE_TEST_SUITE_P(Table, SelectionSize,
                         ::testing::Values(SizeCase{"Rectangle", CDrawRect::rectangle, 40.0f * 30.0f, false},
                                           SizeCase{"Ellipse", CDrawRect::ellipse, 20.0f * 15.0f * 3.1415926f, false},
                                           SizeCase{"Line", CDrawRect::line, 50.0f, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToolTest, SizedPolygonGetsItsAreaFromImagePixels)
{
    SetSpacing(0.5f, 0.5f);
    auto *polygon = cell.Add(new CDrawPoly(CFloatRect(10, 10, 10, 10)));
    for (const CFloatPoint &p : {CFloatPoint(10, 10), CFloatPoint(50, 10), CFloatPoint(50, 50), CFloatPoint(10, 50)})
        polygon->AddPoint(p);
    cell.selection.push_back(polygon);
    Down(50, 50);
    // (50, 50) is the third vertex, and the tool reports handle 3 for it; dragging it to (90, 50)
    // reshapes the polygon.
    ASSERT_EQ(context.SelectionTool().m_nDragHandle, 3);
    Drag(90, 50);
    Up(90, 50);
    std::vector<CPoint> points;
    for (const CFloatPoint &p : polygon->m_points)
        points.emplace_back(int(p.x), int(p.y));
    // Pixels inside the new outline at 0.25 square mm each; the points are all whole numbers, so
    // the int conversion changes none of them.
    const float expected = 0.25f * float(CDrawPoly::CountInsidePixels(points));
    EXPECT_GT(expected, 0.0f);
    EXPECT_FLOAT_EQ(polygon->m_fArea, expected);
    EXPECT_FLOAT_EQ(g_fLastMeasurement, expected);
}

struct TextEditCase {
    const char *name;
    // How many of the two texts are selected, whether the host accepts with new text and a font,
    // whether the dialog is expected to open, and the first text's content afterwards.
    int selectedTexts;
    bool accept;
    bool asked;
    const char *textAfter;
};

class SelectionTextEdit : public ToolTest, public ::testing::WithParamInterface<TextEditCase> {};

TEST_P(SelectionTextEdit, DoubleClickEditsASoleText)
{
    const TextEditCase &c = GetParam();
    QFont lastFont;
    lastFont.setFamily(QStringLiteral("Last Used"));
    lastFont.setPixelSize(20);
    g_lfText = lastFont;
    QFont chosen;
    chosen.setFamily(QStringLiteral("Chosen"));
    chosen.setPixelSize(30);
    for (int i = 0; i < 2; ++i) {
        auto *text = cell.Add(new CDrawText(CFloatRect(10.0f + 100.0f * float(i), 10, 40.0f + 100.0f * float(i), 30)));
        text->m_text = QStringLiteral("old");
        if (i < c.selectedTexts)
            cell.selection.push_back(text);
    }
    // One queued answer for the host's dialog: new text and a font when accepted, nothing when
    // cancelled.
    host.answers.push_back(c.accept ? std::optional<RecordingHost::Answer>({QStringLiteral("new\r\ntext"), chosen})
                                    : std::nullopt);

    // (20, 20) lies inside the first text.
    DoubleClick(20, 20);

    // The dialog opens only when exactly one text is selected.
    ASSERT_EQ(host.askedTexts.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(host.askedTexts[0], QStringLiteral("old"));
        // The dialog opens in the last font used for texts, not the text's own.
        EXPECT_EQ(host.askedFonts[0], lastFont);
    }
    auto *first = static_cast<CDrawText *>(cell.Object(0));
    EXPECT_EQ(first->m_text, QString::fromUtf8(c.textAfter));
    // Accepting stores the chosen font both on the text and as the last text font; cancelling, or
    // having no dialog, leaves the last font alone.
    EXPECT_EQ(g_lfText, c.asked && c.accept ? chosen : lastFont);
    if (c.asked && c.accept) {
        EXPECT_EQ(first->m_font, chosen);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionTextEdit,
                         ::testing::Values(TextEditCase{"Ok", 1, true, true, "new\r\ntext"},
                                           TextEditCase{"Cancel", 1, false, true, "old"},
                                           TextEditCase{"TwoTextsSelected", 2, true, false, "old"},
                                           TextEditCase{"NoneSelected", 0, true, false, "old"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToolTest, EditPropertiesOpensTheSoleObjectsEditor)
{
    int edited = 0;
    // The editor is installed through CDrawObj for all objects; this one counts calls and returns
    // false.
    CDrawObj::SetPropertyEditor([&edited](CDrawObj &) {
        ++edited;
        return false;
    });
    auto *a = cell.Add(newRect(10, 10, 20, 20));
    auto *b = cell.Add(newRect(30, 30, 40, 40));
    cell.selection = {a, b};
    // With two objects selected the editor is not called.
    context.GetTool(CAnnotationTool::selectShape)->OnEditProperties(cell.selection);
    EXPECT_EQ(edited, 0);
    cell.selection = {a};
    context.GetTool(CAnnotationTool::selectShape)->OnEditProperties(cell.selection);
    EXPECT_EQ(edited, 1);
    // Removed again because the editor holds a reference to the local edited, which ends with this
    // test.
    CDrawObj::SetPropertyEditor(nullptr);
}

TEST(AnnotationToolRegistry, FindsTheToolOfEveryShape)
{
    CToolContext context;
    const auto &tools = context.Tools();
    // Tools are listed by shape 0 to 4, then 8, then 5 to 7, then 9. GetTool finds each one by
    // shape and gives nullptr for unknown shapes such as 10 or -1.
    const std::vector<int> order{0, 1, 2, 3, 4, 8, 5, 6, 7, 9};
    ASSERT_EQ(tools.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(tools[i]->Shape(), order[i]);
        EXPECT_EQ(context.GetTool(order[i]), tools[i]);
    }
    EXPECT_EQ(context.GetTool(10), nullptr);
    EXPECT_EQ(context.GetTool(-1), nullptr);
}

// Two views with tools of their own: a shape, the mouse points, a capture and a polygon half
// drawn in one leave the other as it was.
TEST(ToolContexts, ShareNoState)
{
    CToolContext first;
    CToolContext second;
    RecordingHost firstHost;
    RecordingHost secondHost;
    first.SetHost(&firstHost);
    second.SetHost(&secondHost);
    for (CToolContext *context : {&first, &second})
        context->SetCellMapping(1.0f, 512, 512, 256.0f, 256.0f, 0.0f, 0.0f);
    CellLists firstCell;
    CellLists secondCell;
    // Mouse input with no traced outline.
    const auto at = [](int x, int y, unsigned flags) { return MouseInput{flags, CPoint(x, y), nullptr, 0}; };

    first.m_nShape = CAnnotationTool::polygonShape;
    CAnnotationTool &polygon = *first.GetTool(first.m_nShape);
    polygon.OnLButtonDown(firstCell.selection, firstCell.objects, at(100, 100, MK_LBUTTON));
    polygon.OnLButtonUp(firstCell.selection, firstCell.objects, at(100, 100, 0));
    // Press, release, press: a polygon begins at (100, 100), and the second press leaves the first
    // context captured with m_ptDown at (150, 100).
    polygon.OnLButtonDown(firstCell.selection, firstCell.objects, at(150, 100, MK_LBUTTON));

    EXPECT_TRUE(first.IsCaptured());
    EXPECT_EQ(first.m_ptDown, CPoint(150, 100));
    EXPECT_EQ(second.m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(second.IsCaptured());
    EXPECT_EQ(second.m_ptDown, CPoint());
    EXPECT_EQ(second.m_ptLast, CPoint());
    EXPECT_EQ(second.SelectionTool().m_nMode, CSelectionTool::none);
    EXPECT_EQ(secondHost.repaints, 0);

    // The other view draws a rectangle and cancels its own tools; the polygon is still half drawn.
    second.m_nShape = CAnnotationTool::rectangleShape;
    CAnnotationTool &rectangle = *second.GetTool(second.m_nShape);
    rectangle.OnLButtonDown(secondCell.selection, secondCell.objects, at(10, 10, MK_LBUTTON));
    rectangle.OnMouseMove(secondCell.selection, secondCell.objects, at(40, 30, MK_LBUTTON));
    rectangle.OnLButtonUp(secondCell.selection, secondCell.objects, at(40, 30, 0));
    // The second context finishes its rectangle and cancels its tools; the first context's shape,
    // capture, press point and half-drawn polygon must come through untouched.
    second.CancelAll(&secondCell.selection, &secondCell.objects);
    ASSERT_EQ(secondCell.objects.size(), 1u);
    EXPECT_EQ(first.m_nShape, CAnnotationTool::polygonShape);
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_EQ(first.m_ptDown, CPoint(150, 100));
    ASSERT_EQ(firstCell.objects.size(), 1u);
    // The first context's selection tool reports mode size while its polygon is unfinished.
    EXPECT_EQ(first.SelectionTool().m_nMode, CSelectionTool::size);

    // The polygon finishes in its own view with the points it was given there.
    polygon.OnLButtonDblClk(firstCell.selection, firstCell.objects, at(150, 100, MK_LBUTTON));
    // The double click ends the polygon with three points, the first at (100, 100).
    EXPECT_FALSE(first.IsCaptured());
    EXPECT_EQ(first.m_nShape, CAnnotationTool::selectShape);
    EXPECT_EQ(second.m_nShape, CAnnotationTool::rectangleShape);
    const auto *drawn = dynamic_cast<CDrawPoly *>(firstCell.Object(0));
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->m_points.size(), 3u);
    EXPECT_EQ(drawn->m_points.front(), CFloatPoint(100.0f, 100.0f));
    // The hosts, declared after the contexts, are destroyed before them, so each context drops its
    // host pointer first.
    first.SetHost(nullptr);
    second.SetHost(nullptr);
}

} // namespace
