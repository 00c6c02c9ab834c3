/*
 * Moves line and text settings between an annotation and the value structs a property editor works
 * on, clamping widths and arrow sizes both on load and on store. Line settings apply to every
 * object; the round pen only to DrawRect objects, arrow settings only to DrawRect arrow lines, and
 * text settings only to DrawText objects, each checked by runtime class before the static_cast.
 */
#include "annotate/PropertyValues.h"

#include "annotate/DrawText.h"

#include <algorithm>

namespace {

const CDrawRect *arrowLineOf(const CDrawObj &object)
{
    // Null for every other class or shape, which both load and store use to skip the arrow fields.
    if (object.GetRuntimeClass() != DrawClass::DrawRect)
        return nullptr;
    const auto &shape = static_cast<const CDrawRect &>(object);
    return shape.m_nShape == CDrawRect::arrowLine ? &shape : nullptr;
}

} // namespace

int ClampLineWidth(int width)
{
    return std::clamp(width, 0, kMaxLineWidth);
}

int ClampArrowSize(int size)
{
    return std::clamp(size, kMinArrowSize, kMaxArrowSize);
}

LineProperties LoadLineProperties(const CDrawObj &object)
{
    LineProperties values;
    values.transparent = !object.m_bBrush;
    // A disabled pen loads as width 0, and StoreLineProperties reads width 0 as no pen, so the
    // pair round-trips.
    values.lineWidth = object.m_bPen ? ClampLineWidth(object.m_logpen.lopnWidth.x) : 0;
    values.lineColour = object.m_logpen.lopnColor;
    values.fillColour = object.m_logbrush.lbColor;
    values.lineStyle = object.m_nLineStyle;
    // For other classes roundPen keeps its default value.
    values.roundPenEdited = object.GetRuntimeClass() == DrawClass::DrawRect;
    if (values.roundPenEdited)
        values.roundPen = object.m_bRoundPen;
    if (const CDrawRect *arrowLine = arrowLineOf(object)) {
        values.arrowsEnabled = true;
        values.startSize = ClampArrowSize(arrowLine->m_nStartArrowSize);
        values.endSize = ClampArrowSize(arrowLine->m_nEndArrowSize);
        values.startStyle = arrowLine->m_nStartArrow;
        values.endStyle = arrowLine->m_nEndArrow;
    }
    return values;
}

void StoreLineProperties(const LineProperties &values, CDrawObj &object)
{
    object.m_bBrush = !values.transparent;
    const int width = ClampLineWidth(values.lineWidth);
    object.m_bPen = width != 0;
    // With width 0 the old pen width stays stored, though the pen is switched off.
    if (width != 0)
        object.m_logpen.lopnWidth = CPoint(width, width);
    object.m_logpen.lopnColor = values.lineColour;
    object.m_logbrush.lbColor = values.fillColour;
    object.m_nLineStyle = values.lineStyle;
    if (object.GetRuntimeClass() == DrawClass::DrawRect)
        object.m_bRoundPen = values.roundPen;
    if (!arrowLineOf(object))
        return;
    auto &arrowLine = static_cast<CDrawRect &>(object);
    arrowLine.m_nStartArrowSize = ClampArrowSize(values.startSize);
    arrowLine.m_nEndArrowSize = ClampArrowSize(values.endSize);
    arrowLine.m_nStartArrow = values.startStyle;
    arrowLine.m_nEndArrow = values.endStyle;
}

std::optional<TextProperties> LoadTextProperties(const CDrawObj &object)
{
    if (object.GetRuntimeClass() != DrawClass::DrawText)
        return std::nullopt;
    const auto &text = static_cast<const CDrawText &>(object);
    TextProperties values;
    values.text = text.m_text;
    values.font = text.m_font;
    values.kind = text.m_nShape;
    values.secondStyle = text.m_nSecondStyle;
    return values;
}

void StoreTextProperties(const TextProperties &values, CDrawObj &object)
{
    if (object.GetRuntimeClass() != DrawClass::DrawText)
        return;
    auto &text = static_cast<CDrawText &>(object);
    text.m_text = values.text;
    // The font is replaced only when one was chosen; otherwise the annotation keeps its own.
    if (values.fontChosen)
        text.m_font = values.font;
    // An empty choice keeps what the annotation had rather than storing -1.
    if (values.kind >= 0) {
        text.m_nShape = values.kind;
        text.m_nKindCopy = values.kind;
    }
    if (values.secondStyle >= 0)
        text.m_nSecondStyle = values.secondStyle;
}
