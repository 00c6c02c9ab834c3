// The view's three dialogs, each on its own and as the running program opens them: the pseudo-colour
// schemes, the display format and the texts of the printed report; and Qt's own texts in Chinese.

#include "app/DisplayFormatDlg.h"
#include "app/FileLoadQueue.h"
#include "app/PrintInfoDlg.h"
#include "app/PseudoColourDlg.h"
#include "app/QuenviaApp.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "common/SettingRanges.h"
#include "image/display/ImageSet.h"
#include "platform/FileDialog.h"
#include "platform/Notifier.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "tests/support/TestData.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Looks up a descendant of `dialog` by object name and type. A miss records a non-fatal failure
// that carries the name and returns null. EXPECT is used here because ASSERT can only be used in
// functions that return void. Callers that use the result directly depend on the widget being
// there. clickButton checks for null first.
template <typename Child> Child *child(QWidget *dialog, const char *name)
{
    Child *found = dialog->findChild<Child *>(QString::fromLatin1(name));
    // The streamed name shows up in the failure message, so a renamed widget is found without a
    // debugger.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types `text` as key presses carrying each character, as an input method hands Chinese over.
void typeText(QWidget *widget, const QString &text)
{
    // Each QChar becomes its own press and release pair. The text is added at the widget's cursor
    // and never replaces what is already there.
    for (const QChar character : text) {
        // Key code 0 with the character as the event text makes the widget act on the text alone.
        // This is how characters that have no key of their own reach it. sendEvent delivers the
        // event before it returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// When the button is missing, child has already failed the test, and the click is skipped rather
// than made on null.
void clickButton(QWidget *dialog, const char *name)
{
    if (auto *button = child<QPushButton>(dialog, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Runs `answer` on the modal dialog once it is open, with its caption.
void whenOpen(std::function<void(QDialog *)> answer, QString *caption)
{
    // The zero-delay timer runs only when events are next processed. That happens inside the modal
    // dialog's event loop, opened by the call that follows whenOpen. So whenOpen must be called
    // before that call, or the timer fires after the dialog has already blocked. `caption` must
    // outlive that call.
    QTimer::singleShot(0, [answer = std::move(answer), caption] {
        // ASSERT_NE inside this lambda returns from the lambda only. With no modal dialog, the
        // answer is not run and the caption is left untouched.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *caption = dialog->windowTitle();
        answer(dialog);
    });
}

// Pseudo-colour schemes.

TEST(PseudoColourDialog, ListsTheTwelveSchemesWithTheirPicturesAndOpensOnAnEntry)
{
    CPseudoColourDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择伪彩色编码"));
    auto *list = child<QListWidget>(&dialog, "schemeList");
    // ASSERT rather than EXPECT, so the item indexes read below are known to exist.
    ASSERT_EQ(list->count(), CPseudoColourDlg::kSchemeCount);
    // The number is padded so one- and two-digit entries line up. Entry 1 is followed by two
    // spaces and entry 10 by one.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("    1  常规灰度编码"));
    EXPECT_EQ(list->item(9)->text(), QStringLiteral("    10 彩虹编码 2"));
    EXPECT_EQ(list->item(11)->text(), QStringLiteral("    12 热金属编码 2"));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->icon().isNull()) << i;
    EXPECT_EQ(list->currentRow(), 0);
    // The constructor's argument picks the starting position. 4 is kept as it is, while 40 lies
    // past the last entry and falls back to 0.
    EXPECT_EQ(CPseudoColourDlg(4).position(), 4);
    EXPECT_EQ(CPseudoColourDlg(40).position(), 0);
}

TEST(PseudoColourDialog, EachPictureShowsItsOwnColours)
{
    QList<QImage> pictures;
    // Schemes are numbered from 1 to kSchemeCount, one above their list rows.
    for (int scheme = 1; scheme <= CPseudoColourDlg::kSchemeCount; ++scheme) {
        const QImage picture = pseudoColourSchemePicture(scheme);
        EXPECT_EQ(picture.size(), QSize(32, 15));
        // QList::contains compares images by content, so this fails if any two schemes give the
        // same picture.
        EXPECT_FALSE(pictures.contains(picture)) << scheme;
        pictures.append(picture);
    }
    // Grey runs dark to light, the red scheme is red at its bright end.
    EXPECT_LT(qGray(pictures[0].pixel(2, 7)), qGray(pictures[0].pixel(29, 7)));
    // pictures[2] is scheme 3. Pixel (29, 7) is near the right end, on the middle row of the
    // 15-pixel height.
    const QRgb red = pictures[2].pixel(29, 7);
    EXPECT_GT(qRed(red), 200);
    EXPECT_LT(qGreen(red), 50);
}

TEST(PseudoColourDialog, OkGivesTheChosenEntryAndCancelNothing)
{
    QString caption;
    whenOpen(
        [](QDialog *dialog) {
            child<QListWidget>(dialog, "schemeList")->setCurrentRow(9);
            clickButton(dialog, "okButton");
        },
        &caption);
    // The result is 1-based: row 9 chosen with OK gives 10. Cancel gives 0, so 0 is how callers
    // recognise that nothing was chosen.
    EXPECT_EQ(choosePseudoColourScheme(nullptr), 10);
    whenOpen([](QDialog *dialog) { clickButton(dialog, "cancelButton"); }, &caption);
    EXPECT_EQ(choosePseudoColourScheme(nullptr), 0);
}

// Display format.

TEST(DisplayFormatDialog, ShowsTheLayoutGivenAndEditsRowsAndColumnsOnlyWhenCustom)
{
    // Arguments are rows, columns and the show-all flag. False checks the custom button and leaves
    // both spin boxes enabled.
    CDisplayFormatDlg custom(2, 3, false);
    EXPECT_EQ(custom.windowTitle(), QStringLiteral("显示格式定义"));
    EXPECT_TRUE(child<QRadioButton>(&custom, "custom")->isChecked());
    auto *rows = child<QSpinBox>(&custom, "rows");
    auto *columns = child<QSpinBox>(&custom, "columns");
    EXPECT_EQ(rows->value(), 2);
    EXPECT_EQ(columns->value(), 3);
    EXPECT_TRUE(rows->isEnabled());
    // Both spin boxes take their limits from SettingRanges::kLayoutCells, the same range the
    // settings use.
    EXPECT_EQ(rows->minimum(), SettingRanges::kLayoutCells.min);
    EXPECT_EQ(columns->maximum(), SettingRanges::kLayoutCells.max);

    // Values outside the range are shown at its ends: 0 rows appear as the minimum and 40 columns
    // as the maximum. Show-all disables the spin boxes.
    CDisplayFormatDlg all(0, 40, true);
    EXPECT_TRUE(child<QRadioButton>(&all, "showAll")->isChecked());
    EXPECT_FALSE(child<QSpinBox>(&all, "rows")->isEnabled());
    EXPECT_EQ(child<QSpinBox>(&all, "rows")->value(), SettingRanges::kLayoutCells.min);
    EXPECT_EQ(child<QSpinBox>(&all, "columns")->value(), SettingRanges::kLayoutCells.max);
    // Switching back to custom enables the spin boxes again, with no reopening.
    child<QRadioButton>(&all, "custom")->click();
    EXPECT_TRUE(child<QSpinBox>(&all, "rows")->isEnabled());
}

TEST(DisplayFormatDialog, OkGivesTheChoiceAndCancelKeepsTheLayout)
{
    QString caption;
    whenOpen(
        [](QDialog *dialog) {
            child<QSpinBox>(dialog, "rows")->setValue(4);
            child<QSpinBox>(dialog, "columns")->setValue(5);
            clickButton(dialog, "okButton");
        },
        &caption);
    // rows, columns and showAll go in and come out. They seed the dialog, and only OK writes the
    // choice back.
    int rows = 2;
    int columns = 2;
    bool showAll = false;
    // True means OK. ASSERT stops the test before it reads values that were never written.
    ASSERT_TRUE(chooseDisplayFormat(nullptr, rows, columns, showAll));
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 5);
    EXPECT_FALSE(showAll);

    // This round starts from the 4 by 5 written by the first round. Only show-all is switched.
    whenOpen(
        [](QDialog *dialog) {
            child<QRadioButton>(dialog, "showAll")->click();
            clickButton(dialog, "okButton");
        },
        &caption);
    ASSERT_TRUE(chooseDisplayFormat(nullptr, rows, columns, showAll));
    EXPECT_TRUE(showAll);

    whenOpen([](QDialog *dialog) { clickButton(dialog, "cancelButton"); }, &caption);
    // The values are reset to something neither round chose, so a write made on cancel would be
    // visible.
    rows = columns = 3;
    showAll = false;
    EXPECT_FALSE(chooseDisplayFormat(nullptr, rows, columns, showAll));
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(showAll);
}

// Print information.

TEST(PrintInfoDialog, SexPreselectsTheItemItBeginsKeepsAnUnknownOneAndDefaultsToMale)
{
    // `given` seeds the report's sex text. `shown` and `index` are what the editable combo box
    // should then hold.
    struct Case {
        const char *given;
        const char *shown;
        int index;
    };
    // A given text that begins an item selects that item and shows its full text: the second case
    // selects index 2. Empty falls back to index 0. "F" matches no item and stays as edit text
    // with index -1.
    const Case cases[] = {{"女", "女", 1}, {"其", "其它", 2}, {"", "男", 0}, {"F", "F", -1}};
    for (const Case &c : cases) {
        ReportTexts texts;
        texts.sex = QString::fromUtf8(c.given);
        CPrintInfoDlg dialog(texts);
        auto *sex = child<QComboBox>(&dialog, "sex");
        // The combo box is editable, so a text that matches none of its items can be kept, as the
        // last case needs.
        EXPECT_TRUE(sex->isEditable());
        EXPECT_EQ(sex->currentText(), QString::fromUtf8(c.shown)) << c.given;
        EXPECT_EQ(sex->currentIndex(), c.index) << c.given;
    }
}

TEST(PrintInfoDialog, AgeTakesThreeCharactersWhateverTheirKind)
{
    CPrintInfoDlg dialog{ReportTexts()};
    auto *age = child<QLineEdit>(&dialog, "age");
    // Four characters are typed and the fourth is refused. The limit counts characters, so the
    // Chinese one counts as one.
    typeText(age, QStringLiteral("12岁3"));
    EXPECT_EQ(age->text(), QStringLiteral("12岁"));
}

TEST(PrintInfoDialog, OkTakesTheSevenTextsAndCancelKeepsThem)
{
    ReportTexts texts;
    // A seeded name shows that OK replaces it. Because typeText inserts at the cursor, the field
    // is cleared first.
    texts.patientName = QStringLiteral("李四");
    QString caption;
    whenOpen(
        [](QDialog *dialog) {
            auto *name = child<QLineEdit>(dialog, "name");
            name->clear();
            typeText(name, QStringLiteral("王五"));
            // Index 1 is the second item, whose text is what the sex field is expected to hold
            // after OK.
            child<QComboBox>(dialog, "sex")->setCurrentIndex(1);
            typeText(child<QLineEdit>(dialog, "age"), QStringLiteral("45"));
            typeText(child<QLineEdit>(dialog, "studyDate"), QStringLiteral("2026-12-14"));
            typeText(child<QLineEdit>(dialog, "bodyPart"), QStringLiteral("胸部"));
            typeText(child<QPlainTextEdit>(dialog, "symptoms"), QStringLiteral("咳嗽"));
            typeText(child<QPlainTextEdit>(dialog, "diagnosis"), QStringLiteral("正常"));
            clickButton(dialog, "okButton");
        },
        &caption);
    // OK returns true and writes all seven fields from the widgets into `texts`.
    ASSERT_TRUE(editReportTexts(nullptr, texts));
    EXPECT_EQ(caption, QStringLiteral("打印显示信息"));
    EXPECT_EQ(texts.patientName, QStringLiteral("王五"));
    EXPECT_EQ(texts.sex, QStringLiteral("女"));
    EXPECT_EQ(texts.age, QStringLiteral("45"));
    EXPECT_EQ(texts.studyDate, QStringLiteral("2026-12-14"));
    EXPECT_EQ(texts.bodyPart, QStringLiteral("胸部"));
    EXPECT_EQ(texts.symptoms, QStringLiteral("咳嗽"));
    EXPECT_EQ(texts.diagnosis, QStringLiteral("正常"));

    whenOpen(
        [](QDialog *dialog) {
            // The name is changed before cancel, so a cancel that wrote back would leave the name
            // altered.
            typeText(child<QLineEdit>(dialog, "name"), QStringLiteral("x"));
            clickButton(dialog, "cancelButton");
        },
        &caption);
    EXPECT_FALSE(editReportTexts(nullptr, texts));
    EXPECT_EQ(texts.patientName, QStringLiteral("王五"));
}

// The running program: started as main() starts it, the commands triggered through its command table.
class ProgramDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // User-scope settings are redirected into the temporary folder, so nothing the program
        // saves reaches the real profile.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("profile")));
        // The working folder is saved here and restored in TearDown.
        m_previousFolder = QDir::currentPath();
        // The program is started in the temporary folder, the same one given to it at 268 with a
        // trailing slash.
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        // The program's configuration file is copied next to it from the source tree. ASSERT stops
        // the fixture if the copy fails.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
        m_app = std::make_unique<CQuenviaApp>(m_folder.path() + u'/', uniqueName(QStringLiteral("quenvia-dlgtest")));
        ASSERT_TRUE(m_app->InitInstance({pydicomFile(QStringLiteral("CT_small.dcm"))}));
        // The command line's files load from the event loop.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_app->loadQueue()->isLoading(); }));
        // Exactly one image is loaded, so every test starts from the same page.
        ASSERT_EQ(set().GetCount(), 1);
        // Giving the view a size provides cells with an area for the page and the dialogs' effects
        // to show in.
        view().resize(300, 300);
    }

    void TearDown() override
    {
        // m_app is null here when a test has already exited and reset the program, as
        // QtsOwnTextsAreChinese does. In that case ExitInstance is not called twice.
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        // The working folder is restored after the program is gone. The process then is not left
        // inside the folder that QTemporaryDir deletes when the fixture is destroyed.
        QDir::setCurrent(m_previousFolder);
    }

    CQuenviaView &view() { return *m_app->view(); }
    CImageSet &set() { return m_app->document()->GetImageSet(); }

    // Triggers the command's menu and toolbar action and answers the dialog it opens; its caption.
    QString trigger(int id, std::function<void(QDialog *)> answer)
    {
        CMainFrame &frame = *m_app->mainFrame();
        // Command states are refreshed first, so the enabled check below sees the current document
        // and not stale states.
        frame.updateCommandStates();
        QAction *action = frame.commands().action(id);
        EXPECT_NE(action, nullptr) << id;
        // Returning before whenOpen means no timer is left to fire into a later test.
        if (!action)
            return QString();
        EXPECT_TRUE(action->isEnabled()) << id;
        QString caption;
        // The answer must be scheduled before trigger, because trigger runs the command straight
        // away and the command opens the modal dialog.
        whenOpen(std::move(answer), &caption);
        action->trigger();
        // The caption was filled in inside the dialog's loop, before trigger returned.
        return caption;
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    // Members are destroyed in reverse order of declaration. m_app is declared last, so the
    // program goes before the notifier and file dialog it may use, and m_folder goes last of all.
    // m_messages is checked for being empty at 326.
    RecordingNotifier m_messages;
    ScriptedFileDialog m_fileDialog;
    std::unique_ptr<CQuenviaApp> m_app;
};

TEST_F(ProgramDialogTest, PseudoColourColoursTheImageOnOkOnly)
{
    // copy() gives an independent image, so repainting the page cannot change `before`.
    const QImage before = view().pagePicture().copy();
    EXPECT_EQ(trigger(Cmd::ImagePseudoColour, [](QDialog *dialog) { clickButton(dialog, "cancelButton"); }),
              QStringLiteral("选择伪彩色编码"));
    EXPECT_EQ(view().pagePicture(), before);

    trigger(Cmd::ImagePseudoColour, [](QDialog *dialog) {
        // Row 2 is scheme 3, the one whose bright end is red in EachPictureShowsItsOwnColours.
        child<QListWidget>(dialog, "schemeList")->setCurrentRow(2);
        clickButton(dialog, "okButton");
    });
    const QImage after = view().pagePicture();
    EXPECT_NE(after, before);
    const CRect cell = set().GetCurrentCellRect();
    // The pixel comes from the middle of the current cell. Grey pixels have equal red and green,
    // so a difference shows the pseudo-colour was applied.
    const QRgb middle = after.pixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    EXPECT_NE(qRed(middle), qGreen(middle));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(ProgramDialogTest, CustomFormatSetsTheLayoutOnOkOnly)
{
    EXPECT_EQ(trigger(Cmd::LayoutCustom,
                      [](QDialog *dialog) {
                          child<QRadioButton>(dialog, "custom")->click();
                          child<QSpinBox>(dialog, "rows")->setValue(2);
                          child<QSpinBox>(dialog, "columns")->setValue(3);
                          clickButton(dialog, "cancelButton");
                      }),
              QStringLiteral("显示格式定义"));
    const int rows = set().GetRows();
    const int columns = set().GetColumns();
    // The starting layout is not asserted. The check only requires that it is not the 2 by 3 the
    // cancelled dialog was given.
    EXPECT_FALSE(rows == 2 && columns == 3);

    trigger(Cmd::LayoutCustom, [](QDialog *dialog) {
        child<QRadioButton>(dialog, "custom")->click();
        child<QSpinBox>(dialog, "rows")->setValue(2);
        child<QSpinBox>(dialog, "columns")->setValue(3);
        clickButton(dialog, "okButton");
    });
    EXPECT_EQ(set().GetRows(), 2);
    EXPECT_EQ(set().GetColumns(), 3);
    // A custom layout set through the dialog turns automatic layout off.
    EXPECT_FALSE(set().GetGrid().IsAutoLayout());
}

TEST_F(ProgramDialogTest, PrintInformationEditsTheReportTextsOnOkOnly)
{
    // reportTexts() is written through a reference, and the dialog opens showing that name (359).
    view().reportTexts().patientName = QStringLiteral("张三");
    EXPECT_EQ(trigger(Cmd::PrintInformation,
                      [](QDialog *dialog) {
                          EXPECT_EQ(child<QLineEdit>(dialog, "name")->text(), QStringLiteral("张三"));
                          typeText(child<QLineEdit>(dialog, "age"), QStringLiteral("60"));
                          clickButton(dialog, "cancelButton");
                      }),
              QStringLiteral("打印显示信息"));
    // Cancel leaves the age as it was, empty.
    EXPECT_TRUE(view().reportTexts().age.isEmpty());

    trigger(Cmd::PrintInformation, [](QDialog *dialog) {
        typeText(child<QLineEdit>(dialog, "age"), QStringLiteral("60"));
        clickButton(dialog, "okButton");
    });
    EXPECT_EQ(view().reportTexts().age, QStringLiteral("60"));
    // OK writes only what changed in the dialog's fields. The name seeded above survives.
    EXPECT_EQ(view().reportTexts().patientName, QStringLiteral("张三"));
}

TEST_F(ProgramDialogTest, QtsOwnTextsAreChinese)
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    // The Chinese button text comes from the translation the running program provides.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    m_app->ExitInstance();
    // After exit and reset, a new button box shows the English text, so the translation lasts only
    // as long as the program. TearDown then skips ExitInstance because m_app is null.
    m_app.reset();
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

} // namespace
