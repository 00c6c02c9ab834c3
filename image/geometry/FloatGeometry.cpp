/*
 * Float rectangles in the manner of integer window rectangles, together with the integer grid
 * helpers. CalcBestLayout chooses rows and columns, GetCellRect gives each cell's rectangle and
 * HitTestCell maps a point back to a cell index. Sizes in the grid helpers are truncated to 16
 * bits.
 */
#include "image/geometry/FloatGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

void CFloatRect::SetRect(float l, float t, float r, float b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void CFloatRect::SetRectEmpty()
{
    SetRect(0.0f, 0.0f, 0.0f, 0.0f);
}

void CFloatRect::InflateRect(float dx, float dy)
{
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
}

void CFloatRect::OffsetRect(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void CFloatRect::NormalizeRect()
{
    // Each axis is swapped on its own, so a rectangle flipped only in x is fixed without touching
    // y.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

namespace {

CFloatRect normalized(CFloatRect r)
{
    r.NormalizeRect();
    return r;
}

} // namespace

bool CFloatRect::IntersectRect(const CFloatRect &a, const CFloatRect &b)
{
    const CFloatRect na = normalized(a);
    const CFloatRect nb = normalized(b);
    if (na.IsRectEmpty() || nb.IsRectEmpty())
        return false;
    SetRect(std::max(na.left, nb.left), std::max(na.top, nb.top), std::min(na.right, nb.right),
            std::min(na.bottom, nb.bottom));
    // The negated tests also treat NaN coordinates as no overlap. Edges that only touch, with one
    // right equal to the other left, count as no overlap too.
    if (!(left < right) || !(top < bottom)) {
        SetRectEmpty();
        return false;
    }
    return true;
}

bool CFloatRect::UnionRect(const CFloatRect &a, const CFloatRect &b)
{
    const CFloatRect na = normalized(a);
    const CFloatRect nb = normalized(b);
    if (na.IsRectEmpty() || nb.IsRectEmpty())
        return false;
    SetRect(std::min(na.left, nb.left), std::min(na.top, nb.top), std::max(na.right, nb.right),
            std::max(na.bottom, nb.bottom));
    return true;
}

CFloatRect &CFloatRect::operator&=(const CFloatRect &o)
{
    IntersectRect(*this, o);
    return *this;
}

CFloatRect CFloatRect::operator&(const CFloatRect &o) const
{
    CFloatRect result;
    // result starts all zero, and IntersectRect leaves it that way when a point is given, so both
    // failure cases end all zero.
    if (!result.IntersectRect(*this, o))
        result.SetRectEmpty();
    return result;
}

namespace {

// Sizes of the layout arithmetic are unsigned 16-bit values, as the grid stores them.
std::uint16_t word(long long v)
{
    // Keeps the low 16 bits: a width of 70000 becomes 4464, and −1 wraps to 65535.
    return static_cast<std::uint16_t>(v);
}

} // namespace

void FitRectInRect(CRect *pRect, const CRect &rcTarget, bool bOtherSide)
{
    if (pRect == nullptr || pRect->IsRectNull())
        return;
    const long long sw = word(pRect->Width());
    const long long sh = word(pRect->Height());
    if (sw == 0 || sh == 0)
        return;
    const long long tw = word(rcTarget.Width());
    const long long th = word(rcTarget.Height());

    // Fill the height when the rectangle scaled to it still fits the width; comparing the aspects
    // (not only the target's sides) keeps a wide image inside a wide target.
    bool fillHeight = sw * th < sh * tw;
    if (bOtherSide)
        fillHeight = !fillHeight;

    CRect r;
    r.left = rcTarget.left;
    r.top = rcTarget.top;
    if (fillHeight) {
        r.bottom = int(r.top + th);
        r.right = int(r.left + word(sw * th / sh));
        // Centres the result by moving it half the unused width; integer division drops an odd
        // leftover pixel.
        r.OffsetRect(int((tw + rcTarget.left - r.right) / 2), 0);
    } else {
        r.right = int(r.left + tw);
        r.bottom = int(r.top + word(sh * tw / sw));
        r.OffsetRect(0, int((th + rcTarget.top - r.bottom) / 2));
    }
    *pRect = r;
}

bool CalcBestLayout(const CRect &area, int nCount, std::uint16_t *pRows, std::uint16_t *pColumns)
{
    std::uint16_t bestRows = 1;
    std::uint16_t bestColumns = 1;
    const bool usable = !area.IsRectEmpty() && nCount > 0;
    if (usable) {
        const int w = word(area.Width());
        const int h = word(area.Height());
        double bestRatio = 0.0;
        // Tries every column count from nCount down to 1. Because the test below is a strict >,
        // the first best shape found keeps its place, so more columns win among equal ratios.
        for (int c = nCount; c >= 1; --c) {
            // The row count is the ceiling of nCount / c, so the last row may be partly empty: 5
            // cells in 2 columns need 3 rows.
            const int r = (nCount + c - 1) / c;
            const int cellWidth = w / c;
            const int cellHeight = h / r;
            const int larger = std::max(cellWidth, cellHeight);
            // Cells narrower than a pixel have no shape to compare.
            const double ratio = larger == 0 ? 0.0 : double(std::min(cellWidth, cellHeight)) / larger;
            // For example, a 1000×500 area with 2 cells: 2 columns give 500×500 cells (ratio 1)
            // and 1 column gives 1000×250 cells (ratio 0.25), so the layout is 1 row of 2 columns.
            if (ratio > bestRatio) {
                bestRatio = ratio;
                bestRows = word(r);
                bestColumns = word(c);
            }
        }
    }
    if (pRows != nullptr)
        *pRows = bestRows;
    if (pColumns != nullptr)
        *pColumns = bestColumns;
    return usable;
}

CRect GetCellRect(const CRect &area, std::uint16_t nRows, std::uint16_t nColumns, std::uint16_t nIndex)
{
    if (area.IsRectEmpty() || nRows == 0 || nColumns == 0 || int(nIndex) >= int(nRows) * int(nColumns))
        return CRect();
    // Each cell's offset is truncated from an exact multiple of the fractional size, so 1000
    // pixels in 3 columns start at 0, 333 and 666.
    const double columnWidth = double(area.right - area.left) / nColumns;
    const float rowHeight = float(double(area.bottom - area.top) / nRows);
    const int column = nIndex % nColumns;
    const int row = nIndex / nColumns;

    CRect cell;
    cell.left = area.left + word(std::trunc(column * columnWidth));
    cell.top = area.top + word(std::trunc(row * double(rowHeight)));
    // Right and bottom are inclusive and one short of the cell's share: a 333-pixel share at left
    // 0 gives right 332.
    cell.right = cell.left + word(std::trunc(columnWidth)) - 1;
    cell.bottom = cell.top + word(std::trunc(rowHeight)) - 1;
    cell.NormalizeRect();
    return cell;
}

int HitTestCell(const CRect &area, std::uint16_t nRows, std::uint16_t nColumns, int x, int y)
{
    if (!area.PtInRect(CPoint(x, y)) || nRows == 0 || nColumns == 0)
        return -1;
    const int rowHeight = (area.bottom - area.top) / nRows;
    const int columnWidth = (area.right - area.left) / nColumns;
    // An area smaller than its layout has no cell a pixel could fall into.
    if (rowHeight == 0 || columnWidth == 0)
        return -1;
    // The remainder pixels at the right and bottom edges belong to the last column and row.
    const int row = std::min<int>(word(std::trunc(double(y - area.top) / rowHeight)), nRows - 1);
    // Here the sizes are integers: with 1000 pixels in 3 columns each column is 333 wide, and x
    // 999 gives 3, which is clamped to column 2.
    const int column = std::min<int>(word(std::trunc(double(x - area.left) / columnWidth)), nColumns - 1);
    return row * nColumns + column;
}
