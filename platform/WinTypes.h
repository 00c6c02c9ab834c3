/*
 * Provides colour, point, size and rectangle value types that keep the Win32 layouts and rules, so
 * stored colour values and rectangle arithmetic mean the same as there. COLORREF packs red in the
 * low byte, then green, then blue, and the Get*Value helpers unpack it. CRect treats right and
 * bottom as exclusive, and its emptiness test drives both IntersectRect and UnionRect.
 */
#pragma once
// Value types with the layout and rules of the Windows originals, so stored values and
// rectangle arithmetic keep their meaning.

#include <algorithm>
#include <cstdint>

using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(int r, int g, int b)
{
    // Each component keeps only its low byte, so RGB(300, 0, 0) stores red 44; RGB(99, 182, 170)
    // gives 0x00AAB663.
    return COLORREF(std::uint8_t(r)) | (COLORREF(std::uint8_t(g)) << 8) | (COLORREF(std::uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

// One entry of a DIB colour table: blue, green, red, reserved.
struct RGBQUAD {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint &o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPoint &o) const { return !(*this == o); }
    constexpr CPoint operator+(const CPoint &o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(const CPoint &o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int w, int h) : cx(w), cy(h) {}
    constexpr bool operator==(const CSize &o) const { return cx == o.cx && cy == o.cy; }
};

// A rectangle whose right and bottom edges are exclusive, as in Win32.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates toward zero: (0, 0, 5, 5) gives (2, 2), and (-5, 0, 0, 0) gives x
    // -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // A rectangle whose edges are reversed also counts as empty, so (10, 0, 0, 10) is empty until
    // NormalizeRect swaps its edges.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom are exclusive: (0, 0, 10, 10) contains (9, 9) but not (10, 10).
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool operator==(const CRect &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect &o) const { return !(*this == o); }

    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Negative amounts shrink the rectangle, which is how DeflateRect works.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Answers false and leaves an empty rectangle when the two do not overlap.
    bool IntersectRect(const CRect &a, const CRect &b)
    {
        *this = CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom));
        // Edges that only touch also count as no overlap: (0, 0, 10, 10) and (10, 0, 20, 10) give
        // left 10, right 10, so the result is zeroed and false is returned.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    bool UnionRect(const CRect &a, const CRect &b)
    {
        // An empty input is skipped rather than stretching the union to cover it; when both are
        // empty the result is `b` and the answer is false.
        if (a.IsRectEmpty())
            *this = b;
        else if (b.IsRectEmpty())
            *this = a;
        else
            *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom));
        return !IsRectEmpty();
    }
};
