/*
 * Drives the annotation tool through ToolTest's simulated mouse to check how shapes and text are
 * drawn. One parameter table drags each shape kind over the same rectangle. It then compares the
 * new CDrawRect's kind, corner order, measurement, spacing, selection and capture. A second table
 * clicks without dragging and checks that the tool falls back to selection. TextToolTest feeds
 * canned dialog answers through the recording host and checks that the global text font g_lfText
 * is replaced only on OK. Each test sets context.m_nShape before its mouse calls, because the
 * tool's handling follows that field.
 */
#include "annotate/DrawText.h"
#include "annotate/SelectionTool.h"
#include "annotate/ShapeTool.h"

#include "ToolTestSupport.h"

#include <cmath>

namespace {

// Every shape drawn by dragging from (100, 100) to (140, 130) on 0.5 mm pixels.
struct ShapeCase {
    const char *name;
    // Value put into context.m_nShape, one of the CAnnotationTool shape constants.
    int shape;
    // The CDrawRect::m_nShape the dragged object must end up with.
    int kind;
    float measurement; // area in mm², length in mm for a line
};

class ShapeDrawing : public ToolTest, public ::testing::WithParamInterface<ShapeCase> {};

float measurementOf(const CDrawRect &rect)
{
    // Lines report their length and every other kind reports its area, so the ArrowLine row is
    // compared against m_fArea and expects 0.
    return rect.m_nShape == CDrawRect::line ? rect.m_fLength : rect.m_fArea;
}

TEST_P(ShapeDrawing, DragDrawsAMeasuredShapeAndKeepsTheTool)
{
    const ShapeCase &c = GetParam();
    // Half a millimetre per pixel both ways turns the 40 by 30 pixel drag into 20 by 15 mm. The
    // line is then sqrt(20² + 15²) = 25 mm and the rectangle 300 mm².
    SetSpacing(0.5f, 0.5f);
    context.m_nShape = c.shape;
    DragFromTo(100, 100, 140, 130);

    ASSERT_EQ(cell.objects.size(), 1u);
    auto *rect = dynamic_cast<CDrawRect *>(cell.Object(0));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->m_nShape, c.kind);
    // The drag moves (left, top); the pressed point stays as (right, bottom).
    EXPECT_EQ(rect->m_position, CFloatRect(140, 130, 100, 100));
    // The 0.01 tolerance absorbs float rounding in the square root and in pi.
    EXPECT_NEAR(measurementOf(*rect), c.measurement, 0.01f);
    EXPECT_EQ(cell.SelectedIndexes(), std::vector<int>{0});
    // After a real drag the tool stays on the drawing shape, unlike the bare click below.
    EXPECT_EQ(context.m_nShape, c.shape);
    // The release has given the mouse back.
    EXPECT_FALSE(context.IsCaptured());
    // The new object carries the image's spacing, so its label is in millimetres.
    EXPECT_TRUE(rect->m_bSpacingKnown);
    EXPECT_FLOAT_EQ(rect->m_fSpacingX, 0.5f);
    EXPECT_FLOAT_EQ(rect->m_fSpacingY, 0.5f);
}

// The round rectangle's area is the count of pixels inside its outline (corner arguments 16, 16)
// times 0.25 mm² per pixel. The ellipse's area is pi times 20 times 15 over 4, about 235.6 mm².
// The last lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeDrawing,
    ::testing::Values(ShapeCase{"Line", CAnnotationTool::lineShape, CDrawRect::line, 25.0f},
                      ShapeCase{"Rectangle", CAnnotationTool::rectangleShape, CDrawRect::rectangle, 300.0f},
                      ShapeCase{"RoundRectangle", CAnnotationTool::roundRectangleShape, CDrawRect::roundRectangle,
                                0.25f * float(CDrawRect::CountInsideRoundRect(100, 100, 140, 130, 16, 16))},
                      ShapeCase{"Ellipse", CAnnotationTool::ellipseShape, CDrawRect::ellipse,
                                20.0f * 15.0f * 3.1415926f / 4.0f},
                      ShapeCase{"ArrowLine", CAnnotationTool::arrowShape, CDrawRect::arrowLine, 0.0f}),
    [](const auto &info) { return std::string(info.param.name); });

// The arrow line gets black as its brush colour while m_bBrush stays false, so filling is not
// switched on.
TEST_F(ToolTest, ArrowLineGetsABlackFillThatStaysOff)
{
    context.m_nShape = CAnnotationTool::arrowShape;
    DragFromTo(10, 10, 50, 50);
    auto *arrow = static_cast<CDrawRect *>(cell.Object(0));
    EXPECT_EQ(arrow->m_logbrush.lbColor, RGB(0, 0, 0));
    EXPECT_FALSE(arrow->m_bBrush);
}

// Without SetSpacing the fixture gives no spacing, and the area is left at 0.
TEST_F(ToolTest, ShapeWithoutSpacingMeasuresNothing)
{
    context.m_nShape = CAnnotationTool::rectangleShape;
    DragFromTo(100, 100, 140, 130);
    auto *rect = static_cast<CDrawRect *>(cell.Object(0));
    EXPECT_FLOAT_EQ(rect->m_fArea, 0.0f);
    EXPECT_FALSE(rect->m_bSpacingKnown);
}

TEST_F(ToolTest, SecondDragDrawsASecondShape)
{
    context.m_nShape = CAnnotationTool::ellipseShape;
    DragFromTo(10, 10, 50, 50);
    DragFromTo(100, 100, 150, 120);
    ASSERT_EQ(cell.objects.size(), 2u);
    // Only the newest object is selected; the first one drops out of the selection.
    EXPECT_EQ(cell.SelectedIndexes(), std::vector<int>{1});
    // The stored rectangle is not normalised: left 150 lies right of right 100, because the press
    // point stays as right and bottom.
    EXPECT_EQ(cell.Object(1)->m_position, CFloatRect(150, 120, 100, 100));
}

TEST_F(ToolTest, ShapeFollowsTheMouseWhileDragged)
{
    context.m_nShape = CAnnotationTool::rectangleShape;
    Down(100, 100);
    // Dragging above the press gives top 90 under bottom 100, again keeping the drag order of the
    // corners.
    Drag(120, 90);
    ASSERT_EQ(cell.objects.size(), 1u);
    EXPECT_EQ(cell.Object(0)->m_position, CFloatRect(120, 90, 100, 100));
    // The cross cursor shows while a shape is being drawn.
    EXPECT_EQ(host.cursor, Qt::CrossCursor);
    // Releasing ends the drag so the test finishes with the mouse given back.
    Up(120, 90);
}

// A click without a drag leaves nothing, repaints where the shape was and acts as a selection click.
struct ShapeClickCase {
    const char *name;
    int shape;
    CPoint click;
    std::vector<int> selected; // of the one rectangle at (10, 10, 60, 60)
};

class ShapeClick : public ToolTest, public ::testing::WithParamInterface<ShapeClickCase> {};

TEST_P(ShapeClick, ClickWithoutDragSelects)
{
    const ShapeClickCase &c = GetParam();
    // (30, 30) and (20, 50) fall inside this rectangle's 10 to 60 span; (200, 200) and (300, 30)
    // do not.
    cell.Add(newRect(10, 10, 60, 60));
    context.m_nShape = c.shape;
    Click(c.click.x, c.click.y);
    EXPECT_EQ(cell.objects.size(), 1u);
    EXPECT_EQ(cell.SelectedIndexes(), c.selected);
    // A bare click leaves the tool on selectShape, whatever shape was chosen.
    EXPECT_EQ(context.m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(context.IsCaptured());
    // The area the removed shape covered, grown by 6 pixels, taken while it still existed.
    ASSERT_FALSE(host.repaintRects.empty());
    // For the click at (30, 30) this is the square (24, 24, 36, 36).
    EXPECT_EQ(host.repaintRects.front(), CRect(c.click.x - 6, c.click.y - 6, c.click.x + 6, c.click.y + 6));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShapeClick,
    ::testing::Values(ShapeClickCase{"LineOnObject", CAnnotationTool::lineShape, {30, 30}, {0}},
                      ShapeClickCase{"RectangleOnEmpty", CAnnotationTool::rectangleShape, {200, 200}, {}},
                      ShapeClickCase{"EllipseOnObject", CAnnotationTool::ellipseShape, {20, 50}, {0}},
                      ShapeClickCase{"ArrowOnEmpty", CAnnotationTool::arrowShape, {300, 30}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

class TextToolTest : public ToolTest {
protected:
    // Sets the global text font to a known 12-pixel font so a test can tell whether a dialog
    // answer replaced it; the two family names only need to differ.
    void SetUp() override
    {
        ToolTest::SetUp();
        before.setFamily(QStringLiteral("Before"));
        before.setPixelSize(12);
        chosen.setFamily(QStringLiteral("Chosen"));
        chosen.setPixelSize(24);
        g_lfText = before;
        context.m_nShape = CAnnotationTool::textShape;
    }
    QFont before;
    QFont chosen;
};

TEST_F(TextToolTest, OkPlacesTheTypedTextAndKeepsTheTool)
{
    // The recording host answers the next text prompt with two CRLF lines and the 24-pixel font.
    host.answers.push_back(RecordingHost::Answer{QStringLiteral("one\r\ntwo"), chosen});
    Click(100, 50);
    ASSERT_EQ(host.askedTexts.size(), 1u);
    // A new text is asked for with an empty starting text and the current global font.
    EXPECT_TRUE(host.askedTexts[0].isEmpty());
    EXPECT_EQ(host.askedFonts[0], before);
    ASSERT_EQ(cell.objects.size(), 1u);
    auto *text = dynamic_cast<CDrawText *>(cell.Object(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(text->m_font, chosen);
    // OK also stores the chosen font globally, for the next text.
    EXPECT_EQ(g_lfText, chosen);
    // The click point becomes the top-left corner of the text box.
    EXPECT_EQ(text->m_position.left, 100.0f);
    EXPECT_EQ(text->m_position.top, 50.0f);
    // The box grew to hold two lines of the chosen font.
    EXPECT_GT(text->m_position.Height(), 2.0f * float(text->GetLineHeight()) - 1.0f);
    EXPECT_EQ(cell.SelectedIndexes(), std::vector<int>{0});
    EXPECT_EQ(context.m_nShape, CAnnotationTool::textShape);
    EXPECT_FALSE(context.IsCaptured());
}

TEST_F(TextToolTest, CancelLeavesNothing)
{
    // A std::nullopt answer plays the user cancelling the dialog.
    host.answers.push_back(std::nullopt);
    Click(100, 50);
    EXPECT_TRUE(cell.objects.empty());
    EXPECT_EQ(g_lfText, before);
    EXPECT_EQ(context.m_nShape, CAnnotationTool::textShape);
}

TEST_F(TextToolTest, DoubleClickEditsTheSelectedText)
{
    // The text is put in the selection before the double-click. The answer then changes it in
    // place instead of adding a second object.
    auto *text = cell.Add(new CDrawText(CFloatRect(10, 10, 60, 40)));
    text->m_text = QStringLiteral("old");
    cell.selection.push_back(text);
    host.answers.push_back(RecordingHost::Answer{QStringLiteral("edited"), chosen});
    DoubleClick(20, 20);
    EXPECT_EQ(text->m_text, QStringLiteral("edited"));
    EXPECT_EQ(cell.objects.size(), 1u);
}

TEST_F(TextToolTest, MouseMoveShowsTheTextCursor)
{
    Move(10, 10);
    // Hovering with the text tool shows the I-beam cursor.
    EXPECT_EQ(host.cursor, Qt::IBeamCursor);
}

} // namespace
