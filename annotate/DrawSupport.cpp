/*
 * Converts stored colour, pen and brush records into Qt colours, pens and brushes, and formats and
 * places the number labels the annotation objects draw.
 */
#include "annotate/DrawSupport.h"

#include <QFontMetrics>
#include <QPainter>

QColor ColourOf(COLORREF colour)
{
    // Only the red, green and blue bytes are used, so the colour is always opaque.
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

namespace {

std::optional<Qt::BrushStyle> hatchStyle(std::uintptr_t hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    case HS_DIAGCROSS:
        return Qt::DiagCrossPattern;
    default:
        // An unknown hatch gives no style, which makes CreateFillBrush return nothing.
        return std::nullopt;
    }
}

} // namespace

std::optional<QBrush> CreateFillBrush(const DrawBrush &record)
{
    switch (record.lbStyle) {
    case BS_SOLID:
        return QBrush(ColourOf(record.lbColor), Qt::SolidPattern);
    case BS_NULL:
        // A null brush is still a value, so drawing goes on with no fill.
        return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        const auto style = hatchStyle(record.lbHatch);
        if (!style)
            return std::nullopt;
        return QBrush(ColourOf(record.lbColor), *style);
    }
    default:
        return std::nullopt;
    }
}

QPen SolidPen(int width, COLORREF colour)
{
    QPen pen(ColourOf(colour));
    pen.setStyle(Qt::SolidLine);
    // Widths of zero or below are drawn one pixel wide.
    pen.setWidth(width > 1 ? width : 1);
    // Thin lines end flat so a line covers exactly its pixels; wide ones end round.
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QString MeasurementLabel(float value, bool isArea, bool spacingKnown)
{
    const char *unit = spacingKnown ? (isArea ? "平方毫米" : "毫米") : "像素";
    // Qt's formatting writes a decimal point whatever the user's locale.
    return QString::asprintf("%10.2f", double(value)) + QString::fromUtf8(unit);
}

QString AngleLabel(float degrees)
{
    return QString::asprintf("%10.2f", double(degrees)) + QStringLiteral("°");
}

void DrawLabel(QPainter &painter, const QString &text, int x, int y, bool centred)
{
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const int left = centred ? x - width / 2 : x;
    // drawText places the baseline, so the ascent is added to put the text's top edge at y.
    painter.drawText(QPoint(left, y + metrics.ascent()), text);
}
