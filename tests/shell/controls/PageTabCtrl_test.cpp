// The page tabs switch pages by mouse and keyboard; the study choice opens on a double click
// anywhere in its list.

#include "shell/controls/PageTabCtrl.h"
#include "shell/controls/SelectStudyDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a shown PageTabCtrl with three label pages, and a SelectStudyDlg, through synthetic mouse
// and key events. The fixture builds and exposes the tab control before each tab test. expectShown
// checks that only the current page is visible. The dialog tests fill the dialog's table,
// double-click on a row or on empty space, and expect an accepted, hidden dialog; Cancel must
// reject it.
class PageTabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int page = 0; page < 3; ++page)
            tabs.addPage(new QLabel(QStringLiteral("page %1").arg(page)), QStringLiteral("Tab %1").arg(page));
        tabs.resize(300, 200);
        tabs.show();
        // Events sent before the window is exposed may not reach the widgets, so the test stops
        // here if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    }

    void expectShown(int page) const
    {
        for (int index = 0; index < tabs.count(); ++index)
            EXPECT_EQ(tabs.widget(index)->isVisible(), index == page) << "page " << index;
    }

    PageTabCtrl tabs;
};

TEST_F(PageTabFixture, TheMouseShowsTheTabsPage)
{
    // Clicking tab 2 twice checks that a click on the current tab keeps its page; 0 then 1 move
    // back and forward.
    for (int tab : {2, 2, 0, 1}) {
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(tab).center());
        EXPECT_EQ(tabs.currentIndex(), tab);
        expectShown(tab);
    }
}

TEST_F(PageTabFixture, TheKeyboardShowsTheTabsPageToo)
{
    tabs.tabBar()->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } keys[] = {
        {Qt::Key_Right, {}, 1}, {Qt::Key_Right, {}, 2}, {Qt::Key_Left, {}, 1}, {Qt::Key_Tab, Qt::ControlModifier, 2}};
    for (const auto &press : keys) {
        // Arrow keys go to the focused tab bar, while Ctrl+Tab is sent to the control itself and
        // must move from page 1 to 2.
        QTest::keyClick(press.key == Qt::Key_Tab ? static_cast<QWidget *>(&tabs) : tabs.tabBar(), press.key,
                        press.modifiers);
        EXPECT_EQ(tabs.currentIndex(), press.page);
        expectShown(press.page);
    }
}

TEST(SelectStudyDlg, ADoubleClickAnywhereInTheListOpens)
{
    const struct {
        int rows;
        bool onARow;
    } cases[] = {{3, true}, {3, false}, {0, false}};
    for (const auto &c : cases) {
        SelectStudyDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("请选择检查"));
        EXPECT_EQ(dialog.openButton()->text(), QString::fromUtf8("打开图像(&O)"));
        EXPECT_TRUE(dialog.openButton()->isDefault());
        QTableWidget *list = dialog.studyList();
        list->setColumnCount(1);
        list->setRowCount(c.rows);
        for (int row = 0; row < c.rows; ++row)
            list->setItem(row, 0, new QTableWidgetItem(QStringLiteral("study %1").arg(row)));
        dialog.resize(500, 400);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The off-row point is 10 pixels from the viewport's left and bottom edges; with zero rows
        // onARow is false, so item(0, 0) is never asked for.
        const QPoint where =
            c.onARow ? list->visualItemRect(list->item(0, 0)).center() : QPoint(10, list->viewport()->height() - 10);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(SelectStudyDlg, CancelRejects)
{
    SelectStudyDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace
