/*
 * Loads a bitmap by reading the file whole, checking it with ParseBmp and decoding display rows
 * with DecodeBmpRows. The file bytes are kept beside the rows so the file can be written again.
 * Load builds everything in locals and moves it into the members only after each step succeeds, so
 * a failed load keeps the earlier image and its memory share.
 */
#include "image/formats/BmpImage.h"

#include "image/files/DibRows.h"
#include "image/files/MemoryBudget.h"
#include "image/files/OpenFile.h"
#include "image/files/WholeFile.h"

#include <climits>

namespace {

// Byte `byte` (0 lowest) of a little-endian field.
char byteOf(std::uint32_t value, int byte)
{
    return char((value >> (8 * byte)) & 0xFF);
}

} // namespace

bool CBmpImage::Load(const char *pszPath)
{
    const OpenFile opened(pszPath);
    m_strLastError = opened.Failure();
    // The file stays in memory beside its display rows: the file is counted before it is read, the
    // rows once its header says how many.
    ImageMemoryReservation memory;
    // The file size is reserved before reading, so a file too large for the budget is refused
    // before it is copied into memory.
    if (!opened.IsOpen() || !memory.Reserve(opened.Size(), &m_strLastError))
        return false;
    QByteArray file;
    BmpLayout layout;
    std::array<RGBQUAD, 256> table{};
    if (!ReadWholeFile(opened, file, INT_MAX) || !ParseBmp(file, layout))
        return false;
    // For example, a 100-pixel-wide 4-bit file is shown at 8 bits, so each row is 100 bytes. At 24
    // bits, a 101-pixel row is 303 bytes, padded to 304.
    const std::uint64_t rowBytes =
        std::uint64_t(DibStride(layout.width, layout.bitCount <= 8 ? 8 : 24)) * std::uint64_t(layout.height);
    // Reserve gives back the file-only share before taking the sum, so the file is counted only
    // once.
    if (!memory.Reserve(opened.Size() + rowBytes, &m_strLastError))
        return false;
    FrameBits rows = DecodeBmpRows(file, layout, table);
    if (!rows)
        return false;
    m_memory.Swap(memory);
    m_fileData = std::move(file);
    m_nPixelOffset = layout.pixelOffset;
    m_pBits = std::move(rows);
    m_colorTable = table;
    m_nColorCount = layout.colorCount;
    m_nWidth = layout.width;
    m_nHeight = layout.height;
    m_nBitCount = layout.bitCount;
    m_strFileName = pszPath;
    return true;
}

bool CBmpImage::FreeBuffers()
{
    m_fileData.clear();
    m_pBits.reset();
    return true;
}

bool CBmpImage::SaveFrameAsBmp(const char *pszPath, unsigned long)
{
    if (m_fileData.isEmpty())
        return false;
    QByteArray file = m_fileData;
    // The size and pixel offset are rewritten little-endian at bytes 2 and 10 and bytes 6 to 9 are
    // zeroed; the rest of the file is written as it was read.
    const std::uint32_t size = std::uint32_t(file.size());
    const std::uint32_t offset = std::uint32_t(m_nPixelOffset);
    for (int byte = 0; byte < 4; ++byte) {
        file[2 + byte] = byteOf(size, byte);
        file[6 + byte] = 0; // both reserved words
        file[10 + byte] = byteOf(offset, byte);
    }
    return SaveWholeFile(pszPath, file);
}

FrameBits CBmpImage::GetFrameBits(unsigned long, int nBitsPerPixel)
{
    if (!m_pBits || nBitsPerPixel != DisplayBits())
        return nullptr;
    return CopyBits(m_pBits.get(), std::size_t(DibStride(m_nWidth, nBitsPerPixel)) * std::size_t(m_nHeight));
}

RGBQUAD *CBmpImage::GetColorTable()
{
    return IsMonochrome() && m_pBits ? m_colorTable.data() : nullptr;
}
