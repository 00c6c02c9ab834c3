#include "annotate/ShapeTool.h"

#include "annotate/DrawText.h"
#include "annotate/SelectionTool.h"
#include "annotate/ToolContext.h"

#include <QGuiApplication>

#include <memory>

namespace {

int rectKindOf(int shape)
{
    switch (shape) {
    case CAnnotationTool::lineShape:
        return CDrawRect::line;
    case CAnnotationTool::roundRectangleShape:
        return CDrawRect::roundRectangle;
    case CAnnotationTool::ellipseShape:
        return CDrawRect::ellipse;
    case CAnnotationTool::arrowShape:
        return CDrawRect::arrowLine;
    default:
        return CDrawRect::rectangle;
    }
}

} // namespace

QFont g_lfText;

CShapeTool::CShapeTool(CToolContext &context, int shape) : CAnnotationTool(context, shape) {}

void CShapeTool::OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    CAnnotationTool::OnLButtonDown(selection, objects, input);
    const CFloatPoint p = ImagePoint(input.point);
    auto *shape = new CDrawRect(CFloatRect(p.x, p.y, p.x, p.y));
    PrepareNewObject(*shape);
    g_fLastMeasurement = 0.0f;
    shape->m_nShape = rectKindOf(Shape());
    if (shape->m_nShape == CDrawRect::arrowLine)
        shape->m_logbrush.lbColor = RGB(0, 0, 0);
    objects.push_back(shape);
    SelectOnly(selection, shape);
    m_pDrawing = shape;
    Repaint();
    // Handle 1 is (left, top): the drag moves it while the pressed point stays as the other corner.
    m_context.SelectionTool().StartSizing(1, input.point);
}

void CShapeTool::OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    CSelectionTool &selector = m_context.SelectionTool();
    if (input.point == m_context.m_ptDown) {
        // No drag: nothing is drawn and the click selects what lies under it.
        if (CDrawObj *drawn = CheckedDrawing(objects))
            DeleteFromLists(&selection, objects, drawn);
        selector.OnLButtonDown(selection, objects, input);
    }
    m_pDrawing = nullptr;
    CDrawObj *first = selection.empty() ? nullptr : AsDrawObj(selection.front());
    if (IsCaptured() && first && first->IsKindOf(DrawClass::DrawRect))
        static_cast<CDrawRect *>(first)->Measure(*this);
    selector.OnLButtonUp(selection, objects, input);
}

void CShapeTool::OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    ShowCursor(Qt::CrossCursor);
    m_context.SelectionTool().OnMouseMove(selection, objects, input);
}

CTextTool::CTextTool(CToolContext &context) : CShapeTool(context, textShape)
{
    // The font is shared by every view: only the first text tool, made once the application
    // exists, starts it at the default GUI font.
    static const bool started = [] {
        g_lfText = QGuiApplication::font();
        return true;
    }();
    (void)started;
}

void CTextTool::OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    CAnnotationTool::OnLButtonDown(selection, objects, input);
    const CFloatPoint p = ImagePoint(input.point);
    auto text = std::make_unique<CDrawText>(CFloatRect(p, 5.0f, 5.0f));
    PrepareNewObject(*text);
    QString typed;
    QFont font = g_lfText;
    const bool accepted = AskText(typed, font);
    // The click ended in the dialog; its release never belongs to the view.
    ReleaseCapture();
    if (!accepted)
        return;
    g_lfText = font;
    text->m_font = g_lfText;
    text->m_text = typed;
    text->RecalcTextBox();
    CDrawText *placed = text.release();
    objects.push_back(placed);
    SelectOnly(selection, placed);
    Repaint();
    placed->Invalidate();
}

void CTextTool::OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    m_context.SelectionTool().OnLButtonDblClk(selection, objects, input);
}

void CTextTool::OnLButtonUp(CAnnotationList &, CAnnotationList &, const MouseInput &)
{
    // The press that opened the dialog was finished there; the tool stays for the next text.
    ReleaseCapture();
}

void CTextTool::OnMouseMove(CAnnotationList &, CAnnotationList &, const MouseInput &)
{
    ShowCursor(Qt::IBeamCursor);
}
