#pragma once
// A filled shape sampled at pixel centres, the way a GDI region is: the integer pixel (x, y) belongs
// to the region when its centre (x + 0.5, y + 0.5) lies inside the shape. Used for hit tests and for
// counting the pixels of an area measurement; works row by row, so counting costs one pass per row.

#include "platform/WinTypes.h"

#include <utility>
#include <vector>

struct CFloatPoint;

class PixelRegion {
public:
    // A polygon with alternate (even-odd) filling; the figure is closed.
    static PixelRegion Polygon(const std::vector<CFloatPoint> &points);
    // The rectangle (left, top, right, bottom) with rounded corners whose ellipse is cornerWidth by
    // cornerHeight; negative corner sizes count as their absolute values.
    static PixelRegion RoundRect(const CRect &frame, int cornerWidth, int cornerHeight);
    // The ellipse inscribed in the frame.
    static PixelRegion Ellipse(const CRect &frame);

    bool Contains(int x, int y) const;
    // Number of pixels inside.
    long long CountPixels() const;
    // True when any pixel of r (right and bottom excluded) lies inside; false for an empty r.
    bool TouchesRect(const CRect &r) const;

private:
    enum class Shape { Polygon, RoundRect, Ellipse };
    using Span = std::pair<double, double>; // [from, to) on the x axis

    // The inside stretches of the line y = yc.
    std::vector<Span> Spans(double yc) const;
    // Rows whose centres may lie inside: [first, last].
    std::pair<int, int> RowRange() const;

    Shape m_shape = Shape::Polygon;
    std::vector<std::pair<double, double>> m_points;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    double m_radiusX = 0, m_radiusY = 0;
};
