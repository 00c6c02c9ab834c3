#pragma once
// Base of the annotation objects drawn over an image cell. Geometry is kept in image pixels as
// floats, so an annotation stays on the same anatomy when the cell zooms or pans; the inherited
// mapping, which the cell keeps current, converts it to window pixels for drawing and hit tests.

#include "annotate/DrawSupport.h"
#include "image/geometry/CellAnnotation.h"
#include "image/geometry/CoordMapping.h"

#include <Qt>

#include <functional>
#include <memory>

class QFont;
class QPainter;

// The class of an annotation object. Every derived class counts as a CDrawObj but not as a kind of
// the class it is built on: a text is no CDrawRect and an angle no CDrawPoly for IsKindOf, and the
// selection tool relies on that.
enum class DrawClass { DrawObj, DrawRect, DrawPoly, DrawAngle, DrawAutoPoly, DrawText };

class CDrawObj : public CCellAnnotation {
public:
    // Bounds copied unchanged (not normalised); style fields at their initial values.
    explicit CDrawObj(const CFloatRect &position);
    CDrawObj();
    ~CDrawObj() override;
    CDrawObj(const CDrawObj &) = delete;
    CDrawObj &operator=(const CDrawObj &) = delete;

    virtual DrawClass GetRuntimeClass() const;
    bool IsKindOf(DrawClass c) const;

    virtual int HandleCount() const;
    // Handle n (1-based) in image pixels.
    virtual CFloatPoint HandlePoint(int n) const;
    virtual Qt::CursorShape HandleCursor(int n) const;
    virtual void SetLineColour(COLORREF colour);
    virtual void SetFillColour(COLORREF colour);
    virtual void SetTextColour(COLORREF colour);
    // Draws in window pixels; `colour` is that of outlines, lines and labels, `labelFont` that of
    // measurement labels.
    void Draw(QPainter &painter, COLORREF colour, const QFont &labelFont) override;
    // State 1 or 2 inverts a 7 × 7 box at every handle (twice restores the image); others draw nothing.
    void DrawHandles(QPainter &painter, int state) override;
    virtual void MoveTo(const CFloatRect &position);
    // Selected: the 1-based handle whose box holds (x, y), else 0. Not selected: 1 inside the
    // normalised bounds, else 0. Coordinates in image pixels.
    virtual int HitTest(float x, float y, bool selected);
    // Whether a rectangle in image pixels counts as hitting the object.
    virtual bool Intersects(const CFloatRect &rect);
    // Whether the bounds lie inside the rectangle, edges included.
    virtual bool LiesWithin(const CFloatRect &rect);
    // Moves handle n to (x, y) in image pixels; bounds are not normalised afterwards.
    virtual void DragHandle(int n, float x, float y);
    virtual void OnOpen();
    // Hands the object to the property editor the user interface registered; repaints on OK.
    virtual void EditProperties();
    // A new object of the same class on the same bounds with the class's copied fields; its mapping
    // starts from the defaults.
    virtual std::unique_ptr<CDrawObj> Clone() const;
    // Deletes an object made with new that is no longer in any list.
    void Remove() override;
    virtual bool UpdateMeasurement();

    // Asks for a repaint of the whole view the object is shown in.
    void Invalidate();
    // Box of handle n: ± 3 window pixels around the handle point, in image pixels.
    CFloatRect HandleRect(int n) const;
    // Grows the bounds to cx + 2 × pen width by cy + 2 × pen width window pixels where they are smaller,
    // keeping the edge they start from.
    void EnsureSize(float cx, float cy);
    // Window rectangle of the normalised bounds grown by `margin` image pixels, rounded: the area to
    // repaint for this object. Take it before deleting the object.
    CRect RepaintRect(float margin) const;

    // Who repaints the view on Invalidate; none requests nothing.
    static void SetRepaintHandler(std::function<void()> handler);
    // The property sheet; answers true when the user pressed OK.
    static void SetPropertyEditor(std::function<bool(CDrawObj &)> editor);

    CFloatRect m_position;
    bool m_bPen = true;
    DrawPen m_logpen;
    bool m_bBrush = false;
    DrawBrush m_logbrush;
    int m_nLineStyle = 0;     // dash pattern of lines and arrow lines
    bool m_bRoundPen = false; // round-pen variant of the dash pattern
    COLORREF m_crText = RGB(0, 255, 0);

protected:
    // Copies pen on, pen, fill on and brush into a clone.
    void CopyStyleTo(CDrawObj &clone) const;
    // Window pen width as drawn (never below 1).
    int PenWidthX() const;
    // Runs the registered property editor; true on OK.
    bool RunPropertyEditor();
};

// Normalised copies of a and b overlap with positive width and height.
bool AreasOverlap(const CFloatRect &a, const CFloatRect &b);
// The normalised rectangle has neither width nor height along at least one axis.
bool HasNoArea(const CFloatRect &r);
