/*
 * Builds, at compile time, the table that gives each setting its store, section, key, type,
 * defaults, range and out-of-range rule, with one row per Setting value. Small helpers fill the
 * fields that every row of a kind shares, so a row names only what differs. The table is indexed
 * by the enumeration's value, and a compile-time check refuses a row that stands out of place.
 * Callers reach it through settingEntry for one value or allSettings to walk them all.
 */
#include "settings/SettingsTable.h"

#include <climits>

namespace {

using S = Setting;
using namespace SettingRanges;

constexpr SettingStore kFile = SettingStore::ProfileFile;
constexpr SettingStore kProfile = SettingStore::AppProfile;
// The range of entries whose stored integer is kept as read, such as IsStartOtherView, where only
// exactly 1 counts.
constexpr IntRange kAnyInt{INT_MIN, INT_MAX};
// Every COLORREF from 0 up to 0xFFFFFF; colour entries use this range with the UseDefault rule.
constexpr IntRange kColour{0, 0xFFFFFF};

// Builds an integer entry that lives in the settings file unless told otherwise. The same default
// serves start-up and the dialog, and an out-of-range value is clamped unless told otherwise.
constexpr SettingEntry intEntry(Setting id, const char *section, const char *key, int def, IntRange range,
                                OutOfRange outOfRange = OutOfRange::Clamp, SettingStore store = kFile)
{
    return {id, store, section, key, SettingType::Int, def, def, "", range, outOfRange};
}

constexpr SettingEntry layoutEntry(Setting id, const char *key)
{
    // A file without the key starts the grid at 1 x 1; the settings dialog offers 2 x 2.
    return {id, kFile, "Environment", key, SettingType::Int, 1, 2, "", kLayoutCells, OutOfRange::Clamp};
}

// A stored colour outside kColour is replaced by the entry's default rather than clamped to the
// nearest edge.
constexpr SettingEntry colourEntry(Setting id, const char *key, int def)
{
    return {id, kFile, "SYSCOLOR", key, SettingType::Colour, def, def, "", kColour, OutOfRange::UseDefault};
}

// Texts carry their default in defaultText; both numeric defaults are 0 and the range is the full
// int range.
constexpr SettingEntry textEntry(Setting id, const char *section, const char *key, const char *def = "")
{
    return {id, kFile, section, key, SettingType::Text, 0, 0, def, kAnyInt, OutOfRange::Clamp};
}

// In the order of the Setting enumeration; the SYSCOLOR keys in the order start-up reads them.
constexpr std::array<SettingEntry, kSettingCount> kSettings{{
    // Exactly 1 lets a second instance start, so the value is kept as stored.
    intEntry(S::StartOtherView, "other", "IsStartOtherView", 0, kAnyInt),
    textEntry(S::MainWindowTitle, "ProductName", "Quenvia"),
    textEntry(S::ReportWindowTitle, "ProductName", "Mirelcast"),
    colourEntry(S::ViewBkColour, "VIEW_DEFAULT_BK_COLOR", 9736493),
    colourEntry(S::ViewForegroundColour, "VIEW_DEFAULT_FOREGROUND_COLOR", 13947308),
    colourEntry(S::ViewIndicateTextBkColour, "VIEW_INDICATE_TEXT_BK_COLOR", 13947308),
    colourEntry(S::ViewFontColour, "VIEW_DEFAULT_FONT_COLOR", 0),
    colourEntry(S::ViewFontToolbarColour, "VIEW_DEFAULT_FONT_TOOLBAR", 0),
    colourEntry(S::ViewButtonColour, "VIEW_DEFAULT_BUTTON_COLOR", 11187811),
    intEntry(S::PanelBarWidth, "SYSFONT", "VIEW_TOOLBAR_WIDTH", 200, kPanelBarWidth, OutOfRange::UseDefault),
    intEntry(S::ApplyToAllImages, "Quenvia", "IsApplyAllImage", 0, kFlag),
    intEntry(S::MagnifierWidth, "Quenvia", "MagWidth", 200, kMagnifierSize),
    intEntry(S::MagnifierHeight, "Quenvia", "MagHeight", 200, kMagnifierSize),
    intEntry(S::MagnifierScale, "Quenvia", "MagScale", 2, kMagnifierScale),
    intEntry(S::CineSpeed, "Quenvia", "FilmRate", 25, kCineSpeed),
    textEntry(S::TempDir, "Environment", "TempDir"),
    textEntry(S::ExternalExe, "Environment", "ExternalExe"),
    intEntry(S::DoubleClickAction, "Environment", "DoubleClick", 0, kDoubleClickAction, OutOfRange::UseDefault),
    layoutEntry(S::DisplayRows, "DisplayRowNum"),
    layoutEntry(S::DisplayColumns, "DisplayColNum"),
    textEntry(S::DatabaseType, "reporter", "DatabaseType"),
    textEntry(S::DatabaseFile, "reporter", "DBFile"),
    textEntry(S::DatabasePassword, "reporter", "LogPass"),
    textEntry(S::DatabaseServer, "reporter", "ServerName"),
    textEntry(S::DatabaseName, "reporter", "DataBase"),
    textEntry(S::DatabaseLogin, "reporter", "LogId"),
    textEntry(S::OdbcDriver, "reporter", "OdbcDriver", "FreeTDS"),
    // Memory for the pixels of all open images together; 0 or a missing value: half the machine's.
    intEntry(S::ImageMemoryMegabytes, "Environment", "ImageMemoryMB", 0, IntRange{0, INT_MAX}),
    // 0 or a missing value counts as one display.
    intEntry(S::DisplayCount, "System_Setup", "Display_Num", 0, kDisplayCount, OutOfRange::Clamp, kProfile),
}};

// Checks row by row that entry i holds the Setting whose value is i; the static_assert below makes
// the compiler run it.
constexpr bool entriesInEnumOrder()
{
    for (int i = 0; i < kSettingCount; ++i)
        if (static_cast<int>(kSettings[i].id) != i)
            return false;
    return true;
}
static_assert(entriesInEnumOrder(), "the settings table must follow the order of Setting");

} // namespace

// Indexes the table directly by the enumeration's value, which the order check keeps correct; e.g.
// Setting::PanelBarWidth, value 9, yields the SYSFONT/VIEW_TOOLBAR_WIDTH row.
const SettingEntry &settingEntry(Setting setting)
{
    return kSettings[static_cast<int>(setting)];
}

// The whole table in enumeration order, for code that reads or writes every value.
const std::array<SettingEntry, kSettingCount> &allSettings()
{
    return kSettings;
}
