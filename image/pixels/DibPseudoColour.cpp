// The twelve pseudo-colour schemes of CDib: on the colour table at 4 and 8 bits, on the pixels
// (through a 256-entry lookup built once per call) at 24 bits. The table and pixel versions of a
// scheme are different colourings; both are kept as users know them.

#include "image/pixels/Dib.h"

#include <array>

namespace {

using Byte = std::uint8_t;

constexpr int kFirstScheme = 1;
constexpr int kLastScheme = 12;
constexpr int kInverseGreyScheme = 2;

struct Bgr {
    Byte blue;
    Byte green;
    Byte red;
};

// Every colour byte is the low 8 bits of its formula, as byte arithmetic gives it.
constexpr Bgr bgr(int blue, int green, int red)
{
    return {Byte(blue), Byte(green), Byte(red)};
}

// Hot-metal curve: x * (5 - 4x / 170) on the low 8 bits of the argument, truncated; it passes 255
// near 85 and 127, so callers take its low byte.
int hotMetal(int argument)
{
    const double x = argument & 0xFF;
    return static_cast<int>(x * (5.0 - x * 4.0 / 170.0));
}

// Colour of a 24-bit pixel whose blue byte is c, schemes 1 and 3 to 12.
Bgr pixelColour(int scheme, int c)
{
    const int d = 255 - c;
    switch (scheme) {
    case 1:
        return bgr(c, c, c);
    case 3:
        return bgr(0, 0, d);
    case 4:
        return bgr(0, d, 0);
    case 5:
        return bgr(d, 0, 0);
    case 6:
        return bgr(0, d, d);
    case 7:
        return bgr(d, d, 0);
    case 8:
        return bgr(d, 0, d);
    case 9:
        if (c < 64)
            return bgr(0, 4 * c, 255);
        if (c < 128)
            return bgr(0, 255, 252 - 4 * (c - 64));
        if (c < 192)
            return bgr(4 * (c - 128), 255, 0);
        return bgr(255, 252 - 4 * (c - 192), 0);
    case 10:
        if (c < 128)
            return bgr(0, 255, -4 * (c + 1));
        if (c < 192)
            return bgr(4 * (c - 128), 255, 0);
        return bgr(255, 252 - 4 * (c - 192), 0);
    case 11:
        if (c < 85)
            return bgr(0, hotMetal(c), hotMetal(84 - c));
        if (c < 170)
            return bgr(hotMetal(c - 85), hotMetal(169 - c), 0);
        return bgr(hotMetal(255 - c), 0, hotMetal(c - 170));
    default: // 12
        if (c < 64)
            return bgr(0, hotMetal(c), hotMetal(63 - c));
        if (c < 170)
            return bgr(hotMetal(c - 64), hotMetal(169 - c), 0);
        return bgr(hotMetal(255 - c), 0, hotMetal(c - 170));
    }
}

void recolourPixels(Byte *bits, int width, int height, int stride, int scheme)
{
    const int rowBytes = 3 * width;
    if (scheme == kInverseGreyScheme) {
        for (int r = 0; r < height; ++r) {
            Byte *row = bits + std::size_t(r) * stride;
            for (int i = 0; i < rowBytes; ++i)
                row[i] = Byte(255 - row[i]);
        }
        return;
    }
    // White (255) is coloured by the formula like every other level.
    std::array<Bgr, 256> lookup;
    for (int c = 0; c < 256; ++c)
        lookup[c] = pixelColour(scheme, c);
    for (int r = 0; r < height; ++r) {
        Byte *p = bits + std::size_t(r) * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            const Bgr &colour = lookup[p[0]];
            p[0] = colour.blue;
            p[1] = colour.green;
            p[2] = colour.red;
        }
    }
}

// Writes entries first..last of the table (clipped to its size) with colourOf(i); entries
// outside every range of a scheme keep their colour.
template <typename ColourOf> void fillEntries(RGBQUAD *table, int count, int first, int last, ColourOf colourOf)
{
    for (int i = first; i <= last && i < count; ++i) {
        const Bgr c = colourOf(i);
        table[i].rgbBlue = c.blue;
        table[i].rgbGreen = c.green;
        table[i].rgbRed = c.red;
    }
}

void recolourTable(RGBQUAD *t, int n, int scheme)
{
    const int end = n - 1;
    switch (scheme) {
    case 1:
        fillEntries(t, n, 0, end, [](int i) { return bgr(i, i, i); });
        break;
    case 2:
        fillEntries(t, n, 0, end, [end](int i) { return bgr(end - i, end - i, end - i); });
        break;
    case 3:
        fillEntries(t, n, 0, end, [](int i) { return bgr(0, 0, i); });
        for (int i = 0; i < n; ++i)
            t[i].rgbReserved = 0;
        break;
    case 4:
        fillEntries(t, n, 0, end, [](int i) { return bgr(0, i, 0); });
        break;
    case 5:
        fillEntries(t, n, 0, end, [](int i) { return bgr(i, 0, 0); });
        break;
    case 6:
        fillEntries(t, n, 0, end, [](int i) { return bgr(0, i, i); });
        break;
    case 7:
        fillEntries(t, n, 0, end, [](int i) { return bgr(i, i, 0); });
        break;
    case 8:
        fillEntries(t, n, 0, end, [](int i) { return bgr(i, 0, i); });
        break;
    case 9:
        fillEntries(t, n, 0, 31, [](int i) { return bgr(8 * i, 0, 0); });
        fillEntries(t, n, 33, 63, [](int i) { return bgr(255, 8 * (i - 33), 0); });
        fillEntries(t, n, 65, 95, [](int i) { return bgr(255 - 8 * (i - 65), 255, 0); });
        fillEntries(t, n, 97, 127, [](int i) { return bgr(0, 255, 8 * (i - 97)); });
        fillEntries(t, n, 129, 191, [](int i) { return bgr(0, 255 - 4 * (i - 129), 255); });
        fillEntries(t, n, 193, end, [](int i) { return bgr(4 * (i - 193), 4 * (i - 193), 255); });
        break;
    case 10:
        fillEntries(t, n, 0, 63, [](int i) { return bgr(0, 4 * i, 255); });
        fillEntries(t, n, 65, 95, [](int i) { return bgr(0, 255, 255 - 8 * (i - 65)); });
        fillEntries(t, n, 97, 127, [](int i) { return bgr(8 * (i - 97), 255, 0); });
        fillEntries(t, n, 129, 191, [](int i) { return bgr(255, 255 - 4 * (i - 129), 0); });
        fillEntries(t, n, 193, end, [](int i) { return bgr(255, 4 * (i - 193), 4 * (i - 193)); });
        break;
    case 11:
        fillEntries(t, n, 0, 63, [](int i) { return bgr(4 * i, 0, 0); });
        fillEntries(t, n, 65, 127, [](int i) { return bgr(255, 0, 4 * (i - 65)); });
        fillEntries(t, n, 129, 191, [](int i) { return bgr(0, 4 * (i - 129), 255); });
        fillEntries(t, n, 193, end, [](int i) { return bgr(4 * (i - 193), 255, 255); });
        break;
    default: // 12
        fillEntries(t, n, 0, 15, [](int i) { return bgr(4 * i + 30, 0, 0); });
        fillEntries(t, n, 17, 31, [](int i) { return bgr(8 * (i - 17), 255, 3 * i - 39); });
        fillEntries(t, n, 33, 63, [](int i) { return bgr(8 * (i - 33), 0, 0); });
        fillEntries(t, n, 65, 127, [](int i) { return bgr(255, 0, 4 * (i - 65)); });
        fillEntries(t, n, 129, 191, [](int i) { return bgr(0, 4 * (i - 129), 255); });
        fillEntries(t, n, 193, end, [](int i) { return bgr(4 * (i - 193), 255, 255); });
        break;
    }
}

} // namespace

bool CDib::PseudoColour(int nScheme)
{
    if (!m_pBits || nScheme < kFirstScheme || nScheme > kLastScheme)
        return false;
    if (m_nBitCount == 24)
        recolourPixels(m_pBits.get(), m_nWidth, m_nHeight, GetStride(), nScheme);
    else if (m_pColorTable)
        recolourTable(m_pColorTable.get(), GetColorCount(), nScheme);
    return true;
}
