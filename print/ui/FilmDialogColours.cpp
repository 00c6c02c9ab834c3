/*
 * Copies the stored background and text COLORREF values into the widget's palette window roles and
 * makes the widget paint that background itself.
 */
#include "print/ui/FilmDialogColours.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace {

QColor toColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

void applyFilmDialogColours(QWidget &widget, const FilmDialogColours &colours)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, toColor(colours.background));
    palette.setColor(QPalette::WindowText, toColor(colours.text));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}
