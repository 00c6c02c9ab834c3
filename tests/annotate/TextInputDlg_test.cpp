/*
 * Tests CTextInputDlg, the modal text and font entry dialog, by finding its edit and buttons
 * through their object names and driving them with QTest. Modal steps are answered from zero-delay
 * timers, which fire once the text dialog's or the font dialog's own event loop runs. The tests
 * check that line breaks come back as CRLF but show as plain newlines. They also check that Return
 * adds a line instead of closing, and that the font button applies its font at once. Finally they
 * check that RunTextInputDialog writes the text and font back only when OK ends the dialog.
 */
#include "annotate/ui/TextInputDlg.h"

#include <QApplication>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

QPlainTextEdit *editOf(QWidget *dialog)
{
    // Looks the edit up by its object name; findChild gives null if there is no such child.
    return dialog->findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
}

QPushButton *buttonOf(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

// Runs `answer` on the modal dialog once its loop has started.
void whenModal(std::function<void(QWidget *)> answer)
{
    // The timer fires on the next pass of an event loop, which is the modal exec the caller starts
    // right after.
    QTimer::singleShot(0, [answer] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        answer(modal);
    });
}

QFont testFont(const char *family, int pixels)
{
    QFont font;
    font.setFamily(QString::fromLatin1(family));
    // A pixel size keeps the comparison independent of the screen's DPI.
    font.setPixelSize(pixels);
    return font;
}

TEST(TextInputDlg, ShowsItsTextsAndStartingText)
{
    CTextInputDlg dialog(nullptr, QStringLiteral("line one\r\nline two"));
    const QFont font = testFont("DejaVu Sans", 17);
    dialog.SetFont(font);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入文本"));
    EXPECT_EQ(buttonOf(&dialog, "fontButton")->text(), QStringLiteral("字体(&T)"));
    EXPECT_EQ(buttonOf(&dialog, "okButton")->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(buttonOf(&dialog, "cancelButton")->text(), QStringLiteral("取消(&C)"));
    // The edit shows the lines joined by a bare newline, while GetText still returns the CRLF text
    // the dialog was given.
    EXPECT_EQ(editOf(&dialog)->toPlainText(), QStringLiteral("line one\nline two"));
    EXPECT_EQ(editOf(&dialog)->font(), font);
    EXPECT_EQ(dialog.GetText(), QStringLiteral("line one\r\nline two"));
}

// Typing "ab", Return, "cd" and ending the dialog one way or another.
struct EndingCase {
    const char *name;
    std::function<void(CTextInputDlg &)> end;
    int result;
    const char *text;
};

class TextInputEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TextInputEnding, ReturnStartsANewLineAndOnlyOkTakesTheText)
{
    const EndingCase &c = GetParam();
    CTextInputDlg dialog(nullptr, QStringLiteral("before"));
    dialog.show();
    dialog.activateWindow();
    // Key clicks go to the active window, so the test waits until the dialog is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QPlainTextEdit *edit = editOf(&dialog);
    // Selecting everything makes the typed "ab" replace "before".
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return inserted a new line in the edit instead of accepting the dialog.
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClicks(edit, QStringLiteral("cd"));
    c.end(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), c.result);
    // On OK the edit's newline comes back as CRLF; Cancel and Escape leave the text the dialog
    // started with.
    EXPECT_EQ(dialog.GetText(), QString::fromLatin1(c.text));
}

// The Escape row sends the key to the edit, and it still rejects the whole dialog.
INSTANTIATE_TEST_SUITE_P(
    Table, TextInputEnding,
    ::testing::Values(
        EndingCase{"OkButton", [](CTextInputDlg &d) { QTest::mouseClick(buttonOf(&d, "okButton"), Qt::LeftButton); },
                   QDialog::Accepted, "ab\r\ncd"},
        EndingCase{"CancelButton",
                   [](CTextInputDlg &d) { QTest::mouseClick(buttonOf(&d, "cancelButton"), Qt::LeftButton); },
                   QDialog::Rejected, "before"},
        EndingCase{"Escape", [](CTextInputDlg &d) { QTest::keyClick(editOf(&d), Qt::Key_Escape); }, QDialog::Rejected,
                   "before"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextInputDlg, FontButtonChangesTheEditFontAtOnce)
{
    CTextInputDlg dialog;
    dialog.SetFont(testFont("DejaVu Sans", 12));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QFont picked = testFont("DejaVu Serif", 22);
    picked.setUnderline(true);
    // Checks that the font dialog opens on the current font, then accepts an underlined serif
    // font.
    whenModal([picked](QWidget *modal) {
        auto *fonts = qobject_cast<QFontDialog *>(modal);
        ASSERT_NE(fonts, nullptr);
        EXPECT_EQ(fonts->currentFont().family(), QStringLiteral("DejaVu Sans"));
        fonts->setCurrentFont(picked);
        fonts->accept();
    });
    // The click returns once the font dialog's modal loop has ended.
    QTest::mouseClick(buttonOf(&dialog, "fontButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.GetFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(editOf(&dialog)->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(dialog.GetFont().underline());
    dialog.reject();
}

TEST(TextInputDlg, FontDialogCancelKeepsTheFont)
{
    CTextInputDlg dialog;
    const QFont start = testFont("DejaVu Sans", 12);
    dialog.SetFont(start);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Rejects whatever modal dialog the font button opens.
    whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QTest::mouseClick(buttonOf(&dialog, "fontButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.GetFont(), start);
    dialog.reject();
}

// The modal round trip the tools use: text and font go in, and come back only on OK.
struct RoundTripCase {
    const char *name;
    bool pickFont;
    bool accept;
};

class RunTextInput : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RunTextInput, AnswersOnlyOnOk)
{
    const RoundTripCase &c = GetParam();
    QString text = QStringLiteral("start");
    const QFont start = testFont("DejaVu Sans", 12);
    QFont font = start;
    // Answers the text dialog once RunTextInputDialog has shown it. c is captured by value because
    // the lambda runs later, inside that call.
    whenModal([c](QWidget *modal) {
        auto *dialog = qobject_cast<CTextInputDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(editOf(dialog)->toPlainText(), QStringLiteral("start"));
        EXPECT_EQ(editOf(dialog)->font().family(), QStringLiteral("DejaVu Sans"));
        if (c.pickFont) {
            // Armed before the click, so its timer fires inside the font dialog's loop, which runs
            // nested within the text dialog's loop.
            whenModal([](QWidget *fonts) {
                qobject_cast<QFontDialog *>(fonts)->setCurrentFont(testFont("DejaVu Serif", 20));
                qobject_cast<QFontDialog *>(fonts)->accept();
            });
            QTest::mouseClick(buttonOf(dialog, "fontButton"), Qt::LeftButton);
        }
        editOf(dialog)->selectAll();
        QTest::keyClicks(editOf(dialog), QStringLiteral("typed"));
        QTest::mouseClick(buttonOf(dialog, c.accept ? "okButton" : "cancelButton"), Qt::LeftButton);
    });
    // Returns true only for OK; text and font are in-out arguments.
    EXPECT_EQ(RunTextInputDialog(text, font), c.accept);
    EXPECT_EQ(text, c.accept ? QStringLiteral("typed") : QStringLiteral("start"));
    if (c.accept && c.pickFont) {
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    } else {
        // Cancel throws away a font picked in the font dialog, and OK without a pick keeps the
        // starting font.
        EXPECT_EQ(font, start);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RunTextInput,
                         ::testing::Values(RoundTripCase{"Ok", false, true}, RoundTripCase{"Cancel", false, false},
                                           RoundTripCase{"FontThenOk", true, true},
                                           RoundTripCase{"FontThenCancel", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
