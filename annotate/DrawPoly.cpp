/*
 * Gives point-list annotations their drawing, editing and measuring. Points are in image pixels.
 * The bounds are rebuilt from the points after each added or dragged vertex, while MoveTo shifts
 * every point by the change in the bounds' top-left corner. Area is found by rasterising the
 * rounded points through PixelRegion and counting pixels, either in window pixels scaled back by
 * the zoom or directly in image pixels. The angle comes from the law of cosines on the three
 * points, with side lengths in millimetres when a spacing is known. A polygon draws closed with
 * its area label at the last point, and an angle draws open with its label at the middle point.
 */
#include "annotate/DrawPoly.h"

#include "annotate/DrawRect.h"
#include "annotate/PixelRegion.h"
#include "image/geometry/ScreenFont.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// Degrees in one radian, 180 divided by pi.
constexpr double kDegreesPerRadian = 57.29577951308232;

std::vector<CFloatPoint> asFloat(const std::vector<CPoint> &points)
{
    std::vector<CFloatPoint> result;
    result.reserve(points.size());
    for (const CPoint &p : points)
        result.emplace_back(float(p.x), float(p.y));
    return result;
}

QPolygon asPolygon(const std::vector<CPoint> &points)
{
    QPolygon polygon;
    for (const CPoint &p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

// Spacing of a measuring direction: the image's when known, else a pixel counts as one.
double usableSpacing(bool known, float spacing)
{
    // A spacing of zero, below zero, NaN or infinite falls back to 1, so the sides are measured in
    // image pixels.
    return known && spacing > 0.0f && std::isfinite(spacing) ? double(spacing) : 1.0;
}

} // namespace

CDrawPoly::CDrawPoly(const CFloatRect &position) : CDrawObj(position) {}

CDrawPoly::CDrawPoly() = default;

DrawClass CDrawPoly::GetRuntimeClass() const
{
    return DrawClass::DrawPoly;
}

int CDrawPoly::HandleCount() const
{
    return int(m_points.size());
}

CFloatPoint CDrawPoly::HandlePoint(int n) const
{
    if (n < 1 || n > HandleCount())
        return CDrawObj::HandlePoint(n);
    return m_points[size_t(n - 1)];
}

Qt::CursorShape CDrawPoly::HandleCursor(int) const
{
    return Qt::ArrowCursor;
}

void CDrawPoly::AddPoint(const CFloatPoint &point)
{
    if (int(m_points.size()) == m_nAllocPoints)
        m_nAllocPoints += 10;
    // A mouse that has not moved adds no repeated vertex.
    if (!m_points.empty() && m_points.back() == point)
        return;
    m_points.push_back(point);
    // RecalcBounds repaints by itself when the bounds change. A vertex inside the old box still
    // needs this repaint to show.
    if (!RecalcBounds())
        Invalidate();
}

bool CDrawPoly::RecalcBounds()
{
    if (m_points.empty())
        return false;
    // The box starts at the first point, so a single point gives a box of zero size.
    CFloatRect box(m_points.front().x, m_points.front().y, m_points.front().x, m_points.front().y);
    for (const CFloatPoint &p : m_points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    if (box == m_position)
        return false;
    Invalidate();
    m_position = box;
    Invalidate();
    return true;
}

void CDrawPoly::MoveTo(const CFloatRect &position)
{
    if (position == m_position)
        return;
    Invalidate();
    const float dx = position.left - m_position.left;
    const float dy = position.top - m_position.top;
    // Only the top-left offset is applied: moving the left edge from 10 to 15 shifts every point 5
    // to the right. The bounds then take the given rectangle as it is.
    for (CFloatPoint &p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    m_position = position;
    Invalidate();
}

void CDrawPoly::DragHandle(int n, float x, float y)
{
    if (n < 1 || n > HandleCount())
        return;
    CFloatPoint &p = m_points[size_t(n - 1)];
    if (p == CFloatPoint(x, y))
        return;
    p = CFloatPoint(x, y);
    RecalcBounds();
    UpdateMeasurement();
    Invalidate();
}

bool CDrawPoly::UpdateMeasurement()
{
    m_fArea = g_fLastMeasurement;
    return true;
}

bool CDrawPoly::Intersects(const CFloatRect &rect)
{
    // Two or fewer points enclose no area and never hit.
    if (m_points.size() <= 2)
        return false;
    std::vector<CFloatPoint> rounded;
    for (const CFloatPoint &p : m_points)
        rounded.emplace_back(float(RoundCoord(p.x)), float(RoundCoord(p.y)));
    CFloatRect target = rect;
    target.NormalizeRect();
    return PixelRegion::Polygon(rounded).TouchesRect(
        CRect(RoundCoord(target.left), RoundCoord(target.top), RoundCoord(target.right), RoundCoord(target.bottom)));
}

int CDrawPoly::CountInsidePixels(const std::vector<CPoint> &points)
{
    return int(PixelRegion::Polygon(asFloat(points)).CountPixels());
}

std::vector<CPoint> CDrawPoly::WindowPoints(const CCoordMapping &mapping) const
{
    std::vector<CPoint> result;
    result.reserve(m_points.size());
    for (CFloatPoint p : m_points) {
        mapping.ImageToScreen(p);
        result.emplace_back(RoundCoord(p.x), RoundCoord(p.y));
    }
    return result;
}

float CDrawPoly::MeasureInWindow(const CCoordMapping &tool)
{
    // Area = row spacing × column spacing × window pixels / zoom². At zoom 2 with spacing 0.5 by
    // 0.5, 400 window pixels give 0.25 × 400 / 4 = 25.
    const double z = tool.UsableZoom();
    const int pixels = CountInsidePixels(WindowPoints(tool));
    m_fArea = float(double(tool.m_fSpacingY) * tool.m_fSpacingX * pixels / z / z);
    return m_fArea;
}

float CDrawPoly::MeasureInImage(const CCoordMapping &tool)
{
    std::vector<CPoint> rounded;
    for (const CFloatPoint &p : m_points)
        rounded.emplace_back(RoundCoord(p.x), RoundCoord(p.y));
    // No zoom is involved here: 100 image pixels at 0.5 by 0.5 give 25.
    m_fArea = float(double(tool.m_fSpacingY) * tool.m_fSpacingX * CountInsidePixels(rounded));
    return m_fArea;
}

bool CDrawPoly::BeginDraw(QPainter &painter, COLORREF colour, const QFont &labelFont)
{
    const auto brush = CreateFillBrush(m_logbrush);
    // When no brush can be made nothing is drawn, and Draw still restores the painter.
    if (!brush)
        return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(m_bBrush ? *brush : QBrush(Qt::NoBrush));
    painter.setPen(m_bPen ? SolidPen(m_logpen.lopnWidth.x, colour) : QPen(Qt::NoPen));
    painter.setFont(PixelSizedFont(labelFont));
    return true;
}

void CDrawPoly::Draw(QPainter &painter, COLORREF colour, const QFont &labelFont)
{
    painter.save();
    if (BeginDraw(painter, colour, labelFont) && !m_points.empty()) {
        const std::vector<CPoint> window = WindowPoints(*this);
        painter.drawPolygon(asPolygon(window), Qt::OddEvenFill);
        // A zero or non-finite area draws no label.
        if (m_fArea != 0.0f && std::isfinite(m_fArea)) {
            painter.setPen(ColourOf(colour));
            // Left-aligned above the last point.
            DrawLabel(painter, MeasurementLabel(m_fArea, true, m_bSpacingKnown), window.back().x, window.back().y - 6,
                      false);
        }
    }
    painter.restore();
}

void CDrawPoly::CopyPointsTo(CDrawPoly &clone) const
{
    CopyStyleTo(clone);
    clone.m_points = m_points;
    clone.m_nAllocPoints = m_nAllocPoints;
}

std::unique_ptr<CDrawObj> CDrawPoly::Clone() const
{
    auto clone = std::make_unique<CDrawPoly>(m_position);
    CopyPointsTo(*clone);
    // The clone keeps the measured area, so it shows the same label without being measured again.
    clone->m_fArea = m_fArea;
    return clone;
}

CDrawAngle::CDrawAngle(const CFloatRect &position) : CDrawPoly(position) {}

CDrawAngle::CDrawAngle() = default;

DrawClass CDrawAngle::GetRuntimeClass() const
{
    return DrawClass::DrawAngle;
}

bool CDrawAngle::UpdateMeasurement()
{
    m_fAngle = 0.0f;
    // Any count other than three leaves the angle at 0.
    if (m_points.size() != 3)
        return true;
    const double sx = usableSpacing(m_bSpacingKnown, m_fSpacingX);
    const double sy = usableSpacing(m_bSpacingKnown, m_fSpacingY);
    auto distance = [&](const CFloatPoint &from, const CFloatPoint &to) {
        return std::hypot((double(to.x) - from.x) * sx, (double(to.y) - from.y) * sy);
    };
    const CFloatPoint &p0 = m_points[0];
    const CFloatPoint &p1 = m_points[1];
    const CFloatPoint &p2 = m_points[2];
    // a and b are the arms that meet at p1, and c is the side facing p1. For p0 (10,0), p1 (0,0)
    // and p2 (10,10) the pixel angle is 45 degrees, but with column spacing 0.5 and row spacing 1
    // it gives a = 5, b = √125 and c = 10, so the cosine is 50 / (10√125) ≈ 0.447, about 63.4
    // degrees.
    const double a = distance(p1, p0);
    const double b = distance(p1, p2);
    const double c = distance(p2, p0);
    if (a == 0.0 || b == 0.0)
        return true;
    // Rounding can push the cosine just outside −1 to 1, where acos would give NaN.
    const double cosine = std::clamp((b * b + a * a - c * c) / (2.0 * b * a), -1.0, 1.0);
    const double degrees = std::acos(cosine) * kDegreesPerRadian;
    m_fAngle = float(std::clamp(degrees, 0.0, 180.0));
    return true;
}

void CDrawAngle::Draw(QPainter &painter, COLORREF colour, const QFont &labelFont)
{
    painter.save();
    if (BeginDraw(painter, colour, labelFont) && !m_points.empty()) {
        const std::vector<CPoint> window = WindowPoints(*this);
        // A polyline, unlike the polygon, is left open and unfilled.
        painter.drawPolyline(asPolygon(window));
        if (window.size() == 3) {
            painter.setPen(ColourOf(colour));
            // The label sits at the middle vertex, where the angle is measured.
            DrawLabel(painter, AngleLabel(m_fAngle), window[1].x, window[1].y, true);
        }
    }
    painter.restore();
}

std::unique_ptr<CDrawObj> CDrawAngle::Clone() const
{
    auto clone = std::make_unique<CDrawAngle>(m_position);
    CopyPointsTo(*clone);
    clone->m_fAngle = m_fAngle;
    return clone;
}

CDrawAutoPoly::CDrawAutoPoly(const CFloatRect &position) : CDrawPoly(position) {}

CDrawAutoPoly::CDrawAutoPoly() = default;

DrawClass CDrawAutoPoly::GetRuntimeClass() const
{
    // The traced region draws, hit-tests and measures as a polygon, and only its class and its
    // clone differ.
    return DrawClass::DrawAutoPoly;
}

std::unique_ptr<CDrawObj> CDrawAutoPoly::Clone() const
{
    auto clone = std::make_unique<CDrawAutoPoly>(m_position);
    CopyPointsTo(*clone);
    return clone;
}
