#pragma once
// Pens, brushes, colours and labels shared by the annotation objects.

#include "platform/WinTypes.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;
class QFont;

// Brush record styles and hatches, numbered as the stored brush records number them.
enum : unsigned { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum : unsigned { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };

// Outline pen record: style (stored, not used for drawing), width (x is drawn, y corrects line
// ends), colour (stored; drawing uses the colour the cell passes).
struct DrawPen {
    unsigned lopnStyle = 0;
    CPoint lopnWidth{1, 1};
    COLORREF lopnColor = RGB(0, 255, 0);
};

// Fill brush record.
struct DrawBrush {
    unsigned lbStyle = BS_SOLID;
    COLORREF lbColor = RGB(255, 255, 0);
    std::uintptr_t lbHatch = 0;
};

QColor ColourOf(COLORREF colour);

// The fill brush the record describes; nothing for a style or hatch no brush can be made from.
std::optional<QBrush> CreateFillBrush(const DrawBrush &record);

// A solid pen of `width` window pixels with round ends and joins, as wide GDI pens have.
QPen SolidPen(int width, COLORREF colour);

// "%10.2f" followed by the unit: square millimetres or millimetres when the spacing is known,
// otherwise pixels.
QString MeasurementLabel(float value, bool isArea, bool spacingKnown);
// An angle in degrees, laid out as a measurement: "%10.2f°".
QString AngleLabel(float degrees);

// Draws text whose top edge is at y; centred on x, or starting at x.
void DrawLabel(QPainter &painter, const QString &text, int x, int y, bool centred);
