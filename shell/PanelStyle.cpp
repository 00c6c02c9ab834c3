/*
 * Gives every panel the same look and layout. Each helper turns the SYSCOLOR globals into Qt
 * palette colours at the moment it is called, so a later colour change reaches only widgets styled
 * after it. The same module supplies the dialog font, its enlarged variant and the dialog-unit
 * conversion that the panels use to place their controls.
 */
#include "shell/PanelStyle.h"

#include "shell/AppGlobals.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

namespace {

constexpr int kDialogFontPoints = 9;
// Dialog units per average character width and per character height.
constexpr int kUnitsAcross = 4;
constexpr int kUnitsDown = 8;

} // namespace

QColor toQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QFont panelDialogFont()
{
    return QFont(QStringLiteral("宋体"), kDialogFontPoints);
}

QFont enlargedFont(const QFont &dialogFont)
{
    QFont enlarged = dialogFont;
    // Integer arithmetic truncates, so a 12-pixel font gives 144 / 10 = 14 pixels.
    enlarged.setPixelSize(QFontInfo(dialogFont).pixelSize() * 12 / 10);
    return enlarged;
}

QRect dialogUnitsToPixels(const QFont &dialogFont, const QRect &dialogUnits)
{
    const QFontMetrics metrics(dialogFont);
    const int across = metrics.averageCharWidth();
    const int down = metrics.height();
    // Each field is converted and truncated on its own: with a 7-pixel average width and a
    // 16-pixel height, (3, 1, 113, 62) becomes (5, 2, 197, 124).
    return QRect(dialogUnits.x() * across / kUnitsAcross, dialogUnits.y() * down / kUnitsDown,
                 dialogUnits.width() * across / kUnitsAcross, dialogUnits.height() * down / kUnitsDown);
}

void applyPanelColours(QWidget *panel)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, toQColor(g_crViewBk));
    palette.setColor(QPalette::WindowText, toQColor(g_crViewFont));
    palette.setColor(QPalette::Text, toQColor(g_crViewFont));
    panel->setPalette(palette);
    // Without auto-fill, the Window colour set above would not be painted behind the panel.
    panel->setAutoFillBackground(true);
}

void styleButton(QAbstractButton *button, const QFont &enlarged)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, toQColor(g_crViewButton));
    palette.setColor(QPalette::ButtonText, toQColor(g_crViewFont));
    button->setPalette(palette);
    button->setFont(enlarged);
}

void applyFieldColours(QWidget *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, toQColor(g_crViewForeground));
    palette.setColor(QPalette::Window, toQColor(g_crViewForeground));
    field->setPalette(palette);
}
