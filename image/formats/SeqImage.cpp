/*
 * Reads SEQ files lazily. Load opens the file, checks its header against the file size and keeps
 * the file open; each GetFrameBits call then reads one frame at its offset and turns its rows to
 * bottom-up order. A failed load leaves the earlier file, header and frame count in place.
 */
#include "image/formats/SeqImage.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include <unistd.h>

namespace {

std::uint32_t readU16(const unsigned char *b)
{
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8);
}

} // namespace

bool ParseSeqHeader(const unsigned char *header, std::uint64_t fileSize, SeqHeader &parsed)
{
    if (!header || fileSize < kSeqHeaderSize)
        return false;
    SeqHeader h;
    h.width = int(readU16(header + 2));
    h.height = int(readU16(header + 4));
    h.bitsPerPixel = int(readU16(header + 6));
    // The 32-bit frame size is two little-endian 16-bit halves, with the low half first.
    h.frameSize = readU16(header + 10) | (readU16(header + 12) << 16);
    h.frameCount = readU16(header + 14);
    if (h.width == 0 || h.height == 0 || h.bitsPerPixel != 8 || h.frameCount == 0)
        return false;
    h.stride = std::size_t(DibStride(h.width, h.bitsPerPixel));
    // Below 2^32 each: no product overflows 64 bits.
    const std::uint64_t frameBytes = std::uint64_t(h.stride) * std::uint64_t(h.height);
    if (frameBytes > h.frameSize || frameBytes > std::uint64_t(INT_MAX))
        return false;
    // The subtraction cannot underflow because the size was checked against the header size above.
    // Every frame, the last one included, must end inside the file.
    if (std::uint64_t(h.frameSize) * h.frameCount > fileSize - kSeqHeaderSize)
        return false;
    parsed = h;
    return true;
}

namespace {

// Reads exactly `size` bytes at `offset`; false when the file ends first or fails.
bool ReadAt(int fd, unsigned char *out, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        // pread reads at an offset without moving a shared file position. It may return fewer
        // bytes than asked, hence the loop, and a return of zero means the file ended.
        const ssize_t got = ::pread(fd, out + done, size - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

} // namespace

bool CSeqImage::Load(const char *pszPath)
{
    if (!pszPath)
        return false;
    auto file = std::make_unique<OpenFile>(pszPath);
    m_strLastError = file->Failure();
    unsigned char header[kSeqHeaderSize];
    SeqHeader parsed;
    if (!file->IsOpen() || !ReadAt(file->Descriptor(), header, kSeqHeaderSize, 0) ||
        !ParseSeqHeader(header, file->Size(), parsed))
        return false;
    // The new file replaces m_file only once the header passes; until then the previously opened
    // file stays.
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
    // Only 8-bit requests are served, since that is the only depth ParseSeqHeader accepts.
    if (!m_file || nFrame >= m_nFrameCount || nBitsPerPixel != 8)
        return nullptr;
    const std::size_t stride = m_header.stride;
    const std::size_t frameBytes = stride * std::size_t(m_header.height);
    FrameBits bits(new (std::nothrow) unsigned char[frameBytes]);
    // Frames start right after the 20-byte header, frameSize bytes apart: frame 2 with a frame
    // size of 1000 starts at byte 2020.
    if (!bits || !ReadAt(m_file->Descriptor(), bits.get(), frameBytes,
                         kSeqHeaderSize + std::uint64_t(nFrame) * m_header.frameSize))
        return nullptr;
    // Stored top row first; DIB rows go bottom row first.
    std::vector<unsigned char> row(stride);
    // Swaps rows from both ends toward the middle; with an odd height the middle row stays put.
    for (int top = 0, bottom = m_header.height - 1; top < bottom; ++top, --bottom) {
        unsigned char *a = bits.get() + std::size_t(top) * stride;
        unsigned char *b = bits.get() + std::size_t(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return bits;
}
