/*
 * Reads and writes the program's settings through a table of entries, one looked up per Setting.
 * Each entry gives the section, key, type and store: either the program's own ini file or the
 * shared profile. Whole numbers and colours are checked against the entry's range when read. Every
 * write stores decimal text. The typed getters at the end wrap single settings in named values.
 */
#include "settings/ProfileSettings.h"

#include "platform/AppProfile.h"
#include "platform/PrivateProfile.h"

#include <QDir>

namespace {

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// A stored value in range comes back unchanged. Otherwise, Clamp entries use range.clamp of the
// value, and all others fall back to the default given.
int broughtIntoRange(const SettingEntry &entry, int value, int defaultValue)
{
    if (entry.range.contains(value))
        return value;
    return entry.outOfRange == OutOfRange::Clamp ? entry.range.clamp(value) : defaultValue;
}

} // namespace

QString settingsFilePath(const QString &programDirectory)
{
    // The settings file is looked up next to the program, under the fixed file name.
    return QDir(programDirectory).filePath(latin1(kSettingsFileName));
}

ProfileSettings::ProfileSettings(QString iniPath) : m_iniPath(std::move(iniPath)) {}

int ProfileSettings::readInt(const SettingEntry &entry, int defaultValue) const
{
    const QString section = latin1(entry.section);
    const QString key = latin1(entry.key);
    const int stored = entry.store == SettingStore::ProfileFile
                           ? GetPrivateProfileInt(section, key, defaultValue, m_iniPath)
                           : GetProfileInt(section, key, defaultValue);
    // The fallback default itself goes through clamp first, so it falls back into the same range
    // as the stored value.
    return broughtIntoRange(entry, stored, entry.range.clamp(defaultValue));
}

int ProfileSettings::intValue(Setting setting) const
{
    const SettingEntry &entry = settingEntry(setting);
    Q_ASSERT(entry.type == SettingType::Int);
    return readInt(entry, entry.defaultValue);
}

int ProfileSettings::intValueForDialog(Setting setting) const
{
    const SettingEntry &entry = settingEntry(setting);
    Q_ASSERT(entry.type == SettingType::Int);
    // Uses the entry's default for dialogs instead of its normal default. The two can differ when
    // nothing is stored.
    return readInt(entry, entry.dialogDefault);
}

COLORREF ProfileSettings::colourValue(Setting setting) const
{
    const SettingEntry &entry = settingEntry(setting);
    Q_ASSERT(entry.type == SettingType::Colour);
    // Colours are stored as the whole number of the COLORREF and are read back through the same
    // range check.
    return static_cast<COLORREF>(readInt(entry, entry.defaultValue));
}

QString ProfileSettings::textValue(Setting setting) const
{
    const SettingEntry &entry = settingEntry(setting);
    // Text is only ever read from the ini file, so text entries are expected to live there.
    Q_ASSERT(entry.type == SettingType::Text && entry.store == SettingStore::ProfileFile);
    return GetPrivateProfileString(latin1(entry.section), latin1(entry.key), QString::fromUtf8(entry.defaultText),
                                   m_iniPath);
}

bool ProfileSettings::writeText(const SettingEntry &entry, const QString &text) const
{
    const QString section = latin1(entry.section);
    const QString key = latin1(entry.key);
    return entry.store == SettingStore::ProfileFile ? WritePrivateProfileString(section, key, text, m_iniPath)
                                                    : WriteProfileString(section, key, text);
}

bool ProfileSettings::setIntValue(Setting setting, int value) const
{
    const SettingEntry &entry = settingEntry(setting);
    Q_ASSERT(entry.type == SettingType::Int);
    // Whole numbers are written as decimal text, the same form GetPrivateProfileInt and
    // GetProfileInt read back.
    return writeText(entry, QString::number(value));
}

bool ProfileSettings::setColourValue(Setting setting, COLORREF colour) const
{
    const SettingEntry &entry = settingEntry(setting);
    Q_ASSERT(entry.type == SettingType::Colour);
    // The COLORREF is written as its decimal value, matching what colourValue reads.
    return writeText(entry, QString::number(colour));
}

bool ProfileSettings::setTextValue(Setting setting, const QString &text) const
{
    const SettingEntry &entry = settingEntry(setting);
    Q_ASSERT(entry.type == SettingType::Text);
    return writeText(entry, text);
}

bool ProfileSettings::setValues(const std::vector<SettingText> &values) const
{
    std::vector<ProfileKeyValue> writes;
    for (const SettingText &value : values) {
        const SettingEntry &entry = settingEntry(value.setting);
        Q_ASSERT(entry.store == SettingStore::ProfileFile);
        writes.push_back({latin1(entry.section), latin1(entry.key), value.text});
    }
    // All pairs go to the ini file in one call, so every entry here must use the file store.
    return WritePrivateProfileStrings(writes, m_iniPath);
}

bool ProfileSettings::allowsSecondInstance() const
{
    // Only a stored 1 allows a second instance; any other number does not.
    return intValue(Setting::StartOtherView) == 1;
}

SysColours ProfileSettings::sysColours() const
{
    SysColours colours;
    colours.viewBk = colourValue(Setting::ViewBkColour);
    colours.viewForeground = colourValue(Setting::ViewForegroundColour);
    colours.viewIndicateTextBk = colourValue(Setting::ViewIndicateTextBkColour);
    colours.viewFont = colourValue(Setting::ViewFontColour);
    colours.viewFontToolbar = colourValue(Setting::ViewFontToolbarColour);
    colours.viewButton = colourValue(Setting::ViewButtonColour);
    return colours;
}

bool ProfileSettings::applyToAllImages() const
{
    // Any non-zero value counts as true; setApplyToAllImages writes 1 or 0.
    return intValue(Setting::ApplyToAllImages) != 0;
}

bool ProfileSettings::setApplyToAllImages(bool all) const
{
    return setIntValue(Setting::ApplyToAllImages, all ? 1 : 0);
}

CSize ProfileSettings::magnifierSize() const
{
    // Width comes first, then height.
    return {intValue(Setting::MagnifierWidth), intValue(Setting::MagnifierHeight)};
}

GridLayout ProfileSettings::initialLayout() const
{
    // Rows come first, then columns.
    return {intValue(Setting::DisplayRows), intValue(Setting::DisplayColumns)};
}

int ProfileSettings::displayCount() const
{
    return intValue(Setting::DisplayCount);
}
