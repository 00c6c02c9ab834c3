// The histogram dialog names the extremes of its image and paints one bar per level above a grey ramp.
#include "app/HistogramDlg.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

QString labelText(const QWidget &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST(HistogramDlg, ShowsTheExtremesAndPaintsTheBars)
{
    // 4 × 4 at 8 bits: twelve pixels of 200, four of 50.
    std::vector<std::uint8_t> bits(16, 200);
    for (int i = 0; i < 4; ++i)
        bits[i] = 50;
    CHistogramDlg dialog(bits.data(), 4, 4, 8);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("直方图"));
    EXPECT_EQ(labelText(dialog, "largestCount"), QStringLiteral("12"));
    EXPECT_EQ(labelText(dialog, "largestLevel"), QStringLiteral("200"));
    EXPECT_EQ(labelText(dialog, "smallestCount"), QStringLiteral("0"));
    EXPECT_EQ(labelText(dialog, "smallestLevel"), QStringLiteral("0"));

    const QImage shot = dialog.grab().toImage();
    // Level 200: full height 101 rising from y = 130; level 50: 4 × 100 / 12 + 1 = 34.
    EXPECT_EQ(shot.pixelColor(212, 129), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(212, 29), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(62, 129), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(62, 96), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(62, 95), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(100, 128), QColor(Qt::black));
    // The ramp under the graph.
    EXPECT_EQ(shot.pixelColor(12 + 128, 140), QColor(128, 128, 128));
}

} // namespace
