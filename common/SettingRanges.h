#pragma once
// Bounds of values that several parts of the program share. The settings reader brings stored values
// into them, the dialogs offer them, and the layout grid and the view clamp to them again at their
// own end, so a hand-edited settings file can never push a 0 x 0 or 256 x 256 page or a huge
// magnifier into the engine.

struct IntRange {
    int min = 0;
    int max = 0;

    constexpr bool contains(int value) const { return value >= min && value <= max; }
    constexpr int clamp(int value) const { return value < min ? min : (value > max ? max : value); }
};

namespace SettingRanges {

// Rows, and columns, of cells on one page of a fixed layout (0 x 0 means the automatic layout and
// never comes from the settings file).
inline constexpr IntRange kLayoutCells{1, 16};
// The rows and columns the settings dialog lists.
inline constexpr IntRange kLayoutChoices{1, 9};
// Magnifier width and height in screen pixels that the view accepts; the dialog's arrows offer less.
inline constexpr IntRange kMagnifierSize{20, 2000};
inline constexpr IntRange kMagnifierSizeOffered{50, 400};
// Magnifier scale factor.
inline constexpr IntRange kMagnifierScale{2, 8};
// Cine speed in frames per second stored in the settings file, and the cine panel's slider.
inline constexpr IntRange kCineSpeed{1, 60};
inline constexpr IntRange kCinePanelSpeed{1, 35};
// Width of the panel bar in pixels; wider bars would make the headers (a tenth of the width high,
// 30 pixels apart) overlap.
inline constexpr IntRange kPanelBarWidth{1, 300};
// Number of displays the single-image toggle spreads over.
inline constexpr IntRange kDisplayCount{1, 16};
// The double-click action: 0 opens the images, 1 the report.
inline constexpr IntRange kDoubleClickAction{0, 1};
// A 0/1 flag.
inline constexpr IntRange kFlag{0, 1};

} // namespace SettingRanges
