/*
 * Stores captions and items in plain containers and presents them as a flat table model. An item's
 * cell list may be shorter than the captions, and every reader treats a missing cell as empty
 * text. Row and column edits are wrapped in the matching begin and end calls. Sorting builds a new
 * row order from stable-sorted keys; reorder then moves the items and remaps the persistent
 * indexes, so the selection and the current item follow.
 */
#include "shell/controls/ListExModel.h"

#include <algorithm>
#include <utility>

bool lessCellText(const QString &left, const QString &right)
{
    const int folded = left.compare(right, Qt::CaseInsensitive);
    // Only texts that are equal apart from case fall back to code-point order, so "Apple" sorts
    // before "apple" ('A' is 65, 'a' is 97).
    return folded != 0 ? folded < 0 : left < right;
}

int ListExModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int ListExModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant ListExModel::data(const QModelIndex &index, int role) const
{
    if (!validCell(index.row(), index.column()))
        return {};
    if (role == Qt::DisplayRole)
        return itemText(index.row(), index.column());
    // A check state is offered only for column 0 while check boxes are on, so views draw no box
    // otherwise.
    if (role == Qt::CheckStateRole && m_checkBoxes && index.column() == 0)
        return int(m_items[std::size_t(index.row())].check);
    return {};
}

bool ListExModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    return setItemText(index.row(), index.column(), value.toString());
}

QVariant ListExModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_captions.size())
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ListExModel::flags(const QModelIndex &index) const
{
    // The view toggles the check itself so that a click on the box does not select the row.
    return QAbstractTableModel::flags(index) & ~Qt::ItemIsUserCheckable;
}

int ListExModel::insertColumnAt(int column, const QString &caption)
{
    if (column < 0 || column > m_captions.size())
        return -1;
    beginInsertColumns({}, column, column);
    m_captions.insert(column, caption);
    // Only items whose cells reach the new column are shifted. For an insert at 1, cells {"a",
    // "b"} become {"a", "", "b"}; for an insert at 3 they stay as they are, since the missing cell
    // already reads as empty.
    for (Item &item : m_items)
        if (column < item.cells.size())
            item.cells.insert(column, QString());
    endInsertColumns();
    return column;
}

bool ListExModel::removeColumnAt(int column)
{
    if (column < 0 || column >= m_captions.size())
        return false;
    beginRemoveColumns({}, column, column);
    m_captions.removeAt(column);
    // A cell list that ends before the column has nothing to remove.
    for (Item &item : m_items)
        if (column < item.cells.size())
            item.cells.removeAt(column);
    endRemoveColumns();
    return true;
}

QString ListExModel::caption(int column) const
{
    // value gives an empty string for an index out of range.
    return m_captions.value(column);
}

int ListExModel::insertItem(int row, const QString &text, qintptr param)
{
    if (row < 0 || row > rowCount())
        return -1;
    beginInsertRows({}, row, row);
    Item item;
    item.cells.append(text);
    item.param = param;
    m_items.insert(m_items.begin() + row, std::move(item));
    endInsertRows();
    return row;
}

bool ListExModel::setItemText(int row, int column, const QString &text)
{
    if (!validCell(row, column))
        return false;
    QStringList &cells = m_items[std::size_t(row)].cells;
    // Pads a short cell list with empty texts up to the column.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
    return true;
}

QString ListExModel::itemText(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    return m_items[std::size_t(row)].cells.value(column);
}

qintptr ListExModel::itemParam(int row) const
{
    return row >= 0 && row < rowCount() ? m_items[std::size_t(row)].param : 0;
}

int ListExModel::findItem(int start, qintptr param, bool wrap) const
{
    // Searches from start + 1 to the end, then, with wrap, from 0 to start inclusive, so start
    // itself is tried last. With 5 rows and start 3, the order is 4, 0, 1, 2, 3. A negative start
    // searches every row from 0 once and skips the wrap.
    for (int row = std::max(start + 1, 0); row < rowCount(); ++row)
        if (m_items[std::size_t(row)].param == param)
            return row;
    if (!wrap || start < 0)
        return -1;
    // min keeps the wrap inside the rows when start is past the end.
    for (int row = 0; row <= std::min(start, rowCount() - 1); ++row)
        if (m_items[std::size_t(row)].param == param)
            return row;
    return -1;
}

bool ListExModel::deleteItem(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
    return true;
}

void ListExModel::deleteAllItems()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void ListExModel::setCheckBoxes(bool on)
{
    if (on == m_checkBoxes)
        return;
    m_checkBoxes = on;
    // With no rows, index(0, 0) would be invalid, so no notification is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

Qt::CheckState ListExModel::checkState(int row) const
{
    return row >= 0 && row < rowCount() ? m_items[std::size_t(row)].check : Qt::Unchecked;
}

void ListExModel::toggleCheck(int row)
{
    if (!m_checkBoxes || row < 0 || row >= rowCount())
        return;
    Item &item = m_items[std::size_t(row)];
    // Any state but Checked, partially checked included, becomes Checked.
    item.check = item.check == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void ListExModel::sortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // Sorting (text, row) pairs keeps the comparison as cheap as sorting the bare texts.
    std::vector<std::pair<QString, int>> keys;
    keys.reserve(m_items.size());
    for (std::size_t row = 0; row < m_items.size(); ++row)
        keys.emplace_back(m_items[row].cells.value(column), int(row));
    if (order == Qt::AscendingOrder)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return lessCellText(a.first, b.first); });
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return lessCellText(b.first, a.first); });
    // newOrder[p] is the old row that ends up at position p.
    std::vector<int> newOrder;
    newOrder.reserve(keys.size());
    for (const auto &key : keys)
        newOrder.push_back(key.second);
    reorder(newOrder);
}

bool ListExModel::validCell(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

void ListExModel::reorder(const std::vector<int> &newOrder)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(newOrder.size());
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (std::size_t position = 0; position < newOrder.size(); ++position) {
        // newRowOf inverts the permutation: newOrder {2, 0, 1} gives newRowOf {1, 2, 0}.
        newRowOf[std::size_t(newOrder[position])] = int(position);
        sorted.push_back(std::move(m_items[std::size_t(newOrder[position])]));
    }
    m_items = std::move(sorted);
    // The persistent indexes still carry the old rows here, and newRowOf maps them to the new
    // ones.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf[std::size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
