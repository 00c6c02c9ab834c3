#pragma once
// A report list whose columns the user hides and shows from a menu on the header, whose order and
// the widths of hidden columns it keeps, with a sort state shown by header arrows and a tinted
// column, hot tracking with a hand cursor, and check boxes that toggle without selecting the row.
// Every column index here is logical: hidden columns keep theirs.

#include "shell/controls/ListExModel.h"

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <vector>

class ListExDelegate;

// The sort column's tint for a background: components above 240 all lose 8, otherwise each
// component c below 232 becomes c + c / 10 and the others 255.
QColor sortTintColour(const QColor &background);

class ListCtrlEx : public QTableView {
    Q_OBJECT
public:
    explicit ListCtrlEx(QWidget *parent = nullptr);

    ListExModel *store() const { return m_store; }

    // Answers the logical index, -1 when `column` is outside 0..count.
    int insertColumn(int column, const QString &caption, int width);
    bool deleteColumn(int column);
    int columnCount() const { return m_store->columnCount(); }

    void setColumnHideable(int column, bool hideable);
    bool columnHideable(int column) const;
    bool columnVisible(int column) const;
    // Hides or shows a hideable column; a shown column gets its saved width back.
    void showColumn(int column, bool show);
    // 0 for a hidden column or a bad index.
    int columnWidth(int column) const;
    // A hidden column keeps the width for when it is shown again. False for a bad index.
    bool setColumnWidth(int column, int width);

    // Logical indexes in display order, hidden columns at their kept positions.
    std::vector<int> columnOrder() const;
    // False, changing nothing, unless `order` is a permutation of 0..count-1.
    bool setColumnOrder(const std::vector<int> &order);

    void setColumnChooser(bool on) { m_columnChooser = on; }
    // The header menu while it is open, else null.
    QMenu *columnMenu() const { return m_columnMenu; }

    // 0 unsorted, k + 1 ascending by column k, -(k + 1) descending.
    int sortValue() const { return m_sortValue; }
    // The logical column sorted, -1 none.
    int sortedColumn() const;
    void setSortArrows(bool on);
    // Switches the tint and, when `sortValue` is not 0, sets the sort state. Refused on screens of
    // 8 or fewer bits per pixel.
    void colorSortColumn(bool tint, int sortValue);
    bool sortTint() const { return m_sortTint; }
    QColor tintColour() const { return m_tintColour; }

    // The hot row follows the pointer; with `underline` it is underlined in the hot colour.
    void setHotTracking(bool on, bool underline);
    bool underlineHot() const { return m_hotTracking && m_underlineHot; }
    int hotRow() const { return m_hotRow; }
    QColor hotColour() const;

    void setCheckBoxes(bool on) { m_store->setCheckBoxes(on); }

signals:
    // A header click, after the sort state and the order changed.
    void columnClicked(int column);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Column {
        bool hideable = false;
        int savedWidth = 0;
    };

    bool validColumn(int column) const { return column >= 0 && column < columnCount(); }
    void openColumnMenu(const QPoint &position);
    void onHeaderClicked(int column);
    void adjustSortAfterDelete(int column);
    void updateSortArrows();
    void setHotRow(int row);
    // True when the press landed on a row's check box, which it then toggles.
    bool toggleCheckAt(const QPoint &position);

    ListExModel *m_store;
    ListExDelegate *m_delegate;
    std::vector<Column> m_columns;
    // Cleared by Qt when the menu closes (it deletes itself) or goes with the list.
    QPointer<QMenu> m_columnMenu;
    bool m_columnChooser = false;
    bool m_sortArrows = false;
    bool m_sortTint = false;
    QColor m_tintColour;
    int m_sortValue = 0;
    bool m_hotTracking = false;
    bool m_underlineHot = false;
    int m_hotRow = -1;
};
