#pragma once
// The one list of every value the program keeps in its settings file (Brisvane.ini) and in its
// per-user profile: where it lives, its type, its default and the range a stored value is brought
// into. ProfileSettings reads and writes every value through this table.

#include "common/SettingRanges.h"

#include <array>

enum class SettingStore { ProfileFile, AppProfile };
enum class SettingType { Int, Colour, Text };
// What a stored integer outside the entry's range becomes.
enum class OutOfRange { Clamp, UseDefault };

enum class Setting {
    StartOtherView,           // other/IsStartOtherView
    MainWindowTitle,          // ProductName/Quenvia
    ReportWindowTitle,        // ProductName/Mirelcast
    ViewBkColour,             // SYSCOLOR/VIEW_DEFAULT_BK_COLOR
    ViewForegroundColour,     // SYSCOLOR/VIEW_DEFAULT_FOREGROUND_COLOR
    ViewIndicateTextBkColour, // SYSCOLOR/VIEW_INDICATE_TEXT_BK_COLOR
    ViewFontColour,           // SYSCOLOR/VIEW_DEFAULT_FONT_COLOR
    ViewFontToolbarColour,    // SYSCOLOR/VIEW_DEFAULT_FONT_TOOLBAR
    ViewButtonColour,         // SYSCOLOR/VIEW_DEFAULT_BUTTON_COLOR
    PanelBarWidth,            // SYSFONT/VIEW_TOOLBAR_WIDTH
    ApplyToAllImages,         // Quenvia/IsApplyAllImage
    MagnifierWidth,           // Quenvia/MagWidth
    MagnifierHeight,          // Quenvia/MagHeight
    MagnifierScale,           // Quenvia/MagScale
    CineSpeed,                // Quenvia/FilmRate
    TempDir,                  // Environment/TempDir
    ExternalExe,              // Environment/ExternalExe
    DoubleClickAction,        // Environment/DoubleClick
    DisplayRows,              // Environment/DisplayRowNum
    DisplayColumns,           // Environment/DisplayColNum
    DatabaseType,             // reporter/DatabaseType
    DatabaseFile,             // reporter/DBFile
    DatabasePassword,         // reporter/LogPass
    DatabaseServer,           // reporter/ServerName
    DatabaseName,             // reporter/DataBase
    DatabaseLogin,            // reporter/LogId
    OdbcDriver,               // reporter/OdbcDriver
    ImageMemoryMegabytes,     // Environment/ImageMemoryMB
    DisplayCount,             // profile: System_Setup/Display_Num
};
constexpr int kSettingCount = static_cast<int>(Setting::DisplayCount) + 1;

struct SettingEntry {
    Setting id;
    SettingStore store;
    const char *section;
    const char *key;
    SettingType type;
    int defaultValue;        // Int and Colour (a COLORREF 0x00BBGGRR)
    int dialogDefault;       // the default the settings dialog reads with (differs for the layout only)
    const char *defaultText; // Text
    IntRange range;          // Int and Colour
    OutOfRange outOfRange;
};

// Per-user profile groups the framework side keeps in its own format: the recent-file list
// ("File1" to "File4") and the saved state of the toolbars, menus and shortcuts.
constexpr char kRecentFileSection[] = "Recent File List";
constexpr char kRecentFileEntryPrefix[] = "File";
constexpr int kRecentFileCount = 4;
constexpr char kToolbarStateGroup[] = "Settings";

const SettingEntry &settingEntry(Setting setting);
const std::array<SettingEntry, kSettingCount> &allSettings();
