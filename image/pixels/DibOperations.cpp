// Mirrors, rotation, negative, smoothing and sharpening of CDib, in place and row by row.

#include "image/pixels/Dib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

using Byte = std::uint8_t;

// At 4 bits a byte holds two pixels, the left one in its high half.
Byte nibbleAt(const Byte *row, int column)
{
    const Byte pair = row[column / 2];
    return (column % 2 == 0) ? Byte(pair >> 4) : Byte(pair & 0x0F);
}

void setNibble(Byte *row, int column, Byte value)
{
    Byte &pair = row[column / 2];
    pair = (column % 2 == 0) ? Byte((pair & 0x0F) | (value << 4)) : Byte((pair & 0xF0) | (value & 0x0F));
}

// Asks the caches for two rows about to be written.
void prefetchRows(const Byte *first, const Byte *second, std::size_t length)
{
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t i = 0; i < length; i += kCacheLine) {
        __builtin_prefetch(first + i, 1);
        __builtin_prefetch(second + i, 1);
    }
}

void mirrorRow24(Byte *row, int width)
{
    for (int left = 0, right = width - 1; left < right; ++left, --right)
        std::swap_ranges(row + 3 * left, row + 3 * left + 3, row + 3 * right);
}

void mirrorRow4(Byte *row, int width)
{
    for (int left = 0, right = width - 1; left < right; ++left, --right) {
        const Byte l = nibbleAt(row, left);
        setNibble(row, left, nibbleAt(row, right));
        setNibble(row, right, l);
    }
}

// Clockwise quarter turn of whole-byte pixels: memory row r, column c goes to memory row
// width - 1 - c, column r. Worked in small square tiles, each new row written in one run, so
// neither side thrashes the cache on power-of-two strides.
template <int PixelBytes>
void rotateBytes(const Byte *src, int srcStride, Byte *dst, int dstStride, int width, int height)
{
    constexpr int tile = 16;
    for (int c0 = 0; c0 < width; c0 += tile) {
        const int c1 = std::min(c0 + tile, width);
        for (int r0 = 0; r0 < height; r0 += tile) {
            const int r1 = std::min(r0 + tile, height);
            for (int c = c0; c < c1; ++c) {
                Byte *to = dst + std::size_t(width - 1 - c) * dstStride;
                const Byte *from = src + std::size_t(c) * PixelBytes;
                for (int r = r0; r < r1; ++r)
                    std::memcpy(to + std::size_t(r) * PixelBytes, from + std::size_t(r) * srcStride, PixelBytes);
            }
        }
    }
}

// Zeroes the bytes past the last pixel of every row.
void clearPadding(Byte *bits, int stride, int rowBytes, int rows)
{
    for (int r = 0; r < rows; ++r)
        std::memset(bits + std::size_t(r) * stride + rowBytes, 0, std::size_t(stride - rowBytes));
}

void rotateNibbles(const Byte *src, int srcStride, Byte *dst, int dstStride, int width, int height)
{
    for (int r = 0; r < height; ++r) {
        const Byte *from = src + std::size_t(r) * srcStride;
        for (int c = 0; c < width; ++c)
            setNibble(dst + std::size_t(width - 1 - c) * dstStride, r, nibbleAt(from, c));
    }
}

void invertBytes(Byte *bytes, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[i] = Byte(255 - bytes[i]);
}

// In-place 3x3 mean of the interior, memory rows upward and columns left to right, each sum
// taking the values present at that moment (the row below and the pixel to the left already
// smoothed). Keeps the three column sums of the window so each pixel costs three reads.
template <int Channels, typename Divide>
void smoothInPlace(Byte *bits, int width, int height, int stride, Divide divide)
{
    for (int r = 1; r + 1 < height; ++r) {
        const Byte *below = bits + std::size_t(r - 1) * stride;
        Byte *row = bits + std::size_t(r) * stride;
        const Byte *above = bits + std::size_t(r + 1) * stride;
        for (int channel = 0; channel < Channels; ++channel) {
            auto columnSum = [&](int c) {
                const int i = c * Channels + channel;
                return int(below[i]) + row[i] + above[i];
            };
            int left = columnSum(0);
            int middle = columnSum(1);
            for (int c = 1; c + 1 < width; ++c) {
                const int right = columnSum(c + 1);
                Byte &pixel = row[c * Channels + channel];
                const Byte smoothed = divide(left + middle + right);
                left = middle - pixel + smoothed;
                middle = right;
                pixel = smoothed;
            }
        }
    }
}

// Weighted-neighbourhood filter of 8-bit rows: every result comes from the values before the
// operation; pixels the kernel cannot cover keep their value. Each sum runs kernel row by kernel
// row, left to right, in float.
bool filterRows(Byte *bits, int width, int height, int stride, int kernelRows, int kernelCols, int centerCol,
                int centerRow, const float *kernel, float coef)
{
    const int outColumns = width - kernelCols + 1;
    const int outRows = height - kernelRows + 1;
    if (outColumns <= 0 || outRows <= 0)
        return true;

    const std::size_t size = std::size_t(stride) * height;
    std::unique_ptr<Byte[]> original(new (std::nothrow) Byte[size]);
    if (!original)
        return false;
    std::memcpy(original.get(), bits, size);

    std::vector<const Byte *> sources(kernelRows);
    // Image row i (from the top) is memory row height - 1 - i; kernel row k covers image row
    // i - centerRow + k.
    for (int i = centerRow; i < centerRow + outRows; ++i) {
        for (int k = 0; k < kernelRows; ++k)
            sources[k] = original.get() + std::size_t(height - 1 - i + centerRow - k) * stride;
        Byte *out = bits + std::size_t(height - 1 - i) * stride + centerCol;
        for (int j = 0; j < outColumns; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < kernelRows; ++k) {
                const Byte *from = sources[k] + j;
                const float *weights = kernel + std::size_t(k) * kernelCols;
                for (int l = 0; l < kernelCols; ++l)
                    sum += float(from[l]) * weights[l];
            }
            const float value = std::fabs(sum * coef);
            out[j] = value > 255.0f ? Byte(255) : Byte(value + 0.5f);
        }
    }
    return true;
}

// The sharpening kernel (-1 all round, 9 in the middle, coefficient 1) in integers: 9c minus the
// eight neighbours, made positive, 255 at most. Integer sums of bytes are exact in float, so this
// gives what the general filter gives, per colour byte. Rows go upward, each filtered from the
// original row below (kept aside), its own original (kept aside) and the untouched row above.
template <int Channels> bool sharpenRows(Byte *bits, int width, int height, int stride)
{
    if (width < 3 || height < 3)
        return true;
    const int rowBytes = width * Channels;
    std::unique_ptr<Byte[]> saved(new (std::nothrow) Byte[2 * std::size_t(rowBytes)]);
    if (!saved)
        return false;
    Byte *below = saved.get();
    Byte *middle = saved.get() + rowBytes;
    std::memcpy(below, bits, std::size_t(rowBytes));
    for (int r = 1; r + 1 < height; ++r) {
        Byte *row = bits + std::size_t(r) * stride;
        const Byte *above = row + stride;
        std::memcpy(middle, row, std::size_t(rowBytes));
        for (int b = Channels; b < rowBytes - Channels; ++b) {
            const int neighbourhood = below[b - Channels] + below[b] + below[b + Channels] + middle[b - Channels] +
                                      middle[b] + middle[b + Channels] + above[b - Channels] + above[b] +
                                      above[b + Channels];
            const int value = std::abs(10 * middle[b] - neighbourhood);
            row[b] = Byte(std::min(value, 255));
        }
        std::swap(below, middle);
    }
    return true;
}

} // namespace

bool CDib::FlipHorizontal()
{
    if (!m_pBits)
        return false;
    const int stride = GetStride();
    for (int r = 0; r < m_nHeight; ++r) {
        Byte *row = m_pBits.get() + std::size_t(r) * stride;
        if (m_nBitCount == 8)
            std::reverse(row, row + m_nWidth);
        else if (m_nBitCount == 24)
            mirrorRow24(row, m_nWidth);
        else if (m_nBitCount == 4)
            mirrorRow4(row, m_nWidth);
    }
    return true;
}

bool CDib::FlipVertical()
{
    if (!m_pBits)
        return false;
    // Whole rows through one spare row: three block copies per pair instead of a byte-by-byte swap.
    const std::size_t stride = std::size_t(GetStride());
    std::unique_ptr<Byte[]> spare(new (std::nothrow) Byte[stride]);
    if (!spare)
        return false;
    for (int top = 0, bottom = m_nHeight - 1; top < bottom; ++top, --bottom) {
        Byte *upper = m_pBits.get() + std::size_t(top) * stride;
        Byte *lower = m_pBits.get() + std::size_t(bottom) * stride;
        // The lower row walks backwards, which the hardware does not foresee: ask for the next
        // pair while this one is copied.
        if (top + 1 < bottom - 1)
            prefetchRows(upper + stride, lower - stride, stride);
        std::memcpy(spare.get(), upper, stride);
        std::memcpy(upper, lower, stride);
        std::memcpy(lower, spare.get(), stride);
    }
    return true;
}

bool CDib::Rotate90()
{
    if (!m_pBits)
        return false;
    if (m_nBitCount != 4 && m_nBitCount != 8 && m_nBitCount != 24)
        return true;
    const int newStride = StrideOf(m_nHeight, m_nBitCount);
    const std::size_t newSize = std::size_t(newStride) * m_nWidth;
    // Whole-byte pixels overwrite every row and only the padding needs clearing; half-bytes are
    // merged into zeroed bytes.
    std::unique_ptr<Byte[]> rotated(m_nBitCount == 4 ? new (std::nothrow) Byte[newSize]()
                                                     : new (std::nothrow) Byte[newSize]);
    if (!rotated)
        return false;

    const int stride = GetStride();
    if (m_nBitCount == 8) {
        rotateBytes<1>(m_pBits.get(), stride, rotated.get(), newStride, m_nWidth, m_nHeight);
        clearPadding(rotated.get(), newStride, m_nHeight, m_nWidth);
    } else if (m_nBitCount == 24) {
        rotateBytes<3>(m_pBits.get(), stride, rotated.get(), newStride, m_nWidth, m_nHeight);
        clearPadding(rotated.get(), newStride, 3 * m_nHeight, m_nWidth);
    } else {
        rotateNibbles(m_pBits.get(), stride, rotated.get(), newStride, m_nWidth, m_nHeight);
    }

    m_pBits = std::move(rotated);
    std::swap(m_nWidth, m_nHeight);
    return true;
}

bool CDib::Negative()
{
    if (!m_pBits)
        return false;
    if (m_nBitCount == 24) {
        const int stride = GetStride();
        for (int r = 0; r < m_nHeight; ++r)
            invertBytes(m_pBits.get() + std::size_t(r) * stride, 3 * m_nWidth);
    } else if (m_pColorTable) {
        RGBQUAD *table = m_pColorTable.get();
        for (int i = 0; i < GetColorCount(); ++i) {
            table[i].rgbBlue = Byte(255 - table[i].rgbBlue);
            table[i].rgbGreen = Byte(255 - table[i].rgbGreen);
            table[i].rgbRed = Byte(255 - table[i].rgbRed);
        }
    }
    return true;
}

bool CDib::Smooth()
{
    if (!m_pBits)
        return false;
    if (m_nBitCount == 8) {
        // The sum is scaled by 0.111, not 1/9: a flat area comes out one level darker, as users of
        // this command know it. sum * 111 / 1000 in integers is that product truncated, exactly.
        smoothInPlace<1>(m_pBits.get(), m_nWidth, m_nHeight, GetStride(),
                         [](int sum) { return Byte(sum * 111 / 1000); });
    } else if (m_nBitCount == 24) {
        smoothInPlace<3>(m_pBits.get(), m_nWidth, m_nHeight, GetStride(), [](int sum) { return Byte(sum / 9); });
    }
    return true;
}

bool CDib::Sharpen()
{
    if (!m_pBits)
        return false;
    if (m_nBitCount == 8)
        return sharpenRows<1>(m_pBits.get(), m_nWidth, m_nHeight, GetStride());
    if (m_nBitCount == 24)
        return sharpenRows<3>(m_pBits.get(), m_nWidth, m_nHeight, GetStride());
    return true;
}

bool CDib::ApplyTemplate(std::uint8_t *pBits, int nWidth, int nHeight, int nKernelRows, int nKernelCols, int nCenterCol,
                         int nCenterRow, const float *pKernel, float fCoef)
{
    if (!pBits || !pKernel || nWidth < 1 || nHeight < 1 || nKernelRows < 1 || nKernelCols < 1)
        return false;
    // A centre outside the kernel would place results outside the rows.
    if (nCenterCol < 0 || nCenterCol >= nKernelCols || nCenterRow < 0 || nCenterRow >= nKernelRows)
        return false;
    const int stride = StrideOf(nWidth, 8);
    if (stride < 0)
        return false;
    return filterRows(pBits, nWidth, nHeight, stride, nKernelRows, nKernelCols, nCenterCol, nCenterRow, pKernel, fCoef);
}
