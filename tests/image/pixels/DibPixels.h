#pragma once
// Pixel access for CDib tests by (column, row from the top), so expectations read as the picture
// looks rather than in bottom-up memory order.

#include "image/pixels/Dib.h"

#include <cstdint>
#include <tuple>
#include <vector>

namespace dibtest {

using Rows = std::vector<std::vector<int>>; // image rows, top first

inline std::uint8_t *rowFromTop(CDib &dib, int y)
{
    return dib.GetBits() + std::size_t(dib.GetHeight() - 1 - y) * dib.GetStride();
}

// The value of an 8- or 4-bit pixel (its colour-table index).
inline int index(CDib &dib, int x, int y)
{
    const std::uint8_t *row = rowFromTop(dib, y);
    if (dib.GetBitCount() == 4)
        return (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    return row[x];
}

inline void setIndex(CDib &dib, int x, int y, int value)
{
    std::uint8_t *row = rowFromTop(dib, y);
    if (dib.GetBitCount() == 4) {
        std::uint8_t &pair = row[x / 2];
        pair = (x % 2 == 0) ? std::uint8_t((pair & 0x0F) | (value << 4)) : std::uint8_t((pair & 0xF0) | value);
    } else {
        row[x] = std::uint8_t(value);
    }
}

// Blue, green, red of a 24-bit pixel.
using Bgr = std::tuple<int, int, int>;

inline Bgr bgrAt(CDib &dib, int x, int y)
{
    const std::uint8_t *p = rowFromTop(dib, y) + 3 * x;
    return {p[0], p[1], p[2]};
}

inline void setBgr(CDib &dib, int x, int y, Bgr colour)
{
    std::uint8_t *p = rowFromTop(dib, y) + 3 * x;
    p[0] = std::uint8_t(std::get<0>(colour));
    p[1] = std::uint8_t(std::get<1>(colour));
    p[2] = std::uint8_t(std::get<2>(colour));
}

inline Bgr tableEntry(const CDib &dib, int i)
{
    const RGBQUAD &q = dib.GetColorTable()[i];
    return {q.rgbBlue, q.rgbGreen, q.rgbRed};
}

inline std::vector<RGBQUAD> greyRamp(int entries = 256)
{
    std::vector<RGBQUAD> table(entries);
    for (int i = 0; i < entries; ++i)
        table[i] = RGBQUAD{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
    return table;
}

// An 8- or 4-bit bitmap holding the given indices, with a grey ramp.
inline void makeIndexed(CDib &dib, int bitCount, const Rows &rows)
{
    const int height = int(rows.size());
    const int width = int(rows[0].size());
    const auto ramp = greyRamp(1 << bitCount);
    dib.Create(width, height, bitCount, ramp.data(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setIndex(dib, x, y, rows[y][x]);
}

inline Rows indices(CDib &dib)
{
    Rows rows(dib.GetHeight(), std::vector<int>(dib.GetWidth()));
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            rows[y][x] = index(dib, x, y);
    return rows;
}

} // namespace dibtest
