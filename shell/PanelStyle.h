#pragma once
// What every panel of the panel bar shares: the SYSCOLOR colours as Qt colours, the 9-point dialog
// font and the buttons' enlarged one, and placing controls in dialog units.

#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QRect>

class QAbstractButton;
class QWidget;

QColor toQColor(COLORREF colour);

// The panels' dialog font: 9-point "宋体" (or what the desktop substitutes for it).
QFont panelDialogFont();
// The dialog font with its pixel height multiplied by 1.2, truncated toward zero (12 -> 14).
QFont enlargedFont(const QFont &dialogFont);

// Dialog units of `dialogFont` to pixels: a quarter of the average character width across, an
// eighth of the character height down.
QRect dialogUnitsToPixels(const QFont &dialogFont, const QRect &dialogUnits);

// Panel background and text colours (g_crViewBk, g_crViewFont) for `panel` and its children.
void applyPanelColours(QWidget *panel);
// A panel button: face g_crViewButton, text g_crViewFont, the enlarged font.
void styleButton(QAbstractButton *button, const QFont &enlarged);
// The background of sliders, edits and lists inside a panel: g_crViewForeground.
void applyFieldColours(QWidget *field);
