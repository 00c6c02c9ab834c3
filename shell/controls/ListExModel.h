#pragma once
// The item store of the extended list: every cell's text, each item's own parameter and check
// state, for every column whether the view shows it or not, so a hidden column keeps its data.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

// The one text comparison of the list's sorting (case-insensitive, then by code point).
bool lessCellText(const QString &left, const QString &right);

class ListExModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A column at logical index `column` (0..count); answers the index, -1 when out of range.
    int insertColumnAt(int column, const QString &caption);
    bool removeColumnAt(int column);
    QString caption(int column) const;

    // An item at `row` (0..count) with its column-0 text; answers the row, -1 when out of range.
    int insertItem(int row, const QString &text, qintptr param = 0);
    // False when the item or the column does not exist.
    bool setItemText(int row, int column, const QString &text);
    // Empty for a cell never set, and for an item or column that does not exist.
    QString itemText(int row, int column) const;
    qintptr itemParam(int row) const;
    // The first item after `start` whose parameter is `param`; with `wrap` also 0..start. -1 none.
    int findItem(int start, qintptr param, bool wrap) const;
    bool deleteItem(int row);
    void deleteAllItems();

    // Column 0 carries a check box when switched on.
    void setCheckBoxes(bool on);
    bool checkBoxes() const { return m_checkBoxes; }
    Qt::CheckState checkState(int row) const;
    void toggleCheck(int row);

    // Sorts the items by the texts of `column` with lessCellText; selection and current item follow.
    void sortByColumn(int column, Qt::SortOrder order);

private:
    struct Item {
        QStringList cells; // may be shorter than the column count
        qintptr param = 0;
        Qt::CheckState check = Qt::Unchecked;
    };

    bool validCell(int row, int column) const;
    void reorder(const std::vector<int> &newOrder);

    QStringList m_captions;
    std::vector<Item> m_items;
    bool m_checkBoxes = false;
};
