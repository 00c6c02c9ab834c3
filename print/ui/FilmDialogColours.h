#pragma once
// The panel colours the film dialogs paint with (the settings file's SYSCOLOR values).

#include "platform/WinTypes.h"

struct FilmDialogColours {
    COLORREF background = RGB(0, 0, 0);
    COLORREF text = RGB(255, 255, 255);
    COLORREF buttonFace = RGB(99, 182, 170);
    // Background of lists and edit fields.
    COLORREF field = RGB(172, 208, 212);
};

// Gives `widget` the colours' window background and text.
class QWidget;
void applyFilmDialogColours(QWidget &widget, const FilmDialogColours &colours);
