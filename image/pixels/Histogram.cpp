/*
 * Fills a 256-entry grey-level histogram from 8- or 24-bit rows, then finds its most and least
 * frequent levels. ComputeHistogram runs countLevels and then findExtremes, and
 * HistogramBarHeights only reads the finished result. Rows are walked in memory order from the
 * start of `bits`, which does not matter for counting.
 */
#include "image/pixels/Histogram.h"

#include <cstddef>

namespace {

std::size_t strideOf(int width, int bitCount)
{
    // Bytes per row, rounded up to a multiple of four: width 5 at 24 bits is 15 bytes, padded to
    // 16.
    return ((std::size_t(width) * std::size_t(bitCount / 8)) + 3) / 4 * 4;
}

void countLevels(Histogram &histogram, const std::uint8_t *bits, int width, int height, int bitCount)
{
    const std::size_t stride = strideOf(width, bitCount);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *row = bits + std::size_t(y) * stride;
        if (bitCount == 8) {
            for (int x = 0; x < width; ++x)
                ++histogram.counts[row[x]];
        } else {
            // A 24-bit pixel is three bytes in blue, green, red order, and it counts as one grey
            // level.
            for (int x = 0; x < width; ++x, row += 3)
                ++histogram.counts[GreyLevelOf(row[0], row[1], row[2])];
        }
    }
}

void findExtremes(Histogram &histogram)
{
    // Start outside every possible count so the first level always sets both.
    histogram.largest = -1;
    histogram.smallest = INT64_MAX;
    for (int level = 0; level < 256; ++level) {
        const std::int64_t count = histogram.counts[level];
        // Strict comparisons keep the lowest level on ties, so a histogram of all zeros reports 0
        // at level 0 for both extremes.
        if (count > histogram.largest) {
            histogram.largest = count;
            histogram.largestLevel = level;
        }
        if (count < histogram.smallest) {
            histogram.smallest = count;
            histogram.smallestLevel = level;
        }
    }
}

} // namespace

int GreyLevelOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    // A weighted sum of the channels plus 0.1, truncated: pure red 255 gives 76.245 + 0.1, which
    // is level 76.
    const double level = 0.114 * blue + 0.587 * green + 0.299 * red + 0.1;
    return level >= 256.0 ? 255 : int(level);
}

Histogram ComputeHistogram(const std::uint8_t *bits, int width, int height, int bitCount)
{
    Histogram histogram;
    if (bits && width > 0 && height > 0 && (bitCount == 8 || bitCount == 24))
        countLevels(histogram, bits, width, height, bitCount);
    // Runs even when nothing was counted, so a rejected or empty image still gets defined
    // extremes.
    findExtremes(histogram);
    return histogram;
}

std::array<int, 256> HistogramBarHeights(const Histogram &histogram)
{
    std::array<int, 256> heights{};
    // When no pixel was counted, every bar stays 0 and nothing is divided by zero.
    if (histogram.largest <= 0)
        return heights;
    for (int level = 0; level < 256; ++level) {
        const std::int64_t count = histogram.counts[level];
        if (count > 0)
            heights[level] = int(count * 100 / histogram.largest + 1);
    }
    return heights;
}
