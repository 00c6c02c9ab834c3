/*
 * Keeps a shape description, polygon points or a frame with corner radii, instead of a pixel mask.
 * Each query cuts the shape with the horizontal line through one row's pixel centres, turns the
 * inside stretches into whole-pixel runs with pixelsOfSpan and tests or counts those runs. The
 * factories normalise input once, Spans does the geometry, and Contains, CountPixels and
 * TouchesRect differ only in which rows they visit and what they do with each run.
 */
#include "annotate/PixelRegion.h"

#include "image/geometry/FloatGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Pixels x whose centres x + 0.5 fall in [from, to).
std::pair<long long, long long> pixelsOfSpan(double from, double to)
{
    // First is the smallest x with x + 0.5 >= from, last the largest with x + 0.5 < to: [2.3, 5.5)
    // gives ceil(1.8) = 2 and ceil(5.0) - 1 = 4, pixels 2..4. A narrow span such as [2.3, 2.4)
    // gives 2..1, an empty run.
    const long long first = (long long)std::ceil(from - 0.5);
    const long long last = (long long)std::ceil(to - 0.5) - 1;
    return {first, last};
}

} // namespace

PixelRegion PixelRegion::Polygon(const std::vector<CFloatPoint> &points)
{
    PixelRegion region;
    region.m_shape = Shape::Polygon;
    for (const CFloatPoint &p : points) {
        // Skipping non-finite points keeps the bounds and the crossing arithmetic finite.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        region.m_points.emplace_back(p.x, p.y);
    }
    // These bounds serve only RowRange for a polygon; with no points they stay 0 and Spans finds
    // no crossings.
    if (!region.m_points.empty()) {
        region.m_left = region.m_right = region.m_points.front().first;
        region.m_top = region.m_bottom = region.m_points.front().second;
        for (const auto &p : region.m_points) {
            region.m_left = std::min(region.m_left, p.first);
            region.m_right = std::max(region.m_right, p.first);
            region.m_top = std::min(region.m_top, p.second);
            region.m_bottom = std::max(region.m_bottom, p.second);
        }
    }
    return region;
}

PixelRegion PixelRegion::RoundRect(const CRect &frame, int cornerWidth, int cornerHeight)
{
    CRect r = frame;
    r.NormalizeRect();
    PixelRegion region;
    region.m_shape = Shape::RoundRect;
    region.m_left = r.left;
    region.m_top = r.top;
    region.m_right = r.right;
    region.m_bottom = r.bottom;
    // The corner size is the corner ellipse's diameter, hence the halving; capping at half the
    // frame keeps opposite corners from overlapping: a frame 10 wide with cornerWidth 30 gets
    // radiusX min(15, 5) = 5.
    region.m_radiusX = std::min(std::abs(double(cornerWidth)) / 2.0, (r.right - r.left) / 2.0);
    region.m_radiusY = std::min(std::abs(double(cornerHeight)) / 2.0, (r.bottom - r.top) / 2.0);
    return region;
}

PixelRegion PixelRegion::Ellipse(const CRect &frame)
{
    // Reuses RoundRect for normalising, then sets radii to half the frame so the corner bands
    // cover the whole height and every row is inset.
    PixelRegion region = RoundRect(frame, 0, 0);
    region.m_shape = Shape::Ellipse;
    region.m_radiusX = (region.m_right - region.m_left) / 2.0;
    region.m_radiusY = (region.m_bottom - region.m_top) / 2.0;
    return region;
}

std::vector<PixelRegion::Span> PixelRegion::Spans(double yc) const
{
    std::vector<Span> spans;
    if (m_shape == Shape::Polygon) {
        std::vector<double> crossings;
        const size_t n = m_points.size();
        for (size_t i = 0; i < n; ++i) {
            const auto &a = m_points[i];
            const auto &b = m_points[(i + 1) % n];
            // An edge counts only when its ends lie on opposite sides of yc; the half-open test
            // counts a vertex on the line once and skips horizontal edges, so the division below
            // never divides by zero.
            if ((a.second <= yc) == (b.second <= yc))
                continue;
            crossings.push_back(a.first + (yc - a.second) * (b.first - a.first) / (b.second - a.second));
        }
        // Pairing sorted crossings in order gives even-odd filling: inside between the first and
        // second, outside between the second and third.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            spans.emplace_back(crossings[i], crossings[i + 1]);
        return spans;
    }
    // Top included, bottom excluded, as the frame's right and bottom are.
    if (yc < m_top || yc >= m_bottom)
        return spans;
    // A round rect with zero radii still fills as a plain rectangle, with inset 0.
    if (m_shape == Shape::Ellipse && (m_radiusX <= 0.0 || m_radiusY <= 0.0))
        return spans;
    double inset = 0.0;
    if (m_radiusX > 0.0 && m_radiusY > 0.0) {
        // Distance into the corner band, measured from the ellipse centre's row.
        double dy = 0.0;
        if (yc < m_top + m_radiusY)
            dy = m_top + m_radiusY - yc;
        else if (yc > m_bottom - m_radiusY)
            dy = yc - (m_bottom - m_radiusY);
        // Clamping t to 1 keeps the square root's argument non-negative. With radiusX = radiusY =
        // 4 and yc 1 below the top, dy = 3, t = 0.75, and inset = 4 - 4 * sqrt(0.4375), about
        // 1.35.
        const double t = std::min(1.0, dy / m_radiusY);
        inset = m_radiusX - m_radiusX * std::sqrt(1.0 - t * t);
    }
    if (m_left + inset < m_right - inset)
        spans.emplace_back(m_left + inset, m_right - inset);
    return spans;
}

std::pair<int, int> PixelRegion::RowRange() const
{
    // Padded by a row on each side; Spans still filters each row, so extra rows cost only time.
    return {int(std::floor(m_top)) - 1, int(std::ceil(m_bottom)) + 1};
}

bool PixelRegion::Contains(int x, int y) const
{
    for (const Span &s : Spans(y + 0.5)) {
        const auto pixels = pixelsOfSpan(s.first, s.second);
        if (x >= pixels.first && x <= pixels.second)
            return true;
    }
    return false;
}

long long PixelRegion::CountPixels() const
{
    long long count = 0;
    const auto rows = RowRange();
    for (int y = rows.first; y <= rows.second; ++y) {
        for (const Span &s : Spans(y + 0.5)) {
            const auto pixels = pixelsOfSpan(s.first, s.second);
            if (pixels.second >= pixels.first)
                count += pixels.second - pixels.first + 1;
        }
    }
    return count;
}

bool PixelRegion::TouchesRect(const CRect &r) const
{
    if (r.IsRectEmpty())
        return false;
    const auto rows = RowRange();
    const int firstRow = std::max(r.top, rows.first);
    // Rows are limited to those of r, bottom excluded, that may also hold the shape.
    const int lastRow = std::min(r.bottom - 1, rows.second);
    for (int y = firstRow; y <= lastRow; ++y) {
        for (const Span &s : Spans(y + 0.5)) {
            const auto pixels = pixelsOfSpan(s.first, s.second);
            // Overlap test of the run with r's columns, right excluded, ignoring empty runs.
            if (pixels.first <= r.right - 1 && pixels.second >= r.left && pixels.first <= pixels.second)
                return true;
        }
    }
    return false;
}
