// The system settings dialog and its two pages on a real settings file, with stand-in choosers that
// record where they were asked to start and answer what a test prepares.
#include "settings/ui/ColourLabel.h"
#include "settings/ui/EnvironmentOptionDlg.h"
#include "settings/ui/OtherOptionDlg.h"
#include "settings/ui/SystemSettingsDlg.h"

#include "platform/Notifier.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Answers each chooser with the prepared value and records the start it was given.
struct StandInChoosers {
    // Each optional is what the matching chooser returns, and an empty optional acts as a
    // cancelled chooser.
    std::optional<QString> folder;
    std::optional<QString> program;
    std::optional<COLORREF> colour;
    std::optional<QFont> font;
    // Start paths given to the folder and program choosers, in call order; the colour and font
    // choosers record nothing.
    QStringList starts;

    SettingsChoosers choosers()
    {
        // The lambdas capture this, so this object must outlive any page or dialog given these
        // choosers; the fixture keeps it as a member.
        return {[this](const QString &start, QWidget *) {
                    starts.append(start);
                    return folder;
                },
                [this](const QString &start, QWidget *) {
                    starts.append(start);
                    return program;
                },
                [this](COLORREF, QWidget *) { return colour; }, [this](const QFont &, QWidget *) { return font; }};
    }
};

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writes raw bytes, so a test can set up a BOM, CRLF line ends and mixed-case keys exactly.
    void write(const QByteArray &bytes)
    {
        QFile file(m_ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened, such as one never written, reads as empty bytes.
    QByteArray read() const
    {
        QFile file(m_ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates an empty file that the owner can execute and returns its path; a failure is only
    // reported, so the path is still returned.
    QString executable(const char *name) const
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    }

    QTemporaryDir m_dir;
    // Members are built in declaration order, so m_dir already exists when this path is formed
    // inside it.
    QString m_ini = m_dir.filePath(QStringLiteral("Brisvane.ini"));
    StandInChoosers m_standIns;
    // Gathers the messages the dialog reports, and the write-failure test expects exactly one.
    RecordingNotifier m_messages;
};

TEST_F(SettingsDialogTest, WithoutAFileThePagesShowTheDefaultsAndOkWritesOnlyTheEnvironment)
{
    // With no file, the pages show 2 rows and 2 columns with images chosen, and a magnifier of 200
    // by 200 at scale 2 and speed 25.
    CSystemSettingsDlg dialog(m_ini, OverlayStyles(), nullptr, m_standIns.choosers());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("系统设置"));
    EXPECT_EQ(dialog.sheet()->tabText(0), QStringLiteral("环境选项"));
    EXPECT_EQ(dialog.sheet()->tabText(1), QStringLiteral("其它选项"));
    CEnvironmentOptionDlg &environment = *dialog.environmentPage();
    EXPECT_EQ(environment.rowsBox()->value(), 2);
    EXPECT_EQ(environment.columnsBox()->value(), 2);
    EXPECT_TRUE(environment.imagesButton()->isChecked());
    EXPECT_EQ(environment.tempDirField()->text(), QString());
    COtherOptionDlg &other = *dialog.otherPage();
    EXPECT_EQ(other.widthBox()->value(), 200);
    EXPECT_EQ(other.heightBox()->value(), 200);
    EXPECT_EQ(other.scaleBox()->value(), 2);
    EXPECT_EQ(other.speedBox()->value(), 25);

    // The other page was never shown, so only the Environment section is written, with its five
    // keys in this order and LF line ends.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.otherPageShown());
    EXPECT_EQ(read(), QByteArray("[Environment]\nTempDir=\nExternalExe=\nDoubleClick=0\nDisplayRowNum=2\n"
                                 "DisplayColNum=2\n"));
}

TEST_F(SettingsDialogTest, AWindowsEditedFileKeepsEveryByteOutsideTheChangedValues)
{
    // The file mixes a BOM, a comment line, CRLF endings, keys and sections in other letter cases
    // and an extra key. All of them must come back byte for byte, with only displayrownum and
    // magwidth changed.
    write("\xEF\xBB\xBF; Quenvia settings\r\n[environment]\r\nTEMPDIR=C:\\Quenvia\\TEMP\\\r\nexternalexe=\r\n"
          "doubleclick=0\r\ndisplayrownum=3\r\ndisplaycolnum=4\r\nArchiveWindow=kept\r\n\r\n"
          "[QUENVIA]\r\nmagwidth=300\r\nmagheight=200\r\nmagscale=2\r\nfilmrate=25\r\n");
    CSystemSettingsDlg dialog(m_ini, OverlayStyles(), nullptr, m_standIns.choosers());
    EXPECT_EQ(dialog.environmentPage()->rowsBox()->value(), 3);
    EXPECT_EQ(dialog.environmentPage()->columnsBox()->value(), 4);
    dialog.environmentPage()->rowsBox()->setValue(5);
    // Switching to the second tab is what lets the other page's new width reach the file, whereas
    // in the first test the unshown page wrote nothing.
    dialog.sheet()->setCurrentIndex(1);
    dialog.otherPage()->widthBox()->setValue(1000);
    dialog.accept();
    EXPECT_EQ(read(), QByteArray("\xEF\xBB\xBF; Quenvia settings\r\n[environment]\r\nTEMPDIR=C:\\Quenvia\\TEMP\\\r\n"
                                 "externalexe=\r\ndoubleclick=0\r\ndisplayrownum=5\r\ndisplaycolnum=4\r\n"
                                 "ArchiveWindow=kept\r\n\r\n[QUENVIA]\r\nmagwidth=1000\r\nmagheight=200\r\n"
                                 "magscale=2\r\nfilmrate=25\r\n"));
}

TEST_F(SettingsDialogTest, AFileThatCannotBeWrittenIsReportedAndTheDialogKeepsWhatWasTyped)
{
    // A folder sits at the settings path, so opening it as a file for writing fails.
    const QString blocked = m_dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(blocked));
    CSystemSettingsDlg dialog(blocked, OverlayStyles(), nullptr, m_standIns.choosers());
    dialog.show();
    dialog.environmentPage()->rowsBox()->setValue(7);
    dialog.accept();
    // Exactly one error message naming the path is expected, and the dialog must stay open with
    // the typed value kept.
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(m_messages.messages[0].text.contains(blocked));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.environmentPage()->rowsBox()->value(), 7);
}

TEST_F(SettingsDialogTest, NumbersStayInsideTheSharedRanges)
{
    // Out-of-range values in the file are clamped, 12 to the row maximum 9 and -1 to the column
    // minimum 1, and accept writes the clamped numbers.
    write("[Environment]\nDisplayRowNum=12\nDisplayColNum=-1\n");
    CSystemSettingsDlg dialog(m_ini, OverlayStyles(), nullptr, m_standIns.choosers());
    const auto range = [](const QSpinBox *box) { return std::make_pair(box->minimum(), box->maximum()); };
    EXPECT_EQ(range(dialog.environmentPage()->rowsBox()), std::make_pair(1, 9));
    EXPECT_EQ(range(dialog.otherPage()->widthBox()), std::make_pair(20, 2000));
    EXPECT_EQ(range(dialog.otherPage()->scaleBox()), std::make_pair(2, 8));
    EXPECT_EQ(range(dialog.otherPage()->speedBox()), std::make_pair(1, 60));
    EXPECT_EQ(dialog.environmentPage()->rowsBox()->value(), 9);
    EXPECT_EQ(dialog.environmentPage()->columnsBox()->value(), 1);
    dialog.accept();
    // The values are read back through ProfileSettings, so the check covers the stored numbers
    // rather than the file layout.
    EXPECT_EQ(ProfileSettings(m_ini).intValue(Setting::DisplayRows), 9);
    EXPECT_EQ(ProfileSettings(m_ini).intValue(Setting::DisplayColumns), 1);
}

TEST_F(SettingsDialogTest, BrowsingForTheTemporaryFolderChangesOnlyThatField)
{
    CEnvironmentOptionDlg page(m_standIns.choosers());
    page.rowsBox()->setValue(4);
    page.reportButton()->setChecked(true);

    // No folder answer is prepared yet, so this browse acts as cancelled and leaves the field
    // empty.
    page.OnBrowseTempDir(); // cancelled
    EXPECT_EQ(page.tempDirField()->text(), QString());
    m_standIns.folder = QStringLiteral("/var/tmp/q");
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("browseTempDir")), Qt::LeftButton);
    // The chosen /var/tmp/q comes back with a trailing slash added.
    EXPECT_EQ(page.tempDirField()->text(), QStringLiteral("/var/tmp/q/"));
    // Both browses started from defaultTempFolder() while the field was still empty, and once a
    // choice is made the next browse starts from the field's value.
    EXPECT_EQ(m_standIns.starts, QStringList({defaultTempFolder(), defaultTempFolder()}));
    // The row count and report choice survive the browse, so browsing touches only the folder
    // field.
    EXPECT_EQ(page.rowsBox()->value(), 4);
    EXPECT_TRUE(page.reportButton()->isChecked());
    page.OnBrowseTempDir();
    EXPECT_EQ(m_standIns.starts.last(), QStringLiteral("/var/tmp/q/"));
}

TEST_F(SettingsDialogTest, OnlyAnExecutableFileReplacesTheStoredProgram)
{
    CEnvironmentOptionDlg page(m_standIns.choosers());
    const QString viewer = executable("viewer");
    // The stored program is set to viewer, so a refused answer must leave viewer in the field.
    page.setOptions({QString(), viewer, 0, 2, 2});
    // Four answers are refused: a cancel, an empty path, a folder, and the settings file, which is
    // not executable. Each time the field keeps viewer.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(m_dir.path()), std::optional<QString>(m_ini)}) {
        m_standIns.program = answer;
        page.OnBrowseExternalExe();
        EXPECT_EQ(page.externalExeField()->text(), viewer);
    }
    // The first browse started at the stored program's path.
    EXPECT_EQ(m_standIns.starts.first(), viewer);
    m_standIns.program = executable("other");
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("browseExternalExe")), Qt::LeftButton);
    EXPECT_EQ(page.externalExeField()->text(), *m_standIns.program);
}

TEST_F(SettingsDialogTest, SamplesShowTheStylesAndFollowTheChoices)
{
    COtherOptionDlg page(m_standIns.choosers());
    OverlayStyles styles;
    styles.annotation = RGB(0, 255, 0);
    styles.selectedAnnotation = RGB(255, 0, 0);
    styles.annotationFont = QFont(QStringLiteral("DejaVu Serif"), 20);
    styles.patientText = RGB(255, 255, 0);
    styles.patientTextFont = QFont(QStringLiteral("DejaVu Sans Mono"), 14);
    // setStyles drives the colours and fonts of all three samples.
    page.setStyles(styles);

    EXPECT_EQ(page.patientSample()->text(), QStringLiteral("病人信息字体"));
    EXPECT_EQ(page.patientSample()->textColour(), styles.patientText);
    // The patient sample is drawn on black whatever styles are given.
    EXPECT_EQ(page.patientSample()->backgroundColour(), RGB(0, 0, 0));
    EXPECT_EQ(page.patientSample()->shownFont().pointSize(), 14);
    EXPECT_EQ(page.annotationSample()->text(), QStringLiteral("CalvenneOrvalis计算机公司"));
    EXPECT_EQ(page.annotationSample()->textColour(), styles.annotation);
    EXPECT_EQ(page.selectedSample()->textColour(), styles.selectedAnnotation);
    // Both annotation samples show the system general font at 9 points even though the styles name
    // a 20-point serif.
    for (CColourLabel *sample : {page.annotationSample(), page.selectedSample()}) {
        EXPECT_EQ(sample->shownFont().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        EXPECT_EQ(sample->shownFont().pointSize(), 9);
    }

    m_standIns.colour = RGB(1, 2, 3);
    // normalColour changes only the annotation colour, in the styles and its sample, and the
    // selected sample keeps its own colour.
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("normalColour")), Qt::LeftButton);
    EXPECT_EQ(page.styles().annotation, RGB(1, 2, 3));
    EXPECT_EQ(page.annotationSample()->textColour(), RGB(1, 2, 3));
    EXPECT_EQ(page.selectedSample()->textColour(), styles.selectedAnnotation);
    m_standIns.font = QFont(QStringLiteral("DejaVu Serif"), 18);
    // The annotation font button sets both annotation samples to the chosen 18 points and stores
    // the font in the styles.
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("annotationFont")), Qt::LeftButton);
    EXPECT_EQ(page.annotationSample()->shownFont().pointSize(), 18);
    EXPECT_EQ(page.selectedSample()->shownFont().pointSize(), 18);
    EXPECT_EQ(page.styles().annotationFont.pointSize(), 18);

    // With the colour chooser cancelled, the patient colour stays as it was.
    m_standIns.colour.reset();
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("patientColour")), Qt::LeftButton);
    EXPECT_EQ(page.styles().patientText, styles.patientText);
}

} // namespace
