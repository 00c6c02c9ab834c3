/*
 * Text annotations reuse CDrawRect's box and shape fields, but draw only their lines of text,
 * centred in the box at window scale. Lines splits the text at line feeds and drops carriage
 * returns. GetTextWidth, GetLineHeight and LineCount measure the text in its own font, and
 * RecalcTextBox passes those sizes plus a pen-based margin to EnsureSize after a drag or a
 * property edit. Hit tests skip handles and use the box, with the shape field still choosing a
 * region.
 */
#include "annotate/DrawText.h"

#include "annotate/PixelRegion.h"
#include "image/geometry/ScreenFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace {

QFont defaultGuiFont()
{
    return QGuiApplication::font();
}

} // namespace

CDrawText::CDrawText(const CFloatRect &position) : CDrawRect(position), m_font(defaultGuiFont())
{
    // The shape is set to rectangle so Intersects treats the box as a plain rectangle.
    m_nShape = rectangle;
}

CDrawText::CDrawText() : m_font(defaultGuiFont()) {}

DrawClass CDrawText::GetRuntimeClass() const
{
    return DrawClass::DrawText;
}

int CDrawText::HandleCount() const
{
    return 0;
}

void CDrawText::SetTextColour(COLORREF colour)
{
    m_crTextColour = colour;
    Invalidate();
}

QStringList CDrawText::Lines() const
{
    QStringList lines = m_text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

int CDrawText::LineCount() const
{
    // A trailing line feed counts as one more, empty, line, and empty text counts as one line, as
    // Lines' split also gives.
    return int(m_text.count(QLatin1Char('\n'))) + 1;
}

int CDrawText::GetTextWidth() const
{
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const QString &line : Lines())
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int CDrawText::GetLineHeight() const
{
    return QFontMetrics(m_font).lineSpacing();
}

void CDrawText::RecalcTextBox()
{
    const int margin = m_logpen.lopnWidth.x * 2 + 4;
    EnsureSize(float(margin + GetTextWidth()), float(margin + LineCount() * GetLineHeight()));
}

void CDrawText::Draw(QPainter &painter, COLORREF colour, const QFont &)
{
    CFloatRect box = m_position;
    box.NormalizeRect();
    ImageToScreen(box);
    const int lineHeight = GetLineHeight();
    // The box is shifted by half the spare space each way; text wider than the box gets a negative
    // shift and spills out evenly on both sides.
    box.left += (box.Width() - float(GetTextWidth())) * 0.5f;
    box.top += (box.Height() - float(LineCount() * lineHeight)) * 0.5f;

    painter.save();
    painter.setFont(PixelSizedFont(m_font));
    painter.setPen(ColourOf(colour));
    const int left = RoundCoord(box.left);
    int top = RoundCoord(box.top);
    // drawText takes a baseline, so each line is drawn an ascent below its top and the next line
    // starts one line spacing lower.
    const int ascent = QFontMetrics(m_font).ascent();
    for (const QString &line : Lines()) {
        painter.drawText(QPoint(left, top + ascent), line);
        top += lineHeight;
    }
    painter.restore();
}

int CDrawText::HitTest(float x, float y, bool selected)
{
    // A selected text reports 0 without asking the base class; an unselected one is tested by the
    // base class as unselected.
    if (selected)
        return 0;
    return CDrawObj::HitTest(x, y, false);
}

bool CDrawText::Intersects(const CFloatRect &rect)
{
    CFloatRect box = m_position;
    box.NormalizeRect();
    if (!AreasOverlap(box, rect))
        return false;
    CFloatRect target = rect;
    target.NormalizeRect();
    const CRect pixels(RoundCoord(target.left), RoundCoord(target.top), RoundCoord(target.right),
                       RoundCoord(target.bottom));
    switch (m_nShape) {
    case rectangle:
    // Here line kinds are treated as rectangles, so the whole box is a hit.
    case line:
    case arrowLine:
        return true;
    case roundRectangle:
        return PixelRegion::RoundRect(
                   CRect(TruncCoord(box.left), TruncCoord(box.top), TruncCoord(box.right), TruncCoord(box.bottom)),
                   TruncCoord(m_roundness.x), TruncCoord(m_roundness.y))
            .TouchesRect(pixels);
    case ellipse:
        return PixelRegion::Ellipse(
                   CRect(RoundCoord(box.left), RoundCoord(box.top), RoundCoord(box.right), RoundCoord(box.bottom)))
            .TouchesRect(pixels);
    default:
        return false;
    }
}

void CDrawText::DragHandle(int n, float x, float y)
{
    CDrawRect::DragHandle(n, x, y);
    // The box is regrown after the drag, so a handle drag cannot leave it smaller than the text.
    RecalcTextBox();
}

void CDrawText::EditProperties()
{
    // If the editor reports no change, the box and display are left as they are.
    if (!RunPropertyEditor())
        return;
    RecalcTextBox();
    Invalidate();
}

std::unique_ptr<CDrawObj> CDrawText::Clone() const
{
    auto clone = std::make_unique<CDrawText>(m_position);
    CopyStyleTo(*clone);
    clone->m_nShape = m_nShape;
    clone->m_roundness = m_roundness;
    clone->m_text = m_text;
    clone->m_nKindCopy = m_nKindCopy;
    return clone;
}

bool CDrawText::UpdateMeasurement()
{
    // Returns true without touching the area or length, so a text never takes up the global
    // measurement.
    return true;
}
