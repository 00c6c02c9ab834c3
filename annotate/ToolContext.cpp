/*
 * Builds one set of tools for a context and lets the context find, configure and cancel them
 * through m_tools. The tools fill m_tools themselves while ToolSet constructs them.
 */
#include "annotate/ToolContext.h"

#include "annotate/PolygonTool.h"
#include "annotate/SelectionTool.h"
#include "annotate/ShapeTool.h"

// The tools of every shape, made in the order the shapes are listed; each adds itself to the
// context's tool list as it is made.
struct ToolSet {
    // Members are constructed in declaration order, so m_tools lists the tools in that order.
    explicit ToolSet(CToolContext &context)
        : select(context), line(context, CAnnotationTool::lineShape),
          rectangle(context, CAnnotationTool::rectangleShape),
          roundRectangle(context, CAnnotationTool::roundRectangleShape),
          ellipse(context, CAnnotationTool::ellipseShape), arrow(context, CAnnotationTool::arrowShape),
          polygon(context), angle(context), trace(context), text(context)
    {
    }

    CSelectionTool select;
    CShapeTool line;
    CShapeTool rectangle;
    CShapeTool roundRectangle;
    CShapeTool ellipse;
    CShapeTool arrow;
    CPolygonTool polygon;
    CAngleTool angle;
    CTraceTool trace;
    CTextTool text;
};

CToolContext::CToolContext() : m_set(std::make_unique<ToolSet>(*this)) {}

CToolContext::~CToolContext() = default;

// Linear search; the first tool whose shape matches is returned.
CAnnotationTool *CToolContext::GetTool(int shape) const
{
    for (CAnnotationTool *tool : m_tools) {
        if (tool->Shape() == shape)
            return tool;
    }
    return nullptr;
}

CSelectionTool &CToolContext::SelectionTool() const
{
    return m_set->select;
}

void CToolContext::SetCellMapping(float zoom, int imageWidth, int imageHeight, float centerX, float centerY,
                                  float rowSpacing, float columnSpacing)
{
    // Every tool gets the same mapping, so whichever tool is active converts points alike.
    for (CAnnotationTool *tool : m_tools) {
        tool->m_fZoom = zoom;
        tool->m_nImageWidth = imageWidth;
        tool->m_nImageHeight = imageHeight;
        tool->m_fCenterX = centerX;
        tool->m_fCenterY = centerY;
        tool->SetPixelSpacing(rowSpacing, columnSpacing);
    }
}

void CToolContext::CancelAll(CAnnotationList *selection, CAnnotationList *objects)
{
    // Every tool is cancelled, not only the active one, so none keeps a half-drawn object; the
    // capture flag is cleared after all of them have run.
    for (CAnnotationTool *tool : m_tools)
        tool->OnCancel(selection, objects);
    m_bCaptured = false;
}

bool CToolContext::GetNetRect(CRect &rect) const
{
    // Only the selection tool draws a net.
    return m_set->select.GetNetRect(rect);
}
