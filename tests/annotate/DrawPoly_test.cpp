/*
 * Unit tests of the polygon annotation and its two relatives, the angle and the auto region. They
 * cover point storage and its growth, bounds that follow the points, hit tests, area counted in
 * window and image units, drawing, angles in degrees, class tests and clones. Area counts the
 * pixel centres inside the outline and scales them by pixel spacing. The helpers draw an object at
 * identity mapping into a black 120 × 100 image and count pen-coloured pixels.
 */
#include "annotate/DrawPoly.h"
#include "annotate/DrawRect.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// kGreen is the colour passed to Draw and kPen the same colour as read back from the image; kFill
// is the default brush colour.
const COLORREF kGreen = RGB(0, 255, 0);
const QColor kPen(0, 255, 0);
const QColor kFill(255, 255, 0);

// Zoom 1 and centre 256 put image pixel (x, y) at window pixel (x, y).
void identityView(CCoordMapping &m)
{
    m.m_fZoom = 1.0f;
    m.m_fCenterX = 256.0f;
    m.m_fCenterY = 256.0f;
}

// A template, so that both polygons and angles can be filled.
template <class T> void addPoints(T &obj, std::initializer_list<CFloatPoint> points)
{
    for (const CFloatPoint &p : points)
        obj.AddPoint(p);
}

QImage drawn(CDrawObj &obj)
{
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    obj.Draw(painter, kGreen, QFont());
    return image;
}

int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

// A point equal to the last one is dropped, but one equal to an earlier point is kept. Storage
// starts at 0 and grows in steps of ten, so the eleventh point takes it from 10 to 20.
TEST(DrawPoly, AddPointSkipsRepeatsAndGrowsByTen)
{
    CDrawPoly poly(CFloatRect(5, 5, 5, 5));
    EXPECT_EQ(poly.m_nAllocPoints, 0);
    poly.AddPoint(CFloatPoint(1, 1));
    poly.AddPoint(CFloatPoint(1, 1));
    EXPECT_EQ(poly.HandleCount(), 1);
    EXPECT_EQ(poly.m_nAllocPoints, 10);
    poly.AddPoint(CFloatPoint(2, 1));
    poly.AddPoint(CFloatPoint(1, 1)); // equal to an earlier point, not the last: kept
    EXPECT_EQ(poly.HandleCount(), 3);
    for (int i = 0; i < 7; ++i)
        poly.AddPoint(CFloatPoint(float(10 + i), 0));
    EXPECT_EQ(poly.HandleCount(), 10);
    EXPECT_EQ(poly.m_nAllocPoints, 10);
    poly.AddPoint(CFloatPoint(30, 30)); // the eleventh
    EXPECT_EQ(poly.m_nAllocPoints, 20);
    // The bounds are the points' box: x from 1 to 30 and y from 0 to 30.
    EXPECT_EQ(poly.m_position, CFloatRect(1, 0, 30, 30));
}

TEST(DrawPoly, BoundsFollowThePoints)
{
    CDrawPoly poly(CFloatRect(50, 50, 50, 50));
    // RecalcBounds answers false here, both with no points and once AddPoint has already fitted
    // the bounds.
    EXPECT_FALSE(poly.RecalcBounds()); // no points: the given rectangle stays
    EXPECT_EQ(poly.m_position, CFloatRect(50, 50, 50, 50));
    addPoints(poly, {{10, 40}, {30, 20}, {20, 60}});
    EXPECT_EQ(poly.m_position, CFloatRect(10, 20, 30, 60));
    EXPECT_FALSE(poly.RecalcBounds());

    poly.MoveTo(CFloatRect(15, 25, 999, 999)); // moves by the top-left change, keeps the given bounds
    // These are (10, 40) and (20, 60), each moved by (5, 5).
    EXPECT_EQ(poly.HandlePoint(1), CFloatPoint(15, 45));
    EXPECT_EQ(poly.HandlePoint(3), CFloatPoint(25, 65));
    EXPECT_EQ(poly.m_position, CFloatRect(15, 25, 999, 999));

    // Dragging a vertex refits the bounds to the points (15, 45), (0, 0) and (25, 65).
    poly.DragHandle(2, 0, 0);
    EXPECT_EQ(poly.HandlePoint(2), CFloatPoint(0, 0));
    EXPECT_EQ(poly.m_position, CFloatRect(0, 0, 25, 65));
    poly.DragHandle(7, 1, 1); // no such vertex: nothing
    // Vertex handles show the arrow cursor.
    EXPECT_EQ(poly.HandleCursor(1), Qt::ArrowCursor);
}

TEST(DrawPoly, HitTests)
{
    CDrawPoly poly(CFloatRect(0, 0, 0, 0));
    addPoints(poly, {{10, 10}, {60, 10}});
    // With two points the outline has no area, and Intersects answers false even on the segment
    // itself.
    EXPECT_FALSE(poly.Intersects(CFloatRect(30, 10, 31, 11))); // two points are never hit
    EXPECT_TRUE(poly.LiesWithin(CFloatRect(0, 0, 70, 20)));    // but can be net-selected
    poly.AddPoint(CFloatPoint(60, 60));
    // The triangle (10, 10), (60, 10), (60, 60) holds the points with x > y, so (50, 20) is inside
    // and (20, 50) is not.
    EXPECT_TRUE(poly.Intersects(CFloatRect(50, 20, 51, 21)));
    EXPECT_FALSE(poly.Intersects(CFloatRect(20, 50, 21, 51))); // the other side of the diagonal
    EXPECT_EQ(poly.HitTest(60, 60, true), 3);
}

struct AreaCase {
    const char *name;
    std::vector<CFloatPoint> points;
    float zoom;
    float rowSpacing;
    float columnSpacing;
    float expected;
};

class AreaCases : public ::testing::TestWithParam<AreaCase> {};

// The mapping puts the image origin at window (0, 0), so the window count sees the same pixels
// scaled by zoom. Both measures, and the m_fArea they leave behind, must agree. Spacing is given
// as the row (vertical) value, then the column value.
TEST_P(AreaCases, WindowAndImageCountsAgree)
{
    const AreaCase &c = GetParam();
    CCoordMapping tool;
    tool.m_fZoom = c.zoom;
    tool.m_fCenterX = 256.0f * c.zoom; // image origin at window (0, 0)
    tool.m_fCenterY = 256.0f * c.zoom;
    tool.SetPixelSpacing(c.rowSpacing, c.columnSpacing);
    CDrawPoly poly(CFloatRect(0, 0, 0, 0));
    for (const CFloatPoint &p : c.points)
        poly.AddPoint(p);
    EXPECT_NEAR(poly.MeasureInWindow(tool), c.expected, 1e-3);
    EXPECT_NEAR(poly.MeasureInImage(tool), c.expected, 1e-3);
    EXPECT_NEAR(poly.m_fArea, c.expected, 1e-3);
}

// The 10 × 10 square holds 100 pixel centres, so 0.5 mm spacing gives 100 × 0.25 = 25 mm², and
// spacing 2 × 0.5 gives 100. The triangle holds 600 centres, giving 600 × 0.25 = 150. Zero spacing
// or two points give 0.
INSTANTIATE_TEST_SUITE_P(
    DrawPoly, AreaCases,
    ::testing::Values(AreaCase{"SquareHalfMm", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0f, 0.5f, 0.5f, 25.0f},
                      AreaCase{"SquareZoomed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.0f, 0.5f, 0.5f, 25.0f},
                      AreaCase{"SquareAnisotropic", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0f, 2.0f, 0.5f, 100.0f},
                      // Legs of 30 and 40 pixels: by symmetry half of the 1200 pixel centres lie inside.
                      AreaCase{"Triangle345", {{0, 0}, {30, 0}, {0, 40}}, 1.0f, 0.5f, 0.5f, 150.0f},
                      AreaCase{"NoSpacingNoArea", {{0, 0}, {10, 0}, {10, 10}}, 1.0f, 0.0f, 0.0f, 0.0f},
                      AreaCase{"TwoPointsNoArea", {{0, 0}, {10, 10}}, 1.0f, 1.0f, 1.0f, 0.0f}),
    [](const auto &info) { return std::string(info.param.name); });

// The bow tie's left and right triangles are the top triangle turned a quarter. That turn maps
// pixel centres onto pixel centres, so each triangle holds the same count. Empty and one-point
// lists count 0.
TEST(DrawPoly, CountsPixelsWithAlternateFilling)
{
    // A bow tie: two triangles meeting at (10, 10).
    EXPECT_EQ(CDrawPoly::CountInsidePixels({{0, 0}, {20, 20}, {20, 0}, {0, 20}}),
              CDrawPoly::CountInsidePixels({{0, 0}, {20, 0}, {10, 10}}) * 2);
    EXPECT_EQ(CDrawPoly::CountInsidePixels({}), 0);
    EXPECT_EQ(CDrawPoly::CountInsidePixels({{3, 3}}), 0);
}

TEST(DrawPoly, DrawsClosedOutlineAndLabel)
{
    CDrawPoly poly(CFloatRect(0, 0, 0, 0));
    identityView(poly);
    addPoints(poly, {{10, 10}, {60, 10}, {60, 60}});
    QImage image = drawn(poly);
    // Fill is off by default, so (55, 20) inside the triangle keeps the background.
    EXPECT_EQ(image.pixelColor(35, 10), kPen);
    EXPECT_EQ(image.pixelColor(60, 35), kPen);
    const int outline = countColour(image, kPen);
    EXPECT_GT(outline, 0);
    EXPECT_NE(image.pixelColor(55, 20), kFill);

    // A nonzero area adds a label drawn in the pen colour.
    poly.m_fArea = 12.5f;
    image = drawn(poly);
    EXPECT_GT(countColour(image, kPen), outline); // the label adds pixels

    poly.m_bBrush = true;
    poly.m_fArea = 0.0f;
    image = drawn(poly);
    EXPECT_EQ(image.pixelColor(55, 20), kFill);
}

// While a vertex is dragged, the shown area comes from the global g_fLastMeasurement instead of a
// recount. The global is reset so that other tests start from 0.
TEST(DrawPoly, DraggingShowsTheLastMeasurement)
{
    g_fLastMeasurement = 3.0f;
    CDrawPoly poly(CFloatRect(0, 0, 0, 0));
    addPoints(poly, {{0, 0}, {10, 0}, {10, 10}});
    poly.DragHandle(3, 12, 12);
    EXPECT_FLOAT_EQ(poly.m_fArea, 3.0f);
    g_fLastMeasurement = 0.0f;
}

struct AngleCase {
    const char *name;
    std::vector<CFloatPoint> points;
    float rowSpacing; // 0: no spacing known
    float columnSpacing;
    float expected;
};

class AngleCases : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleCases, Degrees)
{
    const AngleCase &c = GetParam();
    CDrawAngle angle(CFloatRect(0, 0, 0, 0));
    angle.SetPixelSpacing(c.rowSpacing, c.columnSpacing);
    for (const CFloatPoint &p : c.points)
        angle.AddPoint(p);
    // UpdateMeasurement answers true and stores the angle at the second point, between its sides
    // to the first and third points.
    EXPECT_TRUE(angle.UpdateMeasurement());
    EXPECT_NEAR(angle.m_fAngle, c.expected, 1e-3);
}

// A zero-length side or fewer than three points gives 0, and with spacing the sides are scaled to
// millimetres first. In Triangle345 the sides (−30, 0) and (−30, 40) give cos = 900 / (30 × 50) =
// 0.6, which is 53.13°.
INSTANTIATE_TEST_SUITE_P(
    DrawAngle, AngleCases,
    ::testing::Values(AngleCase{"RightAngle", {{0, 0}, {10, 0}, {10, 10}}, 0, 0, 90.0f},
                      AngleCase{"RightAngleWithSpacing", {{0, 0}, {10, 0}, {10, 10}}, 0.3f, 0.3f, 90.0f},
                      AngleCase{"Straight", {{0, 0}, {10, 0}, {20, 0}}, 0, 0, 180.0f},
                      AngleCase{"SameDirection", {{20, 0}, {0, 0}, {10, 0}}, 0, 0, 0.0f},
                      AngleCase{"FirstTwoCoincide", {{5, 5}, {5, 5}, {10, 10}}, 0, 0, 0.0f},
                      AngleCase{"Triangle345", {{0, 0}, {30, 0}, {0, 40}}, 0, 0, 53.130102f},
                      // Sub-pixel points count on every side: (−10, 0) against (0.9, 10.9).
                      AngleCase{"SubPixelThirdPoint", {{0, 0}, {10, 0}, {10.9f, 10.9f}}, 0, 0, 94.720137f},
                      // 90° on screen; with rows 2 mm and columns 1 mm the sides are (−10, −20) and (10, −20) mm.
                      AngleCase{"AnisotropicSpacing", {{0, 0}, {10, 10}, {20, 0}}, 2.0f, 1.0f, 53.130102f},
                      AngleCase{"TwoPoints", {{0, 0}, {10, 0}}, 0, 0, 0.0f}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DrawAngle, FollowsVertexDrags)
{
    CDrawAngle angle(CFloatRect(0, 0, 0, 0));
    addPoints(angle, {{0, 0}, {10, 0}, {20, 0}});
    // Dragging vertex 3 to (10, 10) recomputes the angle without calling UpdateMeasurement: the
    // sides (−10, 0) and (0, 10) give 90°.
    angle.DragHandle(3, 10, 10);
    EXPECT_NEAR(angle.m_fAngle, 90.0f, 1e-4);
}

TEST(DrawAngle, DrawsOpenPolylineAndAlwaysItsLabel)
{
    CDrawAngle angle(CFloatRect(0, 0, 0, 0));
    identityView(angle);
    addPoints(angle, {{10, 80}, {60, 80}});
    QImage image = drawn(angle);
    const int twoPoints = countColour(image, kPen);
    // Two points already give a 50-pixel line.
    EXPECT_GT(twoPoints, 40);
    angle.AddPoint(CFloatPoint(60, 30));
    image = drawn(angle);
    EXPECT_EQ(image.pixelColor(60, 50), kPen);
    EXPECT_NE(image.pixelColor(35, 55), kPen);           // open: no closing side from (60, 30) to (10, 80)
    EXPECT_GT(countColour(image, kPen), twoPoints + 45); // the label, even for 0.00°
}

// Neither the angle nor the auto region is a DrawPoly by class test. The angle's clone keeps its
// points and angle. The region's clone keeps storage of 10 but has an area of 0, while a plain
// polygon's clone keeps its area.
TEST(DrawPoly, ClassTestsAndClones)
{
    CDrawAngle angle(CFloatRect(0, 0, 0, 0));
    CDrawAutoPoly region(CFloatRect(0, 0, 0, 0));
    EXPECT_FALSE(angle.IsKindOf(DrawClass::DrawPoly));
    EXPECT_FALSE(region.IsKindOf(DrawClass::DrawPoly));
    EXPECT_TRUE(region.IsKindOf(DrawClass::DrawAutoPoly));
    EXPECT_TRUE(angle.IsKindOf(DrawClass::DrawObj));

    addPoints(angle, {{0, 0}, {10, 0}, {10, 10}});
    angle.UpdateMeasurement();
    const auto angleCopy = angle.Clone();
    ASSERT_EQ(angleCopy->GetRuntimeClass(), DrawClass::DrawAngle);
    EXPECT_EQ(static_cast<CDrawAngle &>(*angleCopy).m_points, angle.m_points);
    EXPECT_FLOAT_EQ(static_cast<CDrawAngle &>(*angleCopy).m_fAngle, 90.0f);

    addPoints(region, {{0, 0}, {10, 0}, {10, 10}});
    region.m_fArea = 4.0f;
    const auto regionCopy = region.Clone();
    ASSERT_EQ(regionCopy->GetRuntimeClass(), DrawClass::DrawAutoPoly);
    EXPECT_EQ(static_cast<CDrawAutoPoly &>(*regionCopy).m_nAllocPoints, 10);
    EXPECT_FLOAT_EQ(static_cast<CDrawAutoPoly &>(*regionCopy).m_fArea, 0.0f);

    CDrawPoly poly(CFloatRect(0, 0, 0, 0));
    poly.m_fArea = 4.0f;
    EXPECT_FLOAT_EQ(static_cast<CDrawPoly &>(*poly.Clone()).m_fArea, 4.0f);
}

} // namespace
