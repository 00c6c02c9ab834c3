/*
 * Runs a QTableView over its own ListExModel and ListExDelegate. It keeps per-column records (the
 * hideable flag and the saved width) in m_columns, in step with the model's columns by logical
 * index. The sort state lives in m_sortValue alone: header clicks change it, sort the model and
 * refresh the header arrows. The delegate reads the tint and hot-row state back through the public
 * getters while painting. A press on a column-0 check box toggles it in the model and goes no
 * further, so the row is not selected.
 */
#include "shell/controls/ListCtrlEx.h"

#include "shell/controls/ListExDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

QColor sortTintColour(const QColor &background)
{
    const int r = background.red(), g = background.green(), b = background.blue();
    // White (255, 255, 255) darkens to (247, 247, 247); (200, 100, 50) lifts to (220, 110, 55),
    // and (235, 100, 100) to (255, 110, 110).
    if (r > 240 && g > 240 && b > 240)
        return QColor(r - 8, g - 8, b - 8);
    const auto lift = [](int c) { return c < 232 ? c + c / 10 : 255; };
    return QColor(lift(r), lift(g), lift(b));
}

ListCtrlEx::ListCtrlEx(QWidget *parent)
    : QTableView(parent), m_store(new ListExModel(this)), m_delegate(new ListExDelegate(this))
{
    setModel(m_store);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights let the view find the visible rows without measuring the others.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &ListCtrlEx::openColumnMenu);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListCtrlEx::onHeaderClicked);
}

int ListCtrlEx::insertColumn(int column, const QString &caption, int width)
{
    // The model checks the range, so m_columns changes only for a column that exists.
    if (m_store->insertColumnAt(column, caption) < 0)
        return -1;
    m_columns.insert(m_columns.begin() + column, Column{});
    // The base setter is named because this class's own setColumnWidth hides it.
    QTableView::setColumnWidth(column, width);
    const int sorted = sortedColumn();
    // An insert at or before the sorted column shifts it right and keeps the sign: -3 (column 2
    // descending) with an insert at 1 becomes -4, which is column 3.
    if (sorted >= 0 && column <= sorted)
        m_sortValue += m_sortValue > 0 ? 1 : -1;
    return column;
}

bool ListCtrlEx::deleteColumn(int column)
{
    if (!m_store->removeColumnAt(column))
        return false;
    m_columns.erase(m_columns.begin() + column);
    adjustSortAfterDelete(column);
    return true;
}

void ListCtrlEx::adjustSortAfterDelete(int column)
{
    const int sorted = sortedColumn();
    // Deleting the sorted column leaves the list unsorted. Deleting one before it moves the sort
    // one place left, so 4 (column 3 ascending) becomes 3 after column 1 is deleted.
    if (sorted == column)
        m_sortValue = 0;
    else if (sorted > column)
        m_sortValue += m_sortValue > 0 ? -1 : 1;
    updateSortArrows();
}

void ListCtrlEx::setColumnHideable(int column, bool hideable)
{
    if (validColumn(column))
        m_columns[std::size_t(column)].hideable = hideable;
}

bool ListCtrlEx::columnHideable(int column) const
{
    return validColumn(column) && m_columns[std::size_t(column)].hideable;
}

bool ListCtrlEx::columnVisible(int column) const
{
    return validColumn(column) && !isColumnHidden(column);
}

void ListCtrlEx::showColumn(int column, bool show)
{
    // Requests that change nothing return here, so hiding an already hidden column does not
    // overwrite its saved width.
    if (!columnHideable(column) || show == columnVisible(column))
        return;
    Column &record = m_columns[std::size_t(column)];
    if (show) {
        setColumnHidden(column, false);
        QTableView::setColumnWidth(column, record.savedWidth);
    } else {
        record.savedWidth = QTableView::columnWidth(column);
        setColumnHidden(column, true);
    }
}

int ListCtrlEx::columnWidth(int column) const
{
    return columnVisible(column) ? QTableView::columnWidth(column) : 0;
}

bool ListCtrlEx::setColumnWidth(int column, int width)
{
    if (!validColumn(column))
        return false;
    if (columnVisible(column))
        QTableView::setColumnWidth(column, width);
    else
        m_columns[std::size_t(column)].savedWidth = width;
    return true;
}

std::vector<int> ListCtrlEx::columnOrder() const
{
    std::vector<int> order;
    for (int position = 0; position < columnCount(); ++position)
        order.push_back(horizontalHeader()->logicalIndex(position));
    return order;
}

bool ListCtrlEx::setColumnOrder(const std::vector<int> &order)
{
    if (int(order.size()) != columnCount())
        return false;
    std::vector<bool> seen(order.size(), false);
    for (int column : order) {
        // validColumn is checked first so that seen is never indexed out of range; a repeat fails
        // before any section moves.
        if (!validColumn(column) || seen[std::size_t(column)])
            return false;
        seen[std::size_t(column)] = true;
    }
    QHeaderView *header = horizontalHeader();
    // Each wanted column is moved into place in turn, leaving earlier positions settled: for {2,
    // 0, 1}, column 2 moves to position 0 and the rest already follow.
    for (int position = 0; position < int(order.size()); ++position)
        header->moveSection(header->visualIndex(order[std::size_t(position)]), position);
    return true;
}

void ListCtrlEx::openColumnMenu(const QPoint &position)
{
    // Without the chooser, or while a menu is still open, a right click does nothing.
    if (!m_columnChooser || m_columnMenu)
        return;
    m_columnMenu = new QMenu(this);
    // The menu deletes itself on closing, which nulls the QPointer and lets the next one open.
    m_columnMenu->setAttribute(Qt::WA_DeleteOnClose);
    for (int column = 0; column < columnCount(); ++column) {
        QAction *action = m_columnMenu->addAction(m_store->caption(column));
        action->setCheckable(true);
        action->setChecked(columnVisible(column));
        // Each entry shows whether its column is visible, and only hideable columns can be
        // toggled; triggered hands the new check state to showColumn.
        action->setEnabled(columnHideable(column));
        // The column travels with its own entry, never as a raw command number.
        connect(action, &QAction::triggered, this, [this, column](bool checked) { showColumn(column, checked); });
    }
    m_columnMenu->popup(horizontalHeader()->mapToGlobal(position));
}

int ListCtrlEx::sortedColumn() const
{
    // -3 means column 2 descending; 4 means column 3 ascending.
    return m_sortValue == 0 ? -1 : std::abs(m_sortValue) - 1;
}

void ListCtrlEx::onHeaderClicked(int column)
{
    // Clicking the sorted column flips the sign, and any other column starts ascending: from 3, a
    // click on column 2 gives -3 and a click on column 0 gives 1.
    m_sortValue = sortedColumn() == column ? -m_sortValue : column + 1;
    updateSortArrows();
    m_store->sortByColumn(column, m_sortValue > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    viewport()->update();
    emit columnClicked(column);
}

void ListCtrlEx::setSortArrows(bool on)
{
    m_sortArrows = on;
    updateSortArrows();
}

void ListCtrlEx::updateSortArrows()
{
    QHeaderView *header = horizontalHeader();
    const bool shown = m_sortArrows && m_sortValue != 0;
    header->setSortIndicatorShown(shown);
    if (shown)
        header->setSortIndicator(sortedColumn(), m_sortValue > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListCtrlEx::colorSortColumn(bool tint, int sortValue)
{
    // Nothing to do when the tint is unchanged and the sort value is 0 or already current.
    if (tint == m_sortTint && (sortValue == 0 || sortValue == m_sortValue))
        return;
    const QScreen *shown = screen();
    // Only switching the tint on is refused on such screens; switching it off still goes through.
    if (tint && shown && shown->depth() <= 8)
        return;
    if (tint != m_sortTint) {
        // The tint comes from the current Base colour; changeEvent recomputes it after a palette
        // change.
        if (tint)
            m_tintColour = sortTintColour(palette().color(QPalette::Base));
        m_sortTint = tint;
    }
    if (sortValue != 0)
        m_sortValue = sortValue;
    updateSortArrows();
    viewport()->update();
}

void ListCtrlEx::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_sortTint)
        m_tintColour = sortTintColour(palette().color(QPalette::Base));
}

void ListCtrlEx::setHotTracking(bool on, bool underline)
{
    m_hotTracking = on;
    m_underlineHot = underline;
    // Mouse tracking makes Qt deliver move events without a pressed button, which the hot row
    // needs.
    setMouseTracking(on);
    if (!on)
        setHotRow(-1);
}

QColor ListCtrlEx::hotColour() const
{
    return palette().color(QPalette::Link);
}

void ListCtrlEx::setHotRow(int row)
{
    if (row == m_hotRow)
        return;
    const int old = m_hotRow;
    m_hotRow = row;
    if (row < 0)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::PointingHandCursor);
    // Only the two rows that changed are painted again.
    for (int changed : {old, row})
        if (changed >= 0)
            viewport()->update(QRect(0, rowViewportPosition(changed), viewport()->width(), rowHeight(changed)));
}

void ListCtrlEx::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    if (m_hotTracking)
        setHotRow(indexAt(event->position().toPoint()).row());
}

void ListCtrlEx::leaveEvent(QEvent *event)
{
    QTableView::leaveEvent(event);
    setHotRow(-1);
}

bool ListCtrlEx::toggleCheckAt(const QPoint &position)
{
    const QModelIndex cell = indexAt(position);
    if (!m_store->checkBoxes() || !cell.isValid() || cell.column() != 0)
        return false;
    QStyleOptionViewItem option;
    // The option is built the way the delegate paints the cell, so the check box rectangle matches
    // the one drawn.
    initViewItemOption(&option);
    option = m_delegate->cellOption(option, cell);
    option.rect = visualRect(cell);
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    if (!box.contains(position))
        return false;
    m_store->toggleCheck(cell.row());
    return true;
}

void ListCtrlEx::mousePressEvent(QMouseEvent *event)
{
    // Returning before the base handler keeps the click from selecting the row or moving the
    // current item.
    if (event->button() == Qt::LeftButton && toggleCheckAt(event->position().toPoint()))
        return;
    QTableView::mousePressEvent(event);
    if (m_hotTracking)
        setHotRow(indexAt(event->position().toPoint()).row());
}

void ListCtrlEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A fast second click arrives as a double click, so it toggles the box again instead of
    // reaching the base view.
    if (event->button() == Qt::LeftButton && toggleCheckAt(event->position().toPoint()))
        return;
    QTableView::mouseDoubleClickEvent(event);
}

void ListCtrlEx::keyPressEvent(QKeyEvent *event)
{
    // Ctrl and the keypad plus fit every column to its texts.
    if (event->key() == Qt::Key_Plus && event->modifiers().testFlag(Qt::ControlModifier)) {
        resizeColumnsToContents();
        return;
    }
    QTableView::keyPressEvent(event);
}
