/*
 * Gives every mouse tool its base behaviour. Constructing a tool adds it to its context's tool
 * list. Button-down captures the mouse and records the down and last points in the context, which
 * all the context's tools share. Button-up releases the capture, and a release where the button
 * went down switches the context back to the selection shape. The object being drawn is kept in
 * m_pDrawing, and CheckedDrawing and OnCancel decide whether it is still in the lists. Host
 * requests go through the context's host and do nothing when it has none.
 */
#include "annotate/AnnotationTool.h"

#include "annotate/DrawObj.h"
#include "annotate/ToolContext.h"

#include <algorithm>

CDrawObj *AsDrawObj(CCellAnnotation *entry)
{
    // The cast gives null for an entry that is some other kind of cell annotation.
    return dynamic_cast<CDrawObj *>(entry);
}

bool ListContains(const CAnnotationList &list, const CDrawObj *object)
{
    // Only pointers are compared, and no entry or object is dereferenced, so a pointer to an
    // object already deleted with its cell can still be tested. A null object answers false
    // without a scan.
    return object && std::any_of(list.begin(), list.end(), [object](const CCellAnnotation *entry) {
               return entry == static_cast<const CCellAnnotation *>(object);
           });
}

CDrawObj *SoleObject(const CAnnotationList &list)
{
    // An empty list, a list of two or more, or a sole entry that is no CDrawObj all give null.
    return list.size() == 1 ? AsDrawObj(list.front()) : nullptr;
}

void SelectOnly(CAnnotationList &selection, CDrawObj *object)
{
    selection.clear();
    selection.push_back(object);
}

CAnnotationTool::CAnnotationTool(CToolContext &context, int shape) : m_context(context), m_nShape(shape)
{
    // Every tool enters its context's list here, where GetTool finds it by shape.
    context.m_tools.push_back(this);
}

void CAnnotationTool::OnLButtonDown(CAnnotationList &, CAnnotationList &, const MouseInput &input)
{
    SetCapture();
    m_context.m_ptDown = input.point;
    // Setting the last point to the down point too lets a release with no move between compare
    // equal in OnLButtonUp.
    m_context.m_ptLast = input.point;
}

void CAnnotationTool::OnLButtonDblClk(CAnnotationList &, CAnnotationList &, const MouseInput &) {}

void CAnnotationTool::OnLButtonUp(CAnnotationList &, CAnnotationList &, const MouseInput &input)
{
    ReleaseCapture();
    // A click without a drag hands the view back to the selection tool.
    if (input.point == m_context.m_ptDown)
        m_context.m_nShape = selectShape;
}

void CAnnotationTool::OnMouseMove(CAnnotationList &, CAnnotationList &, const MouseInput &input)
{
    m_context.m_ptLast = input.point;
    ShowCursor(Qt::ArrowCursor);
}

void CAnnotationTool::OnEditProperties(CAnnotationList &) {}

void CAnnotationTool::OnCancel(CAnnotationList *selection, CAnnotationList *objects)
{
    // Without the object list the drawing is only forgotten, never deleted.
    if (m_pDrawing && objects)
        DeleteFromLists(selection, *objects, m_pDrawing);
    m_pDrawing = nullptr;
}

CFloatPoint CAnnotationTool::ImagePoint(const CPoint &point) const
{
    CFloatPoint p(float(point.x), float(point.y));
    return ScreenToImage(p);
}

void CAnnotationTool::PrepareNewObject(CDrawObj &object) const
{
    object.CopyMappingFrom(*this);
}

CDrawObj *CAnnotationTool::CheckedDrawing(const CAnnotationList &objects)
{
    // Whatever was under way on that drawing ends with it, so no sizing or capture outlives it.
    if (m_pDrawing && !ListContains(objects, m_pDrawing))
        m_context.CancelAll(nullptr, nullptr);
    return m_pDrawing;
}

void CAnnotationTool::DeleteFromLists(CAnnotationList *selection, CAnnotationList &objects, CDrawObj *object)
{
    if (!ListContains(objects, object))
        return;
    // Where it was drawn is known only while it lives.
    const CRect where = object->RepaintRect(6.0f);
    objects.remove(object);
    if (selection)
        selection->remove(object);
    // Remove deletes the object, so it leaves both lists and its rectangle is taken before this
    // call.
    object->Remove();
    RepaintRect(where);
}

void CAnnotationTool::SetCapture()
{
    m_context.SetCaptured(true);
}

void CAnnotationTool::ReleaseCapture()
{
    m_context.SetCaptured(false);
}

bool CAnnotationTool::IsCaptured() const
{
    return m_context.IsCaptured();
}

void CAnnotationTool::Repaint() const
{
    // Without a host nothing is repainted. The same holds for the cursor calls below.
    if (CToolHost *host = m_context.Host())
        host->Repaint();
}

void CAnnotationTool::RepaintRect(const CRect &rect) const
{
    if (CToolHost *host = m_context.Host())
        host->RepaintRect(rect);
}

void CAnnotationTool::ShowCursor(Qt::CursorShape shape) const
{
    if (CToolHost *host = m_context.Host())
        host->SetCursor(shape);
}

void CAnnotationTool::ShowFreehandCursor() const
{
    if (CToolHost *host = m_context.Host())
        host->SetFreehandCursor();
}

bool CAnnotationTool::AskText(QString &text, QFont &font) const
{
    CToolHost *host = m_context.Host();
    // No host answers false, the same as a cancelled dialog.
    return host && host->AskText(text, font);
}
