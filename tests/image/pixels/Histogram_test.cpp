// Grey-level counts of small hand-made bitmaps and of a large one, with the bar heights drawn from them.
#include "image/pixels/Histogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Each 3-pixel row is stored in 4 bytes. The fourth byte, 99, is padding and must not count.
TEST(Histogram, CountsAnEightBitImageAndSkipsRowPadding)
{
    // 3 × 2 pixels, rows padded to 4 bytes with a byte that must not count.
    const std::vector<std::uint8_t> bits = {10, 10, 200, 99, 0, 10, 255, 99};
    const Histogram h = ComputeHistogram(bits.data(), 3, 2, 8);
    EXPECT_EQ(h.counts[10], 3);
    EXPECT_EQ(h.counts[200], 1);
    EXPECT_EQ(h.counts[0], 1);
    EXPECT_EQ(h.counts[255], 1);
    EXPECT_EQ(h.counts[99], 0);
    EXPECT_EQ(h.largest, 3);
    EXPECT_EQ(h.largestLevel, 10);
    // The first of the empty levels is the least frequent.
    EXPECT_EQ(h.smallest, 0);
    EXPECT_EQ(h.smallestLevel, 1);

    const auto heights = HistogramBarHeights(h);
    // The largest count maps to 100 plus 1: 3 × 100 / 3 + 1 = 101.
    EXPECT_EQ(heights[10], 101);
    EXPECT_EQ(heights[200], 34); // 1 × 100 / 3 + 1
    // An empty level gets no bar at all, not the +1 minimum.
    EXPECT_EQ(heights[99], 0);
}

TEST(Histogram, TurnsTwentyFourBitPixelsIntoGreyLevels)
{
    struct Case {
        std::uint8_t blue, green, red;
        int level;
    };
    const Case cases[] = {
        {255, 255, 255, 255},                  // 255.1 truncated
        {0, 0, 0, 0},         {0, 0, 255, 76}, // 0.299 × 255 + 0.1 = 76.345
        {255, 0, 0, 29},                       // 0.114 × 255 + 0.1 = 29.17
        {0, 255, 0, 149},                      // 0.587 × 255 + 0.1 = 149.785
    };
    for (const Case &c : cases) {
        // One pixel: three bytes and one of padding.
        const std::vector<std::uint8_t> bits = {c.blue, c.green, c.red, 77};
        const Histogram h = ComputeHistogram(bits.data(), 1, 1, 24);
        EXPECT_EQ(h.counts[c.level], 1) << int(c.blue) << ' ' << int(c.green) << ' ' << int(c.red);
        EXPECT_EQ(h.largestLevel, c.level);
    }
}

TEST(Histogram, UniformImageHasOneFullBarAndLevelZeroAsLeast)
{
    // A row of 4 bytes is already a multiple of 4, so this buffer has no padding.
    const std::vector<std::uint8_t> bits(4 * 4, 200);
    const Histogram h = ComputeHistogram(bits.data(), 4, 4, 8);
    EXPECT_EQ(h.largestLevel, 200);
    EXPECT_EQ(h.largest, 16);
    EXPECT_EQ(h.smallestLevel, 0);
    EXPECT_EQ(h.smallest, 0);
    EXPECT_EQ(HistogramBarHeights(h)[200], 101);
}

TEST(Histogram, CountsALargeImage)
{
    const int side = 2048;
    // A 2048-byte row needs no padding. The value i % 256 gives each level 2048 × 2048 / 256 =
    // 16384 pixels.
    std::vector<std::uint8_t> bits(std::size_t(side) * side);
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = std::uint8_t(i % 256);
    bits[0] = 7; // one level 0 pixel fewer, one level 7 pixel more
    const Histogram h = ComputeHistogram(bits.data(), side, side, 8);
    const std::int64_t perLevel = std::int64_t(side) * side / 256;
    EXPECT_EQ(h.counts[0], perLevel - 1);
    EXPECT_EQ(h.counts[7], perLevel + 1);
    EXPECT_EQ(h.counts[128], perLevel);
    // Level 7, with 16385, is the one largest count, and level 0, with 16383, is the one smallest.
    EXPECT_EQ(h.largestLevel, 7);
    EXPECT_EQ(h.smallestLevel, 0);
}

TEST(Histogram, BarsOfHugeCountsStayPositive)
{
    Histogram h;
    // Multiplying 30,000,000 by 100 goes past the 32-bit int limit. Heights of 101 and 15M × 100 /
    // 30M + 1 = 51 show that the scaling does not overflow.
    h.counts[3] = 30'000'000;
    h.counts[4] = 15'000'000;
    h.largest = 30'000'000;
    h.largestLevel = 3;
    const auto heights = HistogramBarHeights(h);
    EXPECT_EQ(heights[3], 101);
    EXPECT_EQ(heights[4], 51);
}

TEST(Histogram, OtherDepthsAndMissingBitsCountNothing)
{
    const std::vector<std::uint8_t> bits(16, 5);
    // A 16-bit depth, null bits and zero width should each give an empty histogram.
    for (const Histogram &h : {ComputeHistogram(bits.data(), 2, 2, 16), ComputeHistogram(nullptr, 2, 2, 8),
                               ComputeHistogram(bits.data(), 0, 2, 8)}) {
        EXPECT_EQ(h.largest, 0);
        EXPECT_EQ(HistogramBarHeights(h)[5], 0);
    }
}

} // namespace
