/*
 * Handles the selection tool's mouse gestures. A press grabs a handle of the sole selected object
 * (size mode), hits an object (move mode), or starts a net over empty space. Moves then drag the
 * selection or stretch the net, and the release selects what lies inside the net or measures what
 * was sized. m_nMode and m_nDragHandle carry the gesture from press to release, and m_ptLastMove
 * lets each move apply only the step since the last one. Shape tools call StartSizing after making
 * a new object, so the same drag code grows it.
 */
#include "annotate/SelectionTool.h"

#include "annotate/DrawPoly.h"
#include "annotate/DrawText.h"
#include "annotate/ToolContext.h"

namespace {

// Orders the corners whichever way the drag went: a (50,40) and b (10,20) give left 10, top 20,
// right 50, bottom 40.
CRect normalisedRect(const CPoint &a, const CPoint &b)
{
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    return r;
}

} // namespace

CSelectionTool::CSelectionTool(CToolContext &context) : CAnnotationTool(context, selectShape) {}

void CSelectionTool::OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    const CFloatPoint p = ImagePoint(input.point);
    // Reset first so a press that hits nothing, with no objects to net, leaves no mode from the
    // last gesture.
    m_nMode = none;
    HideNet();
    CDrawObj *sole = SoleObject(selection);
    if (sole)
        m_nDragHandle = sole->HitTest(p.x, p.y, true);
    // A handle of a sole selected object wins over any object lying on top of it.
    if (sole && m_nDragHandle != 0)
        m_nMode = size;
    else
        ClickObjects(selection, objects, input);
    // The first move's step is measured from the press point.
    m_ptLastMove = input.point;
    CAnnotationTool::OnLButtonDown(selection, objects, input);
}

void CSelectionTool::ClickObjects(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    const CFloatPoint p = ImagePoint(input.point);
    // A one-image-pixel square at the click stands in for the point in the intersection test.
    const CFloatRect pixel(p.x, p.y, p.x + 1.0f, p.y + 1.0f);
    // The last hit in drawing order is the one on top.
    CDrawObj *hit = nullptr;
    // Every object is tested and a later hit replaces an earlier one, so the topmost object wins.
    for (CCellAnnotation *entry : objects) {
        CDrawObj *object = AsDrawObj(entry);
        if (object && object->Intersects(pixel))
            hit = object;
    }
    const bool shift = (input.flags & MK_SHIFT) != 0;
    if (hit) {
        m_nMode = move;
        // A hit on an object already selected keeps the whole selection, so a group can be moved
        // together; Shift adds an unselected hit instead of replacing the selection.
        if (!ListContains(selection, hit)) {
            if (!shift)
                selection.clear();
            selection.push_back(hit);
            Repaint();
        }
        return;
    }
    // A press on empty space without Shift drops the selection; a net is only started when there
    // is something it could catch.
    if (!shift && !selection.empty()) {
        selection.clear();
        Repaint();
    }
    if (!objects.empty()) {
        m_nMode = net;
        ShowNet(input.point, input.point);
    }
}

void CSelectionTool::OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    const CFloatPoint p = ImagePoint(input.point);
    // Without capture a move only sets the cursor: a handle cursor over a handle of the sole
    // selected object, otherwise the base tool's.
    if (!IsCaptured()) {
        // A drawing tool keeps its own cursor.
        if (m_context.m_nShape != selectShape)
            return;
        if (CDrawObj *sole = SoleObject(selection)) {
            const int handle = sole->HitTest(p.x, p.y, true);
            if (handle != 0) {
                ShowCursor(sole->HandleCursor(handle));
                return;
            }
        }
        CAnnotationTool::OnMouseMove(selection, objects, input);
        return;
    }
    if (m_nMode == net) {
        if (objects.empty())
            return;
        // The net always spans from the press point to the current point, not from the previous
        // move.
        ShowNet(m_context.m_ptDown, input.point);
        CAnnotationTool::OnMouseMove(selection, objects, input);
        return;
    }
    DragSelection(selection, p);
    // Updated after the drag so the next move's step starts here.
    m_ptLastMove = input.point;
    m_context.m_ptLast = input.point;
    // While the selection tool itself sizes, the cursor follows the dragged handle; when a drawing
    // tool forwarded the move, the early returns leave its cursor alone.
    if (m_nMode == size && m_context.m_nShape == selectShape) {
        if (CDrawObj *first = selection.empty() ? nullptr : AsDrawObj(selection.front()))
            ShowCursor(first->HandleCursor(m_nDragHandle));
        return;
    }
    if (m_context.m_nShape != selectShape)
        return;
    CAnnotationTool::OnMouseMove(selection, objects, input);
}

void CSelectionTool::DragSelection(CAnnotationList &selection, const CFloatPoint &to)
{
    // Both points are mapped to image pixels before subtracting, so the step matches the object
    // coordinates at any zoom.
    const CFloatPoint from = ImagePoint(m_ptLastMove);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    for (CCellAnnotation *entry : selection) {
        CDrawObj *object = AsDrawObj(entry);
        if (!object)
            continue;
        // Moving offsets every selected object by the same step; sizing hands the absolute image
        // point to the handle, so no error builds up across moves.
        if (m_nMode == move) {
            CFloatRect moved = object->m_position;
            moved.OffsetRect(dx, dy);
            object->MoveTo(moved);
        } else if (m_nMode == size && m_nDragHandle != 0) {
            object->DragHandle(m_nDragHandle, to.x, to.y);
        }
    }
    // The label follows the handle instead of showing whatever was measured last elsewhere.
    if (m_nMode == size)
        MeasureSized(selection);
}

void CSelectionTool::OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    // Only a gesture that holds the capture is finished here; the base tool then ends the press.
    if (IsCaptured()) {
        if (m_nMode == net && !objects.empty()) {
            HideNet();
            Repaint();
            SelectInsideNet(selection, objects);
        } else if (m_nMode == size) {
            // The mode is cleared before measuring so the final size is measured once the drag is
            // over.
            m_nMode = none;
            MeasureSized(selection);
            Repaint();
        } else if (m_nMode != none) {
            Repaint();
        }
    }
    CAnnotationTool::OnLButtonUp(selection, objects, input);
}

void CSelectionTool::SelectInsideNet(CAnnotationList &selection, CAnnotationList &objects)
{
    // A click without a drag is no net: it would pick objects that have no size at that point.
    if (m_context.m_ptDown == m_context.m_ptLast)
        return;
    // The net is built in window pixels and then mapped to image pixels for the test against
    // object positions.
    const CRect window = normalisedRect(m_context.m_ptDown, m_context.m_ptLast);
    CFloatRect net(float(window.left), float(window.top), float(window.right), float(window.bottom));
    ScreenToImage(net);
    for (CCellAnnotation *entry : objects) {
        CDrawObj *object = AsDrawObj(entry);
        // Only objects wholly inside the net are added; the current selection is kept, so with
        // Shift held the net adds to it.
        if (object && object->LiesWithin(net) && !ListContains(selection, object)) {
            selection.push_back(object);
            Repaint();
        }
    }
}

void CSelectionTool::MeasureSized(const CAnnotationList &selection)
{
    CDrawObj *first = selection.empty() ? nullptr : AsDrawObj(selection.front());
    // The first selected object is measured when it is of the rectangle kind, even when more are
    // selected.
    if (first && first->IsKindOf(DrawClass::DrawRect))
        static_cast<CDrawRect *>(first)->Measure(*this);
    CDrawObj *sole = SoleObject(selection);
    if (!sole)
        return;
    const bool polygon = sole->IsKindOf(DrawClass::DrawPoly);
    // A traced region is measured only from two points on, while a polygon is measured with any
    // count.
    const bool traced = sole->IsKindOf(DrawClass::DrawAutoPoly) && static_cast<CDrawPoly *>(sole)->m_points.size() >= 2;
    if (polygon || traced)
        g_fLastMeasurement = static_cast<CDrawPoly *>(sole)->MeasureInImage(*this);
}

void CSelectionTool::OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    CDrawObj *sole = SoleObject(selection);
    if (sole && sole->IsKindOf(DrawClass::DrawText)) {
        auto *text = static_cast<CDrawText *>(sole);
        QString typed = text->m_text;
        // The dialog starts from the font of the last text, not from this text's own.
        QFont font = g_lfText;
        // A cancelled dialog leaves the text and the shared font unchanged; on OK the chosen font
        // also becomes the start for the next text.
        if (AskText(typed, font)) {
            text->m_text = typed;
            g_lfText = font;
            text->m_font = g_lfText;
            // The box is recomputed from the new text and font before the old area is invalidated.
            text->RecalcTextBox();
            text->Invalidate();
        }
    }
    CAnnotationTool::OnLButtonDblClk(selection, objects, input);
}

void CSelectionTool::OnEditProperties(CAnnotationList &selection)
{
    if (CDrawObj *sole = SoleObject(selection))
        sole->EditProperties();
}

void CSelectionTool::OnCancel(CAnnotationList *selection, CAnnotationList *objects)
{
    if (m_bNetShown) {
        HideNet();
        Repaint();
    }
    // Cleared so the next press starts with no mode or handle from an interrupted gesture.
    m_nMode = none;
    m_nDragHandle = 0;
    CAnnotationTool::OnCancel(selection, objects);
}

bool CSelectionTool::GetNetRect(CRect &rect) const
{
    // `rect` is left untouched while no net is shown.
    if (m_bNetShown)
        rect = m_rcNet;
    return m_bNetShown;
}

void CSelectionTool::StartSizing(int handle, const CPoint &point)
{
    // Puts the tool in size mode without a press on a handle; `point` is where the first move's
    // step is measured from.
    m_nMode = size;
    m_nDragHandle = handle;
    m_ptLastMove = point;
}

void CSelectionTool::ShowNet(const CPoint &from, const CPoint &to)
{
    m_bNetShown = true;
    // Stored in window pixels and repainted so the view draws the new net.
    m_rcNet = normalisedRect(from, to);
    Repaint();
}

void CSelectionTool::HideNet()
{
    // Only clears the flag; callers repaint when the net must vanish at once.
    m_bNetShown = false;
}
