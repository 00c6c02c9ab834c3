/*
 * Draws, hit-tests and measures the annotations held by one rectangle. Closed shapes go through
 * the painter's rectangle, rounded-rectangle and ellipse calls, while lines and arrow lines are
 * stepped through CPatternLine so dash patterns fall on whole pixels. Draw maps the image-pixel
 * bounds to window pixels, and DrawShape returns the outline whose centre places the measurement
 * label. Hit tests use PixelRegion: a closed shape tests its filled region, and a line or a
 * flattened shape tests a band around its segment. Measure stores an area or length from a tool's
 * zoom and spacing, and UpdateMeasurement overwrites it from g_fLastMeasurement during drags.
 */
#include "annotate/DrawRect.h"

#include "annotate/PatternLine.h"
#include "annotate/PixelRegion.h"
#include "image/geometry/ScreenFont.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

// Shared by every CDrawRect; whatever it holds when UpdateMeasurement runs becomes that object's
// length or area, and so its label.
float g_fLastMeasurement = 0.0f;

namespace {

constexpr double kPi = 3.1415926535;

// The GDI frame (left, top, right, bottom) with right and bottom excluded, as a painter rectangle.
QRect frameOf(int left, int top, int right, int bottom)
{
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    // Normalizing first lets reversed corners still give a positive size. Width and height drop by
    // one because an outlined painter rectangle covers width + 1 pixels, and they are clamped at
    // zero for a flat frame. Example: left 10, right 20 gives x 10, width 9, so the outline ends
    // on pixel 19 as the excluded-right frame does.
    return QRect(r.left, r.top, std::max(r.Width() - 1, 0), std::max(r.Height() - 1, 0));
}

QRect roundedFrame(const CFloatRect &r)
{
    return frameOf(RoundCoord(r.left), RoundCoord(r.top), RoundCoord(r.right), RoundCoord(r.bottom));
}

// Moves each end of a line toward the other by half the pen width, so wide round ends stay on the
// drawn points.
void correctLineEnds(CFloatRect &r, int wx, int wy)
{
    // Integer halves split an odd width unevenly. Example: with wy 5, top 10 and bottom 40, top
    // moves to 13 (by 3) and bottom to 38 (by 2); reversed ends move by 2 and 3 the other way.
    if (r.top > r.bottom) {
        r.top -= float(wy / 2);
        r.bottom += float((wy + 1) / 2);
    } else {
        r.top += float((wy + 1) / 2);
        r.bottom -= float(wy / 2);
    }
    if (r.left > r.right) {
        r.left -= float(wx / 2);
        r.right += float((wx + 1) / 2);
    } else {
        r.left += float((wx + 1) / 2);
        r.right -= float(wx / 2);
    }
}

void drawPatternedLine(QPainter &painter, const DrawPen &pen, bool roundPen, int style, const CFloatRect &r)
{
    int pattern[CPatternLine::kMaxEntries];
    // The pattern unit grows with the pen: width 1 gives a unit of 4, so wider pens get longer
    // dashes and gaps.
    const int count = CPatternLine::BuildPattern(pattern, roundPen, pen.lopnWidth.x + 3, style);
    PainterLineSink sink(painter);
    CPatternLine line(&sink, pattern, count);
    // MoveTo restarts the pattern, so every segment begins with a dash at its (left, top) end.
    line.MoveTo(RoundCoord(r.left), RoundCoord(r.top));
    line.LineTo(RoundCoord(r.right), RoundCoord(r.bottom));
}

bool isShowable(float value)
{
    // A zero, infinite or NaN value produces no label at all.
    return value != 0.0f && std::isfinite(value);
}

} // namespace

CDrawRect::CDrawRect(const CFloatRect &position) : CDrawObj(position) {}

CDrawRect::CDrawRect() = default;

DrawClass CDrawRect::GetRuntimeClass() const
{
    return DrawClass::DrawRect;
}

int CDrawRect::HandleCount() const
{
    // A line has only its two end handles; a rounded rectangle adds a ninth handle that sets the
    // corner size.
    if (IsLineKind())
        return 2;
    return m_nShape == roundRectangle ? 9 : 8;
}

int CDrawRect::EffectiveHandle(int n) const
{
    // Only line kinds are remapped; closed shapes use the base numbering unchanged.
    return IsLineKind() && n == 2 ? 5 : n;
}

CFloatPoint CDrawRect::HandlePoint(int n) const
{
    if (m_nShape == roundRectangle && n == 9) {
        CFloatRect r = m_position;
        r.NormalizeRect();
        // The corner handle sits half the corner size in from the bottom-right corner. Example:
        // bounds (0, 0, 100, 60) with roundness 16 × 16 puts it at (92, 52).
        return {r.right - m_roundness.x * 0.5f, r.bottom - m_roundness.y * 0.5f};
    }
    return CDrawObj::HandlePoint(EffectiveHandle(n));
}

Qt::CursorShape CDrawRect::HandleCursor(int n) const
{
    if (m_nShape == roundRectangle && n == 9)
        return Qt::SizeAllCursor;
    return CDrawObj::HandleCursor(EffectiveHandle(n));
}

void CDrawRect::DragCorner(float x, float y)
{
    CFloatRect r = m_position;
    r.NormalizeRect();
    // x is kept between the middle and one pixel inside the right edge, so the roundness stays
    // between 2 and the full width. Example: for bounds 0 to 100, x 30 becomes 50 (roundness 100),
    // and x 120 becomes 99 (roundness 2).
    if (x > r.right - 1)
        x = r.right - 1;
    else if (x < r.left + r.Width() * 0.5f)
        x = r.left + r.Width() * 0.5f;
    if (y > r.bottom - 1)
        y = r.bottom - 1;
    else if (y < r.top + r.Height() * 0.5f)
        y = r.top + r.Height() * 0.5f;
    // Twice the handle's distance from the corner, the inverse of HandlePoint: x 90 on a right
    // edge of 100 gives a roundness of 20.
    m_roundness = CFloatPoint((r.right - x) * 2.0f, (r.bottom - y) * 2.0f);
    UpdateMeasurement();
    Invalidate();
}

void CDrawRect::DragHandle(int n, float x, float y)
{
    if (m_nShape == roundRectangle && n == 9) {
        DragCorner(x, y);
        return;
    }
    // The measurement is refreshed before the base class moves the handle, so the label follows
    // the global value during the whole drag.
    UpdateMeasurement();
    CDrawObj::DragHandle(EffectiveHandle(n), x, y);
}

bool CDrawRect::UpdateMeasurement()
{
    // Kinds 0 to 2 take the value as an area and a plain line as a length; an arrow line keeps
    // both unchanged. The result is always true.
    if (m_nShape == line)
        m_fLength = g_fLastMeasurement;
    else if (m_nShape >= rectangle && m_nShape <= ellipse)
        m_fArea = g_fLastMeasurement;
    return true;
}

void CDrawRect::CopyShapeTo(CDrawRect &clone) const
{
    CopyStyleTo(clone);
    clone.m_nShape = m_nShape;
    clone.m_roundness = m_roundness;
    clone.m_nStartArrow = m_nStartArrow;
    clone.m_nEndArrow = m_nEndArrow;
    clone.m_nStartArrowSize = m_nStartArrowSize;
    clone.m_nEndArrowSize = m_nEndArrowSize;
}

std::unique_ptr<CDrawObj> CDrawRect::Clone() const
{
    auto clone = std::make_unique<CDrawRect>(m_position);
    CopyShapeTo(*clone);
    return clone;
}

void CDrawRect::Draw(QPainter &painter, COLORREF colour, const QFont &labelFont)
{
    // If the record gives no brush, nothing is drawn, not even the outline or the label.
    const auto brush = CreateFillBrush(m_logbrush);
    if (!brush)
        return;
    painter.save();
    // Antialiasing is off so outlines land on the whole pixels produced by the rounded
    // coordinates.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(m_bBrush ? *brush : QBrush(Qt::NoBrush));
    painter.setPen(m_bPen ? SolidPen(m_logpen.lopnWidth.x, colour) : QPen(Qt::NoPen));
    painter.setFont(PixelSizedFont(labelFont));

    CFloatRect window = m_position;
    ImageToScreen(window);
    const CFloatRect drawn = DrawShape(painter, window);
    // The label is centred on what DrawShape returns, which for lines is the pen- and
    // head-corrected segment.
    DrawMeasurementLabel(painter, colour, drawn.CenterPoint());
    painter.restore();
}

CFloatRect CDrawRect::DrawShape(QPainter &painter, const CFloatRect &window)
{
    switch (m_nShape) {
    case rectangle:
        painter.drawRect(roundedFrame(window));
        return window;
    case roundRectangle:
        // The painter takes corner radii, so the stored corner ellipse size is halved: a roundness
        // of 16 gives radius 8.
        painter.drawRoundedRect(roundedFrame(window), RoundCoord(m_roundness.x) / 2.0, RoundCoord(m_roundness.y) / 2.0,
                                Qt::AbsoluteSize);
        return window;
    case ellipse:
        painter.drawEllipse(roundedFrame(window));
        return window;
    case line: {
        // The pen correction is applied to a copy, so m_position keeps the true end points for
        // handles and hit tests.
        CFloatRect corrected = window;
        correctLineEnds(corrected, m_logpen.lopnWidth.x, m_logpen.lopnWidth.y);
        drawPatternedLine(painter, m_logpen, m_bRoundPen, m_nLineStyle, corrected);
        return corrected;
    }
    case arrowLine:
        return DrawArrowLine(painter, window);
    default:
        return window;
    }
}

CFloatRect CDrawRect::DrawArrowLine(QPainter &painter, const CFloatRect &window)
{
    // Each head reaches twice its size along the line. Example: size 8 on a horizontal line from
    // start x 100 to end x 0 gives dx -100, length 100 and offset (-16, 0).
    const float startReach = float(m_nStartArrowSize) * 2.0f;
    const float endReach = float(m_nEndArrowSize) * 2.0f;
    const float dx = window.left - window.right; // from the start point to the end point
    const float dy = window.top - window.bottom;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length line gets zero offsets, which DrawArrowHead turns into drawing no head.
    const CFloatPoint startOffset =
        length != 0.0f ? CFloatPoint(dx * startReach / length, dy * startReach / length) : CFloatPoint(0, 0);
    const CFloatPoint endOffset =
        length != 0.0f ? CFloatPoint(dx * endReach / length, dy * endReach / length) : CFloatPoint(0, 0);

    // The shaft stops at the heads' bases, moving each end toward the other like the pen correction.
    const float towardStartX = window.left > window.right ? -1.0f : 1.0f;
    const float towardStartY = window.top > window.bottom ? -1.0f : 1.0f;
    CFloatRect shaft = window;
    correctLineEnds(shaft, m_logpen.lopnWidth.x, m_logpen.lopnWidth.y);
    // Each shaft end is pulled back toward the other by the head's reach. Example: left 0, right
    // 100, end reach 16 makes towardStartX +1 and moves shaft.left from its pen-corrected spot 16
    // pixels right.
    if (m_nEndArrow != noArrow) {
        shaft.left += towardStartX * std::fabs(endOffset.x);
        shaft.top += towardStartY * std::fabs(endOffset.y);
    }
    if (m_nStartArrow != noArrow) {
        shaft.right -= towardStartX * std::fabs(startOffset.x);
        shaft.bottom -= towardStartY * std::fabs(startOffset.y);
    }
    drawPatternedLine(painter, m_logpen, m_bRoundPen, m_nLineStyle, shaft);
    // Each tip is the uncorrected window end, and each base is the shortened shaft end, so the
    // head fills the gap the shaft left.
    DrawArrowHead(m_nStartArrow, window.right, window.bottom, shaft.right, shaft.bottom, float(m_nStartArrowSize),
                  painter, startOffset.x, startOffset.y, startReach);
    DrawArrowHead(m_nEndArrow, window.left, window.top, shaft.left, shaft.top, float(m_nEndArrowSize), painter,
                  endOffset.x, endOffset.y, endReach);
    return shaft;
}

void CDrawRect::DrawArrowHead(int style, float tipX, float tipY, float baseX, float baseY, float size,
                              QPainter &painter, float offsetX, float offsetY, float offsetLength)
{
    // A head of no size has no direction to point in.
    if (offsetLength == 0.0f || !std::isfinite(offsetLength))
        return;
    // Coordinates are truncated here, while the shaft uses rounding, so head and shaft can differ
    // by one pixel.
    const QPoint tip(TruncCoord(tipX), TruncCoord(tipY));
    const QPoint base(TruncCoord(baseX), TruncCoord(baseY));
    // Across the line, as long as the head's size.
    const QPoint across(TruncCoord(size * offsetY / offsetLength), TruncCoord(size * offsetX / offsetLength));
    switch (style) {
    case arrow:
        // A filled triangle from the tip to the two wing points beside the base.
        painter.drawPolygon(QPolygon({tip, QPoint(base.x() + across.x(), base.y() - across.y()),
                                      QPoint(base.x() - across.x(), base.y() + across.y())}),
                            Qt::OddEvenFill);
        break;
    case openArrow:
        // Two wing strokes meet at the tip, and a third stroke covers the stretch of shaft that
        // was cut back.
        painter.drawLine(QPoint(base.x() + across.x(), base.y() - across.y()), tip);
        painter.drawLine(tip, QPoint(base.x() - across.x(), base.y() + across.y()));
        painter.drawLine(tip, base);
        break;
    case stealthArrow: {
        // The notch point is one head length behind the base. Example: tip x 0 and base x 16 put
        // it at x 32; the wings sit there while the polygon dips back in to the base.
        const QPoint back = base - QPoint(TruncCoord(tipX - baseX), TruncCoord(tipY - baseY));
        painter.drawPolygon(QPolygon({tip, QPoint(back.x() + across.x(), back.y() - across.y()), base,
                                      QPoint(back.x() - across.x(), back.y() + across.y())}),
                            Qt::OddEvenFill);
        break;
    }
    case diamondArrow: {
        // The diamond's widest point is midway between tip and base, at half the head size on each
        // side.
        const QPoint middle(TruncCoord((baseX + tipX) * 0.5f), TruncCoord((baseY + tipY) * 0.5f));
        const QPoint half(TruncCoord(size * offsetY * 0.5f / offsetLength),
                          TruncCoord(size * offsetX * 0.5f / offsetLength));
        painter.drawPolygon(QPolygon({tip, QPoint(middle.x() + half.x(), middle.y() - half.y()), base,
                                      QPoint(middle.x() - half.x(), middle.y() + half.y())}),
                            Qt::OddEvenFill);
        break;
    }
    case ovalArrow: {
        // The circle is centred between tip and base, with a radius of half their distance plus
        // one. Example: tip x 0 and base x 16 give centre 8, radius 9 and a frame from -1 to 17.
        const int cx = TruncCoord(tipX + baseX) / 2;
        const int cy = TruncCoord(tipY + baseY) / 2;
        const float ddx = float(tip.x() - base.x());
        const float ddy = float(tip.y() - base.y());
        const float radius = std::sqrt(ddx * ddx + ddy * ddy) * 0.5f + 1.0f;
        painter.drawEllipse(frameOf(RoundCoord(cx - radius), RoundCoord(cy - radius), RoundCoord(cx + radius),
                                    RoundCoord(cy + radius)));
        break;
    }
    default:
        break;
    }
}

void CDrawRect::DrawMeasurementLabel(QPainter &painter, COLORREF colour, const CFloatPoint &centre)
{
    QString text;
    // Closed kinds show their area and a plain line its length; arrow lines never get a label.
    if (m_nShape >= rectangle && m_nShape <= ellipse && isShowable(m_fArea))
        text = MeasurementLabel(m_fArea, true, m_bSpacingKnown);
    else if (m_nShape == line && isShowable(m_fLength))
        text = MeasurementLabel(m_fLength, false, m_bSpacingKnown);
    if (text.isEmpty())
        return;
    painter.setPen(ColourOf(colour));
    // The label's top edge is 6 pixels above the shape's centre.
    DrawLabel(painter, text, TruncCoord(centre.x), TruncCoord(centre.y - 6.0f), true);
}

bool CDrawRect::BandTouches(const CFloatRect &rect) const
{
    CFloatRect bounds = m_position;
    bounds.NormalizeRect();
    // The band's half width is half of the pen width plus 10, so pen 1 gives 5; an arrow line
    // widens it by the end head's size.
    int halfWidth = (m_logpen.lopnWidth.x + 10) / 2;
    if (m_nShape == arrowLine)
        halfWidth += m_nEndArrowSize;
    // The ends come from the unnormalized bounds so the band runs along the real segment, while w
    // and h are taken from the normalized bounds.
    const CFloatPoint first(float(TruncCoord(m_position.left)), float(TruncCoord(m_position.top)));
    const CFloatPoint second(float(TruncCoord(m_position.right)), float(TruncCoord(m_position.bottom)));
    const float w = bounds.Width();
    const float h = bounds.Height();
    const float length = std::sqrt(w * w + h * h);

    std::vector<CFloatPoint> band;
    if (length == 0.0f) {
        // A line of no length is a square around its point.
        const float hw = float(halfWidth);
        band = {{first.x - hw, first.y - hw},
                {first.x + hw, first.y - hw},
                {first.x + hw, first.y + hw},
                {first.x - hw, first.y + hw}};
    } else {
        // (nx, ny) is perpendicular to the segment with length halfWidth. Example: w 30, h 40 and
        // half width 5 give nx 4 and ny 3.
        const float nx = float(TruncCoord(halfWidth * h / length));
        const float ny = float(TruncCoord(halfWidth * w / length));
        // Both differences having the same sign means the segment falls down to the right, so the
        // across vector (-nx, ny) is perpendicular to it; otherwise ny's sign flips for the rising
        // direction.
        const bool fallsToTheRight = (m_position.left - m_position.right) * (m_position.top - m_position.bottom) >= 0;
        const CFloatPoint across(-nx, fallsToTheRight ? ny : -ny);
        band = {{first.x + across.x, first.y + across.y},
                {first.x - across.x, first.y - across.y},
                {second.x - across.x, second.y - across.y},
                {second.x + across.x, second.y + across.y}};
    }
    CFloatRect target = rect;
    target.NormalizeRect();
    // The target is rounded to whole pixels before the polygon region is tested against it.
    const CRect pixels(RoundCoord(target.left), RoundCoord(target.top), RoundCoord(target.right),
                       RoundCoord(target.bottom));
    return PixelRegion::Polygon(band).TouchesRect(pixels);
}

bool CDrawRect::Intersects(const CFloatRect &rect)
{
    CFloatRect bounds = m_position;
    bounds.NormalizeRect();
    // Closed shapes squeezed to a line are hit like a line, so they can still be selected.
    if (IsLineKind() || (m_nShape <= ellipse && HasNoArea(bounds)))
        return BandTouches(rect);
    // The bounding box is checked first, so the costlier region tests run only near the shape.
    if (!AreasOverlap(bounds, rect))
        return false;
    CFloatRect target = rect;
    target.NormalizeRect();
    const CRect pixels(RoundCoord(target.left), RoundCoord(target.top), RoundCoord(target.right),
                       RoundCoord(target.bottom));
    switch (m_nShape) {
    case rectangle:
        // A rectangle counts as hit anywhere inside its bounds, whether or not it is filled.
        return true;
    case roundRectangle:
        // The rounded rectangle's region is built from truncated coordinates, while the ellipse's
        // uses rounded ones.
        return PixelRegion::RoundRect(CRect(TruncCoord(bounds.left), TruncCoord(bounds.top), TruncCoord(bounds.right),
                                            TruncCoord(bounds.bottom)),
                                      TruncCoord(m_roundness.x), TruncCoord(m_roundness.y))
            .TouchesRect(pixels);
    case ellipse:
        return PixelRegion::Ellipse(CRect(RoundCoord(bounds.left), RoundCoord(bounds.top), RoundCoord(bounds.right),
                                          RoundCoord(bounds.bottom)))
            .TouchesRect(pixels);
    default:
        return false;
    }
}

int CDrawRect::CountInsideRoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    return int(PixelRegion::RoundRect(CRect(left, top, right, bottom), cornerWidth, cornerHeight).CountPixels());
}

float CDrawRect::Measure(const CCoordMapping &tool)
{
    CFloatRect n = m_position;
    n.NormalizeRect();
    // Sizes are taken in window pixels and divided by the zoom to return to image pixels before
    // the spacing scales them.
    tool.ImageToScreen(n);
    const float z = tool.UsableZoom();
    const float sx = tool.m_fSpacingX;
    const float sy = tool.m_fSpacingY;
    const float windowWidth = std::fabs(n.right - n.left);
    const float windowHeight = std::fabs(n.bottom - n.top);
    const float w = windowWidth * sx;
    const float h = windowHeight * sy;
    switch (m_nShape) {
    case rectangle:
        // Example: a window size of 200 × 100 at zoom 2 with spacing 0.5 gives w 100, h 50 and an
        // area of 5000 / 4 = 1250.
        m_fArea = w * h / (z * z);
        return m_fArea;
    case roundRectangle: {
        int pixels = 0;
        // A shape smaller than 2 window pixels either way counts no pixels and measures 0.
        if (windowWidth >= 2.0f && windowHeight >= 2.0f) {
            // The corner as drawn: window pixels, not zoomed.
            pixels =
                CountInsideRoundRect(RoundCoord(n.left), RoundCoord(n.top), RoundCoord(n.right), RoundCoord(n.bottom),
                                     RoundCoord(std::fabs(m_roundness.x)), RoundCoord(std::fabs(m_roundness.y)));
        }
        m_fArea = float(double(sx) * sy * pixels / z / z);
        return m_fArea;
    }
    case ellipse:
        // Ellipse area is pi times the two half axes, divided by the squared zoom.
        m_fArea = float(double(w * 0.5f) * (h * 0.5f) * kPi / z / z);
        return m_fArea;
    case line:
        // The diagonal of the normalized bounds equals the segment's length.
        m_fLength = std::sqrt(w * w + h * h) / z;
        return m_fLength;
    default:
        return 0.0f;
    }
}
