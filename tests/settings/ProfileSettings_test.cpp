/*
 * These tests check typed reads and writes of settings kept in the program folder's ini file or in
 * per-user QSettings. Each setting is described by a table entry (settingEntry, allSettings) with
 * store, section, key, type, default and range. The SettingsFolder fixture points the per-user
 * store into a temporary folder and reads and writes the ini file's raw bytes, so tests can set
 * hand-edited text and check exact file contents. The cases cover defaults, clamping, dialog
 * values, round trips, and refusing text that would add lines.
 */
#include "settings/ProfileSettings.h"

#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <climits>
#include <variant>
#include <vector>

namespace {

// Builds QStrings from UTF-8 literals so the non-ASCII texts compare exactly.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A program folder of its own and a per-user profile in a temporary folder, never the real user's.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // This runs before any QSettings object is made, so values kept outside the ini file land
        // in the temporary folder and not in the user's real profile.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("profile"));
    }

    QString iniPath() const { return settingsFilePath(m_dir.path()); }
    ProfileSettings settings() const { return ProfileSettings(iniPath()); }

    void writeIni(const QByteArray &bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A failed ASSERT here returns only from this helper, not from the calling test, which
        // carries on.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        // A missing file reads as empty bytes, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

using Expected = std::variant<int, const char *>;

// expected holds an int for Int and Colour settings and a UTF-8 text for Text settings.
struct ValueCase {
    Setting setting;
    Expected expected;
};

// What a missing value reads as, written down from the settings file's documentation rather than
// taken from the table, so a wrong table entry shows.
std::vector<ValueCase> documentedDefaults()
{
    using S = Setting;
    // Colours are written as decimal COLORREFs (0x00BBGGRR). For example, 9736493 is 0x94912D,
    // which is RGB(45, 145, 148).
    return {
        {S::StartOtherView, 0},
        {S::MainWindowTitle, ""},
        {S::ReportWindowTitle, ""},
        {S::ViewBkColour, 9736493},
        {S::ViewForegroundColour, 13947308},
        {S::ViewIndicateTextBkColour, 13947308},
        {S::ViewFontColour, 0},
        {S::ViewFontToolbarColour, 0},
        {S::ViewButtonColour, 11187811},
        {S::PanelBarWidth, 200},
        {S::ApplyToAllImages, 0},
        {S::MagnifierWidth, 200},
        {S::MagnifierHeight, 200},
        {S::MagnifierScale, 2},
        {S::CineSpeed, 25},
        {S::TempDir, ""},
        {S::ExternalExe, ""},
        {S::DoubleClickAction, 0},
        {S::DisplayRows, 1},
        {S::DisplayColumns, 1},
        {S::DatabaseType, ""},
        {S::DatabaseFile, ""},
        {S::DatabasePassword, ""},
        {S::DatabaseServer, ""},
        {S::DatabaseName, ""},
        {S::DatabaseLogin, ""},
        {S::OdbcDriver, "FreeTDS"},
        {S::ImageMemoryMegabytes, 0},
        {S::DisplayCount, 1}, // 0 or missing counts as one display
    };
}

void expectValue(const ProfileSettings &settings, const ValueCase &c)
{
    // The switch reads each value through the accessor for its type, and SCOPED_TRACE puts
    // section/key into any failure.
    const SettingEntry &entry = settingEntry(c.setting);
    SCOPED_TRACE(std::string(entry.section) + "/" + entry.key);
    switch (entry.type) {
    case SettingType::Int:
        EXPECT_EQ(settings.intValue(c.setting), std::get<int>(c.expected));
        break;
    case SettingType::Colour:
        EXPECT_EQ(settings.colourValue(c.setting), COLORREF(std::get<int>(c.expected)));
        break;
    case SettingType::Text:
        EXPECT_EQ(settings.textValue(c.setting), u8(std::get<const char *>(c.expected)));
        break;
    }
}

TEST_F(SettingsFolder, EveryKeyHasItsDocumentedDefault)
{
    // The size check fails once a setting is added to the table without a documented default here.
    ASSERT_EQ(documentedDefaults().size(), size_t(kSettingCount));
    const std::vector<std::pair<const char *, QByteArray>> files = {
        {"missing", QByteArray()}, {"empty", ""}, {"unrelated", "[Elsewhere]\nMagWidth=5\n; nothing here\n"}};
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        QFile::remove(iniPath());
        // The null QByteArray stands for no file at all, while "" is non-null and writes an empty
        // file.
        if (!bytes.isNull())
            writeIni(bytes);
        for (const ValueCase &c : documentedDefaults())
            expectValue(settings(), c);
    }
}

TEST_F(SettingsFolder, StartUpWithoutAFileGetsTheListedValues)
{
    const ProfileSettings s = settings();
    const SysColours colours = s.sysColours();
    // These are the decimal defaults decoded: 13947308 is RGB(172, 209, 212) and 11187811 is
    // RGB(99, 182, 170).
    EXPECT_EQ(colours.viewBk, RGB(45, 145, 148));
    EXPECT_EQ(colours.viewForeground, RGB(172, 209, 212));
    EXPECT_EQ(colours.viewIndicateTextBk, RGB(172, 209, 212));
    EXPECT_EQ(colours.viewFont, RGB(0, 0, 0));
    EXPECT_EQ(colours.viewFontToolbar, RGB(0, 0, 0));
    EXPECT_EQ(colours.viewButton, RGB(99, 182, 170));
    EXPECT_FALSE(s.allowsSecondInstance());
    EXPECT_FALSE(s.applyToAllImages());
    EXPECT_EQ(s.magnifierSize(), CSize(200, 200));
    EXPECT_EQ(s.initialLayout().rows, 1);
    EXPECT_EQ(s.initialLayout().columns, 1);
    EXPECT_EQ(s.displayCount(), 1);
    EXPECT_FALSE(QFile::exists(iniPath())); // reading never creates the file
}

// With no file the dialog offers 2 × 2 while reading gives 1 × 1. Saving writes only the
// [Environment] section with "\n" line ends. The same s then reads 2, and after the rewrite 3 and
// 4, so each read goes back to the file.
TEST_F(SettingsFolder, DialogDefaultsOfferTwoByTwoAndTakeEffectAfterOk)
{
    const ProfileSettings s = settings();
    EXPECT_EQ(s.intValueForDialog(Setting::DisplayRows), 2);
    EXPECT_EQ(s.intValueForDialog(Setting::DisplayColumns), 2);
    EXPECT_EQ(s.intValueForDialog(Setting::MagnifierWidth), 200);
    ASSERT_TRUE(s.setIntValue(Setting::DisplayRows, s.intValueForDialog(Setting::DisplayRows)));
    ASSERT_TRUE(s.setIntValue(Setting::DisplayColumns, s.intValueForDialog(Setting::DisplayColumns)));
    EXPECT_EQ(iniBytes(), QByteArray("[Environment]\nDisplayRowNum=2\nDisplayColNum=2\n"));
    EXPECT_EQ(s.initialLayout().rows, 2);
    EXPECT_EQ(s.initialLayout().columns, 2);

    writeIni("[Environment]\nDisplayRowNum=3\nDisplayColNum=4\n");
    EXPECT_EQ(s.intValueForDialog(Setting::DisplayRows), 3);
    EXPECT_EQ(s.intValueForDialog(Setting::DisplayColumns), 4);
}

TEST_F(SettingsFolder, FileFromAWindowsEditorReadsThroughTheTypedAccessors)
{
    // The file carries a UTF-8 BOM, CRLF line ends, a key in lower case with spaces around '=' and
    // the value, and a quoted value holding a space and ';'. Each must read through as shown.
    writeIni("\xEF\xBB\xBF; Brisvane\r\n"
             "[other]\r\nIsStartOtherView=1\r\n\r\n"
             "[ProductName]\r\nQuenvia=\xE5\xBD\xB1\xE5\x83\x8F\xE5\xB7\xA5\xE4\xBD\x9C\xE7\xAB\x99\r\n" // 影像工作站
             "Mirelcast=Report\r\n\r\n"
             "[SYSCOLOR]\r\nVIEW_DEFAULT_BK_COLOR=255\r\nview_default_button_color = 65280 \r\n\r\n"
             "[SYSFONT]\r\nVIEW_TOOLBAR_WIDTH=300\r\n\r\n"
             "[Quenvia]\r\nIsApplyAllImage=1\r\nMagWidth=1000\r\nMagHeight=150\r\n\r\n"
             "[Environment]\r\nDisplayRowNum=2\r\nDisplayColNum=3\r\nTempDir=D:\\Temp\\\r\n\r\n"
             "[reporter]\r\nDatabaseType=sqlserver\r\nLogPass=\"p w;d\"\r\n");
    const ProfileSettings s = settings();
    EXPECT_TRUE(s.allowsSecondInstance());
    EXPECT_EQ(s.textValue(Setting::MainWindowTitle), u8("影像工作站"));
    EXPECT_EQ(s.textValue(Setting::ReportWindowTitle), u8("Report"));
    EXPECT_EQ(s.sysColours().viewBk, RGB(255, 0, 0));
    // 65280 is 0x00FF00, green in COLORREF order, while 255 is red. The unset foreground keeps its
    // default 13947308.
    EXPECT_EQ(s.sysColours().viewButton, RGB(0, 255, 0));
    EXPECT_EQ(s.sysColours().viewForeground, 13947308u);
    EXPECT_EQ(s.intValue(Setting::PanelBarWidth), 300);
    EXPECT_TRUE(s.applyToAllImages());
    EXPECT_EQ(s.magnifierSize(), CSize(1000, 150)); // a width typed as 1000 is kept
    EXPECT_EQ(s.initialLayout().rows, 2);
    EXPECT_EQ(s.initialLayout().columns, 3);
    EXPECT_EQ(s.textValue(Setting::TempDir), u8("D:\\Temp\\"));
    EXPECT_EQ(s.textValue(Setting::DatabaseType), u8("sqlserver"));
    EXPECT_EQ(s.textValue(Setting::DatabasePassword), u8("p w;d"));
}

// 300 characters are stored and the read returns the first 254.
TEST_F(SettingsFolder, LongTitleShowsItsFirst254Characters)
{
    writeIni("[ProductName]\nQuenvia=" + QByteArray(300, 'T') + "\n");
    EXPECT_EQ(settings().textValue(Setting::MainWindowTitle), QString(254, u'T'));
}

// stored is the raw text placed in the setting's store, and expected is what the typed accessor
// must return.
struct StoredCase {
    Setting setting;
    const char *stored;
    int expected;
};

// This lets gtest print a failing parameter as key=stored instead of raw bytes.
void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << settingEntry(c.setting).key << "=" << c.stored;
}

class OutOfRangeValue : public SettingsFolder, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(OutOfRangeValue, IsBroughtIntoRange)
{
    const SettingEntry &entry = settingEntry(GetParam().setting);
    // The raw text goes straight into the setting's store, bypassing the typed setters, so the
    // read-side range handling is what gets tested.
    if (entry.store == SettingStore::ProfileFile)
        ASSERT_TRUE(WritePrivateProfileString(entry.section, entry.key, u8(GetParam().stored), iniPath()));
    else
        QSettings("Brisvane", "Quenvia").setValue(QString("%1/%2").arg(entry.section, entry.key), GetParam().stored);
    const ProfileSettings s = settings();
    const int value =
        entry.type == SettingType::Colour ? int(s.colourValue(GetParam().setting)) : s.intValue(GetParam().setting);
    EXPECT_EQ(value, GetParam().expected) << entry.key << "=" << GetParam().stored;
}

// Some values clamp to their range: layout 1..16, magnifier 20..2000, scale 2..8, cine speed
// 1..60. "99999999999" is beyond int and still ends at 2000. A panel width outside 1..300 falls
// back to the default 200 instead. 16777215 (0xFFFFFF) is the largest colour kept.
INSTANTIATE_TEST_SUITE_P(
    HandEditedFile, OutOfRangeValue,
    ::testing::Values(
        // Rows and columns never reach the grid as 0, negative or 256.
        StoredCase{Setting::DisplayRows, "0", 1}, StoredCase{Setting::DisplayRows, "-3", 1},
        StoredCase{Setting::DisplayRows, "256", 16}, StoredCase{Setting::DisplayColumns, "256", 16},
        StoredCase{Setting::DisplayColumns, "9", 9}, StoredCase{Setting::DisplayColumns, "abc", 1},
        StoredCase{Setting::MagnifierWidth, "0", 20}, StoredCase{Setting::MagnifierHeight, "-200", 20},
        StoredCase{Setting::MagnifierWidth, "99999999999", 2000}, StoredCase{Setting::MagnifierWidth, "1000", 1000},
        StoredCase{Setting::MagnifierScale, "20", 8}, StoredCase{Setting::MagnifierScale, "1", 2},
        StoredCase{Setting::CineSpeed, "0", 1}, StoredCase{Setting::CineSpeed, "1000", 60},
        StoredCase{Setting::PanelBarWidth, "0", 200}, StoredCase{Setting::PanelBarWidth, "1", 1},
        StoredCase{Setting::PanelBarWidth, "300", 300}, StoredCase{Setting::PanelBarWidth, "301", 200},
        StoredCase{Setting::ApplyToAllImages, "2", 1}, StoredCase{Setting::ApplyToAllImages, "-1", 0},
        // An unknown double-click action means the usual one, not the nearest.
        StoredCase{Setting::DoubleClickAction, "5", 0}, StoredCase{Setting::DoubleClickAction, "1", 1},
        // A colour that is no COLORREF gives the designed colour.
        StoredCase{Setting::ViewBkColour, "-1", 9736493}, StoredCase{Setting::ViewBkColour, "16777216", 9736493},
        StoredCase{Setting::ViewBkColour, "4294967295", 9736493},
        StoredCase{Setting::ViewBkColour, "16777215", 0xFFFFFF},
        // Exactly 1 lets a second instance start: 2 must stay 2, not be clamped to 1.
        StoredCase{Setting::StartOtherView, "2", 2}, StoredCase{Setting::StartOtherView, "-7", -7},
        StoredCase{Setting::DisplayCount, "0", 1}, StoredCase{Setting::DisplayCount, "-2", 1},
        StoredCase{Setting::DisplayCount, "3", 3}, StoredCase{Setting::DisplayCount, "500", 16}));

TEST_F(SettingsFolder, OnlyExactlyOneAllowsASecondInstance)
{
    // The value is read as an integer prefix: "01" and "1abc" read as 1, "abc" reads as 0, and
    // only 1 allows a second instance.
    for (const auto &[stored, allowed] : std::vector<std::pair<const char *, bool>>{
             {"1", true}, {"0", false}, {"2", false}, {"01", true}, {"1abc", true}, {"abc", false}}) {
        writeIni(QByteArray("[other]\nIsStartOtherView=") + stored + "\n");
        EXPECT_EQ(settings().allowsSecondInstance(), allowed) << stored;
    }
}

TEST_F(SettingsFolder, EveryValueRoundTripsThroughItsTypedAccessor)
{
    const ProfileSettings s = settings();
    for (const SettingEntry &entry : allSettings()) {
        SCOPED_TRACE(std::string(entry.section) + "/" + entry.key);
        switch (entry.type) {
        case SettingType::Int: {
            // Clamping default + 1 keeps the written value inside the range. MagWidth, for
            // instance, writes 201, which the file check below expects.
            const int value = entry.range.clamp(entry.defaultValue + 1);
            ASSERT_TRUE(s.setIntValue(entry.id, value));
            EXPECT_EQ(s.intValue(entry.id), value);
            break;
        }
        case SettingType::Colour:
            // RGB(1, 2, 3) is 3·65536 + 2·256 + 1 = 197121, the decimal looked for below.
            ASSERT_TRUE(s.setColourValue(entry.id, RGB(1, 2, 3)));
            EXPECT_EQ(s.colourValue(entry.id), RGB(1, 2, 3));
            break;
        case SettingType::Text: {
            // Prefixing each key gives every text setting a distinct non-ASCII value.
            const QString value = u8("值 ") + entry.key;
            ASSERT_TRUE(s.setTextValue(entry.id, value));
            EXPECT_EQ(s.textValue(entry.id), value);
            break;
        }
        }
    }
    // Colours are stored as the decimal value of the COLORREF, integers as "%d".
    EXPECT_TRUE(iniBytes().contains("\nVIEW_DEFAULT_BK_COLOR=197121\n"));
    EXPECT_TRUE(iniBytes().contains("\nMagWidth=201\n"));
}

// Clearing writes "0" in place rather than removing the key, and the file keeps its one section.
TEST_F(SettingsFolder, TwoClicksOnApplyToAllLeaveZeroInTheFile)
{
    const ProfileSettings s = settings();
    ASSERT_TRUE(s.setApplyToAllImages(true));
    EXPECT_EQ(iniBytes(), QByteArray("[Quenvia]\nIsApplyAllImage=1\n"));
    EXPECT_TRUE(s.applyToAllImages());
    ASSERT_TRUE(s.setApplyToAllImages(false));
    EXPECT_EQ(iniBytes(), QByteArray("[Quenvia]\nIsApplyAllImage=0\n"));
    EXPECT_FALSE(s.applyToAllImages());
}

TEST_F(SettingsFolder, TextThatWouldAddLinesIsNotWritten)
{
    writeIni("[Environment]\nTempDir=/tmp/\n");
    // The newline would start a [reporter] section. setTextValue refuses the whole value, the old
    // TempDir stays, and DatabaseType still reads empty.
    EXPECT_FALSE(settings().setTextValue(Setting::TempDir, u8("/tmp\n[reporter]\nDatabaseType=SQLSERVER")));
    EXPECT_EQ(settings().textValue(Setting::TempDir), u8("/tmp/"));
    EXPECT_EQ(settings().textValue(Setting::DatabaseType), QString());
}

TEST(SettingsPath, SettingsFileLiesInTheProgramFolder)
{
    // The folder is accepted with or without a trailing '/', and the path holds one separator
    // either way.
    EXPECT_EQ(settingsFilePath("/opt/quenvia"), QString("/opt/quenvia/Brisvane.ini"));
    EXPECT_EQ(settingsFilePath("/opt/quenvia/"), QString("/opt/quenvia/Brisvane.ini"));
}

TEST(SettingsTable, EachValueHasOnePlace)
{
    QSet<QString> places;
    for (const SettingEntry &entry : allSettings()) {
        // The place is lower-cased, so entries differing only by case count as duplicates,
        // matching the case-insensitive key reading shown above.
        const QString place = QString("%1/%2/%3").arg(int(entry.store)).arg(entry.section, entry.key).toLower();
        EXPECT_FALSE(places.contains(place)) << place.toStdString();
        places.insert(place);
        EXPECT_LE(entry.range.min, entry.range.max) << entry.key;
    }
}

TEST(SettingRanges, LayoutClampKeepsPagesSane)
{
    using SettingRanges::kLayoutCells;
    // INT_MIN and INT_MAX clamp to 1 and 16 without overflow.
    for (const auto &[in, out] : std::vector<std::pair<int, int>>{
             {0, 1}, {-5, 1}, {1, 1}, {9, 9}, {16, 16}, {256, 16}, {INT_MIN, 1}, {INT_MAX, 16}})
        EXPECT_EQ(kLayoutCells.clamp(in), out) << in;
    // The ranges offered in the dialog lie inside the stored ranges, so a chosen value is never
    // clamped on a later read.
    EXPECT_TRUE(SettingRanges::kMagnifierSize.contains(SettingRanges::kMagnifierSizeOffered.min));
    EXPECT_TRUE(SettingRanges::kMagnifierSize.contains(SettingRanges::kMagnifierSizeOffered.max));
    EXPECT_TRUE(kLayoutCells.contains(SettingRanges::kLayoutChoices.max));
}

} // namespace
