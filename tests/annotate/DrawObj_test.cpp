/*
 * Unit tests of the base annotation object: its default style, the eight resize handles and their
 * drags, handle grabbing under zoom, bounds checks on mirrored and degenerate rectangles, repaint
 * requests, cloning, class tests, handle drawing, EnsureSize, RepaintRect and the property-editor
 * hook. The repaint handler and property editor are static hooks shared by every object, so a test
 * that sets one clears it again; RepaintCounter does this in its destructor.
 */
#include "annotate/DrawObj.h"
#include "annotate/DrawRect.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Counts the repaint requests of the objects while it lives.
class RepaintCounter {
public:
    RepaintCounter()
    {
        // The handler captures this, so the counter must outlive every call it counts.
        CDrawObj::SetRepaintHandler([this] { ++count; });
    }
    ~RepaintCounter() { CDrawObj::SetRepaintHandler(nullptr); }
    int count = 0;
};

// Writes the mapping fields directly. With zoom z one image pixel spans z window pixels, which the
// grab tests rely on when they divide window offsets by zoom.
void setView(CCoordMapping &m, float zoom, float centreX, float centreY)
{
    m.m_fZoom = zoom;
    m.m_fCenterX = centreX;
    m.m_fCenterY = centreY;
}

TEST(DrawObj, InitialValues)
{
    // Bounds are left, top, right, bottom; here right < left and bottom < top.
    const CDrawObj obj(CFloatRect(30, 40, 10, 20));
    EXPECT_EQ(obj.m_position, CFloatRect(30, 40, 10, 20)); // kept as given, not normalised
    EXPECT_TRUE(obj.m_bPen);
    EXPECT_EQ(obj.m_logpen.lopnStyle, 0u);
    EXPECT_EQ(obj.m_logpen.lopnWidth, CPoint(1, 1));
    EXPECT_EQ(obj.m_logpen.lopnColor, RGB(0, 255, 0));
    EXPECT_FALSE(obj.m_bBrush);
    EXPECT_EQ(obj.m_logbrush.lbStyle, unsigned(BS_SOLID));
    EXPECT_EQ(obj.m_logbrush.lbColor, RGB(255, 255, 0));
    EXPECT_EQ(obj.m_nLineStyle, 0);
    EXPECT_FALSE(obj.m_bRoundPen);
    EXPECT_EQ(obj.m_crText, RGB(0, 255, 0));
    EXPECT_FLOAT_EQ(obj.m_fZoom, 1.0f);
    EXPECT_FALSE(obj.m_bSpacingKnown);

    // The default constructor gives empty bounds but the same one-pixel pen.
    const CDrawObj made;
    EXPECT_EQ(made.m_position, CFloatRect(0, 0, 0, 0));
    EXPECT_EQ(made.m_logpen.lopnWidth, CPoint(1, 1));
}

// One row per handle. Handles run clockwise from the top-left corner 1 through the top midpoint 2
// to the left midpoint 8. Dragging a corner moves both of its edges, and dragging a midpoint moves
// only one.
struct HandleCase {
    int handle;
    CFloatPoint point;
    Qt::CursorShape cursor;
    CFloatRect afterDragTo100_200; // bounds after DragHandle(handle, 100, 200)
};

TEST(DrawObj, HandlesAndDrags)
{
    // Handles 0 and 12 lie outside 1 to 8, and the rows expect them to act as handle 1 in point,
    // cursor and drag.
    const HandleCase cases[] = {
        {1, {10, 20}, Qt::SizeFDiagCursor, {100, 200, 30, 60}}, {2, {20, 20}, Qt::SizeVerCursor, {10, 200, 30, 60}},
        {3, {30, 20}, Qt::SizeBDiagCursor, {10, 200, 100, 60}}, {4, {30, 40}, Qt::SizeHorCursor, {10, 20, 100, 60}},
        {5, {30, 60}, Qt::SizeFDiagCursor, {10, 20, 100, 200}}, {6, {20, 60}, Qt::SizeVerCursor, {10, 20, 30, 200}},
        {7, {10, 60}, Qt::SizeBDiagCursor, {100, 20, 30, 200}}, {8, {10, 40}, Qt::SizeHorCursor, {100, 20, 30, 60}},
        {0, {10, 20}, Qt::SizeFDiagCursor, {100, 200, 30, 60}}, {12, {10, 20}, Qt::SizeFDiagCursor, {100, 200, 30, 60}},
    };
    for (const HandleCase &c : cases) {
        CDrawObj obj(CFloatRect(10, 20, 30, 60));
        EXPECT_EQ(obj.HandleCount(), 8);
        EXPECT_EQ(obj.HandlePoint(c.handle), c.point) << "handle " << c.handle;
        EXPECT_EQ(obj.HandleCursor(c.handle), c.cursor) << "handle " << c.handle;
        // Dragging to (100, 200) passes the opposite edges, and the bounds are left mirrored
        // rather than swapped: after handle 1, left 100 > right 30.
        obj.DragHandle(c.handle, 100, 200);
        EXPECT_EQ(obj.m_position, c.afterDragTo100_200) << "handle " << c.handle;
    }
}

// One click near handle 5 of a selected object, with the offset given in window pixels.
struct GrabCase {
    const char *name;
    float zoom;
    float windowDx; // click offset from handle 5 in window pixels
    float windowDy;
    int expected;
};

class HandleGrabCases : public ::testing::TestWithParam<GrabCase> {};

// The cases show a grab box from −3 to +2 window pixels on each axis around the handle, whatever
// the zoom.
TEST_P(HandleGrabCases, ToleranceIsThreeWindowPixels)
{
    const GrabCase &c = GetParam();
    // Handle 5 is the corner (200, 150).
    CDrawObj obj(CFloatRect(100, 100, 200, 150));
    setView(obj, c.zoom, 300, 260);
    const CFloatPoint corner = obj.HandlePoint(5);
    // At zoom 4, three window pixels are only 0.75 image pixels and still miss, so the tolerance
    // is held in window pixels.
    EXPECT_EQ(obj.HitTest(corner.x + c.windowDx / c.zoom, corner.y + c.windowDy / c.zoom, true), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    DrawObj, HandleGrabCases,
    ::testing::Values(GrabCase{"OnThePoint", 1.0f, 0, 0, 5}, GrabCase{"TwoRight", 1.0f, 2, 0, 5},
                      GrabCase{"ThreeRightMisses", 1.0f, 3, 0, 0}, GrabCase{"ThreeLeftHits", 1.0f, -3, 0, 5},
                      GrabCase{"ThreeUpHits", 1.0f, 0, -3, 5}, GrabCase{"ThreeDownMisses", 1.0f, 0, 3, 0},
                      GrabCase{"ZoomFourTwoRight", 4.0f, 2, 0, 5}, GrabCase{"ZoomFourThreeRightMisses", 4.0f, 3, 0, 0},
                      GrabCase{"QuarterZoomTwoLeft", 0.25f, -2, 2, 5}),
    [](const auto &info) { return std::string(info.param.name); });

// Unselected, HitTest answers 1 inside the normalised bounds, x from 10 up to 50 and y from 20 up
// to 40, and 0 outside them.
TEST(DrawObj, HitTestUnselectedUsesNormalisedBounds)
{
    CDrawObj obj(CFloatRect(50, 40, 10, 20)); // mirrored
    EXPECT_EQ(obj.HitTest(10, 20, false), 1);
    EXPECT_EQ(obj.HitTest(49.9f, 39.9f, false), 1);
    EXPECT_EQ(obj.HitTest(50, 30, false), 0); // right edge excluded
    EXPECT_EQ(obj.HitTest(5, 30, false), 0);
}

TEST(DrawObj, MirroredBoundsStillIntersectAndLieWithin)
{
    CDrawObj obj(CFloatRect(10, 10, 50, 50));
    // The object now covers x from 50 to 80 and y from 50 to 90. Intersects and LiesWithin
    // normalise both rectangles before comparing.
    obj.DragHandle(1, 80, 90); // past handle 5
    EXPECT_EQ(obj.m_position, CFloatRect(80, 90, 50, 50));
    EXPECT_TRUE(obj.Intersects(CFloatRect(60, 60, 61, 61)));
    EXPECT_FALSE(obj.Intersects(CFloatRect(20, 20, 21, 21)));
    EXPECT_TRUE(obj.LiesWithin(CFloatRect(100, 100, 40, 40)));
    EXPECT_TRUE(obj.LiesWithin(CFloatRect(50, 50, 80, 90))); // edges included
    EXPECT_FALSE(obj.LiesWithin(CFloatRect(55, 50, 80, 90)));
}

// A zero-area point or a flat line still intersects a touching one-pixel rectangle, and LiesWithin
// counts its edges, so it can be clicked and net selected.
TEST(DrawObj, BoundsWithoutAreaCanBeHitAndNetSelected)
{
    CDrawObj point(CFloatRect(20, 20, 20, 20));
    EXPECT_TRUE(point.Intersects(CFloatRect(20, 20, 21, 21)));
    EXPECT_FALSE(point.Intersects(CFloatRect(22, 20, 23, 21)));
    EXPECT_TRUE(point.LiesWithin(CFloatRect(0, 0, 30, 30)));
    EXPECT_FALSE(point.LiesWithin(CFloatRect(21, 0, 30, 30)));
    CDrawObj flat(CFloatRect(10, 20, 40, 20));
    EXPECT_TRUE(flat.Intersects(CFloatRect(30, 19.8f, 31, 20.2f)));
    EXPECT_TRUE(flat.LiesWithin(CFloatRect(10, 20, 40, 20.5f)));
}

// MoveTo compares before invalidating. An equal rectangle requests nothing, and a new one
// invalidates the old and the new place. Line and fill colour changes repaint once each, while the
// text colour does not repaint.
TEST(DrawObj, MoveRepaintsOnlyOnChange)
{
    RepaintCounter repaints;
    CDrawObj obj(CFloatRect(1, 2, 3, 4));
    obj.MoveTo(CFloatRect(1, 2, 3, 4));
    EXPECT_EQ(repaints.count, 0);
    obj.MoveTo(CFloatRect(2, 3, 4, 5));
    EXPECT_EQ(repaints.count, 2); // old place and new place
    EXPECT_EQ(obj.m_position, CFloatRect(2, 3, 4, 5));
    obj.SetLineColour(RGB(1, 2, 3));
    obj.SetFillColour(RGB(4, 5, 6));
    EXPECT_EQ(repaints.count, 4);
    obj.SetTextColour(RGB(7, 8, 9));
    EXPECT_EQ(repaints.count, 4);
    EXPECT_EQ(obj.m_logpen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(obj.m_logbrush.lbColor, RGB(4, 5, 6));
    EXPECT_EQ(obj.m_crText, RGB(7, 8, 9));
}

// With no handler installed, MoveTo and Invalidate still do their work and request nothing.
TEST(DrawObj, NoRepaintHandlerRequestsNothing)
{
    CDrawObj obj(CFloatRect(1, 2, 3, 4));
    obj.MoveTo(CFloatRect(5, 6, 7, 8));
    obj.Invalidate();
    EXPECT_EQ(obj.m_position, CFloatRect(5, 6, 7, 8));
}

// Clone copies position, pen and brush, but the copy has line style, round pen and zoom at their
// defaults.
TEST(DrawObj, CloneCopiesStyleButNotDashOrMapping)
{
    CDrawObj obj(CFloatRect(1, 2, 3, 4));
    obj.m_bPen = false;
    obj.m_logpen.lopnWidth = CPoint(5, 6);
    obj.m_bBrush = true;
    obj.m_logbrush.lbColor = RGB(9, 9, 9);
    obj.m_nLineStyle = 3;
    obj.m_bRoundPen = true;
    obj.m_fZoom = 2.0f;
    const auto clone = obj.Clone();
    // GetRuntimeClass answers the DrawClass value of the object's exact type.
    EXPECT_EQ(clone->GetRuntimeClass(), DrawClass::DrawObj);
    EXPECT_EQ(clone->m_position, obj.m_position);
    EXPECT_FALSE(clone->m_bPen);
    EXPECT_EQ(clone->m_logpen.lopnWidth, CPoint(5, 6));
    EXPECT_TRUE(clone->m_bBrush);
    EXPECT_EQ(clone->m_logbrush.lbColor, RGB(9, 9, 9));
    EXPECT_EQ(clone->m_nLineStyle, 0);
    EXPECT_FALSE(clone->m_bRoundPen);
    EXPECT_FLOAT_EQ(clone->m_fZoom, 1.0f);
}

// IsKindOf follows inheritance upward only: a CDrawRect is a DrawObj, but a plain CDrawObj is not
// a DrawRect.
TEST(DrawObj, ClassTestNamesOnlyTheObjectItself)
{
    const CDrawObj obj(CFloatRect(0, 0, 1, 1));
    const CDrawRect rect(CFloatRect(0, 0, 1, 1));
    EXPECT_TRUE(obj.IsKindOf(DrawClass::DrawObj));
    EXPECT_FALSE(obj.IsKindOf(DrawClass::DrawRect));
    EXPECT_TRUE(rect.IsKindOf(DrawClass::DrawObj));
    EXPECT_TRUE(rect.IsKindOf(DrawClass::DrawRect));
    EXPECT_FALSE(rect.IsKindOf(DrawClass::DrawPoly));
}

// Handles are drawn by inverting pixels, and the argument picks the mode. Modes 0 and 3 leave the
// image untouched, and mode 2 after mode 1 brings back the original.
TEST(DrawObj, HandlesInvertAndRestore)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    const QImage before = image.copy();
    CDrawObj obj(CFloatRect(10, 10, 50, 40));
    setView(obj, 1.0f, 256, 256); // image pixels are window pixels
    {
        QPainter painter(&image);
        obj.DrawHandles(painter, 0);
        obj.DrawHandles(painter, 3);
    }
    EXPECT_EQ(image, before);
    {
        QPainter painter(&image);
        obj.DrawHandles(painter, 1);
    }
    // 245, 235, 225 is 255 minus each channel of the fill (10, 20, 30).
    EXPECT_EQ(image.pixelColor(10, 10), QColor(245, 235, 225)); // on handle 1
    EXPECT_EQ(image.pixelColor(13, 13), QColor(245, 235, 225)); // box corner, 3 right and down
    EXPECT_EQ(image.pixelColor(14, 14), QColor(10, 20, 30));    // outside the 7 × 7 box
    EXPECT_EQ(image.pixelColor(30, 40), QColor(245, 235, 225)); // handle 6
    {
        QPainter painter(&image);
        obj.DrawHandles(painter, 2);
    }
    EXPECT_EQ(image, before);
}

TEST(DrawObj, EnsureSizeGrowsOnlyFromTheStartEdge)
{
    CDrawObj obj(CFloatRect(10, 10, 12, 12));
    setView(obj, 2.0f, 256, 256);
    obj.m_logpen.lopnWidth = CPoint(1, 1);
    obj.EnsureSize(18, 8); // window pixels: + 2 for the pen gives 20 × 10
    // Divided by zoom 2, the 20 × 10 window pixels add 10 × 5 image pixels from the left and top,
    // so right becomes 20 and bottom becomes 15.
    EXPECT_FLOAT_EQ(obj.m_position.left, 10.0f);
    EXPECT_FLOAT_EQ(obj.m_position.right, 20.0f);
    EXPECT_FLOAT_EQ(obj.m_position.bottom, 15.0f);

    obj.EnsureSize(2, 2); // already larger: unchanged
    EXPECT_FLOAT_EQ(obj.m_position.right, 20.0f);

    CDrawObj mirrored(CFloatRect(30, 10, 28, 12));
    setView(mirrored, 1.0f, 256, 256);
    // Pen width 1 at zoom 1 gives 8 + 2 = 10 image pixels, counted from the smaller x 28, so the
    // far edge becomes 38.
    mirrored.EnsureSize(8, 0);
    EXPECT_FLOAT_EQ(mirrored.m_position.right, 28.0f);
    EXPECT_FLOAT_EQ(mirrored.m_position.left, 38.0f); // grows from the right edge toward larger x
}

TEST(DrawObj, RepaintRectCoversTheGrownBounds)
{
    CDrawObj obj(CFloatRect(40, 30, 20, 10));
    setView(obj, 2.0f, 512, 512); // image origin at window (0, 0)
    // The normalised bounds in window pixels are 40 to 80 by 20 to 60. Widening each side by 12,
    // which is 6 times zoom 2, gives the expected rectangle.
    EXPECT_EQ(obj.RepaintRect(6.0f), CRect(28, 8, 92, 72));
}

// The editor hook is static. OnOpen goes through it as EditProperties does, and only a true answer
// from the editor triggers a repaint. The hook is cleared at the end so later tests run without
// it.
TEST(DrawObj, PropertyEditorRepaintsOnOk)
{
    RepaintCounter repaints;
    CDrawObj obj(CFloatRect(0, 0, 1, 1));
    obj.EditProperties();
    EXPECT_EQ(repaints.count, 0); // no editor registered
    CDrawObj::SetPropertyEditor([](CDrawObj &o) {
        o.m_logpen.lopnWidth = CPoint(3, 3);
        return true;
    });
    obj.OnOpen();
    EXPECT_EQ(obj.m_logpen.lopnWidth, CPoint(3, 3));
    EXPECT_EQ(repaints.count, 1);
    CDrawObj::SetPropertyEditor([](CDrawObj &) { return false; });
    obj.EditProperties();
    EXPECT_EQ(repaints.count, 1);
    CDrawObj::SetPropertyEditor(nullptr);
}

} // namespace
