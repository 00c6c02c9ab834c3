#pragma once
// Positions in bitmap pixels with fractions, and the integer layout arithmetic of the cell grid.
// Float comparisons are exact on purpose: a value compares equal only to the value it was copied from.

#include "platform/WinTypes.h"

#include <cstdint>

struct CFloatPoint {
    float x = 0.0f;
    float y = 0.0f;

    constexpr CFloatPoint() = default;
    constexpr CFloatPoint(float px, float py) : x(px), y(py) {}

    constexpr bool operator==(const CFloatPoint &o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CFloatPoint &o) const { return !(*this == o); }
};

struct CFloatRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr CFloatRect() = default;
    constexpr CFloatRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    // From a top-left point and a size: right = x + cx, bottom = y + cy.
    constexpr CFloatRect(const CFloatPoint &topLeft, float cx, float cy)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + cx), bottom(topLeft.y + cy)
    {
    }

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr CFloatPoint TopLeft() const { return {left, top}; }
    constexpr CFloatPoint BottomRight() const { return {right, bottom}; }
    constexpr CFloatPoint CenterPoint() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }

    // True only for a single point: a rectangle of zero width and some height is not empty.
    constexpr bool IsRectEmpty() const { return left - right == 0.0f && top - bottom == 0.0f; }

    void SetRect(float l, float t, float r, float b);
    void SetRectEmpty();
    constexpr bool EqualRect(const CFloatRect &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator==(const CFloatRect &o) const { return EqualRect(o); }
    constexpr bool operator!=(const CFloatRect &o) const { return !EqualRect(o); }

    void InflateRect(float dx, float dy);
    void OffsetRect(float dx, float dy);
    void NormalizeRect();

    // Intersection of the normalised a and b. False leaves this rectangle unchanged when either is a
    // single point, and all zero when they do not overlap.
    bool IntersectRect(const CFloatRect &a, const CFloatRect &b);
    // Smallest rectangle holding the normalised a and b; false (this unchanged) when either is a point.
    bool UnionRect(const CFloatRect &a, const CFloatRect &b);

    CFloatRect &operator&=(const CFloatRect &o);
    // The intersection, all zero when the two do not intersect.
    CFloatRect operator&(const CFloatRect &o) const;
};

static_assert(sizeof(CFloatPoint) == 2 * sizeof(float), "CFloatPoint is two packed floats");
static_assert(sizeof(CFloatRect) == 2 * sizeof(CFloatPoint), "CFloatRect is two packed points");

// Places a rectangle of pRect's aspect inside rcTarget: it fills the target along the side that keeps
// it inside and is centred along the other; bOtherSide fills the other side (the result then covers
// the target). A rectangle with a zero side is left unchanged.
void FitRectInRect(CRect *pRect, const CRect &rcTarget, bool bOtherSide);

// Rows and columns whose cells in pArea are the most nearly square; among equal shapes more columns
// win. False (1 × 1) for an empty area or no cells.
bool CalcBestLayout(const CRect &area, int nCount, std::uint16_t *pRows, std::uint16_t *pColumns);

// The nIndex-th cell, counted along rows, including its right and bottom coordinates and leaving a
// one-pixel gap to the next; all zero for an empty area, an empty layout or an index past its cells.
CRect GetCellRect(const CRect &area, std::uint16_t nRows, std::uint16_t nColumns, std::uint16_t nIndex);

// Index of the cell under (x, y), counted along rows; -1 outside the area (right and bottom excluded)
// or for an empty layout.
int HitTestCell(const CRect &area, std::uint16_t nRows, std::uint16_t nColumns, int x, int y);
