// The bitmap's pixel operations on a 2048 x 2048 bitmap against the straightforward loop one would
// write for each. The 8-bit negative and pseudo-colour rewrite only the 256 colour-table entries,
// so they are measured at 24 bits, where they touch every pixel.
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/pixels/Dib.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Byte = std::uint8_t;

constexpr int kSize = 2048;
// This target is for the operations bound mostly by memory traffic; smooth and sharpen pass
// kReportOnly instead.
constexpr double kMemoryBoundTarget = 1.0;
constexpr double kReportOnly = 0.0;
constexpr int kRainbowScheme = 9;

// Diagonal bands with a little noise: every grey level occurs, neighbours differ slightly.
std::vector<Byte> TestPattern(int stride, int height)
{
    // The pattern is sized by stride, padding bytes included, so it can be copied over a whole
    // bitmap at once.
    std::vector<Byte> bits(std::size_t(stride) * height);
    std::uint32_t seed = 7u;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t row = i / std::size_t(stride);
        const std::size_t column = i % std::size_t(stride);
        // The band value is (row + column) / 16 plus 0 to 7 from the top three seed bits, wrapping
        // past 255; row 100, column 60 gives 10 to 17.
        bits[i] = Byte((row + column) / 16 + (seed >> 29));
    }
    return bits;
}

// DIB rows the reference loops work on, filled like the bitmap.
struct Rows {
    // The stride comes from CDib::StrideOf, so the reference rows have the same layout as the
    // bitmap.
    Rows(int width, int height, int channels)
        : width(width), height(height), channels(channels), stride(CDib::StrideOf(width, channels * 8))
    {
        const std::vector<Byte> pattern = TestPattern(stride, height);
        bits.reset(new Byte[pattern.size()]);
        std::memcpy(bits.get(), pattern.data(), pattern.size());
    }
    Byte *Row(int r) { return bits.get() + std::size_t(r) * stride; }

    int width;
    int height;
    int channels;
    int stride;
    std::unique_ptr<Byte[]> bits;
};

void LoopMirrorLeftRight(Rows &rows)
{
    for (int r = 0; r < rows.height; ++r) {
        Byte *row = rows.Row(r);
        // Only width / 2 pairs are swapped, each channel separately, so the middle column of an
        // odd width stays in place.
        for (int j = 0; j < rows.width / 2; ++j)
            for (int k = 0; k < rows.channels; ++k)
                std::swap(row[j * rows.channels + k], row[(rows.width - 1 - j) * rows.channels + k]);
    }
}

void LoopMirrorUpDown(Rows &rows)
{
    std::vector<Byte> spare(std::size_t(rows.stride));
    // Whole rows, padding included, swap through one spare row, and height / 2 swaps are enough.
    for (int r = 0; r < rows.height / 2; ++r) {
        std::memcpy(spare.data(), rows.Row(r), spare.size());
        std::memcpy(rows.Row(r), rows.Row(rows.height - 1 - r), spare.size());
        std::memcpy(rows.Row(rows.height - 1 - r), spare.data(), spare.size());
    }
}

void LoopTurn(Rows &rows)
{
    // The turned image is height wide, so its stride is recomputed from the old height.
    const int turnedStride = CDib::StrideOf(rows.height, rows.channels * 8);
    std::unique_ptr<Byte[]> turned(new Byte[std::size_t(turnedStride) * rows.width]);
    // Source pixel (r, c) lands at row width - 1 - c, column r; for example, the top-left pixel of
    // a 2048 image ends at row 2047, column 0.
    for (int r = 0; r < rows.height; ++r) {
        const Byte *row = rows.Row(r);
        for (int c = 0; c < rows.width; ++c)
            for (int k = 0; k < rows.channels; ++k)
                turned[std::size_t(rows.width - 1 - c) * turnedStride + std::size_t(r) * rows.channels + k] =
                    row[c * rows.channels + k];
    }
    // The buffer is swapped in and the dimensions exchanged, so each iteration turns the result of
    // the last one.
    rows.bits = std::move(turned);
    std::swap(rows.width, rows.height);
    rows.stride = turnedStride;
}

void LoopInvert(Rows &rows)
{
    for (int r = 0; r < rows.height; ++r) {
        Byte *row = rows.Row(r);
        // Only width x channels bytes per row are inverted, so the padding is left alone; repeated
        // iterations toggle between the pattern and its negative.
        for (int i = 0; i < rows.width * rows.channels; ++i)
            row[i] = Byte(255 - row[i]);
    }
}

// In place, each sum taking the values present at that moment, like the bitmap's own smoothing.
void LoopSmooth(Rows &rows)
{
    const int ch = rows.channels;
    // The border rows and columns are left as they are.
    for (int r = 1; r + 1 < rows.height; ++r) {
        for (int c = 1; c + 1 < rows.width; ++c) {
            for (int k = 0; k < ch; ++k) {
                int sum = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        sum += rows.Row(r + dr)[(c + dc) * ch + k];
                // One channel scales by 0.111 and truncates, while three channels divide by 9: a
                // sum of 900 gives 99 in the first case and 100 in the second.
                rows.Row(r)[c * ch + k] = ch == 1 ? Byte(sum * 0.111) : Byte(sum / 9);
            }
        }
    }
}

// 9 x centre minus the eight neighbours, from the values before the pass, magnitude, 255 at most.
void LoopSharpen(Rows &rows)
{
    const int ch = rows.channels;
    const std::size_t size = std::size_t(rows.stride) * rows.height;
    // A copy of the whole buffer supplies the before values, so new results never feed later sums.
    std::vector<Byte> before(rows.bits.get(), rows.bits.get() + size);
    auto at = [&](int r, int i) { return int(before[std::size_t(r) * rows.stride + i]); };
    for (int r = 1; r + 1 < rows.height; ++r) {
        for (int c = 1; c + 1 < rows.width; ++c) {
            for (int k = 0; k < ch; ++k) {
                const int i = c * ch + k;
                const int neighbours = at(r - 1, i - ch) + at(r - 1, i) + at(r - 1, i + ch) + at(r, i - ch) +
                                       at(r, i + ch) + at(r + 1, i - ch) + at(r + 1, i) + at(r + 1, i + ch);
                // A flat area of 10 stays 10 (90 - 80), a 20 among tens gives 100, and a 0 among
                // tens gives |0 - 80| = 80.
                rows.Row(r)[i] = Byte(std::min(std::abs(9 * at(r, i) - neighbours), 255));
            }
        }
    }
}

// Rainbow colouring from each pixel's blue byte through a table of 256 colours.
void LoopRainbow(Rows &rows)
{
    Byte table[256][3];
    for (int c = 0; c < 256; ++c) {
        Byte *colour = table[c]; // blue, green, red
        // The table has four ramps of 64 entries: c = 32 gives blue 0, green 128, red 255, and c =
        // 100 gives red 252 - 144 = 108.
        if (c < 64) {
            colour[0] = 0, colour[1] = Byte(4 * c), colour[2] = 255;
        } else if (c < 128) {
            colour[0] = 0, colour[1] = 255, colour[2] = Byte(252 - 4 * (c - 64));
        } else if (c < 192) {
            colour[0] = Byte(4 * (c - 128)), colour[1] = 255, colour[2] = 0;
        } else {
            colour[0] = 255, colour[1] = Byte(252 - 4 * (c - 192)), colour[2] = 0;
        }
    }
    for (int r = 0; r < rows.height; ++r) {
        // Each pixel's three bytes are replaced by the table entry that its own blue byte selects,
        // stepping three bytes per pixel.
        Byte *pixel = rows.Row(r);
        for (int c = 0; c < rows.width; ++c, pixel += 3)
            std::memcpy(pixel, table[pixel[0]], 3);
    }
}

bool Rainbow(CDib &dib)
{
    return dib.PseudoColour(kRainbowScheme);
}

void DibOperation(benchmark::State &state, bool (*operation)(CDib &), int bitCount)
{
    CDib dib;
    if (!dib.Create(kSize, kSize, bitCount, nullptr, 0)) {
        state.SkipWithError("no bitmap");
        return;
    }
    // The pattern is copied in once, so each iteration works on the previous result, as the
    // reference loops do.
    const std::vector<Byte> pattern = TestPattern(dib.GetStride(), kSize);
    std::memcpy(dib.GetBits(), pattern.data(), pattern.size());
    for (auto _ : state) {
        if (!operation(dib)) {
            state.SkipWithError("the bitmap refuses the operation");
            break;
        }
        benchmark::DoNotOptimize(dib.GetBits());
        // ClobberMemory makes the writes count as observed, so the work is not optimised away.
        benchmark::ClobberMemory();
    }
}

// Adapts a parameterless CDib member returning bool to the plain function pointer that PixelCase
// stores.
template <bool (CDib::*Member)()> bool Call(CDib &dib)
{
    return (dib.*Member)();
}

void LoopOperation(benchmark::State &state, void (*loop)(Rows &), int bitCount)
{
    // bitCount / 8 gives the channels: 1 for 8-bit and 3 for 24-bit.
    Rows rows(kSize, kSize, bitCount / 8);
    for (auto _ : state) {
        loop(rows);
        benchmark::DoNotOptimize(rows.bits.get());
        benchmark::ClobberMemory();
    }
}

struct PixelCase {
    const char *key;
    const char *label;
    bool (*ours)(CDib &);
    void (*loop)(Rows &);
    double target;
};

} // namespace

void RegisterPixelBenchmarks(RatioTable &table)
{
    const PixelCase cases[] = {
        {"mirror_lr", "mirror left-right", Call<&CDib::FlipHorizontal>, LoopMirrorLeftRight, kMemoryBoundTarget},
        {"mirror_ud", "mirror up-down", Call<&CDib::FlipVertical>, LoopMirrorUpDown, kMemoryBoundTarget},
        {"turn", "turn 90", Call<&CDib::Rotate90>, LoopTurn, kMemoryBoundTarget},
        {"invert", "invert", Call<&CDib::Negative>, LoopInvert, kMemoryBoundTarget},
        {"rainbow", "pseudo-colour rainbow", Rainbow, LoopRainbow, kMemoryBoundTarget},
        {"smooth", "smooth", Call<&CDib::Smooth>, LoopSmooth, kReportOnly},
        {"sharpen", "sharpen", Call<&CDib::Sharpen>, LoopSharpen, kReportOnly},
    };
    for (const int bitCount : {8, 24}) {
        for (const PixelCase &pixelCase : cases) {
            // At 8 bits, invert and rainbow are skipped, which leaves five cases at 8 bits and all
            // seven at 24.
            const bool tableOnly = bitCount == 8 && (pixelCase.loop == LoopInvert || pixelCase.loop == LoopRainbow);
            if (tableOnly)
                continue;
            // Names run like dib24/turn/ours and dib24/turn/loop.
            const std::string stem = "dib" + std::to_string(bitCount) + "/" + pixelCase.key;
            const std::string ours = stem + "/ours";
            const std::string reference = stem + "/loop";
            ProcessTimed(benchmark::RegisterBenchmark(ours.c_str(), DibOperation, pixelCase.ours, bitCount),
                         benchmark::kMillisecond);
            ProcessTimed(benchmark::RegisterBenchmark(reference.c_str(), LoopOperation, pixelCase.loop, bitCount),
                         benchmark::kMillisecond);
            table.AddTimed("4 " + std::string(pixelCase.label) + " 2048x2048 " + std::to_string(bitCount) + "-bit",
                           ours, reference, pixelCase.target);
        }
    }
}
