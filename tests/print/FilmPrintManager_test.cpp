// The film print manager over a real print interface built from the shipped Feldrun.cfg, in a
// temporary working folder (the configuration is found in the current folder).

#include "print/FilmPrintManager.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

// Given to create() bare, so it is found relative to the working folder SetUp switches to.
const char *kConfigName = "Feldrun.cfg";

// A null C string from the toolkit becomes an empty std::string, so comparisons never read through
// a null pointer.
std::string text(const char *value)
{
    return value ? std::string(value) : std::string();
}

// Each test runs in a fresh temporary folder holding a copy of the shipped configuration, made the
// working folder; the manager is built lazily on first use, so a test can first append to the
// configuration.
class FilmPrintManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // A copy, not the source file, because addPresentationLut appends to it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath(kConfigName)));
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    }

    // Runs before m_folder is destroyed, so the process does not stay in a removed folder.
    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    // A manager over the configuration in the working folder.
    CFilmPrintManager &manager()
    {
        // Built once; later calls return the same manager, so configuration edits must come before
        // the first call. AMissingConfigurationLeavesNoPrinter assigns m_manager itself instead.
        if (!m_manager)
            m_manager = CFilmPrintManager::create(kConfigName);
        return *m_manager;
    }

    // Dereferenced unchecked; the case without an interface builds its own manager and never uses
    // these helpers.
    DVInterface &printInterface() { return *manager().printInterface(); }
    DVPSStoredPrint &storedPrint() { return printInterface().getPrintHandler(); }

    // Appends a [[LUT]] section naming `lutId` in lut/`fileName` and writes that LUT: 256
    // entries of 12 bits, rising evenly.
    void addPresentationLut(const char *lutId, const char *fileName)
    {
        // The section is appended after the shipped content and must be written before manager()
        // first runs, or the interface never reads it.
        QFile config(m_folder.filePath(kConfigName));
        ASSERT_TRUE(config.open(QIODevice::Append));
        config.write(QStringLiteral("\n[[LUT]]\n[%1]\ndescription = Test ramp\nfilename = %2\n")
                         .arg(QLatin1String(lutId), QLatin1String(fileName))
                         .toLatin1());
        config.close();
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("lut")));

        DcmFileFormat file;
        DcmItem *item = nullptr;
        // -2 makes a new item at the end of the sequence.
        ASSERT_TRUE(file.getDataset()->findOrCreateSequenceItem(DCM_PresentationLUTSequence, item, -2).good());
        const Uint16 descriptor[3] = {256, 0, 12}; // entries, first mapped value, bits per entry
        ASSERT_TRUE(item->putAndInsertUint16Array(DCM_LUTDescriptor, descriptor, 3).good());
        ASSERT_TRUE(item->putAndInsertString(DCM_LUTExplanation, "Test ramp").good());
        std::vector<Uint16> entries(256);
        // Each entry is i * 16, so the ramp runs from 0 up to 255 * 16 = 4080, inside the 12-bit
        // maximum of 4095.
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = static_cast<Uint16>(i * 16);
        ASSERT_TRUE(item->putAndInsertUint16Array(DCM_LUTData, entries.data(), 256).good());
        const QByteArray path = QFile::encodeName(m_folder.filePath(QStringLiteral("lut/") + QLatin1String(fileName)));
        // Written under lut/, where the test expects the section's bare filename to be found.
        ASSERT_TRUE(file.saveFile(path.constData(), EXS_LittleEndianExplicit).good());
    }

    // Whether `result` succeeded; a failure's text is kept for texts() and must carry a reason.
    bool noted(const PrintResult &result)
    {
        // A failure with an empty reason also fails the test; failure texts are collected in call
        // order, and a success adds nothing.
        if (!result.ok()) {
            EXPECT_FALSE(result.reason().isEmpty()) << result.text().toStdString();
            m_failures.push_back(result.text());
        }
        return result.ok();
    }

    // The texts of the failures so far.
    const std::vector<QString> &texts() const { return m_failures; }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    // Failure texts in order of noted() calls; CodedSettingsTakeTheirRangeOnly clears it between
    // settings.
    std::vector<QString> m_failures;
    // Empty until manager() first runs.
    std::unique_ptr<CFilmPrintManager> m_manager;
};

TEST_F(FilmPrintManagerTest, SelectsThePrinterOfTheConfiguration)
{
    // The shipped configuration names exactly one target of any kind.
    ASSERT_EQ(printInterface().getNumberOfTargets(DVPSE_printAny), 1u);
    const char *target = printInterface().getTargetID(0, DVPSE_printAny);
    ASSERT_STREQ(target, "FILM_PRINTER");

    EXPECT_TRUE(noted(manager().SelectPrinter(target)));
    EXPECT_STREQ(printInterface().getCurrentPrinter(), "FILM_PRINTER");
    EXPECT_TRUE(texts().empty());
}

TEST_F(FilmPrintManagerTest, RefusesAPrinterTheConfigurationDoesNotName)
{
    ASSERT_TRUE(noted(manager().SelectPrinter("FILM_PRINTER")));
    // Both an unknown name and null are refused, and the earlier selection stays current.
    EXPECT_FALSE(noted(manager().SelectPrinter("NO_SUCH_PRINTER")));
    EXPECT_FALSE(noted(manager().SelectPrinter(nullptr)));
    EXPECT_STREQ(printInterface().getCurrentPrinter(), "FILM_PRINTER");
    EXPECT_EQ(texts(),
              (std::vector<QString>{QStringLiteral("不能选择指定的打印机"), QStringLiteral("不能选择指定的打印机")}));
}

// The reason is the toolkit's condition text when the toolkit refused, and the manager's own words
// when its own check refused; a success carries an empty reason.
TEST_F(FilmPrintManagerTest, ARefusalCarriesTheReasonItHadFromTheToolkitOrOurCheck)
{
    const PrintResult toolkit = manager().SelectPrinter("NO_SUCH_PRINTER");
    EXPECT_EQ(toolkit.text(), QStringLiteral("不能选择指定的打印机"));
    EXPECT_EQ(toolkit.reason(), QString::fromLatin1(OFCondition(EC_IllegalCall).text()));
    const PrintResult check = manager().SetPriority("URGENT");
    EXPECT_EQ(check.text(), QStringLiteral("不能设置打印优先级"));
    EXPECT_EQ(check.reason(), QStringLiteral("value not allowed for this setting"));
    EXPECT_TRUE(manager().SetPriority("HIGH").reason().isEmpty());
}

TEST_F(FilmPrintManagerTest, WritesTheDisplayFormatColumnsFirst)
{
    // Columns come first: (2, 3) stores 2 columns and 3 rows.
    EXPECT_TRUE(noted(manager().SetDisplayFormat(2, 3)));
    EXPECT_EQ(storedPrint().getImageDisplayFormatColumns(), 2u);
    EXPECT_EQ(storedPrint().getImageDisplayFormatRows(), 3u);
    EXPECT_TRUE(texts().empty());
}

TEST_F(FilmPrintManagerTest, RefusesADisplayFormatWithoutCells)
{
    ASSERT_TRUE(noted(manager().SetDisplayFormat(2, 3)));
    // A zero in either dimension is refused and the stored 2 by 3 format stays.
    EXPECT_FALSE(noted(manager().SetDisplayFormat(0, 3)));
    EXPECT_FALSE(noted(manager().SetDisplayFormat(2, 0)));
    EXPECT_EQ(storedPrint().getImageDisplayFormatColumns(), 2u);
    EXPECT_EQ(storedPrint().getImageDisplayFormatRows(), 3u);
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts().front(), QStringLiteral("不能设置图像的显示格式"));
}

// One text setting: the setter, where the toolkit keeps the value, a value it takes, values
// that are refused, and the text of the refusal.
struct TextSetting {
    const char *name;
    // Called as (manager().*setter)(value), so one test body serves all twelve settings of
    // kTextSettings.
    PrintResult (CFilmPrintManager::*setter)(const char *);
    // Reads the value back from where the toolkit keeps it: some from the stored print, others
    // from the interface's printer settings.
    std::function<const char *(DVInterface &)> stored;
    const char *accepted;
    // Each is tried after `accepted` was set, and each must fail and leave `accepted` stored.
    std::vector<const char *> refused;
    const char *failureText;
};

std::ostream &operator<<(std::ostream &out, const TextSetting &setting)
{
    return out << setting.name;
}

// 1025 characters, refused for ConfigurationInformation and SessionLabel; defined before
// kTextSettings so it exists when the table takes its c_str(), and it lives as long as the table.
const std::string kLongText(1025, 'A');

// Refused values mix wrong case, several values joined by a backslash, too-long text and numbers
// out of range; MaxDensity, for one, takes "320" but refuses "65536", "-5", "3.2" and " 320" with
// its leading space.
const TextSetting kTextSettings[] = {
    {"MagnificationType",
     &CFilmPrintManager::SetMagnificationType,
     [](DVInterface &pi) { return pi.getPrintHandler().getMagnificationType(); },
     "CUBIC",
     {"CUBIC\\NONE", "cubic", "FAR TOO LONG A CODE"},
     "不能设置胶片放大类型"},
    {"SmoothingType",
     &CFilmPrintManager::SetSmoothingType,
     [](DVInterface &pi) { return pi.getPrintHandler().getSmoothingType(); },
     "MEDIUM",
     {"A\\B"},
     "不能设置平滑类型"},
    {"ConfigurationInformation",
     &CFilmPrintManager::SetConfigurationInformation,
     [](DVInterface &pi) { return pi.getPrintHandler().getConfigurationInformation(); },
     "gamma 2.2 \\ contrast 3",
     {kLongText.c_str()},
     "不能设置图像框的配置信息"},
    {"ResolutionID",
     &CFilmPrintManager::SetResolutionID,
     [](DVInterface &pi) { return pi.getPrintHandler().getResolutionID(); },
     "HIGH",
     {"high"},
     "不能设置分辨率"},
    {"BorderDensity",
     &CFilmPrintManager::SetBorderDensity,
     [](DVInterface &pi) { return pi.getPrintHandler().getBorderDensity(); },
     "150",
     {"GREY", "65536", "BLACK\\WHITE", "-1"},
     "不能设置边界密度"},
    {"EmptyImageDensity",
     &CFilmPrintManager::SetEmptyImageDensity,
     [](DVInterface &pi) { return pi.getPrintHandler().getEmtpyImageDensity(); },
     "WHITE",
     {"70000", "white"},
     "不能设置空图像的密度"},
    {"MaxDensity",
     &CFilmPrintManager::SetMaxDensity,
     [](DVInterface &pi) { return pi.getPrintHandler().getMaxDensity(); },
     "320",
     {"70000", "65536", "-5", "abc", "3.2", " 320"},
     "不能设置图像的最大密度"},
    {"MinDensity",
     &CFilmPrintManager::SetMinDensity,
     [](DVInterface &pi) { return pi.getPrintHandler().getMinDensity(); },
     "65535",
     {"65536", "99999999"},
     "不能设置图像的最小密度"},
    {"FilmDestination",
     &CFilmPrintManager::SetFilmDestination,
     [](DVInterface &pi) { return pi.getPrinterFilmDestination(); },
     "STOREDPRINT",
     {"bin_1", "BIN_1\\BIN_2"},
     "不能设置打印机的输出胶片的方向"},
    {"SessionLabel",
     &CFilmPrintManager::SetSessionLabel,
     [](DVInterface &pi) { return pi.getPrinterFilmSessionLabel(); },
     "Morning session",
     {"A\\B", kLongText.c_str()},
     "不能设置打印机胶片对话的标签"},
    {"Priority",
     &CFilmPrintManager::SetPriority,
     [](DVInterface &pi) { return pi.getPrinterPriority(); },
     "MED",
     {"URGENT", "HIGH\\LOW", "med"},
     "不能设置打印优先级"},
    {"OwnerID",
     &CFilmPrintManager::SetOwnerID,
     [](DVInterface &pi) { return pi.getPrinterOwnerID(); },
     "RADIOLOGY",
     {"A\\B", "SEVENTEEN LETTERS"},
     "不能设置打印机的拥有者"},
};

class FilmTextSettingTest : public FilmPrintManagerTest, public ::testing::WithParamInterface<TextSetting> {};

TEST_P(FilmTextSettingTest, TakesAValidValue)
{
    const TextSetting &setting = GetParam();
    EXPECT_TRUE(noted((manager().*setting.setter)(setting.accepted)));
    // Compared through text(), so a null read-back counts as empty.
    EXPECT_EQ(text(setting.stored(printInterface())), setting.accepted);
    EXPECT_TRUE(texts().empty());
}

TEST_P(FilmTextSettingTest, RefusesAnInvalidValueAndKeepsThePreviousOne)
{
    const TextSetting &setting = GetParam();
    ASSERT_TRUE(noted((manager().*setting.setter)(setting.accepted)));
    for (const char *value : setting.refused) {
        EXPECT_FALSE(noted((manager().*setting.setter)(value))) << value;
        EXPECT_EQ(text(setting.stored(printInterface())), setting.accepted) << value;
    }
    // One failure per refused value, each with this setting's own text.
    EXPECT_EQ(texts(), std::vector<QString>(setting.refused.size(), QString::fromUtf8(setting.failureText)));
}

TEST_P(FilmTextSettingTest, ClearsTheValueForNoText)
{
    const TextSetting &setting = GetParam();
    // Null and empty text both clear the value; each round starts from the accepted value, and
    // neither counts as a failure.
    for (const char *none : {static_cast<const char *>(nullptr), ""}) {
        ASSERT_TRUE(noted((manager().*setting.setter)(setting.accepted)));
        EXPECT_TRUE(noted((manager().*setting.setter)(none)));
        EXPECT_EQ(text(setting.stored(printInterface())), "");
    }
    EXPECT_TRUE(texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, FilmTextSettingTest, ::testing::ValuesIn(kTextSettings),
                         [](const ::testing::TestParamInfo<TextSetting> &info) {
                             // Each setting's name becomes the suffix of its test name.
                             return std::string(info.param.name);
                         });

// The coded settings (orientation 0 portrait, 1 landscape, 2 printer default, and so on): every
// code in range is taken as its toolkit value; codes just outside are refused and leave the last value.
TEST_F(FilmPrintManagerTest, CodedSettingsTakeTheirRangeOnly)
{
    struct Coded {
        PrintResult (CFilmPrintManager::*setter)(int);
        std::function<int(DVPSStoredPrint &)> stored;
        // Codes 0 to this value are valid.
        int largest;
        const char *failureText;
    };
    const Coded settings[] = {
        {&CFilmPrintManager::SetFilmOrientation, [](DVPSStoredPrint &p) { return int(p.getFilmOrientation()); }, 2,
         "不能设置胶片的方向"},
        {&CFilmPrintManager::SetTrim, [](DVPSStoredPrint &p) { return int(p.getTrim()); }, 2, "不能设置胶片调整模式"},
        {&CFilmPrintManager::SetDecimateCrop,
         [](DVPSStoredPrint &p) { return int(p.getRequestedDecimateCropBehaviour()); }, 3,
         "不能设置胶片切取和分样模式"},
    };
    // For each setting every code from 0 to largest is taken and read back unchanged; then largest
    // + 1 and -1 are refused, largest stays stored, and exactly those two refusals are listed.
    for (const Coded &setting : settings) {
        for (int code = 0; code <= setting.largest; ++code) {
            EXPECT_TRUE(noted((manager().*setting.setter)(code)));
            EXPECT_EQ(setting.stored(storedPrint()), code);
        }
        // Only the two refusals below should be compared.
        m_failures.clear();
        EXPECT_FALSE(noted((manager().*setting.setter)(setting.largest + 1)));
        EXPECT_FALSE(noted((manager().*setting.setter)(-1)));
        EXPECT_EQ(setting.stored(storedPrint()), setting.largest);
        EXPECT_EQ(texts(), std::vector<QString>(2, QString::fromUtf8(setting.failureText)));
    }
}

TEST_F(FilmPrintManagerTest, NumberOfCopiesStaysWithinAnIntegerString)
{
    EXPECT_TRUE(noted(manager().SetNumberOfCopies(1)));
    EXPECT_EQ(printInterface().getPrinterNumberOfCopies(), 1u);
    // 2147483647, the largest value a signed 32-bit integer holds, is taken; 0 is taken too,
    // unlike a zero in the display format.
    EXPECT_TRUE(noted(manager().SetNumberOfCopies(2147483647ul)));
    EXPECT_TRUE(noted(manager().SetNumberOfCopies(0)));
    EXPECT_EQ(printInterface().getPrinterNumberOfCopies(), 0u);
    EXPECT_TRUE(texts().empty());

    // One past that limit is refused and the stored count stays 0.
    EXPECT_FALSE(noted(manager().SetNumberOfCopies(2147483648ul)));
    EXPECT_EQ(printInterface().getPrinterNumberOfCopies(), 0u);
    EXPECT_EQ(texts(), std::vector<QString>{QStringLiteral("不能设置胶片的打印份数")});
}

TEST_F(FilmPrintManagerTest, PresentationLutShapes)
{
    DVPresentationState &state = printInterface().getCurrentPState();
    // Code 1 gives inverse, 3 linear OD and 0 identity; 7 is taken without failure and the shape
    // read back after it is still linear OD.
    EXPECT_TRUE(noted(manager().SetPresentationLut(1, nullptr)));
    EXPECT_EQ(state.getPresentationLUT(), DVPSP_inverse);
    EXPECT_TRUE(noted(manager().SetPresentationLut(3, nullptr)));
    EXPECT_EQ(state.getPresentationLUT(), DVPSP_lin_od);
    EXPECT_TRUE(noted(manager().SetPresentationLut(7, nullptr)));
    EXPECT_EQ(state.getPresentationLUT(), DVPSP_lin_od);
    EXPECT_TRUE(noted(manager().SetPresentationLut(0, nullptr)));
    EXPECT_EQ(state.getPresentationLUT(), DVPSP_identity);
    EXPECT_TRUE(texts().empty());
}

TEST_F(FilmPrintManagerTest, PresentationLutFromTheConfiguration)
{
    addPresentationLut("RAMP", "ramp.lut");
    // Code 2 selects a LUT from the configuration by its ID, makes it the display LUT and sets the
    // shape to a table; an unknown ID or null is refused.
    EXPECT_TRUE(noted(manager().SetPresentationLut(2, "RAMP")));
    EXPECT_STREQ(printInterface().getDisplayPresentationLUTID(), "RAMP");
    EXPECT_EQ(printInterface().getCurrentPState().getPresentationLUT(), DVPSP_table);

    EXPECT_FALSE(noted(manager().SetPresentationLut(2, "UNKNOWN")));
    EXPECT_FALSE(noted(manager().SetPresentationLut(2, nullptr)));
    EXPECT_EQ(texts(), std::vector<QString>(2, QStringLiteral("不能设置表示查找表")));
}

TEST_F(FilmPrintManagerTest, AMissingConfigurationLeavesNoPrinter)
{
    // Replaces the lazily built manager; create still returns one, but its interface has no
    // targets, so selection fails.
    m_manager = CFilmPrintManager::create("Missing.cfg");
    ASSERT_NE(m_manager, nullptr);
    EXPECT_EQ(printInterface().getNumberOfTargets(DVPSE_printAny), 0u);
    EXPECT_FALSE(noted(manager().SelectPrinter("FILM_PRINTER")));
    EXPECT_EQ(texts(), std::vector<QString>{QStringLiteral("不能选择指定的打印机")});
}

TEST(FilmPrintManagerWithoutInterface, EverySetterFailsWithItsMessage)
{
    // Built with no interface at all: every setter must refuse with its own text and the reason
    // "no print interface", even for values taken elsewhere, such as code 7 for the LUT.
    CFilmPrintManager manager(std::unique_ptr<DVInterface>{});
    ASSERT_EQ(manager.printInterface(), nullptr);

    const std::vector<std::pair<std::function<PrintResult()>, const char *>> setters = {
        {[&] { return manager.SelectPrinter("FILM_PRINTER"); }, "不能选择指定的打印机"},
        {[&] { return manager.SetDisplayFormat(1, 1); }, "不能设置图像的显示格式"},
        {[&] { return manager.SetMagnificationType("CUBIC"); }, "不能设置胶片放大类型"},
        {[&] { return manager.SetSmoothingType(nullptr); }, "不能设置平滑类型"},
        {[&] { return manager.SetConfigurationInformation(nullptr); }, "不能设置图像框的配置信息"},
        {[&] { return manager.SetResolutionID(nullptr); }, "不能设置分辨率"},
        {[&] { return manager.SetBorderDensity(nullptr); }, "不能设置边界密度"},
        {[&] { return manager.SetEmptyImageDensity(nullptr); }, "不能设置空图像的密度"},
        {[&] { return manager.SetMaxDensity(nullptr); }, "不能设置图像的最大密度"},
        {[&] { return manager.SetMinDensity(nullptr); }, "不能设置图像的最小密度"},
        {[&] { return manager.SetFilmOrientation(0); }, "不能设置胶片的方向"},
        {[&] { return manager.SetTrim(0); }, "不能设置胶片调整模式"},
        {[&] { return manager.SetDecimateCrop(3); }, "不能设置胶片切取和分样模式"},
        {[&] { return manager.SetNumberOfCopies(1); }, "不能设置胶片的打印份数"},
        {[&] { return manager.SetFilmDestination("STOREDPRINT"); }, "不能设置打印机的输出胶片的方向"},
        {[&] { return manager.SetSessionLabel(nullptr); }, "不能设置打印机胶片对话的标签"},
        {[&] { return manager.SetPriority("MED"); }, "不能设置打印优先级"},
        {[&] { return manager.SetOwnerID(nullptr); }, "不能设置打印机的拥有者"},
        {[&] { return manager.SetPresentationLut(0, nullptr); }, "不能设置表示查找表"},
        {[&] { return manager.SetPresentationLut(7, nullptr); }, "不能设置表示查找表"},
    };
    for (const auto &[set, failureText] : setters) {
        const PrintResult result = set();
        EXPECT_FALSE(result.ok()) << failureText;
        EXPECT_EQ(result.text(), QString::fromUtf8(failureText));
        EXPECT_EQ(result.reason(), QStringLiteral("no print interface"));
    }
}

} // namespace
