/*
 * Gives the annotation base class its bounds geometry, handles, hit tests and repaint requests.
 * Bounds live in m_position in image pixels. The eight handles run clockwise from the top-left
 * corner over the corners and edge midpoints, and hit tests, handle boxes and drags all use that
 * numbering. Repaints and property editing go through one handler and one editor that the user
 * interface registers for all objects, and bounds changes call Invalidate around them.
 */
#include "annotate/DrawObj.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace {

std::function<void()> &repaintHandler()
{
    // A function-local static exists before its first use, whatever the order of static
    // initialisation, and one handler serves every object.
    static std::function<void()> handler;
    return handler;
}

std::function<bool(CDrawObj &)> &propertyEditor()
{
    static std::function<bool(CDrawObj &)> editor;
    return editor;
}

constexpr float kHandleReach = 3.0f; // window pixels on each side of a handle point

} // namespace

bool HasNoArea(const CFloatRect &r)
{
    // Raw edges are compared, so a rectangle that is not normalised gives the same answer.
    return r.left == r.right || r.top == r.bottom;
}

bool AreasOverlap(const CFloatRect &a, const CFloatRect &b)
{
    CFloatRect na = a;
    CFloatRect nb = b;
    na.NormalizeRect();
    nb.NormalizeRect();
    CFloatRect overlap;
    // Edges that only touch give an overlap of zero width and answer false: (0,0,10,10) and
    // (10,0,20,10) do not overlap.
    return overlap.IntersectRect(na, nb) && overlap.Width() > 0.0f && overlap.Height() > 0.0f;
}

CDrawObj::CDrawObj(const CFloatRect &position) : m_position(position) {}

CDrawObj::CDrawObj() = default;

CDrawObj::~CDrawObj() = default;

DrawClass CDrawObj::GetRuntimeClass() const
{
    return DrawClass::DrawObj;
}

bool CDrawObj::IsKindOf(DrawClass c) const
{
    return c == DrawClass::DrawObj || c == GetRuntimeClass();
}

int CDrawObj::HandleCount() const
{
    return 8;
}

CFloatPoint CDrawObj::HandlePoint(int n) const
{
    const CFloatRect &r = m_position;
    const float xc = r.left + (r.right - r.left) * 0.5f;
    // For bounds (10,20,30,60), handle 2 is at (20,20) and handle 4 at (30,40).
    const float yc = r.top + (r.bottom - r.top) * 0.5f;
    switch (n) {
    case 2:
        return {xc, r.top};
    case 3:
        return {r.right, r.top};
    case 4:
        return {r.right, yc};
    case 5:
        return {r.right, r.bottom};
    case 6:
        return {xc, r.bottom};
    case 7:
        return {r.left, r.bottom};
    case 8:
        return {r.left, yc};
    // Handle 1 and any number outside 2 to 8 give the top-left corner.
    default:
        return {r.left, r.top};
    }
}

Qt::CursorShape CDrawObj::HandleCursor(int n) const
{
    // Opposite handles share a cursor. Handles 1 and 5 lie on the top-left to bottom-right
    // diagonal, and handles 3 and 7 on the other.
    switch (n) {
    case 2:
    case 6:
        return Qt::SizeVerCursor;
    case 3:
    case 7:
        return Qt::SizeBDiagCursor;
    case 4:
    case 8:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeFDiagCursor;
    }
}

void CDrawObj::SetLineColour(COLORREF colour)
{
    m_logpen.lopnColor = colour;
    Invalidate();
}

void CDrawObj::SetFillColour(COLORREF colour)
{
    m_logbrush.lbColor = colour;
    Invalidate();
}

void CDrawObj::SetTextColour(COLORREF colour)
{
    m_crText = colour;
}

void CDrawObj::Draw(QPainter &, COLORREF, const QFont &) {}

void CDrawObj::DrawHandles(QPainter &painter, int state)
{
    if (state != 1 && state != 2)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int n = 1; n <= HandleCount(); ++n) {
        CFloatPoint p = HandlePoint(n);
        // The point is mapped in place to window pixels.
        ImageToScreen(p);
        // The box runs 3 pixels on each side of the truncated centre: 7 pixels in all.
        painter.fillRect(QRect(TruncCoord(p.x) - 3, TruncCoord(p.y) - 3, 7, 7), Qt::white);
    }
    painter.restore();
}

void CDrawObj::MoveTo(const CFloatRect &position)
{
    if (position == m_position)
        return;
    Invalidate();
    m_position = position;
    Invalidate();
}

CFloatRect CDrawObj::HandleRect(int n) const
{
    CFloatPoint p = HandlePoint(n);
    ImageToScreen(p);
    // The box is built in window pixels and mapped back, so a handle stays 6 window pixels wide at
    // any zoom: at zoom 2 it spans 3 image pixels.
    CFloatRect box(p.x - kHandleReach, p.y - kHandleReach, p.x + kHandleReach, p.y + kHandleReach);
    ScreenToImage(box);
    return box;
}

namespace {

bool holds(const CFloatRect &r, float x, float y)
{
    // The box is half-open: the left and top edges count as inside, the right and bottom edges do
    // not.
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

} // namespace

int CDrawObj::HitTest(float x, float y, bool selected)
{
    if (selected) {
        // Where handle boxes overlap on a small object, the lowest-numbered handle wins.
        for (int n = 1; n <= HandleCount(); ++n) {
            if (holds(HandleRect(n), x, y))
                return n;
        }
        return 0;
    }
    CFloatRect bounds = m_position;
    // Drags can leave left above right, so the test uses a normalised copy.
    bounds.NormalizeRect();
    return holds(bounds, x, y) ? 1 : 0;
}

bool CDrawObj::Intersects(const CFloatRect &rect)
{
    CFloatRect bounds = m_position;
    bounds.NormalizeRect();
    // Bounds without area still cover the pixels they run through.
    if (bounds.left == bounds.right)
        bounds.InflateRect(0.5f, 0.0f);
    // A vertical line from (5,0) to (5,10) becomes 4.5 to 5.5 wide, so AreasOverlap can find a
    // positive width.
    if (bounds.top == bounds.bottom)
        bounds.InflateRect(0.0f, 0.5f);
    return AreasOverlap(bounds, rect);
}

bool CDrawObj::LiesWithin(const CFloatRect &rect)
{
    CFloatRect bounds = m_position;
    CFloatRect outer = rect;
    bounds.NormalizeRect();
    outer.NormalizeRect();
    return outer.left <= bounds.left && bounds.right <= outer.right && outer.top <= bounds.top &&
           bounds.bottom <= outer.bottom;
}

void CDrawObj::DragHandle(int n, float x, float y)
{
    // Only the edges under the handle move. Dragging handle 5 left past the left edge leaves right
    // below left.
    CFloatRect r = m_position;
    switch (n) {
    case 2:
        r.top = y;
        break;
    case 3:
        r.right = x;
        r.top = y;
        break;
    case 4:
        r.right = x;
        break;
    case 5:
        r.right = x;
        r.bottom = y;
        break;
    case 6:
        r.bottom = y;
        break;
    case 7:
        r.left = x;
        r.bottom = y;
        break;
    case 8:
        r.left = x;
        break;
    default:
        r.left = x;
        r.top = y;
        break;
    }
    MoveTo(r);
}

void CDrawObj::OnOpen()
{
    EditProperties();
}

bool CDrawObj::RunPropertyEditor()
{
    const auto &editor = propertyEditor();
    // With no editor registered the answer is false, and EditProperties then repaints nothing.
    return editor && editor(*this);
}

void CDrawObj::EditProperties()
{
    if (RunPropertyEditor())
        Invalidate();
}

void CDrawObj::CopyStyleTo(CDrawObj &clone) const
{
    clone.m_bPen = m_bPen;
    clone.m_logpen = m_logpen;
    clone.m_bBrush = m_bBrush;
    clone.m_logbrush = m_logbrush;
}

std::unique_ptr<CDrawObj> CDrawObj::Clone() const
{
    auto clone = std::make_unique<CDrawObj>(m_position);
    CopyStyleTo(*clone);
    return clone;
}

void CDrawObj::Remove()
{
    // The object must have been made with new, and no caller may use the pointer afterwards.
    delete this;
}

bool CDrawObj::UpdateMeasurement()
{
    return true;
}

void CDrawObj::Invalidate()
{
    const auto &handler = repaintHandler();
    if (handler)
        handler();
}

int CDrawObj::PenWidthX() const
{
    // A width of zero or below draws as 1.
    return m_logpen.lopnWidth.x > 1 ? m_logpen.lopnWidth.x : 1;
}

void CDrawObj::EnsureSize(float cx, float cy)
{
    CFloatRect r = m_position;
    ImageToScreen(r);
    // e is twice the pen width. With pen 2 and cx 10, a 5-pixel-wide box grows to 14 window
    // pixels.
    const float e = float(m_logpen.lopnWidth.x) * 2.0f;
    if (std::fabs(r.left - r.right) < e + cx) {
        // The edge with the smaller coordinate stays where it is, and the other edge is pushed
        // outward.
        if (r.left < r.right)
            r.right = r.left + e + cx;
        else
            r.left = r.right + e + cx;
    }
    if (std::fabs(r.top - r.bottom) < e + cy) {
        if (r.top < r.bottom)
            r.bottom = r.top + e + cy;
        else
            r.top = r.bottom + e + cy;
    }
    ScreenToImage(r);
    m_position = r;
}

CRect CDrawObj::RepaintRect(float margin) const
{
    CFloatRect r = m_position;
    r.NormalizeRect();
    // The margin is added in image pixels before mapping, so it scales with the zoom.
    r.InflateRect(margin, margin);
    ImageToScreen(r);
    return CRect(RoundCoord(r.left), RoundCoord(r.top), RoundCoord(r.right), RoundCoord(r.bottom));
}

void CDrawObj::SetRepaintHandler(std::function<void()> handler)
{
    repaintHandler() = std::move(handler);
}

void CDrawObj::SetPropertyEditor(std::function<bool(CDrawObj &)> editor)
{
    propertyEditor() = std::move(editor);
}
