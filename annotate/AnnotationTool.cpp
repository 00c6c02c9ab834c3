#include "annotate/AnnotationTool.h"

#include "annotate/DrawObj.h"

#include <algorithm>

namespace {

// Every live tool in the order it was made; kept apart from the tools so it exists before the
// first of them is built and after the last is gone.
std::vector<CAnnotationTool*>& registry()
{
    static std::vector<CAnnotationTool*> tools;
    return tools;
}

}  // namespace

// Builds the tools of every shape on first use; defined with them in ToolSet.cpp.
void EnsureToolsMade();

CDrawObj* AsDrawObj(CCellAnnotation* entry)
{
    return dynamic_cast<CDrawObj*>(entry);
}

bool ListContains(const CAnnotationList& list, const CDrawObj* object)
{
    return object && std::any_of(list.begin(), list.end(), [object](const CCellAnnotation* entry) {
               return entry == static_cast<const CCellAnnotation*>(object);
           });
}

CDrawObj* SoleObject(const CAnnotationList& list)
{
    return list.size() == 1 ? AsDrawObj(list.front()) : nullptr;
}

void SelectOnly(CAnnotationList& selection, CDrawObj* object)
{
    selection.clear();
    selection.push_back(object);
}

CAnnotationTool::CAnnotationTool(int shape) : m_nShape(shape)
{
    registry().push_back(this);
}

CAnnotationTool::~CAnnotationTool()
{
    auto& tools = registry();
    tools.erase(std::remove(tools.begin(), tools.end(), this), tools.end());
}

const std::vector<CAnnotationTool*>& CAnnotationTool::Tools()
{
    EnsureToolsMade();
    return registry();
}

CAnnotationTool* CAnnotationTool::GetTool(int shape)
{
    for (CAnnotationTool* tool : Tools()) {
        if (tool->m_nShape == shape) return tool;
    }
    return nullptr;
}

void CAnnotationTool::SetCellMapping(float zoom, int imageWidth, int imageHeight, float centerX, float centerY,
                                     float rowSpacing, float columnSpacing)
{
    for (CAnnotationTool* tool : Tools()) {
        tool->m_fZoom = zoom;
        tool->m_nImageWidth = imageWidth;
        tool->m_nImageHeight = imageHeight;
        tool->m_fCenterX = centerX;
        tool->m_fCenterY = centerY;
        tool->SetPixelSpacing(rowSpacing, columnSpacing);
    }
}

void CAnnotationTool::SetHost(CToolHost* host)
{
    s_pHost = host;
}

void CAnnotationTool::CancelAll(CAnnotationList* selection, CAnnotationList* objects)
{
    for (CAnnotationTool* tool : Tools()) tool->OnCancel(selection, objects);
    ReleaseCapture();
}

void CAnnotationTool::OnLButtonDown(CAnnotationList&, CAnnotationList&, const MouseInput& input)
{
    SetCapture();
    s_ptDown = input.point;
    s_ptLast = input.point;
}

void CAnnotationTool::OnLButtonDblClk(CAnnotationList&, CAnnotationList&, const MouseInput&) {}

void CAnnotationTool::OnLButtonUp(CAnnotationList&, CAnnotationList&, const MouseInput& input)
{
    ReleaseCapture();
    // A click without a drag hands the view back to the selection tool.
    if (input.point == s_ptDown) s_nShape = selectShape;
}

void CAnnotationTool::OnMouseMove(CAnnotationList&, CAnnotationList&, const MouseInput& input)
{
    s_ptLast = input.point;
    ShowCursor(Qt::ArrowCursor);
}

void CAnnotationTool::OnEditProperties(CAnnotationList&) {}

void CAnnotationTool::OnCancel(CAnnotationList* selection, CAnnotationList* objects)
{
    if (m_pDrawing && objects) DeleteFromLists(selection, *objects, m_pDrawing);
    m_pDrawing = nullptr;
}

CFloatPoint CAnnotationTool::ImagePoint(const CPoint& point) const
{
    CFloatPoint p(float(point.x), float(point.y));
    return ScreenToImage(p);
}

void CAnnotationTool::PrepareNewObject(CDrawObj& object) const
{
    object.CopyMappingFrom(*this);
}

CDrawObj* CAnnotationTool::CheckedDrawing(const CAnnotationList& objects)
{
    // Whatever was under way on that drawing ends with it, so no sizing or capture outlives it.
    if (m_pDrawing && !ListContains(objects, m_pDrawing)) CancelAll(nullptr, nullptr);
    return m_pDrawing;
}

void CAnnotationTool::DeleteFromLists(CAnnotationList* selection, CAnnotationList& objects, CDrawObj* object)
{
    if (!ListContains(objects, object)) return;
    // Where it was drawn is known only while it lives.
    const CRect where = object->RepaintRect(6.0f);
    objects.remove(object);
    if (selection) selection->remove(object);
    object->Remove();
    RepaintRect(where);
}

void CAnnotationTool::Repaint()
{
    if (s_pHost) s_pHost->Repaint();
}

void CAnnotationTool::RepaintRect(const CRect& rect)
{
    if (s_pHost) s_pHost->RepaintRect(rect);
}

void CAnnotationTool::ShowCursor(Qt::CursorShape shape)
{
    if (s_pHost) s_pHost->SetCursor(shape);
}

void CAnnotationTool::ShowFreehandCursor()
{
    if (s_pHost) s_pHost->SetFreehandCursor();
}

bool CAnnotationTool::AskText(QString& text, QFont& font)
{
    return s_pHost && s_pHost->AskText(text, font);
}
