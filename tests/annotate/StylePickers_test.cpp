// The three pickers on screen: opening the popup, hovering, keys, confirming and cancelling, the
// signals in the order their owner expects, the colour dialog behind "More Colours...", and what the
// buttons paint.
#include "annotate/DrawRect.h"
#include "annotate/PickerSamples.h"
#include "annotate/ui/StylePickers.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Signals = std::vector<std::pair<std::string, qint64>>;

// Records what a picker tells its owner, in order.
void record(CPickerButton &picker, Signals &log)
{
    // Each lambda holds log by reference and appends the signal's name and value, so a test can
    // compare the whole sequence at once.
    QObject::connect(&picker, &CPickerButton::selectionChanged, [&log](qint64 v) { log.push_back({"changed", v}); });
    QObject::connect(&picker, &CPickerButton::dropDown, [&log](qint64 v) { log.push_back({"dropDown", v}); });
    QObject::connect(&picker, &CPickerButton::closeUp, [&log](qint64 v) { log.push_back({"closeUp", v}); });
    QObject::connect(&picker, &CPickerButton::selectionEnded, [&log](qint64 v) { log.push_back({"ended", v}); });
    QObject::connect(&picker, &CPickerButton::selectionCancelled, [&log](qint64 v) {
        log.push_back({"cancelled", v});
    });
}

// Fixture shared by the three picker types. It shows an owner window holding the picker at (10,
// 10), 90 by 22 pixels, with every signal recorded.
template <typename Picker> class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(200, 100);
        picker.move(10, 10);
        picker.resize(90, 22);
        record(picker, log);
        owner.show();
        // The picker must be on screen before it can be clicked open or grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    // Opens the popup by clicking the picker. The EXPECTs record failures but still return the
    // popup, which may then be null.
    CPickerPopup *open()
    {
        QTest::mouseClick(&picker, Qt::LeftButton);
        CPickerPopup *popup = picker.Popup();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(picker.IsActive());
        return popup;
    }
    void key(CPickerPopup *popup, Qt::Key k) { QTest::keyClick(popup, k); }

    QWidget owner;
    // Declared after owner, so the parent already exists when the picker is constructed.
    Picker picker{&owner};
    Signals log;
};

using ArrowPickerTest = PickerTest<CArrowPicker>;
using LinePickerTest = PickerTest<CLinePicker>;
using ColourPickerTest = PickerTest<CColourPicker>;

TEST_F(ArrowPickerTest, KeysChooseAStyleAndTheOwnerHearsInOrder)
{
    picker.SetStyle(0);
    CPickerPopup *popup = open();
    // Style 0 has a cell, so the popup opens with that cell marked as chosen.
    EXPECT_EQ(popup->ChosenCell(), 0);
    key(popup, Qt::Key_Down); // from no hot cell: the first
    EXPECT_EQ(popup->HotCell(), 0);
    key(popup, Qt::Key_Down);
    // Down moves one row of three cells, from 0 to 3.
    EXPECT_EQ(popup->HotCell(), 3);
    EXPECT_EQ(picker.GetStyle(), 0); // no tracking: the style waits for OK
    key(popup, Qt::Key_Return);
    EXPECT_EQ(picker.GetStyle(), 3);
    EXPECT_FALSE(picker.IsActive());
    EXPECT_EQ(picker.Popup(), nullptr);
    // Without tracking, each hot-cell move still reports its cell as changed. Closing then reports
    // 3, and the confirmed style is announced as ended and once more as changed.
    EXPECT_EQ(log,
              (Signals{{"dropDown", 0}, {"changed", 0}, {"changed", 3}, {"closeUp", 3}, {"ended", 3}, {"changed", 3}}));
}

TEST_F(ArrowPickerTest, EscapeUndoesATrackedPreview)
{
    picker.SetStyle(2);
    // With tracking, moving the hot cell sets the style at once, so Escape has a preview to undo.
    picker.SetTrackSelection(true);
    CPickerPopup *popup = open();
    key(popup, Qt::Key_Left); // from no hot cell: the last
    // The last of the six arrow cells is 5.
    EXPECT_EQ(picker.GetStyle(), 5);
    key(popup, Qt::Key_Escape);
    EXPECT_EQ(picker.GetStyle(), 2);
    // closeUp and cancelled both carry the restored style 2, not the previewed 5.
    EXPECT_EQ(log, (Signals{{"dropDown", 2}, {"changed", 5}, {"closeUp", 2}, {"cancelled", 2}}));
}

TEST_F(ArrowPickerTest, HoverOverTheMarginKeepsTheHotCellAndAReleaseThereConfirms)
{
    picker.SetStyle(7);
    CPickerPopup *popup = open();
    // Style 7 has no cell, so nothing is marked.
    EXPECT_EQ(popup->ChosenCell(), kNoCell);
    // Cells are 30 pixels square after a 2-pixel margin. x 47, y 17 falls in column 1 of row 0,
    // which is cell 1.
    QTest::mouseMove(popup, QPoint(2 + 30 + 15, 2 + 15)); // cell 1
    EXPECT_EQ(popup->HotCell(), 1);
    // (1, 1) is inside the popup but in its margin, and hovering there leaves the hot cell alone.
    QTest::mouseMove(popup, QPoint(1, 1));
    EXPECT_EQ(popup->HotCell(), 1);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(picker.GetStyle(), 1);
    EXPECT_EQ(log.back(), (std::pair<std::string, qint64>("changed", 1)));
}

TEST_F(ArrowPickerTest, ReleaseOutsideThePopupCancels)
{
    picker.SetStyle(4);
    CPickerPopup *popup = open();
    key(popup, Qt::Key_Left);
    // A release outside the popup cancels, even though Left made cell 5 hot.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(picker.GetStyle(), 4);
    EXPECT_EQ(log.back(), (std::pair<std::string, qint64>("cancelled", 4)));
}

TEST_F(ArrowPickerTest, FaceShowsTheArrowSampleAndNothingForAnUnknownStyle)
{
    // Looks for a black pixel anywhere on the face except its rightmost 20 columns.
    const auto faceHasBlack = [this](int style) {
        picker.SetStyle(style);
        const QImage face = picker.grab().toImage();
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width() - 20; ++x)
                if (face.pixel(x, y) == qRgb(0, 0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(faceHasBlack(CDrawRect::arrow));
    // Style 9 has no sample, so no black is drawn.
    EXPECT_FALSE(faceHasBlack(9));
}

// The tooltip a popup shows over a point of its client area.
QString tooltipAt(CPickerPopup *popup, QPoint point)
{
    // Sends a ToolTip help event straight to the popup at the point and reads whatever tooltip is
    // then showing; an empty string means none appeared.
    QHelpEvent help(QEvent::ToolTip, point, popup->mapToGlobal(point));
    QApplication::sendEvent(popup, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ArrowPickerTest, CellsNameTheirStylesInTooltips)
{
    CPickerPopup *popup = open();
    // Column 2 of row 1 in the three-column grid is cell 5; (17, 17) is cell 0.
    EXPECT_EQ(tooltipAt(popup, QPoint(2 + 2 * 30 + 15, 2 + 30 + 15)), QStringLiteral("Oval Arrow"));
    EXPECT_EQ(tooltipAt(popup, QPoint(2 + 15, 2 + 15)), QStringLiteral("No Arrow"));
    // Closes the popup this test opened.
    key(popup, Qt::Key_Escape);
}

TEST_F(LinePickerTest, UpAndDownWrapThroughTheNineStyles)
{
    picker.SetStyle(8);
    CPickerPopup *popup = open();
    // Style 8 is the last of the nine cells in the single column.
    EXPECT_EQ(popup->ChosenCell(), 8);
    key(popup, Qt::Key_Down); // from no hot cell: the first
    EXPECT_EQ(popup->HotCell(), 0);
    key(popup, Qt::Key_Up);
    // Up from the first cell wraps to the last, and Down from the last wraps back to the first.
    EXPECT_EQ(popup->HotCell(), 8);
    key(popup, Qt::Key_Down);
    EXPECT_EQ(popup->HotCell(), 0);
    key(popup, Qt::Key_Left); // not a move in one column
    EXPECT_EQ(popup->HotCell(), 0);
    // Space confirms the hot cell just as Return does.
    key(popup, Qt::Key_Space);
    EXPECT_EQ(picker.GetStyle(), 0);
}

TEST_F(LinePickerTest, FaceDrawsTheSampleOfItsStyle)
{
    // The face's sample area leaves out a 2-pixel border all round and 16 more pixels at the
    // right.
    const QRect area(2, 2, picker.width() - 4 - 16, picker.height() - 4);
    for (int style : {1, 10, 11}) {
        picker.SetStyle(style);
        const QImage face = picker.grab().toImage();
        // The expected face is the same sample painted on a button-coloured image, inset 2 pixels
        // further at each side.
        QImage expected(face.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(picker.palette().color(QPalette::Button));
        {
            QPainter painter(&expected);
            DrawLineSample(painter, area.adjusted(2, 0, -2, 0), style, 4);
        }
        // Only the middle row is compared, and it stops short of both ends, so the frame and the
        // sample's ends are not compared.
        const int middle = area.top() + area.height() / 2;
        for (int x = area.left() + 2; x < area.right() - 2; ++x)
            EXPECT_EQ(face.pixel(x, middle), expected.pixel(x, middle)) << "style " << style << " x " << x;
    }
}

TEST_F(LinePickerTest, PopupStaysOnTheScreenItOpensOn)
{
    const QRect screen = owner.screen()->geometry();
    // Places the owner near the screen's bottom-right corner, so the popup has to be kept inside
    // the screen.
    owner.move(screen.right() - 60, screen.bottom() - 60);
    CPickerPopup *popup = open();
    EXPECT_TRUE(screen.contains(popup->geometry())) << popup->geometry().x() << ',' << popup->geometry().y();
    key(popup, Qt::Key_Escape);
}

TEST_F(ColourPickerTest, OpensMarkingTheColourItHolds)
{
    struct Case {
        COLORREF colour;
        int chosen;
    };
    // Automatic maps to the default box, pure red to palette cell 16, and a colour outside the
    // palette to the custom box.
    for (const Case &c : {Case{CLR_DEFAULT, kDefaultBox}, Case{RGB(255, 0, 0), 16}, Case{RGB(1, 2, 3), kCustomBox}}) {
        picker.SetColour(c.colour);
        CPickerPopup *popup = open();
        EXPECT_EQ(popup->ChosenCell(), c.chosen);
        // Each popup is closed before the next pass opens another.
        key(popup, Qt::Key_Escape);
    }
}

TEST_F(ColourPickerTest, HoveringTheBoxesReportsAutomaticAndTheInitialColour)
{
    picker.SetColour(RGB(255, 0, 0));
    CPickerPopup *popup = open();
    // Setting the hot cell directly reports what each cell stands for: Automatic as CLR_DEFAULT,
    // the custom box as the colour the picker opened with, and cell 0 as black.
    popup->SetHotCell(kDefaultBox);
    popup->SetHotCell(kCustomBox);
    popup->SetHotCell(0);
    EXPECT_EQ(log, (Signals{{"dropDown", RGB(255, 0, 0)},
                            {"changed", CLR_DEFAULT},
                            {"changed", RGB(255, 0, 0)},
                            {"changed", RGB(0, 0, 0)}}));
    key(popup, Qt::Key_Escape);
}

// Answers the colour dialog once it is shown.
void whenColourDialog(std::function<void(QColorDialog *)> answer)
{
    // A zero-delay timer fires only once an event loop runs. Here that loop is the colour dialog's
    // modal loop, started by the Return key below. The ASSERT can only leave this lambda.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

TEST_F(ColourPickerTest, MoreColoursOpensTheColourDialogAndItsCancelCancels)
{
    picker.SetColour(RGB(10, 20, 30));
    CPickerPopup *popup = open();
    popup->SetHotCell(kCustomBox);
    QColor offered;
    whenColourDialog([&offered](QColorDialog *dialog) {
        // The dialog starts from the picker's current colour.
        offered = dialog->currentColor();
        dialog->reject();
    });
    // Return on the custom box opens the modal dialog, and the call comes back only after the
    // timer's answer has closed it.
    key(popup, Qt::Key_Return);
    EXPECT_EQ(offered, QColor(10, 20, 30));
    EXPECT_EQ(picker.GetColour(), RGB(10, 20, 30));
    const Signals tail(log.end() - 2, log.end());
    // The popup closes first, and the rejected dialog then cancels with the unchanged colour.
    EXPECT_EQ(tail, (Signals{{"closeUp", RGB(10, 20, 30)}, {"cancelled", RGB(10, 20, 30)}}));
}

TEST_F(ColourPickerTest, MoreColoursTakesTheDialogsColour)
{
    picker.SetColour(RGB(10, 20, 30));
    CPickerPopup *popup = open();
    popup->SetHotCell(kCustomBox);
    whenColourDialog([](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(1, 200, 3));
        dialog->accept();
    });
    key(popup, Qt::Key_Return);
    EXPECT_EQ(picker.GetColour(), RGB(1, 200, 3));
    const Signals tail(log.end() - 3, log.end());
    // An accepted dialog ends the selection with its colour and reports it once more as changed,
    // the same tail as an OK in the grid.
    EXPECT_EQ(tail, (Signals{{"closeUp", RGB(1, 200, 3)}, {"ended", RGB(1, 200, 3)}, {"changed", RGB(1, 200, 3)}}));
}

TEST_F(ColourPickerTest, SwatchShowsTheColourOrTheButtonFace)
{
    // A point 10 pixels in and halfway down lies inside the colour swatch.
    const QPoint inSwatch(10, picker.height() / 2);
    const QColor face = picker.palette().color(QPalette::Button);
    picker.SetColour(RGB(0, 0, 255));
    EXPECT_EQ(picker.grab().toImage().pixelColor(inSwatch), QColor(0, 0, 255));
    picker.SetColour(CLR_DEFAULT);
    // CLR_DEFAULT paints no colour, leaving the button face showing.
    EXPECT_EQ(picker.grab().toImage().pixelColor(inSwatch), face);
    picker.SetColour(RGB(0, 0, 255));
    picker.setEnabled(false);
    // A disabled picker shows the button face even though it holds blue.
    EXPECT_EQ(picker.grab().toImage().pixelColor(inSwatch), picker.palette().color(QPalette::Button));
}

} // namespace
