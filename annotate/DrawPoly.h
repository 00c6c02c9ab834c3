#pragma once
// Annotations described by a list of points: a closed polygon that shows its area, an open
// three-point angle that shows the angle at its middle point, and a traced region drawn and measured
// like a polygon. The bounds are the bounding box of the points once the first point is added.

#include "annotate/DrawObj.h"

#include <vector>

class CDrawPoly : public CDrawObj {
public:
    explicit CDrawPoly(const CFloatRect &position);
    CDrawPoly();

    DrawClass GetRuntimeClass() const override;
    int HandleCount() const override;
    CFloatPoint HandlePoint(int n) const override;
    Qt::CursorShape HandleCursor(int n) const override;
    void Draw(QPainter &painter, COLORREF colour, const QFont &labelFont) override;
    void MoveTo(const CFloatRect &position) override;
    bool Intersects(const CFloatRect &rect) override;
    void DragHandle(int n, float x, float y) override;
    std::unique_ptr<CDrawObj> Clone() const override;
    // While a vertex is dragged the label shows the system's last measurement value.
    bool UpdateMeasurement() override;

    // Appends a vertex in image pixels; a point equal to the last one is not added.
    void AddPoint(const CFloatPoint &point);
    // Sets the bounds to the box of the points; true when they changed.
    bool RecalcBounds();
    // Pixels inside the polygon the points describe (alternate filling).
    static int CountInsidePixels(const std::vector<CPoint> &points);

    // Area of a finished drawing: the points in the tool's window pixels, rounded, counted, and
    // scaled back by the zoom and the tool's pixel spacing. Stored and returned.
    float MeasureInWindow(const CCoordMapping &tool);
    // Area after a sizing: the points rounded in image pixels, counted and scaled by the tool's pixel
    // spacing. Stored and returned.
    float MeasureInImage(const CCoordMapping &tool);

    std::vector<CFloatPoint> m_points; // vertices in drawing order
    int m_nAllocPoints = 0;            // room reserved, grown 10 points at a time
    float m_fArea = 0.0f;

protected:
    void CopyPointsTo(CDrawPoly &clone) const;
    // Window pixels of the points, rounded.
    std::vector<CPoint> WindowPoints(const CCoordMapping &mapping) const;
    // Creates pen, brush and font on the painter; false when no brush can be made.
    bool BeginDraw(QPainter &painter, COLORREF colour, const QFont &labelFont);
};

class CDrawAngle : public CDrawPoly {
public:
    explicit CDrawAngle(const CFloatRect &position);
    CDrawAngle();

    DrawClass GetRuntimeClass() const override;
    void Draw(QPainter &painter, COLORREF colour, const QFont &labelFont) override;
    std::unique_ptr<CDrawObj> Clone() const override;
    // The angle at the middle point from 0 to 180 degrees, 0 unless there are three points. Sides
    // are measured in millimetres when the spacing is known, so unequal row and column spacing
    // gives the angle on the patient, not on the screen.
    bool UpdateMeasurement() override;

    float m_fAngle = 0.0f; // degrees
};

class CDrawAutoPoly : public CDrawPoly {
public:
    explicit CDrawAutoPoly(const CFloatRect &position);
    CDrawAutoPoly();

    DrawClass GetRuntimeClass() const override;
    std::unique_ptr<CDrawObj> Clone() const override;
};
