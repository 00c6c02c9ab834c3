// The extended list in a real window: columns hidden, shown and reordered from the header menu
// keep their texts and widths, the order array refuses what is not a permutation, header clicks
// sort with arrows and a tint, the hot row follows the pointer, check boxes toggle without
// selecting, and scrolling paints only the rows in view.

#include "shell/controls/ListCtrlEx.h"
#include "shell/controls/ListExDelegate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Three columns A, B, C (B and C hideable) and three items "r0".."r2" with cells "rNc".
class ListFixture : public ::testing::Test {
protected:
    // The fixture's items carry parameters 100 to 102, and column A is the only column that cannot
    // be hidden.
    void SetUp() override
    {
        list.resize(400, 300);
        list.insertColumn(0, QStringLiteral("A"), 100);
        list.insertColumn(1, QStringLiteral("B"), 80);
        list.insertColumn(2, QStringLiteral("C"), 60);
        list.setColumnHideable(1, true);
        list.setColumnHideable(2, true);
        list.setColumnChooser(true);
        for (int row = 0; row < 3; ++row) {
            list.store()->insertItem(row, QStringLiteral("r%1").arg(row), 100 + row);
            for (int column = 1; column < 3; ++column)
                list.store()->setItemText(row, column, QStringLiteral("r%1%2").arg(row).arg(column));
        }
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QPoint headerCentre(int column) const
    {
        const QHeaderView *header = list.horizontalHeader();
        // Viewport coordinates of a section's centre; these track the section's current position
        // after a move.
        return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    }

    // Opens the header menu with a real context-menu event and clicks the entry of `column`.
    void chooseFromHeaderMenu(int column)
    {
        QWidget *target = list.horizontalHeader()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        // The context-menu event goes to the header's viewport, and the menu is read back from
        // columnMenu.
        QApplication::sendEvent(target, &event);
        QMenu *menu = list.columnMenu();
        ASSERT_NE(menu, nullptr);
        QTRY_VERIFY(menu->isVisible());
        // The test expects the menu to have one entry per column, so the entry's position is the
        // column number.
        QAction *entry = menu->actions().at(column);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    ListCtrlEx list;
};

TEST_F(ListFixture, HidingAndShowingFromTheHeaderMenuKeepsTextsAndWidth)
{
    chooseFromHeaderMenu(1);
    EXPECT_FALSE(list.columnVisible(1));
    // A hidden column reports width 0; text set while it is hidden still lands in the store.
    EXPECT_EQ(list.columnWidth(1), 0);
    list.store()->setItemText(2, 1, QStringLiteral("while hidden"));
    EXPECT_EQ(list.store()->itemText(0, 1), QStringLiteral("r01"));

    // The menu must be gone before it is opened again, so the second look-up does not return the
    // old one.
    QTRY_COMPARE(list.columnMenu(), nullptr);
    chooseFromHeaderMenu(1);
    EXPECT_TRUE(list.columnVisible(1));
    // Showing the column again brings back its 80-pixel width and its place in the order.
    EXPECT_EQ(list.columnWidth(1), 80);
    EXPECT_EQ((list.columnOrder()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.model()->index(2, 1).data().toString(), QStringLiteral("while hidden"));
}

TEST_F(ListFixture, AColumnThatIsNotHideableIsGreyedAndStays)
{
    chooseFromHeaderMenu(0);
    const QList<QAction *> entries = list.columnMenu() ? list.columnMenu()->actions() : QList<QAction *>{};
    EXPECT_TRUE(list.columnVisible(0));
    ASSERT_EQ(entries.size(), 3);
    // Column A cannot be hidden, so its entry is disabled and clicking it leaves the column shown.
    EXPECT_FALSE(entries[0]->isEnabled());
    EXPECT_TRUE(entries[1]->isEnabled());
    EXPECT_EQ(entries[2]->text(), QStringLiteral("C"));
}

TEST_F(ListFixture, HiddenColumnWidthIsKeptForWhenItIsShown)
{
    list.showColumn(2, false);
    // A width set while the column is hidden is accepted and kept, and it applies once the column
    // is shown again; column 3 does not exist and is refused.
    EXPECT_TRUE(list.setColumnWidth(2, 33));
    EXPECT_EQ(list.columnWidth(2), 0);
    list.showColumn(2, true);
    EXPECT_EQ(list.columnWidth(2), 33);
    EXPECT_FALSE(list.setColumnWidth(3, 10));
}

TEST_F(ListFixture, ColumnOrderMustBeAPermutation)
{
    struct Case {
        std::vector<int> order;
        bool accepted;
    };
    // Rejected orders have an index out of range (3 or -1), a duplicate (0 twice), or the wrong
    // length (two of three). A rejected order leaves the previous one in place.
    const Case cases[] = {
        {{2, 0, 1}, true},  {{0, 1, 3}, false}, {{0, -1, 2}, false},
        {{0, 0, 1}, false}, {{1, 0}, false},    {{1, 2, 0}, true},
    };
    for (const Case &c : cases) {
        const std::vector<int> before = list.columnOrder();
        EXPECT_EQ(list.setColumnOrder(c.order), c.accepted);
        EXPECT_EQ(list.columnOrder(), c.accepted ? c.order : before);
    }
}

TEST_F(ListFixture, HiddenColumnsKeepTheirPlaceInTheOrderAfterADrag)
{
    list.showColumn(1, false);
    // Moving section 2 to the front while column 1 is hidden gives the order 2, 0, 1, with the
    // hidden column still counted.
    list.horizontalHeader()->moveSection(2, 0); // what a header drag does
    EXPECT_EQ((list.columnOrder()), (std::vector<int>{2, 0, 1}));
    list.showColumn(1, true);
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), QStringLiteral("r01"));
}

TEST_F(ListFixture, HeaderClicksSortAndFlip)
{
    list.setSortArrows(true);
    // The sort value is the column number plus one, with a minus sign for descending. A second
    // click on column 2 turns 3 into -3 and puts r2 first; a third click turns it back. A click on
    // column 0 starts ascending at 1.
    const struct {
        int column;
        int sortValue;
        QString firstRow;
    } clicks[] = {
        {2, 3, QStringLiteral("r0")},
        {2, -3, QStringLiteral("r2")},
        {2, 3, QStringLiteral("r0")},
        {0, 1, QStringLiteral("r0")},
    };
    for (const auto &click : clicks) {
        QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerCentre(click.column));
        EXPECT_EQ(list.sortValue(), click.sortValue);
        EXPECT_EQ(list.model()->index(0, 0).data().toString(), click.firstRow);
        EXPECT_TRUE(list.horizontalHeader()->isSortIndicatorShown());
        EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), click.column);
    }
}

TEST_F(ListFixture, ClickingAColumnReportsItsLogicalIndexWithAColumnHiddenBeforeIt)
{
    list.showColumn(1, false);
    int reported = -1;
    // With column 1 hidden, the click on column 2's section must report logical column 2, not its
    // visible position.
    QObject::connect(&list, &ListCtrlEx::columnClicked, [&](int column) { reported = column; });
    QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, headerCentre(2));
    EXPECT_EQ(reported, 2);
}

TEST_F(ListFixture, DeletingAColumnMovesTheSortState)
{
    const struct {
        int sortValue;
        int deleted;
        int after;
    } cases[] = {{2, 1, 0}, {3, 1, 2}, {-3, 0, -2}, {1, 2, 1}};
    for (const auto &c : cases) {
        ListCtrlEx other;
        for (int column = 0; column < 3; ++column)
            other.insertColumn(column, QString::number(column), 50);
        other.colorSortColumn(false, c.sortValue);
        EXPECT_TRUE(other.deleteColumn(c.deleted));
        EXPECT_EQ(other.sortValue(), c.after);
    }
}

TEST(SortTint, FollowsTheBackground)
{
    // In the expected values a pure white background goes down to 247. Other colours scale each
    // channel by 1.1, capped at 255: 100, 150, 200 become 110, 165, 220, and 232 becomes 255.
    const struct {
        QColor background;
        QColor tint;
    } cases[] = {
        {QColor(255, 255, 255), QColor(247, 247, 247)},
        {QColor(100, 150, 200), QColor(110, 165, 220)},
        {QColor(240, 250, 250), QColor(255, 255, 255)},
        {QColor(232, 0, 10), QColor(255, 0, 11)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sortTintColour(c.background), c.tint) << c.background.name().toStdString();
}

TEST_F(ListFixture, TheSortColumnIsPaintedInTheTint)
{
    QPalette white = list.palette();
    white.setColor(QPalette::Base, Qt::white);
    list.setPalette(white);
    // Sort value 2 means column 1, so column 1 of row 2 should carry the tint and column 0 should
    // stay white.
    list.colorSortColumn(true, 2);
    EXPECT_EQ(list.tintColour(), QColor(247, 247, 247));
    const QImage shot = list.viewport()->grab().toImage();
    const QRect sorted = list.visualRect(list.model()->index(2, 1));
    const QRect plain = list.visualRect(list.model()->index(2, 0));
    // Each cell is probed 3 pixels in from its right edge, beside its text.
    EXPECT_EQ(shot.pixelColor(sorted.right() - 3, sorted.center().y()), QColor(247, 247, 247));
    EXPECT_EQ(shot.pixelColor(plain.right() - 3, plain.center().y()), QColor(Qt::white));
}

TEST_F(ListFixture, TheHotRowFollowsThePointerWithAHandAndAnUnderline)
{
    // Both flags are on, and the test expects both the hand cursor and the underline on the hot
    // row.
    list.setHotTracking(true, true);
    const QRect row1 = list.visualRect(list.model()->index(1, 0));
    QTest::mouseMove(list.viewport(), row1.center());
    QTRY_COMPARE(list.hotRow(), 1);
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::PointingHandCursor);
    // cellOption is checked for cells in the hot row and another row, in a column other than the
    // one under the pointer, to show the underline covers the whole hot row.
    auto *delegate = static_cast<ListExDelegate *>(list.itemDelegate());
    QStyleOptionViewItem base;
    base.palette = list.palette();
    EXPECT_TRUE(delegate->cellOption(base, list.model()->index(1, 2)).font.underline());
    EXPECT_FALSE(delegate->cellOption(base, list.model()->index(0, 2)).font.underline());

    // The bottom of the viewport holds no row, since three rows do not fill 300 pixels, so the hot
    // row goes back to -1.
    QTest::mouseMove(list.viewport(), QPoint(5, list.viewport()->height() - 5));
    QTRY_COMPARE(list.hotRow(), -1);
    EXPECT_NE(list.viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ListFixture, ACheckBoxClickTogglesWithoutSelecting)
{
    list.setCheckBoxes(true);
    QStyleOptionViewItem option;
    option.rect = list.visualRect(list.model()->index(1, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("r1");
    // The style works out where it draws the check indicator in row 1's first cell, so the click
    // hits that box.
    const QPoint box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(list.store()->checkState(1), Qt::Checked);
    EXPECT_FALSE(list.selectionModel()->isRowSelected(1, {}));
    // A double click on the box toggles it back to unchecked.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(list.store()->checkState(1), Qt::Unchecked);

    // A click elsewhere in the row selects it and leaves the check state alone.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(1, 2)).center());
    EXPECT_TRUE(list.selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(list.store()->checkState(1), Qt::Unchecked);
}

// Counts the cells painted, drawing them as the list does.
class CountingDelegate : public ListExDelegate {
public:
    using ListExDelegate::ListExDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // paint is const, so the counter is mutable; it is atomic, and the test resets it before
        // the repaint it measures.
        ++painted;
        ListExDelegate::paint(painter, option, index);
    }
    mutable std::atomic<int> painted{0};
};

TEST(ListCtrlExLarge, ScrollingPaintsOnlyTheRowsInView)
{
    ListCtrlEx list;
    list.resize(300, 200);
    list.insertColumn(0, QStringLiteral("N"), 100);
    list.insertColumn(1, QStringLiteral("M"), 100);
    // 100000 rows make the test fail clearly if the list painted every row.
    for (int row = 0; row < 100000; ++row)
        list.store()->insertItem(row, QString::number(row));
    auto *counting = new CountingDelegate(&list);
    list.setItemDelegate(counting);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    list.verticalScrollBar()->setValue(50000);
    counting->painted = 0;
    list.viewport()->repaint();
    // Rows that fit in the viewport, plus 2 for rows cut off at the top and bottom; with 2 columns
    // each row paints at most 2 cells.
    const int rowsInView = list.viewport()->height() / list.rowHeight(0) + 2;
    EXPECT_GT(counting->painted, 0);
    EXPECT_LE(counting->painted, rowsInView * 2);
    // The top row's number divided by 1000 must be 50, which shows the scroll bar value 50000 maps
    // to about row 50000.
    EXPECT_EQ(list.model()->index(list.rowAt(0), 0).data().toString().toInt() / 1000, 50000 / 1000);
}

TEST(ListExStore, CellsOfMissingItemsOrColumnsAreRefused)
{
    ListExModel store;
    store.insertColumnAt(0, QStringLiteral("A"));
    // The store has one column, so inserting at position 3 is refused with -1, and so is an item
    // at -1.
    EXPECT_EQ(store.insertColumnAt(3, QStringLiteral("far")), -1);
    EXPECT_EQ(store.insertItem(-1, QStringLiteral("x")), -1);
    store.insertItem(0, QStringLiteral("x"), 7);
    EXPECT_FALSE(store.setItemText(1, 0, QStringLiteral("none")));
    EXPECT_FALSE(store.setItemText(0, 1, QStringLiteral("none")));
    EXPECT_FALSE(store.setItemText(-1, 0, QStringLiteral("none")));
    EXPECT_TRUE(store.setItemText(0, 0, QStringLiteral("y")));
    EXPECT_EQ(store.itemText(0, 0), QStringLiteral("y"));
    // Reading a missing item gives an empty string instead of failing.
    EXPECT_EQ(store.itemText(5, 0), QString());
}

TEST(ListExStore, FindByParameterWrapsFromTheStart)
{
    ListExModel store;
    store.insertColumnAt(0, QStringLiteral("A"));
    const qintptr params[] = {10, 42, 11, 12, 13};
    for (int row = 0; row < 5; ++row)
        store.insertItem(row, QString::number(row), params[row]);
    // The search starts after item 2. With wrapping it goes back to the start and finds parameter
    // 42 at item 1; without wrapping it reaches the end with no match. A start of -1 searches from
    // item 0.
    EXPECT_EQ(store.findItem(2, 42, true), 1);
    EXPECT_EQ(store.findItem(2, 42, false), -1);
    EXPECT_EQ(store.findItem(-1, 42, true), 1);
    EXPECT_EQ(store.findItem(2, 99, true), -1);
    EXPECT_EQ(store.itemParam(1), 42);
}

} // namespace
