// Keyboard moves through the picker popups, the cell marked when a popup opens, and where a popup
// goes so that it stays on its screen.
#include "annotate/PickerNavigation.h"

#include <gtest/gtest.h>

namespace {

// One key press: with index from marked, key should mark index to; from is -1 when nothing is
// marked yet.
struct Step {
    int from;
    PickerKey key;
    int to;
};

TEST(PickerNavigation, ArrowGridWrapsAtItsEdges)
{
    // Rows hold three styles (0 Down gives 3), but moves follow index order: Down adds three, Up
    // takes three away, and passing either end wraps to the other, so 4 Down lands on 0 and 1 Up
    // on the last style, 5. From -1, Down and Right start at 0, and Up and Left at 5.
    const Step steps[] = {
        {0, PickerKey::Down, 3},  {4, PickerKey::Down, 0},  {5, PickerKey::Down, 0},   {3, PickerKey::Up, 0},
        {1, PickerKey::Up, 5},    {2, PickerKey::Right, 3}, {5, PickerKey::Right, 0},  {3, PickerKey::Left, 2},
        {0, PickerKey::Left, 5},  {-1, PickerKey::Down, 0}, {-1, PickerKey::Right, 0}, {-1, PickerKey::Up, 5},
        {-1, PickerKey::Left, 5},
    };
    for (const Step &s : steps)
        EXPECT_EQ(GridStep(s.from, s.key, kArrowStyleCount, kArrowColumns), s.to) << s.from << ' ' << int(s.key);
}

TEST(PickerNavigation, LineListWrapsBetweenFirstAndLast)
{
    // With one column, Down and Up step by one and wrap between 0 and the last line style, 8.
    EXPECT_EQ(GridStep(8, PickerKey::Down, kLineStyleCount, 1), 0);
    EXPECT_EQ(GridStep(0, PickerKey::Up, kLineStyleCount, 1), 8);
    EXPECT_EQ(GridStep(3, PickerKey::Down, kLineStyleCount, 1), 4);
    EXPECT_EQ(GridStep(-1, PickerKey::Up, kLineStyleCount, 1), 8);
    EXPECT_EQ(GridStep(-1, PickerKey::Down, kLineStyleCount, 1), 0);
}

TEST(PickerNavigation, ColourGridPassesThroughTheBoxesThatExist)
{
    struct ColourStep {
        int from;
        PickerKey key;
        bool hasDefault, hasCustom;
        int to;
    };
    // Colour cells 0 to 39 sit in rows of eight (3 Down gives 11). Left and Right walk a ring of
    // default box, cells 0 to 39, then custom box. Down out of the last row tries the custom box,
    // then the default box, then wraps to 0. Up out of the first row tries the default box, then
    // the custom box, then 39. Absent boxes are skipped.
    const ColourStep steps[] = {
        {kDefaultBox, PickerKey::Down, true, true, 0},
        {kDefaultBox, PickerKey::Up, true, true, kCustomBox},
        {kDefaultBox, PickerKey::Left, true, false, 39},
        {kCustomBox, PickerKey::Down, true, true, kDefaultBox},
        {kCustomBox, PickerKey::Right, false, true, 0},
        {kCustomBox, PickerKey::Up, true, true, 39},
        {3, PickerKey::Down, true, true, 11},
        {35, PickerKey::Down, true, true, kCustomBox},
        {35, PickerKey::Down, true, false, kDefaultBox},
        {35, PickerKey::Down, false, false, 0},
        {3, PickerKey::Up, true, true, kDefaultBox},
        {3, PickerKey::Up, false, true, kCustomBox},
        {3, PickerKey::Up, false, false, 39},
        {7, PickerKey::Right, true, true, 8},
        {39, PickerKey::Right, true, true, kCustomBox},
        {8, PickerKey::Left, true, true, 7},
        {0, PickerKey::Left, true, true, kDefaultBox},
        {kNoCell, PickerKey::Down, true, true, kCustomBox},
        {kNoCell, PickerKey::Left, true, true, kDefaultBox},
        {kNoCell, PickerKey::Right, false, false, 0},
        {kNoCell, PickerKey::Up, false, false, 39},
    };
    for (const ColourStep &s : steps)
        EXPECT_EQ(ColourGridStep(s.from, s.key, s.hasDefault, s.hasCustom), s.to)
            << s.from << ' ' << int(s.key) << ' ' << s.hasDefault << s.hasCustom;
}

TEST(PickerNavigation, ChosenCellOfTheOpeningValue)
{
    // A table colour marks its own index (RGB(255, 0, 0) is 16), the default colour marks the
    // default box and any other colour marks the custom box; a value whose box is absent marks no
    // cell.
    EXPECT_EQ(ChosenColourCell(CLR_DEFAULT, true, true), kDefaultBox);
    EXPECT_EQ(ChosenColourCell(RGB(255, 0, 0), true, true), 16);
    EXPECT_EQ(ChosenColourCell(RGB(1, 2, 3), true, true), kCustomBox);
    EXPECT_EQ(ChosenColourCell(RGB(1, 2, 3), true, false), kNoCell);
    EXPECT_EQ(ChosenColourCell(CLR_DEFAULT, false, false), kNoCell);
    // Style indexes outside the table, such as 6 for arrows and -1, mark no cell.
    EXPECT_EQ(ChosenStyleCell(0, kArrowStyleCount), 0);
    EXPECT_EQ(ChosenStyleCell(6, kArrowStyleCount), kNoCell);
    EXPECT_EQ(ChosenStyleCell(-1, kLineStyleCount), kNoCell);
    EXPECT_EQ(ChosenStyleCell(8, kLineStyleCount), 8);
}

TEST(PickerNavigation, PopupStaysOnItsScreen)
{
    // QRect's right() is inclusive, so this screen's right edge is 3199. At the bottom the popup
    // moves above by its own height plus the third argument: 950 - 120 - 20 = 810.
    const QRect screen(1920, 0, 1280, 1024); // a second screen right of the first
    // Fits: unchanged.
    EXPECT_EQ(KeepPopupOnScreen(QRect(2000, 100, 150, 120), screen, 20), QRect(2000, 100, 150, 120));
    // Past the right edge: moved left so its right edge is the screen's.
    EXPECT_EQ(KeepPopupOnScreen(QRect(3150, 100, 150, 120), screen, 20).right(), screen.right());
    // Left of the screen: moved to its left edge.
    EXPECT_EQ(KeepPopupOnScreen(QRect(1900, 100, 150, 120), screen, 20).left(), screen.left());
    // Past the bottom: above the picker.
    EXPECT_EQ(KeepPopupOnScreen(QRect(2000, 950, 150, 120), screen, 20).top(), 950 - 120 - 20);
}

TEST(PickerNavigation, TablesHoldTheNamedEntries)
{
    // EXPECT_STREQ compares every character, so entry 35's trailing space is part of the checked
    // name.
    EXPECT_STREQ(kColourTable[2].name, "Dark Olive Green");
    EXPECT_EQ(kColourTable[2].colour, RGB(0, 64, 64));
    EXPECT_STREQ(kColourTable[35].name, "Pale green ");
    EXPECT_EQ(kColourTable[39].colour, RGB(255, 255, 255));
    EXPECT_STREQ(kArrowStyleTable[3].name, "Stealth Arrow");
    EXPECT_STREQ(kLineStyleTable[8].name, "Round Dash Dot Dot Line");
}

} // namespace
