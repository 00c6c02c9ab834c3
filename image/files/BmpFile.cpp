/*
 * Reads and writes uncompressed Windows bitmaps held whole in memory. ParseBmp checks the headers
 * and fills a BmpLayout only when every offset, size and mask it records lies inside the buffer.
 * DecodeBmpRows then trusts that layout to turn the stored rows into display rows, bottom row
 * first, either as one palette index per byte plus a colour table or as three-byte blue-green-red
 * pixels. WriteBmpFile goes the other way: it builds an 8- or 24-bit file in memory and saves it
 * through SaveWholeFile.
 */
#include "image/files/BmpFile.h"

#include "image/files/WholeFile.h"

#include <climits>
#include <new>

namespace {

// Compression codes of the header field at offset 30: uncompressed and the two bit-field forms.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;

// Little-endian, the byte order of every BMP field.
std::uint16_t readU16(const QByteArray &b, std::size_t at)
{
    return std::uint16_t(std::uint8_t(b[qsizetype(at)]) | (std::uint8_t(b[qsizetype(at + 1)]) << 8));
}

std::uint32_t readU32(const QByteArray &b, std::size_t at)
{
    return std::uint32_t(readU16(b, at)) | (std::uint32_t(readU16(b, at + 2)) << 16);
}

void putU16(QByteArray &b, std::size_t at, std::uint32_t v)
{
    // Writes into bytes that already exist, so the array must be long enough beforehand.
    b[qsizetype(at)] = char(v & 0xFF);
    b[qsizetype(at + 1)] = char((v >> 8) & 0xFF);
}

void putU32(QByteArray &b, std::size_t at, std::uint32_t v)
{
    putU16(b, at, v & 0xFFFF);
    putU16(b, at + 2, v >> 16);
}

// Info header sizes read: BITMAPINFOHEADER, the two Adobe variants with masks, V4 and V5.
bool supportedInfoHeaderSize(std::uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A usable mask is one run of set bits inside the pixel's bits.
bool maskUsable(std::uint32_t mask, int bitCount)
{
    if (mask == 0 || (bitCount == 16 && mask > 0xFFFF))
        return false;
    // The mask == 0 test keeps this loop finite. Shifting out the low zeros moves the run to bit
    // 0, and adding 1 to a run of ones clears it: 0x03E0 becomes 0x1F, and 0x1F & 0x20 is 0. By
    // contrast 0x5 & 0x6 is 4, so 0x5 is refused.
    while (!(mask & 1))
        mask >>= 1;
    return (mask & (mask + 1)) == 0;
}

// Masks of 16- and 32-bit pixels: from the file for bit fields, else the fixed 5-5-5 or 8-8-8 layout.
bool readMasks(const QByteArray &file, std::uint32_t compression, std::size_t masksAt, BmpLayout &layout)
{
    // Uncompressed 16-bit pixels are 5-5-5 with the top bit unused; 32-bit ones keep one byte each
    // for red, green and blue, in that mask order.
    if (compression == kBiRgb) {
        layout.masks = layout.bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                             : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
        return true;
    }
    // The masks sit just past the basic info header, which is also where the larger header sizes
    // keep them.
    if (masksAt + 12 > std::size_t(file.size()))
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        layout.masks[i] = readU32(file, masksAt + 4 * i);
        if (!maskUsable(layout.masks[i], layout.bitCount))
            return false;
    }
    return true;
}

// Width, height and bit count; false for values no bitmap can have or too large to display.
bool readGeometry(const QByteArray &file, BmpLayout &layout)
{
    const std::int32_t width = std::int32_t(readU32(file, 18));
    const std::int32_t height = std::int32_t(readU32(file, 22));
    layout.bitCount = readU16(file, 28);
    const int bits = layout.bitCount;
    // A negative height marks top-down rows; INT_MIN is refused because negating it overflows.
    if (width <= 0 || height == 0 || height == INT_MIN ||
        !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return false;
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    layout.topDown = height < 0;
    // Each stored row is padded to a multiple of four bytes; width 3 at 24 bits gives (72 + 31) /
    // 32 * 4 = 12 bytes.
    layout.rowStride = ((std::size_t(width) * std::size_t(bits) + 31) / 32) * 4;
    // The display rows (at most 24 bits) must fit in an int-sized block.
    const std::size_t displayStride = ((std::size_t(width) * 24 + 31) / 32) * 4;
    // Dividing instead of multiplying keeps the check itself from overflowing.
    return displayStride <= std::size_t(INT_MAX) / std::size_t(layout.height);
}

// Table size: colours used, or all 2^bits when the header says 0; never more than the bits can name.
bool readColorCount(const QByteArray &file, BmpLayout &layout)
{
    // Pixels above 8 bits carry their colours directly, so no table size is read.
    if (layout.bitCount > 8)
        return true;
    const std::uint32_t possible = 1u << layout.bitCount;
    const std::uint32_t used = readU32(file, 46);
    // The colours-used field sits at offset 46; a 4-bit file claiming 20 colours is refused, since
    // only 16 indices exist.
    if (used > possible)
        return false;
    layout.colorCount = int(used == 0 ? possible : used);
    return true;
}

std::uint32_t pixelAt(const unsigned char *row, int x, int bitCount)
{
    switch (bitCount) {
    case 1:
        // Bits run from the high end of each byte, so x = 10 reads byte 1 shifted right by 5. At 4
        // bits, an even x takes the high nibble.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    case 8:
        return row[x];
    case 16:
        return std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
    default:
        return std::uint32_t(row[4 * x]) | (std::uint32_t(row[4 * x + 1]) << 8) |
               (std::uint32_t(row[4 * x + 2]) << 16) | (std::uint32_t(row[4 * x + 3]) << 24);
    }
}

// The masked channel scaled to 0..255.
unsigned char channel(std::uint32_t pixel, std::uint32_t mask)
{
    int shift = 0;
    // mask must be non-zero or this loop never ends; maskUsable and the fixed masks both ensure
    // that.
    while (!((mask >> shift) & 1))
        ++shift;
    const std::uint32_t maximum = mask >> shift;
    // Rounds to the nearest value: a 5-bit channel of 16 gives (16 * 255 + 15) / 31 = 132, and 31
    // gives 255. The 64-bit product keeps a wide 32-bit mask from overflowing.
    return static_cast<unsigned char>((std::uint64_t((pixel & mask) >> shift) * 255 + maximum / 2) / maximum);
}

bool decodeIndexedRow(const unsigned char *source, unsigned char *target, const BmpLayout &layout)
{
    for (int x = 0; x < layout.width; ++x) {
        const std::uint32_t index = pixelAt(source, x, layout.bitCount);
        // An index past the table is refused, so later colour lookups stay within the entries
        // read.
        if (index >= std::uint32_t(layout.colorCount))
            return false;
        target[x] = static_cast<unsigned char>(index);
    }
    return true;
}

void decodeColourRow(const unsigned char *source, unsigned char *target, const BmpLayout &layout)
{
    for (int x = 0; x < layout.width; ++x, target += 3) {
        if (layout.bitCount == 24) {
            target[0] = source[3 * x];
            target[1] = source[3 * x + 1];
            target[2] = source[3 * x + 2];
            continue;
        }
        const std::uint32_t pixel = pixelAt(source, x, layout.bitCount);
        // The output order is blue, green, red, the same as stored 24-bit pixels, so masks[2], the
        // blue one, fills byte 0.
        target[0] = channel(pixel, layout.masks[2]);
        target[1] = channel(pixel, layout.masks[1]);
        target[2] = channel(pixel, layout.masks[0]);
    }
}

void readColorTable(const QByteArray &file, const BmpLayout &layout, std::array<RGBQUAD, 256> &table)
{
    // Entries past colorCount stay zero. Each file entry is four bytes, blue, green, red and a
    // reserved byte that is not copied.
    table.fill(RGBQUAD{});
    const auto *entries = reinterpret_cast<const unsigned char *>(file.constData()) + layout.colorTableOffset;
    for (int i = 0; i < layout.colorCount; ++i) {
        table[std::size_t(i)].rgbBlue = entries[4 * i];
        table[std::size_t(i)].rgbGreen = entries[4 * i + 1];
        table[std::size_t(i)].rgbRed = entries[4 * i + 2];
    }
}

} // namespace

bool ParseBmp(const QByteArray &file, BmpLayout &layout)
{
    const std::size_t size = std::size_t(file.size());
    // The buffer must hold at least the file header and the basic info header, and start with the
    // signature.
    if (size < kBmpFileHeaderSize + kBmpInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;
    const std::uint32_t infoSize = readU32(file, 14);
    if (!supportedInfoHeaderSize(infoSize) || kBmpFileHeaderSize + infoSize > size)
        return false;
    BmpLayout parsed;
    if (!readGeometry(file, parsed) || !readColorCount(file, parsed))
        return false;

    const std::uint32_t compression = readU32(file, 30);
    const bool bitFields = compression == kBiBitFields || compression == kBiAlphaBitFields;
    const bool packed = parsed.bitCount == 16 || parsed.bitCount == 32;
    // Accepted are uncompressed files at any supported depth, and bit fields only with 16- or
    // 32-bit pixels; run-length and other encodings are refused.
    if (!(compression == kBiRgb || (bitFields && packed)))
        return false;
    const std::size_t afterHeader = kBmpFileHeaderSize + infoSize;
    if (packed && !readMasks(file, compression, kBmpFileHeaderSize + kBmpInfoHeaderSize, parsed))
        return false;
    // A 40-byte header keeps its masks (3, or 4 with alpha) just after itself.
    const std::size_t maskBytes = bitFields && infoSize == 40 ? (compression == kBiAlphaBitFields ? 16 : 12) : 0;
    // The palette follows the header and any masks; with colorCount 256 it ends 1024 bytes after
    // this offset.
    parsed.colorTableOffset = afterHeader + maskBytes;
    const std::size_t tableEnd = parsed.colorTableOffset + 4 * std::size_t(parsed.colorCount);

    parsed.pixelOffset = readU32(file, 10);
    // Pixel data must start after the table and inside the file.
    if (tableEnd > size || parsed.pixelOffset < tableEnd || parsed.pixelOffset > size)
        return false;
    // Every stored row must fit between pixelOffset and the end of the file; dividing keeps the
    // product from overflowing.
    if (parsed.rowStride > (size - parsed.pixelOffset) / std::size_t(parsed.height))
        return false;
    // layout is written only on success, so a rejected file leaves the caller's layout unchanged.
    layout = parsed;
    return true;
}

std::unique_ptr<unsigned char[]> DecodeBmpRows(const QByteArray &file, const BmpLayout &layout,
                                               std::array<RGBQUAD, 256> &table)
{
    const int displayBits = BmpDisplayBits(layout.bitCount);
    const std::size_t stride = ((std::size_t(layout.width) * std::size_t(displayBits) + 31) / 32) * 4;
    // Zero-filled, so row padding is zero; nothrow turns a failed allocation into nullptr instead
    // of an exception.
    std::unique_ptr<unsigned char[]> rows(new (std::nothrow) unsigned char[stride * std::size_t(layout.height)]());
    if (!rows)
        return nullptr;
    const auto *pixels = reinterpret_cast<const unsigned char *>(file.constData()) + layout.pixelOffset;
    for (int r = 0; r < layout.height; ++r) {
        // Display row r counts from the bottom; the file stores bottom row first unless top-down.
        const int stored = layout.topDown ? layout.height - 1 - r : r;
        const unsigned char *source = pixels + std::size_t(stored) * layout.rowStride;
        unsigned char *target = rows.get() + std::size_t(r) * stride;
        if (displayBits == 24)
            decodeColourRow(source, target, layout);
        else if (!decodeIndexedRow(source, target, layout))
            return nullptr;
    }
    // The colour table is filled only for indexed display rows.
    if (displayBits == 8)
        readColorTable(file, layout, table);
    return rows;
}

bool WriteBmpFile(const char *path, const unsigned char *dibBits, int width, int height, int bitsPerPixel,
                  const RGBQUAD *colorTable)
{
    // Only 8- and 24-bit rows are written. dibBits must hold height rows of the padded stride,
    // bottom row first.
    if (!dibBits || width <= 0 || height <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24))
        return false;
    const std::size_t stride = ((std::size_t(width) * std::size_t(bitsPerPixel) + 31) / 32) * 4;
    const std::size_t tableBytes = bitsPerPixel == 8 ? 256 * 4 : 0;
    const std::size_t offset = kBmpFileHeaderSize + kBmpInfoHeaderSize + tableBytes;
    const std::size_t imageBytes = stride * std::size_t(height);
    // The header's file size field is 32 bits wide, so a larger file is refused before anything is
    // built.
    if (imageBytes > std::size_t(UINT32_MAX) - offset)
        return false;

    // Zero-filled, so compression, resolution, colours used and reserved bytes stay 0 unless set
    // below.
    QByteArray file(qsizetype(offset), '\0');
    file[0] = 'B';
    file[1] = 'M';
    putU32(file, 2, std::uint32_t(offset + imageBytes)); // file size
    putU32(file, 10, std::uint32_t(offset));             // pixel offset
    putU32(file, 14, kBmpInfoHeaderSize);                // info header size
    putU32(file, 18, std::uint32_t(width));
    putU32(file, 22, std::uint32_t(height)); // positive: bottom row first
    putU16(file, 26, 1);                     // planes
    putU16(file, 28, std::uint32_t(bitsPerPixel));
    putU32(file, 34, std::uint32_t(imageBytes)); // compression 0 (BI_RGB) stays at 30
    for (std::size_t i = 0; i < tableBytes / 4; ++i) {
        // Without a given table, the 256 entries form a grey ramp, entry i being (i, i, i).
        const RGBQUAD entry =
            colorTable ? colorTable[i] : RGBQUAD{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};
        const std::size_t at = kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * i;
        file[qsizetype(at)] = char(entry.rgbBlue);
        file[qsizetype(at + 1)] = char(entry.rgbGreen);
        file[qsizetype(at + 2)] = char(entry.rgbRed);
    }
    file.append(reinterpret_cast<const char *>(dibBits), qsizetype(imageBytes));
    return SaveWholeFile(path, file);
}
