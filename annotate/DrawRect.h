#pragma once
// Annotations described by one rectangle: rectangle, rounded rectangle, ellipse, line and arrow
// line. Closed shapes show their area, a line its length; an arrow line carries heads at its ends.
// For lines the bounds hold the end point in (left, top) and the start point in (right, bottom).

#include "annotate/DrawObj.h"

class CDrawRect : public CDrawObj {
public:
    enum Shape { rectangle = 0, roundRectangle = 1, ellipse = 2, line = 3, arrowLine = 4 };
    // Arrow head styles, numbered as the arrow-style picker lists them.
    enum Arrow { noArrow = 0, arrow = 1, openArrow = 2, stealthArrow = 3, diamondArrow = 4, ovalArrow = 5 };

    explicit CDrawRect(const CFloatRect &position);
    CDrawRect();

    DrawClass GetRuntimeClass() const override;
    int HandleCount() const override;
    CFloatPoint HandlePoint(int n) const override;
    Qt::CursorShape HandleCursor(int n) const override;
    void Draw(QPainter &painter, COLORREF colour, const QFont &labelFont) override;
    bool Intersects(const CFloatRect &rect) override;
    void DragHandle(int n, float x, float y) override;
    std::unique_ptr<CDrawObj> Clone() const override;
    // While a handle is dragged the label shows the system's last measurement value.
    bool UpdateMeasurement() override;

    // Computes and stores the area (closed kinds) or length (line) with a tool's zoom and pixel
    // spacing; returns it. Square millimetres or millimetres with a spacing in mm per pixel, 0 when
    // the image gives no spacing. Arrow lines measure nothing (0).
    float Measure(const CCoordMapping &tool);

    // Draws one head with the painter's pen and brush. Tip and base in window pixels; (offsetX,
    // offsetY) runs along the line with length offsetLength. A zero offset length draws nothing.
    static void DrawArrowHead(int style, float tipX, float tipY, float baseX, float baseY, float size,
                              QPainter &painter, float offsetX, float offsetY, float offsetLength);
    // Pixels inside the rounded rectangle (window pixels); corner sizes count as absolute values.
    static int CountInsideRoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);

    int m_nShape = rectangle;
    int m_nStartArrow = noArrow;
    int m_nEndArrow = arrow;
    int m_nStartArrowSize = 8; // window pixels
    int m_nEndArrowSize = 8;
    CFloatPoint m_roundness{16.0f, 16.0f}; // corner ellipse of a rounded rectangle
    float m_fArea = 0.0f;
    float m_fLength = 0.0f;

protected:
    bool IsLineKind() const { return m_nShape == line || m_nShape == arrowLine; }
    // Maps a line's handle 2 onto the start point's handle 5.
    int EffectiveHandle(int n) const;
    void DragCorner(float x, float y);
    void CopyShapeTo(CDrawRect &clone) const;

private:
    // Window-pixel outline of the shape: the line's ends corrected for pen width and heads, and the
    // label's centre.
    CFloatRect DrawShape(QPainter &painter, const CFloatRect &window);
    CFloatRect DrawArrowLine(QPainter &painter, const CFloatRect &window);
    void DrawMeasurementLabel(QPainter &painter, COLORREF colour, const CFloatPoint &centre);
    bool BandTouches(const CFloatRect &rect) const;
};

// The system's last measurement value: reset when a drawing starts, set when an area is finished.
extern float g_fLastMeasurement;
