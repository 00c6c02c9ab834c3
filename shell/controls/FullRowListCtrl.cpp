/*
 * Draws a table view with whole-row selection and, when switched on, a vertical line at each
 * column's right edge over the painted cells. Header clicks become a sort request.
 * columnLinePositions does the geometry from header widths in display order, so paintEvent only
 * gathers sizes and draws. sortRequested is emitted before sortBy runs.
 */
#include "shell/controls/FullRowListCtrl.h"

#include <QHeaderView>
#include <QPainter>

// For widths {100, 50, 80}, scroll 20 and clientWidth 150, right goes -20, 80, 130, 210: lines at
// 79 and 129, then the third edge ends the loop.
std::vector<int> columnLinePositions(const std::vector<int> &widths, int scroll, int clientWidth)
{
    std::vector<int> lines;
    int right = -scroll;
    for (int width : widths) {
        right += width;
        if (right >= clientWidth)
            break;
        lines.push_back(right - 1);
    }
    return lines;
}

FullRowListCtrl::FullRowListCtrl(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FullRowListCtrl::onHeaderClicked);
}

void FullRowListCtrl::setColumnLines(bool on)
{
    m_columnLines = on;
    viewport()->update();
}

void FullRowListCtrl::sortBy(int, bool) {}

void FullRowListCtrl::onHeaderClicked(int column)
{
    // Ascending unless the clicked column is already sorted ascending: with the base answers,
    // column 1 asks for descending and any other column asks for ascending.
    const bool ascending = column != currentSortColumn() || !sortAscending();
    emit sortRequested(column, ascending);
    sortBy(column, ascending);
}

void FullRowListCtrl::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!m_columnLines)
        return;
    const QHeaderView *header = horizontalHeader();
    std::vector<int> widths;
    for (int position = 0; position < header->count(); ++position)
        widths.push_back(header->sectionSize(header->logicalIndex(position)));
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Mid));
    for (int x : columnLinePositions(widths, header->offset(), viewport()->width()))
        painter.drawLine(x, 0, x, viewport()->height());
}
