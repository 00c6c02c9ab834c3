#pragma once
// Windows bitmap files: checking a file held in memory, turning its rows into display rows, and
// writing DIB rows as a file. Every header field is checked against the file size before use.

#include "platform/WinTypes.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kBmpInfoHeaderSize = 40;

// Where the parts of a checked bitmap file are, and how its pixels are stored.
struct BmpLayout {
    int width = 0;
    int height = 0;       // always positive
    bool topDown = false; // rows stored top row first (negative height in the file)
    int bitCount = 0;     // 1, 4, 8, 16, 24 or 32
    int colorCount = 0;   // entries of the colour table (1, 4 and 8 bits only)
    std::size_t colorTableOffset = 0;
    std::size_t pixelOffset = 0;
    std::size_t rowStride = 0;            // bytes per stored row
    std::array<std::uint32_t, 3> masks{}; // red, green, blue masks of 16- and 32-bit pixels
};

// Checks the whole file in `file` (file header included). False for anything malformed: wrong type,
// unsupported header size, bit count or compression, height 0 or INT_MIN, width not positive,
// colour table or pixel rows past the end, a zero or broken bit-field mask.
bool ParseBmp(const QByteArray &file, BmpLayout &layout);

// Display rows of a checked file, bottom row first, rows padded to 4 bytes: 8-bit colour indexes for
// files of up to 8 bits per pixel (with `table` filled to 256 entries, unused ones black), 24-bit
// blue, green, red otherwise. Nullptr when a pixel names a colour past the table or memory runs out.
std::unique_ptr<unsigned char[]> DecodeBmpRows(const QByteArray &file, const BmpLayout &layout,
                                               std::array<RGBQUAD, 256> &table);

// Bits per pixel of the display rows DecodeBmpRows gives for a file of `bitCount` bits.
inline int BmpDisplayBits(int bitCount)
{
    return bitCount <= 8 ? 8 : 24;
}

// Writes DIB rows (bottom row first, rows padded to 4 bytes) of 8 or 24 bits per pixel as a bitmap
// file with a 40-byte info header; 8-bit rows take the 256 entries of colorTable, or a grey ramp
// when it is nullptr.
bool WriteBmpFile(const char *path, const unsigned char *dibBits, int width, int height, int bitsPerPixel,
                  const RGBQUAD *colorTable);
