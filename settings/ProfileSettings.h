#pragma once
// Typed access to the settings file and the per-user profile. Every value goes through its entry in
// the settings table: integers are brought into the entry's range, colours outside 0x000000 to
// 0xFFFFFF fall back to their default, texts are cut as the profile reader cuts them, and writes store
// integers as "%d" and colours as the decimal value of their COLORREF. Nothing is cached: each call
// reads the file as it is now.

#include "platform/WinTypes.h"
#include "settings/SettingsTable.h"

#include <QString>

#include <vector>

// Name of the settings file in the program folder.
constexpr char kSettingsFileName[] = "Brisvane.ini";
// Full path of the settings file in `programDirectory`.
QString settingsFilePath(const QString &programDirectory);

// The six colours read at start-up, in the order of the SYSCOLOR section.
struct SysColours {
    COLORREF viewBk = 0;
    COLORREF viewForeground = 0;
    COLORREF viewIndicateTextBk = 0;
    COLORREF viewFont = 0;
    COLORREF viewFontToolbar = 0; // caption text of the panel bar's headers
    COLORREF viewButton = 0;
};

// One value to store, already in the text a write of its type would store.
struct SettingText {
    Setting setting;
    QString text;
};

struct GridLayout {
    int rows = 1;
    int columns = 1;
};

class ProfileSettings {
public:
    explicit ProfileSettings(QString iniPath);

    const QString &iniPath() const { return m_iniPath; }

    int intValue(Setting setting) const;
    // As intValue, with the default the settings dialog reads with.
    int intValueForDialog(Setting setting) const;
    COLORREF colourValue(Setting setting) const;
    QString textValue(Setting setting) const;

    // False when the value could not be stored (see WritePrivateProfileString).
    bool setIntValue(Setting setting, int value) const;
    bool setColourValue(Setting setting, COLORREF colour) const;
    bool setTextValue(Setting setting, const QString &text) const;
    // Stores every value of the settings file in one replacement of it: all or, on failure, none.
    bool setValues(const std::vector<SettingText> &values) const;

    // IsStartOtherView holds exactly 1.
    bool allowsSecondInstance() const;
    SysColours sysColours() const;
    bool applyToAllImages() const;
    bool setApplyToAllImages(bool all) const;
    // Width (cx) and height (cy) of the magnifier.
    CSize magnifierSize() const;
    // Rows and columns a new layout grid starts with.
    GridLayout initialLayout() const;
    // Displays used by the single-image toggle, at least 1.
    int displayCount() const;

private:
    int readInt(const SettingEntry &entry, int defaultValue) const;
    bool writeText(const SettingEntry &entry, const QString &text) const;

    QString m_iniPath;
};
