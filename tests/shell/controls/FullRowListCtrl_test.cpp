// The full-row list: where the column lines fall, and header clicks turned into sort requests.

#include "shell/controls/FullRowListCtrl.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Expected lines fall on the last pixel of each column, shifted left by the scroll, and lines past
// the client width are dropped. For widths 100, 80, 60 the sums are 100, 180, 240, which give 99,
// 179, 239. With a scroll of 30 these become 69, 149, 209, and 209 is past 200. No columns give no
// lines.
TEST(ColumnLines, StopAtTheClientEdge)
{
    const struct {
        std::vector<int> widths;
        int scroll;
        int clientWidth;
        std::vector<int> lines;
    } cases[] = {
        {{100, 80, 60}, 0, 200, {99, 179}},
        {{100, 80, 60}, 30, 200, {69, 149}},
        {{100, 80, 60}, 0, 500, {99, 179, 239}},
        {{}, 0, 200, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(columnLinePositions(c.widths, c.scroll, c.clientWidth), c.lines);
}

// Column 1 holds "3", "2", "1" from top to bottom.
TEST(FullRowListCtrl, HeaderClicksAskForASortWithoutSorting)
{
    QStandardItemModel model(3, 3);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 1, new QStandardItem(QString::number(3 - row)));
    FullRowListCtrl list;
    list.setModel(&model);
    list.setColumnLines(true);
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy requests(&list, &FullRowListCtrl::sortRequested);
    const struct {
        int column;
        bool ascending;
    } clicks[] = {{1, false}, {0, true}, {2, true}};
    QHeaderView *header = list.horizontalHeader();
    for (const auto &click : clicks) {
        // Each click goes to the centre of the section, 5 pixels below the header's top.
        const QPoint centre(header->sectionViewportPosition(click.column) + header->sectionSize(click.column) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        // Each click must produce its own sortRequested signal, which takeFirst removes from the
        // spy before the next click.
        ASSERT_FALSE(requests.isEmpty());
        const QList<QVariant> request = requests.takeFirst();
        EXPECT_EQ(request.at(0).toInt(), click.column);
        EXPECT_EQ(request.at(1).toBool(), click.ascending);
    }
    // Row 0 of column 1 still holding "3" shows that the requests left the model's rows in place.
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("3"));
}

} // namespace
