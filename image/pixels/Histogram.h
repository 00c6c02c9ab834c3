#pragma once
// Grey-level histogram of a bottom-up bitmap of 8 or 24 bits per pixel: 256 counts, the least and
// the most frequent level, and bar heights scaled to the most frequent one.

#include <array>
#include <cstdint>

struct Histogram {
    std::array<std::int64_t, 256> counts{};
    std::int64_t largest = 0;
    int largestLevel = 0;
    std::int64_t smallest = 0;
    int smallestLevel = 0;
};

// Counts each pixel of the first `width` of every row (rows padded to four bytes). Other bit depths,
// no bits or no pixels count nothing.
Histogram ComputeHistogram(const std::uint8_t *bits, int width, int height, int bitCount);

// Bar height of each level, 0 for an empty level, else count × 100 / largest + 1 (1..101).
std::array<int, 256> HistogramBarHeights(const Histogram &histogram);

// Grey level of a pixel in the bitmap's blue, green, red order.
int GreyLevelOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red);
