#pragma once
// What the colour, arrow-style and line-style pickers offer and how the keyboard moves through their
// popups, without any window: the tables, the cell an arrow key leads to, the cell marked as chosen
// and where a popup goes so that it stays on its screen.

#include "platform/WinTypes.h"

#include <QRect>

// The colour that "Automatic" stands for; never painted as a colour.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

struct NamedColour {
    COLORREF colour;
    const char *name;
};
struct NamedStyle {
    int style;
    const char *name;
};

constexpr int kColourCount = 40;
constexpr int kColourColumns = 8;
constexpr int kArrowStyleCount = 6;
constexpr int kArrowColumns = 3;
constexpr int kLineStyleCount = 9;

extern const NamedColour kColourTable[kColourCount];
extern const NamedStyle kArrowStyleTable[kArrowStyleCount];
extern const NamedStyle kLineStyleTable[kLineStyleCount];

// Cells of a colour popup besides the 40 colours.
enum ColourCell { kNoCell = -1, kCustomBox = -2, kDefaultBox = -3 };

enum class PickerKey { Up, Down, Left, Right };

// The cell an arrow key leads to in a grid of `count` cells, `columns` wide, that wraps from the
// last cell to the first; from no cell (-1) Down and Right lead to the first cell, Up and Left to
// the last.
int GridStep(int hot, PickerKey key, int count, int columns);
// The same in the colour grid with its "Automatic" and "More Colours..." boxes, either of which may
// be missing.
int ColourGridStep(int hot, PickerKey key, bool hasDefault, bool hasCustom);

// The cell marked when a colour popup opens: "Automatic" for CLR_DEFAULT, else the first entry of
// that colour, else "More Colours...", else none.
int ChosenColourCell(COLORREF initial, bool hasDefault, bool hasCustom);
// The cell of a style in a table of `count` styles numbered from 0; none outside it.
int ChosenStyleCell(int style, int count);

// A popup opened at `popup` moved so it stays on `screen`: left when it passes the right edge, right
// when it passes the left, above the picker (of `pickerHeight`) when it passes the bottom.
QRect KeepPopupOnScreen(QRect popup, const QRect &screen, int pickerHeight);
