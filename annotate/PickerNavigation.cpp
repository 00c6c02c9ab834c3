/*
 * Holds the picker tables and the pure functions that move the highlighted cell, pick the cell
 * marked when a popup opens and shift a popup back onto its screen. GridStep serves plain style
 * grids. ColourGridStep first sorts the hot cell into the Automatic box, the More Colours box, a
 * colour cell or none, and the helpers below decide where stepping off either end of the 40 cells
 * lands. No state is kept: every function works only from its arguments and the constant tables.
 */
#include "annotate/PickerNavigation.h"

// Table order is grid order: with 8 columns, index i sits in row i / 8 and column i % 8, which is
// why fromColourCell moves by 8 for Up and Down.
const NamedColour kColourTable[kColourCount] = {
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark grey"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-grey"},
    {RGB(102, 102, 102), "Grey - 40"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Grey - 50"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light grey"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

// Each style number equals its index here and in kLineStyleTable, which ChosenStyleCell relies on
// when it returns the style itself as the cell.
const NamedStyle kArrowStyleTable[kArrowStyleCount] = {
    {0, "No Arrow"}, {1, "Arrow"}, {2, "Open Arrow"}, {3, "Stealth Arrow"}, {4, "Diamond Arrow"}, {5, "Oval Arrow"},
};

const NamedStyle kLineStyleTable[kLineStyleCount] = {
    {0, "Solid Line"},     {1, "Dash Line"},           {2, "Dot Line"},
    {3, "Dash Dot Line"},  {4, "Dash Dot Dot Line"},   {5, "Dash Dot Dot Dot Line"},
    {6, "Round Dot Line"}, {7, "Round Dash Dot Line"}, {8, "Round Dash Dot Dot Line"},
};

int GridStep(int hot, PickerKey key, int count, int columns)
{
    const int last = count - 1;
    // An out-of-range hot, such as kNoCell, enters at an end of the grid instead of stepping from
    // it.
    if (hot < 0 || hot > last)
        return (key == PickerKey::Down || key == PickerKey::Right) ? 0 : last;
    switch (key) {
    case PickerKey::Down:
        // Down wraps to cell 0, not to the top of the same column: with 6 cells in 3 columns, Down
        // from 4 gives 7 > 5, so 0.
        return hot + columns <= last ? hot + columns : 0;
    case PickerKey::Up:
        // Up from 1 with 3 columns gives -2, so it wraps to the last cell.
        return hot - columns >= 0 ? hot - columns : last;
    case PickerKey::Right:
        return hot < last ? hot + 1 : 0;
    case PickerKey::Left:
        return hot > 0 ? hot - 1 : last;
    }
    // Reached only for a key value outside the four enumerators.
    return hot;
}

namespace {

// Past the last cell: the custom box, else the default box, else the first cell.
int afterLastCell(bool hasDefault, bool hasCustom)
{
    return hasCustom ? kCustomBox : hasDefault ? kDefaultBox : 0;
}

// Before the first cell: the default box, else the custom box, else the last cell.
int beforeFirstCell(bool hasDefault, bool hasCustom)
{
    return hasDefault ? kDefaultBox : hasCustom ? kCustomBox : kColourCount - 1;
}

// Forward keys leave Automatic for the first colour; backward keys go to More Colours when it
// exists, else to the last colour.
int fromDefaultBox(PickerKey key, bool hasCustom)
{
    const bool forward = key == PickerKey::Down || key == PickerKey::Right;
    return forward ? 0 : hasCustom ? kCustomBox : kColourCount - 1;
}

// Forward keys wrap round to Automatic, or to cell 0 without it; backward keys go to the last
// colour cell.
int fromCustomBox(PickerKey key, bool hasDefault)
{
    const bool forward = key == PickerKey::Down || key == PickerKey::Right;
    return forward ? (hasDefault ? kDefaultBox : 0) : kColourCount - 1;
}

// Steps inside the grid without wrapping; leaving either end hands over to the boxes. Down from 35
// gives 43, past cell 39, so More Colours if present; Up from 3 gives -5, so Automatic if present.
int fromColourCell(int hot, PickerKey key, bool hasDefault, bool hasCustom)
{
    int next = hot;
    switch (key) {
    case PickerKey::Down:
        next = hot + kColourColumns;
        break;
    case PickerKey::Up:
        next = hot - kColourColumns;
        break;
    case PickerKey::Right:
        next = hot + 1;
        break;
    case PickerKey::Left:
        next = hot - 1;
        break;
    }
    if (next >= kColourCount)
        return afterLastCell(hasDefault, hasCustom);
    if (next < 0)
        return beforeFirstCell(hasDefault, hasCustom);
    return next;
}

} // namespace

int ColourGridStep(int hot, PickerKey key, bool hasDefault, bool hasCustom)
{
    // The box values are negative, so they must be tested before the range check below.
    if (hot == kDefaultBox)
        return fromDefaultBox(key, hasCustom);
    if (hot == kCustomBox)
        return fromCustomBox(key, hasDefault);
    if (hot >= 0 && hot < kColourCount)
        return fromColourCell(hot, key, hasDefault, hasCustom);
    // Any other value, such as kNoCell, behaves as if it had just stepped off the end the key
    // points to.
    const bool forward = key == PickerKey::Down || key == PickerKey::Right;
    return forward ? afterLastCell(hasDefault, hasCustom) : beforeFirstCell(hasDefault, hasCustom);
}

int ChosenColourCell(COLORREF initial, bool hasDefault, bool hasCustom)
{
    // Without an Automatic box, CLR_DEFAULT is treated like any other colour and searched for in
    // the table.
    if (initial == CLR_DEFAULT && hasDefault)
        return kDefaultBox;
    // The first matching entry wins if a colour appears twice.
    for (int i = 0; i < kColourCount; ++i)
        if (kColourTable[i].colour == initial)
            return i;
    // An unmatched colour marks More Colours, as a custom choice, when that box exists.
    return hasCustom ? kCustomBox : kNoCell;
}

int ChosenStyleCell(int style, int count)
{
    return style >= 0 && style < count ? style : kNoCell;
}

QRect KeepPopupOnScreen(QRect popup, const QRect &screen, int pickerHeight)
{
    // Right edge is fixed before left, so a popup wider than the screen ends up aligned to the
    // screen's left edge.
    if (popup.right() > screen.right())
        popup.moveLeft(popup.left() - (popup.right() - screen.right()));
    if (popup.left() < screen.left())
        popup.moveLeft(screen.left());
    // Flips the popup above the picker: top 700, height 200 and pickerHeight 20 give a bottom of
    // 899; on a screen whose bottom is 767 the new top is 700 - 200 - 20 = 480.
    if (popup.bottom() > screen.bottom())
        popup.moveTop(popup.top() - popup.height() - pickerHeight);
    return popup;
}
