/*
 * Adds the list's sort tint and the hot-row underline to each cell's style option, reading the
 * list's state every time a cell is drawn. cellOption hands out that same option, which the list
 * uses for its check-box hit test.
 */
#include "shell/controls/ListExDelegate.h"

#include "shell/controls/ListCtrlEx.h"

ListExDelegate::ListExDelegate(ListCtrlEx *list) : QStyledItemDelegate(list), m_list(list) {}

QStyleOptionViewItem ListExDelegate::cellOption(const QStyleOptionViewItem &base, const QModelIndex &index) const
{
    QStyleOptionViewItem option = base;
    initStyleOption(&option, index);
    return option;
}

void ListExDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_list->sortTint() && m_list->sortedColumn() == index.column())
        option->backgroundBrush = m_list->tintColour();
    if (m_list->underlineHot() && index.row() == m_list->hotRow()) {
        option->font.setUnderline(true);
        option->palette.setColor(QPalette::Text, m_list->hotColour());
    }
}
