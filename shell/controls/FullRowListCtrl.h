#pragma once
// A report list with full-row selection, vertical lines between its columns, and header clicks
// turned into a sort request. The sort itself is left to a derived list.

#include <QTableView>

#include <vector>

// Where the column lines go: x - 1 for each column's right edge x (the running width sum less the
// scroll position), stopping at the first x at or beyond `clientWidth`.
std::vector<int> columnLinePositions(const std::vector<int> &widths, int scroll, int clientWidth);

class FullRowListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit FullRowListCtrl(QWidget *parent = nullptr);

    void setColumnLines(bool on);
    bool columnLines() const { return m_columnLines; }

    // The sort state the request is built from; this list always answers column 1, ascending.
    virtual int currentSortColumn() const { return 1; }
    virtual bool sortAscending() const { return true; }
    // Sorts by `column`; this list sorts nothing.
    virtual void sortBy(int column, bool ascending);

signals:
    void sortRequested(int column, bool ascending);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onHeaderClicked(int column);

    bool m_columnLines = false;
};
