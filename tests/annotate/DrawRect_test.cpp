/*
 * Unit tests of the rectangle-family annotation, one class whose m_nShape picks rectangle, round
 * rectangle, ellipse, line or arrow line. They cover measured area and length under zoom and pixel
 * spacing, the labels and their number format, and the drawing of outlines, fills, dashes, wide
 * pens and arrow heads. Hit tests by shape, handles by kind, the corner-roundness handle, cloning
 * and initial values are also checked. Drawing tests render at identity mapping into a black 120 ×
 * 100 image and read pixels back. Measurement tests set the spacing on a separate mapping that is
 * passed to Measure.
 */
#include "annotate/DrawRect.h"
#include "tests/support/CommaDecimalLocale.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const COLORREF kGreen = RGB(0, 255, 0);
const QColor kPen(0, 255, 0);
const QColor kFill(255, 255, 0);
const QColor kBlack(0, 0, 0);

// A mapping whose window pixels are image pixels: zoom 1 and the 512 × 512 image centred at (256, 256).
void identityView(CCoordMapping &m)
{
    m.m_fZoom = 1.0f;
    m.m_fCenterX = 256.0f;
    m.m_fCenterY = 256.0f;
}

// Draw uses this colour for the outline instead of the object's own pen colour, as the red case
// shows.
QImage drawn(CDrawRect &obj, COLORREF colour = kGreen)
{
    QImage image(120, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    obj.Draw(painter, colour, QFont());
    return image;
}

// The loops include area.right() and area.bottom(), which QRect sets to left + width − 1 and top +
// height − 1.
int countColour(const QImage &image, const QColor &colour, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

struct MeasureCase {
    const char *name;
    int shape;
    CFloatRect bounds; // image pixels
    float zoom;
    float rowSpacing;    // vertical, first value of Pixel Spacing
    float columnSpacing; // horizontal, second value
    float expected;
    float tolerance;
};

class MeasureCases : public ::testing::TestWithParam<MeasureCase> {};

// Measure answers the area of a closed shape or the length of a line and stores it in m_fArea or
// m_fLength; an arrow line measures 0. The zoomed cases expect the same values, so the result does
// not depend on the view.
TEST_P(MeasureCases, HandComputedValues)
{
    const MeasureCase &c = GetParam();
    CCoordMapping tool;
    tool.m_fZoom = c.zoom;
    tool.m_fCenterX = 300.0f;
    tool.m_fCenterY = 200.0f;
    tool.SetPixelSpacing(c.rowSpacing, c.columnSpacing);
    CDrawRect obj(c.bounds);
    obj.m_nShape = c.shape;
    obj.m_roundness = CFloatPoint(0, 0);
    EXPECT_NEAR(obj.Measure(tool), c.expected, c.tolerance);
    if (c.shape == CDrawRect::line) {
        EXPECT_NEAR(obj.m_fLength, c.expected, c.tolerance);
    } else if (c.shape != CDrawRect::arrowLine) {
        EXPECT_NEAR(obj.m_fArea, c.expected, c.tolerance);
    }
}

// The 100 × 50 rectangle is 5000 pixels × 0.25 mm² = 1250, and the ellipse is π × 50² = 7853.98 at
// spacing 1. The 30-pixel line is 30 × 0.2 = 6 mm, and the anisotropic line is √(15² + 10²) =
// √325. A round rectangle with zero roundness counts as a plain 20 × 10 = 200, and the 1.5-wide
// one expects 0.
INSTANTIATE_TEST_SUITE_P(
    DrawRect, MeasureCases,
    ::testing::Values(
        MeasureCase{"Rect100x50HalfMm", CDrawRect::rectangle, {0, 0, 100, 50}, 1.0f, 0.5f, 0.5f, 1250.0f, 0.01f},
        MeasureCase{"Rect100x50HalfMmZoomed", CDrawRect::rectangle, {100, 50, 0, 0}, 2.5f, 0.5f, 0.5f, 1250.0f, 0.01f},
        MeasureCase{"SquareOfKnownSpacing", CDrawRect::rectangle, {5, 5, 15, 15}, 1.0f, 0.5f, 0.5f, 25.0f, 1e-4f},
        // 10 columns of 0.5 mm by 20 rows of 2 mm.
        MeasureCase{"AnisotropicRect", CDrawRect::rectangle, {0, 0, 10, 20}, 1.0f, 2.0f, 0.5f, 200.0f, 1e-3f},
        MeasureCase{"NoSpacingNoArea", CDrawRect::rectangle, {0, 0, 100, 50}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        MeasureCase{"Ellipse100", CDrawRect::ellipse, {0, 0, 100, 100}, 1.0f, 1.0f, 1.0f, 7853.98f, 0.01f},
        MeasureCase{"EllipseZoomed", CDrawRect::ellipse, {0, 0, 100, 100}, 0.5f, 1.0f, 1.0f, 7853.98f, 0.01f},
        MeasureCase{"Line30Px02Mm", CDrawRect::line, {0, 0, 30, 0}, 1.0f, 0.2f, 0.2f, 6.0f, 1e-4f},
        MeasureCase{"Triangle345", CDrawRect::line, {30, 40, 0, 0}, 1.0f, 1.0f, 1.0f, 50.0f, 1e-4f},
        MeasureCase{"Triangle345Zoomed", CDrawRect::line, {0, 0, 30, 40}, 3.0f, 0.2f, 0.2f, 10.0f, 1e-4f},
        // 30 columns of 0.5 mm and 40 rows of 0.25 mm: 15 by 10 mm.
        MeasureCase{"AnisotropicLine", CDrawRect::line, {0, 0, 30, 40}, 1.0f, 0.25f, 0.5f, std::sqrt(325.0f), 1e-4f},
        MeasureCase{"ZeroLengthLine", CDrawRect::line, {7, 7, 7, 7}, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        MeasureCase{
            "SquareCornerRoundRect", CDrawRect::roundRectangle, {0, 0, 20, 10}, 2.0f, 1.0f, 1.0f, 200.0f, 1e-3f},
        MeasureCase{"NarrowRoundRect", CDrawRect::roundRectangle, {0, 0, 1.5f, 50}, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        MeasureCase{"ArrowMeasuresNothing", CDrawRect::arrowLine, {0, 0, 30, 40}, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DrawRect, RoundedCornersCutTheArea)
{
    // Pixels count by their centres. A quarter of the 16-pixel corner circle holds the centres
    // (x + 0.5, y + 0.5) with x, y < 8 and x² + y² < 64: rows of 8, 8, 8, 7, 7, 6, 5, 3 = 52, so each
    // corner leaves out 64 − 52 = 12 pixels.
    CCoordMapping tool;
    tool.SetPixelSpacing(1.0f, 1.0f);
    CDrawRect obj(CFloatRect(0, 0, 100, 100));
    obj.m_nShape = CDrawRect::roundRectangle;
    EXPECT_FLOAT_EQ(obj.Measure(tool), 10000.0f - 4 * 12);
    tool.SetPixelSpacing(0.5f, 0.25f);
    // At spacing 0.5 × 0.25 each pixel covers 0.125 mm².
    EXPECT_FLOAT_EQ(obj.Measure(tool), (10000.0f - 4 * 12) * 0.125f);
    // Zero roundness counts every pixel, 20 × 10 = 200. Mirrored bounds with negated roundness
    // count the same as the normal form.
    EXPECT_EQ(CDrawRect::CountInsideRoundRect(0, 0, 20, 10, 0, 0), 200);
    EXPECT_EQ(CDrawRect::CountInsideRoundRect(20, 10, 0, 0, -4, -4),
              CDrawRect::CountInsideRoundRect(0, 0, 20, 10, 4, 4));
}

// The second argument picks area or length. Area labels end in square millimetres when spacing is
// known and lengths in millimetres, and both fall back to pixels without spacing. The number has
// two decimals, right-aligned in ten characters.
TEST(DrawRect, LabelTexts)
{
    EXPECT_EQ(MeasurementLabel(1250.0f, true, true), QString::fromUtf8("   1250.00平方毫米"));
    EXPECT_EQ(MeasurementLabel(1250.0f, true, false), QString::fromUtf8("   1250.00像素"));
    EXPECT_EQ(MeasurementLabel(6.0f, false, true), QString::fromUtf8("      6.00毫米"));
    EXPECT_EQ(MeasurementLabel(6.0f, false, false), QString::fromUtf8("      6.00像素"));
}

// CommaDecimalLocale switches the locale for the test's scope, and active() reports whether it
// could. The labels keep a point as the decimal separator regardless.
TEST(DrawRect, LabelTextsKeepTheirPointUnderACommaDecimalLocale)
{
    const CommaDecimalLocale comma;
    ASSERT_TRUE(comma.active()) << comma.problem();
    EXPECT_EQ(MeasurementLabel(3.25f, false, true), QString::fromUtf8("      3.25毫米"));
    EXPECT_EQ(AngleLabel(47.5f), QString::fromUtf8("     47.50°"));
}

// Labels appear only once m_fArea or m_fLength is nonzero, and an arrow line never gets one.
TEST(DrawRect, LabelOnlyWithAMeasurement)
{
    for (int shape : {CDrawRect::rectangle, CDrawRect::ellipse, CDrawRect::line, CDrawRect::arrowLine}) {
        CDrawRect obj(CFloatRect(10, 30, 110, 80));
        identityView(obj);
        obj.m_nShape = shape;
        obj.m_bPen = false; // only the label can leave pen-coloured pixels
        EXPECT_EQ(countColour(drawn(obj), kPen, QRect(0, 0, 120, 100)), 0) << shape;
        obj.m_fArea = 1250.0f;
        obj.m_fLength = 6.0f;
        const int labelPixels = countColour(drawn(obj), kPen, QRect(0, 0, 120, 100));
        if (shape == CDrawRect::arrowLine)
            EXPECT_EQ(labelPixels, 0);
        else
            EXPECT_GT(labelPixels, 0) << shape;
    }
}

TEST(DrawRect, RectangleOutlineAndFill)
{
    // The bounds normalise to x from 10 to 50 and y from 10 to 40.
    CDrawRect obj(CFloatRect(50, 40, 10, 10)); // mirrored bounds draw the same frame
    identityView(obj);
    QImage image = drawn(obj);
    EXPECT_EQ(image.pixelColor(10, 25), kPen);
    EXPECT_EQ(image.pixelColor(49, 25), kPen); // right edge excluded, as GDI draws it
    EXPECT_EQ(image.pixelColor(50, 25), kBlack);
    EXPECT_EQ(image.pixelColor(30, 10), kPen);
    EXPECT_EQ(image.pixelColor(30, 39), kPen);
    EXPECT_EQ(image.pixelColor(30, 25), kBlack); // fill is off

    obj.m_bBrush = true;
    image = drawn(obj, RGB(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 25), QColor(255, 0, 0)); // the colour passed, not the pen's own
    EXPECT_EQ(image.pixelColor(30, 25), kFill);

    obj.m_logbrush.lbStyle = 99; // no brush can be made: nothing is drawn
    EXPECT_EQ(countColour(drawn(obj), QColor(255, 0, 0), QRect(0, 0, 120, 100)), 0);
}

TEST(DrawRect, LineInPenColour)
{
    CDrawRect obj(CFloatRect(10, 50, 90, 50));
    identityView(obj);
    obj.m_nShape = CDrawRect::line;
    const QImage image = drawn(obj);
    // The first point moves half the pen width down, so the line runs between rows 50 and 51.
    for (int x = 12; x < 89; ++x) {
        const bool onLine = image.pixelColor(x, 50) == kPen || image.pixelColor(x, 51) == kPen;
        EXPECT_TRUE(onLine) << x;
    }
    // No pen pixel lies more than a row or two from the line.
    EXPECT_EQ(countColour(image, kPen, QRect(0, 0, 120, 48)), 0);
    EXPECT_EQ(countColour(image, kPen, QRect(0, 53, 120, 47)), 0);
}

TEST(DrawRect, DashedLineHasGaps)
{
    CDrawRect obj(CFloatRect(10, 50, 110, 50));
    identityView(obj);
    obj.m_nShape = CDrawRect::line;
    obj.m_logpen.lopnWidth = CPoint(1, 0); // no vertical end correction: a level line
    obj.m_nLineStyle = 1;                  // dash 12, gap 4 at pen width 1
    const QImage image = drawn(obj);
    std::string row;
    for (int x = 11; x < 47; ++x)
        row += image.pixelColor(x, 50) == kPen ? '#' : '.';
    // Read from x = 11, the row shows 12 pixels on and 4 off, repeating every 16 pixels.
    EXPECT_EQ(row, "############....############....####");
}

TEST(DrawRect, WidePenDrawsWideLine)
{
    CDrawRect obj(CFloatRect(10, 50, 90, 50));
    identityView(obj);
    obj.m_nShape = CDrawRect::line;
    obj.m_logpen.lopnWidth = CPoint(5, 5);
    const QImage image = drawn(obj);
    // A 5-pixel pen leaves at least four pen pixels in column 50.
    EXPECT_GE(countColour(image, kPen, QRect(50, 40, 1, 20)), 4);
}

TEST(DrawRect, ArrowHeadAtTheEndPoint)
{
    // End point (left, top) = (10, 50), start point (right, bottom) = (100, 50).
    CDrawRect obj(CFloatRect(10, 50, 100, 50));
    identityView(obj);
    obj.m_nShape = CDrawRect::arrowLine;
    QImage image = drawn(obj);
    // m_nEndArrow defaults to arrow and m_nStartArrow to noArrow, so only the end point gets a
    // head.
    EXPECT_GT(countColour(image, kPen, QRect(9, 48, 4, 5)), 0); // at the tip
    // The triangle's base is 16 pixels back (plus the pen correction) and 16 pixels across.
    EXPECT_EQ(image.pixelColor(27, 44), kPen);
    EXPECT_EQ(image.pixelColor(27, 58), kPen);
    EXPECT_EQ(image.pixelColor(22, 51), kBlack); // outline only with fill off
    // No head at the start point: the shaft runs to its end.
    EXPECT_EQ(countColour(image, kPen, QRect(80, 40, 20, 8)), 0);
    EXPECT_GT(countColour(image, kPen, QRect(95, 49, 4, 3)), 0);

    obj.m_bBrush = true;
    image = drawn(obj);
    EXPECT_EQ(image.pixelColor(22, 51), kFill);
}

struct HeadCase {
    const char *name;
    int style;
    bool filled;
    QPoint inside; // a pixel inside the head, 10 pixels behind the tip
    QColor insideColour;
};

class ArrowHeadCases : public ::testing::TestWithParam<HeadCase> {};

// Every style leaves pen pixels at the tip. The inside pixel shows fill only for the closed styles
// with the brush on, and the open head stays hollow even with the brush on.
TEST_P(ArrowHeadCases, ShapeAtTip)
{
    const HeadCase &c = GetParam();
    CDrawRect obj(CFloatRect(10, 50, 100, 50));
    identityView(obj);
    obj.m_nShape = CDrawRect::arrowLine;
    obj.m_nEndArrow = c.style;
    obj.m_bBrush = c.filled;
    const QImage image = drawn(obj);
    EXPECT_GT(countColour(image, kPen, QRect(9, 46, 4, 9)), 0) << "pixels at the tip";
    EXPECT_EQ(image.pixelColor(c.inside), c.insideColour);
}

INSTANTIATE_TEST_SUITE_P(DrawRect, ArrowHeadCases,
                         ::testing::Values(HeadCase{"ClosedOutline", CDrawRect::arrow, false, {20, 48}, kBlack},
                                           HeadCase{"ClosedFilled", CDrawRect::arrow, true, {20, 48}, kFill},
                                           HeadCase{"StealthFilled", CDrawRect::stealthArrow, true, {20, 49}, kFill},
                                           HeadCase{"DiamondFilled", CDrawRect::diamondArrow, true, {18, 49}, kFill},
                                           HeadCase{"DiamondOutline", CDrawRect::diamondArrow, false, {18, 49}, kBlack},
                                           HeadCase{"Oval", CDrawRect::ovalArrow, true, {18, 47}, kFill},
                                           HeadCase{"Open", CDrawRect::openArrow, true, {20, 47}, kBlack}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both heads at size 0, a start arrow included, draw just the shaft: more than 70 pen pixels along
// it and none above row 45.
TEST(DrawRect, ZeroArrowSizeDrawsShaftWithoutDividing)
{
    CDrawRect obj(CFloatRect(10, 50, 100, 50));
    identityView(obj);
    obj.m_nShape = CDrawRect::arrowLine;
    obj.m_nEndArrowSize = 0;
    obj.m_nStartArrow = CDrawRect::arrow;
    obj.m_nStartArrowSize = 0;
    const QImage image = drawn(obj);
    EXPECT_GT(countColour(image, kPen, QRect(12, 49, 80, 3)), 70);
    EXPECT_EQ(countColour(image, kPen, QRect(0, 0, 120, 45)), 0);
}

// Start and end coincide, so no head has a direction, and at most 4 pen pixels are drawn.
TEST(DrawRect, ZeroLengthArrowLineDrawsNoHeads)
{
    CDrawRect obj(CFloatRect(40, 40, 40, 40));
    identityView(obj);
    obj.m_nShape = CDrawRect::arrowLine;
    const QImage image = drawn(obj);
    EXPECT_LE(countColour(image, kPen, QRect(0, 0, 120, 100)), 4);
}

struct HitCase {
    const char *name;
    int shape;
    CFloatRect bounds;
    CFloatPoint click; // a 1 × 1 image-pixel rectangle at this point
    bool expected;
};

class IntersectCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(IntersectCases, ClickRectangle)
{
    const HitCase &c = GetParam();
    CDrawRect obj(c.bounds);
    obj.m_nShape = c.shape;
    // Roundness 40 × 40 makes the round rectangle's corner at (1, 1) miss.
    obj.m_roundness = CFloatPoint(40, 40);
    EXPECT_EQ(obj.Intersects(CFloatRect(c.click.x, c.click.y, c.click.x + 1, c.click.y + 1)), c.expected);
}

// A line is hit within a band around it: 3 pixels off a horizontal or vertical line hits, 6
// misses, and an arrow line's band reaches 10. A zero-length line is hit near its point, a flat
// rectangle acts like a line, and a point ellipse is hit at its point.
INSTANTIATE_TEST_SUITE_P(
    DrawRect, IntersectCases,
    ::testing::Values(HitCase{"RectInside", CDrawRect::rectangle, {10, 10, 50, 50}, {30, 30}, true},
                      HitCase{"RectOutside", CDrawRect::rectangle, {10, 10, 50, 50}, {60, 30}, false},
                      HitCase{"EllipseCentre", CDrawRect::ellipse, {0, 0, 100, 100}, {50, 50}, true},
                      HitCase{"EllipseCornerMisses", CDrawRect::ellipse, {0, 0, 100, 100}, {3, 3}, false},
                      HitCase{"RoundRectEdge", CDrawRect::roundRectangle, {0, 0, 100, 100}, {50, 1}, true},
                      HitCase{"RoundRectCornerMisses", CDrawRect::roundRectangle, {0, 0, 100, 100}, {1, 1}, false},
                      HitCase{"HorizontalLineBand", CDrawRect::line, {10, 50, 90, 50}, {50, 53}, true},
                      HitCase{"HorizontalLineBeyondBand", CDrawRect::line, {10, 50, 90, 50}, {50, 56}, false},
                      HitCase{"VerticalLineBand", CDrawRect::line, {40, 90, 40, 10}, {36, 60}, true},
                      HitCase{"DiagonalLineOn", CDrawRect::line, {0, 0, 60, 60}, {30, 30}, true},
                      HitCase{"DiagonalLineOff", CDrawRect::line, {0, 0, 60, 60}, {45, 15}, false},
                      HitCase{"RisingLineOn", CDrawRect::line, {0, 60, 60, 0}, {30, 29}, true},
                      HitCase{"RisingLineOff", CDrawRect::line, {0, 60, 60, 0}, {15, 15}, false},
                      HitCase{"ArrowBandIsWider", CDrawRect::arrowLine, {10, 50, 90, 50}, {50, 60}, true},
                      HitCase{"ZeroLengthLineAtPoint", CDrawRect::line, {30, 30, 30, 30}, {32, 32}, true},
                      HitCase{"ZeroLengthLineAway", CDrawRect::line, {30, 30, 30, 30}, {40, 40}, false},
                      HitCase{"FlatRectangleLikeALine", CDrawRect::rectangle, {10, 20, 50, 20}, {30, 21}, true},
                      HitCase{"PointEllipse", CDrawRect::ellipse, {30, 30, 30, 30}, {30, 30}, true},
                      HitCase{"PointEllipseAway", CDrawRect::ellipse, {30, 30, 30, 30}, {50, 50}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A point-sized line lies within a larger rectangle and measures 0 even with spacing 1.
TEST(DrawRect, DegenerateObjectsCanBeNetSelected)
{
    CDrawRect point(CFloatRect(30, 30, 30, 30));
    point.m_nShape = CDrawRect::line;
    EXPECT_TRUE(point.LiesWithin(CFloatRect(0, 0, 40, 40)));
    CCoordMapping tool;
    tool.SetPixelSpacing(1.0f, 1.0f);
    EXPECT_EQ(point.Measure(tool), 0.0f);
}

// The round rectangle adds a ninth handle 8 image pixels in from the bottom-right corner, which is
// half the default roundness of 16, with the move-all cursor. Lines and arrow lines have two
// handles: 1 at (left, top), the end, and 2 at (right, bottom), the start, and each drag moves
// only that point.
TEST(DrawRect, HandlesByKind)
{
    CDrawRect obj(CFloatRect(10, 20, 30, 60));
    EXPECT_EQ(obj.HandleCount(), 8);
    obj.m_nShape = CDrawRect::roundRectangle;
    EXPECT_EQ(obj.HandleCount(), 9);
    EXPECT_EQ(obj.HandlePoint(9), CFloatPoint(22, 52)); // right − 8, bottom − 8
    EXPECT_EQ(obj.HandleCursor(9), Qt::SizeAllCursor);

    for (int shape : {CDrawRect::line, CDrawRect::arrowLine}) {
        CDrawRect line(CFloatRect(10, 20, 30, 60)); // end (10, 20), start (30, 60)
        line.m_nShape = shape;
        EXPECT_EQ(line.HandleCount(), 2);
        EXPECT_EQ(line.HandlePoint(1), CFloatPoint(10, 20));
        EXPECT_EQ(line.HandlePoint(2), CFloatPoint(30, 60));
        EXPECT_EQ(line.HandleCursor(2), Qt::SizeFDiagCursor);
        line.DragHandle(2, 70, 80);
        EXPECT_EQ(line.m_position, CFloatRect(10, 20, 70, 80));
        line.DragHandle(1, 0, 5);
        EXPECT_EQ(line.m_position, CFloatRect(0, 5, 70, 80));
    }
}

// Roundness is twice the handle's distance in from the bottom-right corner: (100 − 90) × 2 = 20
// and (60 − 50) × 2 = 20. Dragging past the centre clamps it to the full 100 × 60, and dragging
// outside the frame gives 2 × 2. The bounds never change.
TEST(DrawRect, CornerHandleClamps)
{
    CDrawRect obj(CFloatRect(0, 0, 100, 60));
    obj.m_nShape = CDrawRect::roundRectangle;
    obj.DragHandle(9, 90, 50);
    EXPECT_EQ(obj.m_roundness, CFloatPoint(20, 20));
    obj.DragHandle(9, 10, 10); // beyond the centre: the full frame
    EXPECT_EQ(obj.m_roundness, CFloatPoint(100, 60));
    obj.DragHandle(9, 150, 150); // outside the frame: 2 image pixels
    EXPECT_EQ(obj.m_roundness, CFloatPoint(2, 2));
    EXPECT_EQ(obj.m_position, CFloatRect(0, 0, 100, 60));
}

// During a drag the shown measure comes from g_fLastMeasurement. A rectangle takes it as area, a
// line as length with area 0, and an arrow line as neither.
TEST(DrawRect, DraggingShowsTheLastMeasurement)
{
    g_fLastMeasurement = 7.5f;
    CDrawRect rect(CFloatRect(0, 0, 10, 10));
    rect.DragHandle(5, 20, 20);
    EXPECT_FLOAT_EQ(rect.m_fArea, 7.5f);
    CDrawRect line(CFloatRect(0, 0, 10, 10));
    line.m_nShape = CDrawRect::line;
    line.DragHandle(1, 5, 5);
    EXPECT_FLOAT_EQ(line.m_fLength, 7.5f);
    EXPECT_FLOAT_EQ(line.m_fArea, 0.0f);
    CDrawRect arrow(CFloatRect(0, 0, 10, 10));
    arrow.m_nShape = CDrawRect::arrowLine;
    arrow.DragHandle(1, 5, 5);
    EXPECT_FLOAT_EQ(arrow.m_fArea, 0.0f);
    EXPECT_FLOAT_EQ(arrow.m_fLength, 0.0f);
    g_fLastMeasurement = 0.0f;
}

// Clone keeps shape, arrows, sizes, roundness and brush, but both measurements on the copy are 0.
TEST(DrawRect, InitialValuesAndClone)
{
    CDrawRect obj(CFloatRect(1, 2, 3, 4));
    EXPECT_EQ(obj.m_nShape, CDrawRect::rectangle);
    EXPECT_EQ(obj.m_nStartArrow, CDrawRect::noArrow);
    EXPECT_EQ(obj.m_nEndArrow, CDrawRect::arrow);
    EXPECT_EQ(obj.m_nStartArrowSize, 8);
    EXPECT_EQ(obj.m_nEndArrowSize, 8);
    EXPECT_EQ(obj.m_roundness, CFloatPoint(16, 16));
    EXPECT_EQ(obj.m_fArea, 0.0f);
    EXPECT_EQ(obj.m_fLength, 0.0f);

    obj.m_nShape = CDrawRect::arrowLine;
    obj.m_nStartArrow = CDrawRect::ovalArrow;
    obj.m_nEndArrowSize = 12;
    obj.m_roundness = CFloatPoint(3, 4);
    obj.m_fArea = 5.0f;
    obj.m_fLength = 6.0f;
    obj.m_bBrush = true;
    const auto clone = obj.Clone();
    ASSERT_TRUE(clone->IsKindOf(DrawClass::DrawRect));
    const auto &copy = static_cast<const CDrawRect &>(*clone);
    EXPECT_EQ(copy.m_nShape, CDrawRect::arrowLine);
    EXPECT_EQ(copy.m_nStartArrow, CDrawRect::ovalArrow);
    EXPECT_EQ(copy.m_nEndArrowSize, 12);
    EXPECT_EQ(copy.m_roundness, CFloatPoint(3, 4));
    EXPECT_TRUE(copy.m_bBrush);
    EXPECT_EQ(copy.m_fArea, 0.0f);
    EXPECT_EQ(copy.m_fLength, 0.0f);
}

} // namespace
