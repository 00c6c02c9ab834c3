/*
 * Recolours a dialog from the view colours of SysColours. It builds one palette for the whole
 * dialog, plus a copy of it for each value edit.
 */
#include "settings/ui/DialogColours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace {

QColor colourOf(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

void applyDialogColours(QWidget &dialog, const SysColours &colours, const QList<QLineEdit *> &valueEdits)
{
    QPalette palette = dialog.palette();
    const QColor text = colourOf(colours.viewFont);
    const QColor background = colourOf(colours.viewBk);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    dialog.setPalette(palette);
    // Without auto fill the Window role would not be painted, so the dialog's own background would
    // not show the view background.
    dialog.setAutoFillBackground(true);
    for (QLineEdit *edit : valueEdits) {
        QPalette editPalette = palette;
        editPalette.setColor(QPalette::Base, colourOf(colours.viewForeground));
        edit->setPalette(editPalette);
    }
}
