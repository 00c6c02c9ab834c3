#pragma once
// The row layout shared by the file codecs and the image objects.

#include <memory>

// A heap block of DIB pixel rows: bottom row first, each row padded to a multiple of 4 bytes.
using FrameBits = std::unique_ptr<unsigned char[]>;

// Bytes per DIB row of `width` pixels at `bitsPerPixel`; 0 for a negative width.
inline long DibStride(long width, int bitsPerPixel)
{
    return width < 0 ? 0 : ((width * bitsPerPixel + 31) / 32) * 4;
}
