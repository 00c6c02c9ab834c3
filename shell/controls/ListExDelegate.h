#pragma once
// Draws the extended list's cells: the tinted sort column, and the hot row underlined in the hot
// colour. Everything else is the style's own item drawing.

#include <QStyledItemDelegate>

class ListCtrlEx;

class ListExDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListExDelegate(ListCtrlEx *list);

    // The option a cell is painted with; tests read the tint and the underline from it.
    QStyleOptionViewItem cellOption(const QStyleOptionViewItem &base, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    ListCtrlEx *m_list;
};
