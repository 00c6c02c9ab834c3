#include "image/formats/SeqImage.h"

#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

std::uint32_t readU16(const unsigned char* b)
{
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8);
}

} // namespace

bool ParseSeqHeader(const unsigned char* header, std::uint64_t fileSize, SeqHeader& parsed)
{
    if (!header || fileSize < kSeqHeaderSize)
        return false;
    SeqHeader h;
    h.width = int(readU16(header + 2));
    h.height = int(readU16(header + 4));
    h.bitsPerPixel = int(readU16(header + 6));
    h.frameSize = readU16(header + 10) | (readU16(header + 12) << 16);
    h.frameCount = readU16(header + 14);
    if (h.width == 0 || h.height == 0 || h.bitsPerPixel != 8 || h.frameCount == 0)
        return false;
    h.stride = std::size_t(DibStride(h.width, h.bitsPerPixel));
    // Below 2^32 each: no product overflows 64 bits.
    const std::uint64_t frameBytes = std::uint64_t(h.stride) * std::uint64_t(h.height);
    if (frameBytes > h.frameSize || frameBytes > std::uint64_t(INT_MAX))
        return false;
    if (std::uint64_t(h.frameSize) * h.frameCount > fileSize - kSeqHeaderSize)
        return false;
    parsed = h;
    return true;
}

bool CSeqImage::Load(const char* pszPath)
{
    if (!pszPath)
        return false;
    auto file = std::make_unique<QFile>(QFile::decodeName(pszPath));
    unsigned char header[kSeqHeaderSize];
    SeqHeader parsed;
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        file->read(reinterpret_cast<char*>(header), qint64(kSeqHeaderSize)) != qint64(kSeqHeaderSize) ||
        !ParseSeqHeader(header, std::uint64_t(file->size()), parsed))
        return false;
    m_file = std::move(file);
    m_header = parsed;
    m_nFrameCount = parsed.frameCount;
    m_strFileName = pszPath;
    return true;
}

bool CSeqImage::FreeBuffers()
{
    m_file.reset();
    return true;
}

FrameBits CSeqImage::GetFrameBits(unsigned long nFrame, int nBitsPerPixel)
{
    if (!m_file || nFrame >= m_nFrameCount || nBitsPerPixel != 8)
        return nullptr;
    const std::size_t stride = m_header.stride;
    const std::size_t frameBytes = stride * std::size_t(m_header.height);
    FrameBits bits(new (std::nothrow) unsigned char[frameBytes]);
    if (!bits || !m_file->seek(qint64(kSeqHeaderSize + std::uint64_t(nFrame) * m_header.frameSize)) ||
        m_file->read(reinterpret_cast<char*>(bits.get()), qint64(frameBytes)) != qint64(frameBytes))
        return nullptr;
    // Stored top row first; DIB rows go bottom row first.
    std::vector<unsigned char> row(stride);
    for (int top = 0, bottom = m_header.height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = bits.get() + std::size_t(top) * stride;
        unsigned char* b = bits.get() + std::size_t(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return bits;
}
