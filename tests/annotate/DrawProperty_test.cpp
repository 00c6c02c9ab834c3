// The property sheet run on real annotations: what each kind shows, OK writing the edits back,
// Cancel changing nothing, and the text page with its font dialog.
#include "annotate/DrawPoly.h"
#include "annotate/DrawRect.h"
#include "annotate/DrawText.h"
#include "annotate/ui/DrawProperty.h"
#include "annotate/ui/StylePickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `answer` on the sheet once its loop has started.
void whenSheet(std::function<void(CDrawProperty *)> answer)
{
    QTimer::singleShot(0, [answer] {
        // qobject_cast answers null if the active modal widget is anything other than a property
        // sheet.
        auto *sheet = qobject_cast<CDrawProperty *>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        answer(sheet);
    });
}

// Finds a child by object name, so the tests depend on these names matching the sheet's widgets. A
// missing one fails the test and null is returned.
template <typename T> T *child(QWidget *sheet, const char *name)
{
    T *widget = sheet->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Clicks a standard button of the sheet's first button box, which ends the modal loop.
void press(QWidget *sheet, QDialogButtonBox::StandardButton which)
{
    sheet->findChild<QDialogButtonBox *>()->button(which)->click();
}

// These are both head styles and both head sizes. The tests expect them all enabled for an arrow
// line and all disabled for a rectangle and a polygon.
bool arrowControlsEnabled(QWidget *sheet)
{
    return child<CArrowPicker>(sheet, "startStyle")->isEnabled() &&
           child<CArrowPicker>(sheet, "endStyle")->isEnabled() && child<QSpinBox>(sheet, "startSize")->isEnabled() &&
           child<QSpinBox>(sheet, "endSize")->isEnabled();
}

// The sheet writes back only on OK. A line width of 4 becomes a 4 × 4 pen, and the start head set
// before opening comes back unchanged.
TEST(DrawProperty, ArrowLineShowsItsHeadsAndOkWritesTheEdits)
{
    CDrawRect arrow(CFloatRect(10, 10, 80, 40));
    arrow.m_nShape = CDrawRect::arrowLine;
    arrow.m_nStartArrow = CDrawRect::openArrow;
    arrow.m_nStartArrowSize = 6;
    bool shown = false;
    whenSheet([&shown](CDrawProperty *sheet) {
        EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("属性"));
        // A rectangle-family object shows a single page.
        EXPECT_EQ(child<QTabWidget>(sheet, "pages")->count(), 1);
        EXPECT_TRUE(arrowControlsEnabled(sheet));
        EXPECT_EQ(child<CArrowPicker>(sheet, "startStyle")->GetStyle(), CDrawRect::openArrow);
        EXPECT_EQ(child<QSpinBox>(sheet, "startSize")->value(), 6);
        // Sizes stop at 1: a head of size 0 has no direction.
        EXPECT_EQ(child<QSpinBox>(sheet, "endSize")->minimum(), 1);
        child<QSpinBox>(sheet, "lineWidth")->setValue(4);
        child<QSpinBox>(sheet, "endSize")->setValue(20);
        child<CArrowPicker>(sheet, "endStyle")->SetStyle(CDrawRect::ovalArrow);
        child<CLinePicker>(sheet, "lineStyle")->SetStyle(3);
        child<CColourPicker>(sheet, "lineColour")->SetColour(RGB(0, 0, 255));
        child<QCheckBox>(sheet, "roundPen")->setChecked(true);
        shown = true;
        press(sheet, QDialogButtonBox::Ok);
    });
    // EditDrawObjProperties stays in the modal loop until the callback presses OK, then answers
    // true.
    EXPECT_TRUE(EditDrawObjProperties(arrow));
    EXPECT_TRUE(shown);
    EXPECT_EQ(arrow.m_logpen.lopnWidth, CPoint(4, 4));
    EXPECT_EQ(arrow.m_nEndArrowSize, 20);
    EXPECT_EQ(arrow.m_nEndArrow, CDrawRect::ovalArrow);
    EXPECT_EQ(arrow.m_nStartArrow, CDrawRect::openArrow);
    EXPECT_EQ(arrow.m_nLineStyle, 3);
    EXPECT_EQ(arrow.m_logpen.lopnColor, RGB(0, 0, 255));
    EXPECT_TRUE(arrow.m_bRoundPen);
}

// After Cancel, the width of 0 and the unchecked transparent box leave the pen on, the brush off
// and the width at 2.
TEST(DrawProperty, CancelLeavesTheObjectAlone)
{
    CDrawRect rect(CFloatRect(10, 10, 80, 40));
    rect.m_logpen.lopnWidth = CPoint(2, 2);
    whenSheet([](CDrawProperty *sheet) {
        EXPECT_FALSE(arrowControlsEnabled(sheet));
        child<QSpinBox>(sheet, "lineWidth")->setValue(0);
        child<QCheckBox>(sheet, "transparent")->setChecked(false);
        press(sheet, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(EditDrawObjProperties(rect));
    EXPECT_TRUE(rect.m_bPen);
    EXPECT_FALSE(rect.m_bBrush);
    EXPECT_EQ(rect.m_logpen.lopnWidth, CPoint(2, 2));
}

// For a polygon the round-pen box opens unchecked though the object has it set, and OK without
// touching it leaves m_bRoundPen true.
TEST(DrawProperty, PolygonOpensWithTheArrowSectionOff)
{
    CDrawPoly poly(CFloatRect(10, 10, 80, 40));
    poly.m_bRoundPen = true;
    whenSheet([](CDrawProperty *sheet) {
        EXPECT_FALSE(arrowControlsEnabled(sheet));
        EXPECT_FALSE(child<QCheckBox>(sheet, "roundPen")->isChecked());
        press(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(EditDrawObjProperties(poly));
    EXPECT_TRUE(poly.m_bRoundPen);
}

// Text is stored with CR LF line breaks and shown with LF, and OK turns LF back into CR LF. The
// nested timer answers the font dialog that the font button opens as a modal dialog, so click()
// returns only after that dialog closes.
TEST(DrawProperty, TextPageEditsTheTextAndTakesAChosenFont)
{
    CDrawText text(CFloatRect(10, 10, 20, 20));
    text.m_text = QStringLiteral("first\r\nsecond");
    whenSheet([](CDrawProperty *sheet) {
        EXPECT_EQ(child<QTabWidget>(sheet, "pages")->count(), 2);
        auto *edit = child<QPlainTextEdit>(sheet, "text");
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("first\nsecond"));
        edit->setPlainText(QStringLiteral("a much longer first line\nend"));
        QTimer::singleShot(0, [] {
            auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(fonts, nullptr);
            QFont big = fonts->currentFont();
            big.setPointSize(37);
            fonts->setCurrentFont(big);
            fonts->accept();
        });
        child<QPushButton>(sheet, "font")->click();
        press(sheet, QDialogButtonBox::Ok);
    });
    const float widthBefore = text.m_position.Width();
    EXPECT_TRUE(EditDrawObjProperties(text));
    EXPECT_EQ(text.m_text, QStringLiteral("a much longer first line\r\nend"));
    EXPECT_EQ(text.m_font.pointSize(), 37);
    // RecalcTextBox fits the bounds to the longer text in the larger font, so the width grows.
    text.RecalcTextBox();
    EXPECT_GT(text.m_position.Width(), widthBefore);
}

// A rejected font dialog keeps the font, and a kind box left with no selection, index −1, keeps
// m_nShape.
TEST(DrawProperty, CancelledFontDialogKeepsTheTextsFont)
{
    CDrawText text(CFloatRect(10, 10, 20, 20));
    const QFont original = text.m_font;
    whenSheet([](CDrawProperty *sheet) {
        QTimer::singleShot(0, [] {
            auto *fonts = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(fonts, nullptr);
            fonts->reject();
        });
        child<QPushButton>(sheet, "font")->click();
        child<QComboBox>(sheet, "kind")->setCurrentIndex(-1);
        press(sheet, QDialogButtonBox::Ok);
    });
    const int kind = text.m_nShape;
    EXPECT_TRUE(EditDrawObjProperties(text));
    EXPECT_EQ(text.m_font, original);
    EXPECT_EQ(text.m_nShape, kind);
}

} // namespace
