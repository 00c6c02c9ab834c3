/*
 * Implements three forward-only byte sources with one contract: Read returns fewer bytes than
 * asked only at the end, and Skip advances and reports running out. The memory source copies from
 * a caller's block. The file source reads through pread into a buffer whose refill size grows. The
 * inflating source pulls compressed bytes from another source through zlib and stops at a byte
 * cap. It can also keep the inflated bytes in a caller's vector and serve reads from them.
 */
#include "image/dicom/DicomByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kFileBufferSize = 64 * 1024;
// The first refill reads 4 KiB, and each later refill doubles, up to the buffer: 4, 8, 16, 32, 64,
// 64 KiB.
constexpr std::size_t kFirstFileRead = 4 * 1024;
constexpr std::size_t kInflateInputSize = 16 * 1024;
constexpr std::size_t kKeepChunk = 64 * 1024;
} // namespace

// Clamping start to size makes a start past the end an empty source.
MemoryByteSource::MemoryByteSource(const std::uint8_t *data, std::size_t size, std::size_t start)
    : m_data(data), m_size(size), m_pos(std::min(start, size))
{
}

std::size_t MemoryByteSource::Read(std::uint8_t *out, std::size_t n)
{
    n = std::min(n, m_size - m_pos);
    if (n > 0)
        std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return n;
}

bool MemoryByteSource::Skip(std::uint64_t n)
{
    if (n > m_size - m_pos) {
        m_pos = m_size;
        return false;
    }
    m_pos += std::size_t(n);
    return true;
}

FileByteSource::FileByteSource(const OpenFile &file, std::uint64_t start)
    : m_fd(file.Descriptor()), m_size(file.IsOpen() ? file.Size() : 0), m_pos(std::min(start, m_size)),
      m_buffer(new std::uint8_t[kFileBufferSize]), m_refillSize(kFirstFileRead)
{
}

bool FileByteSource::Refill()
{
    if (m_fd < 0 || m_pos >= m_size)
        return false;
    ssize_t got;
    do {
        // pread reads at m_pos without moving the descriptor's own offset, and is retried when a
        // signal interrupts it.
        got = ::pread(m_fd, m_buffer.get(), m_refillSize, off_t(m_pos));
    } while (got < 0 && errno == EINTR);
    m_refillSize = std::min(m_refillSize * 2, kFileBufferSize);
    if (got <= 0) {
        m_size = m_pos; // a read error ends the data here
        return false;
    }
    // Refill runs only once the buffer is used up, so the fresh bytes begin at m_pos and fill the
    // buffer from index 0.
    m_bufferStart = 0;
    m_bufferEnd = std::size_t(got);
    return true;
}

std::size_t FileByteSource::Read(std::uint8_t *out, std::size_t n)
{
    std::size_t copied = 0;
    while (copied < n) {
        if (m_bufferStart == m_bufferEnd && !Refill())
            break;
        const std::size_t chunk = std::min(n - copied, m_bufferEnd - m_bufferStart);
        std::memcpy(out + copied, m_buffer.get() + m_bufferStart, chunk);
        m_bufferStart += chunk;
        m_pos += chunk;
        copied += chunk;
    }
    return copied;
}

bool FileByteSource::Skip(std::uint64_t n)
{
    const std::size_t buffered = m_bufferEnd - m_bufferStart;
    // A skip within the buffered bytes only moves inside the buffer. A longer skip drops the
    // buffer, so the next Read refills at the new position, m_size - m_pos bytes from the end.
    if (n <= buffered) {
        m_bufferStart += std::size_t(n);
        m_pos += n;
        return true;
    }
    m_bufferStart = m_bufferEnd = 0;
    if (n > m_size - m_pos) {
        m_pos = m_size;
        return false;
    }
    m_pos += n;
    return true;
}

InflatingByteSource::InflatingByteSource(std::unique_ptr<ByteSource> compressed, bool zlibHeader,
                                         std::uint64_t maxBytes, std::vector<std::uint8_t> *kept,
                                         std::uint64_t keepLimit)
    : m_compressed(std::move(compressed)), m_maxBytes(maxBytes), m_input(kInflateInputSize), m_kept(kept),
      m_keepLimit(std::min(keepLimit, maxBytes))
{
    // Positive window bits expect a zlib header and negative ones raw deflate; a failed init
    // leaves the source over from the start, so reads return 0.
    m_initialised = inflateInit2(&m_stream, zlibHeader ? MAX_WBITS : -MAX_WBITS) == Z_OK;
    m_inflateOver = m_ended = !m_initialised;
    if (m_kept)
        m_kept->clear();
}

InflatingByteSource::~InflatingByteSource()
{
    if (m_initialised)
        inflateEnd(&m_stream);
}

std::size_t InflatingByteSource::Inflate(std::uint8_t *out, std::size_t n)
{
    if (m_inflateOver)
        return 0;
    m_stream.next_out = out;
    m_stream.avail_out = uInt(n);
    while (m_stream.avail_out > 0) {
        // When the compressed source is spent, avail_in stays 0 and inflate soon stops making
        // progress, so its status ends the loop.
        if (m_stream.avail_in == 0) {
            // Once the input is used up, inflate may still hold output it could not hand over.
            m_stream.next_in = m_input.data();
            m_stream.avail_in = uInt(m_compressed->Read(m_input.data(), m_input.size()));
        }
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        if (status != Z_OK) { // stream end, a damaged stream or no progress possible
            m_inflateOver = true;
            // Only Z_STREAM_END counts as a proper end for KeptWhole; errors and stalls leave it
            // false.
            m_streamEnd = status == Z_STREAM_END;
            break;
        }
    }
    const std::size_t produced = n - m_stream.avail_out;
    m_inflated += produced;
    return produced;
}

void InflatingByteSource::KeepUpTo(std::uint64_t end)
{
    end = std::min(end, m_keepLimit);
    while (m_kept->size() < end && !m_inflateOver) {
        // Ahead by a chunk for the many small reads of a walk, and growing no faster than doubling,
        // so a value that claims more than the stream holds takes no more memory than the data.
        const std::uint64_t have = m_kept->size();
        // Example with a large limit: have 0 and end 100 grows by 65536; have 65536 and end ten
        // million grows by 65536 to 131072; the next step grows by 131072 to 262144.
        const std::uint64_t wanted = std::max<std::uint64_t>(end - have, kKeepChunk);
        const std::uint64_t grow = std::min({wanted, std::max<std::uint64_t>(have, kKeepChunk), m_keepLimit - have});
        m_kept->resize(std::size_t(have + grow));
        const std::size_t got = Inflate(m_kept->data() + have, std::size_t(grow));
        m_kept->resize(std::size_t(have + got));
    }
}

std::size_t InflatingByteSource::Read(std::uint8_t *out, std::size_t n)
{
    if (m_ended)
        return 0;
    // m_pos never passes m_maxBytes, so room cannot wrap. A request beyond room is cut to it and
    // marks the source overflowed, and that read is its last.
    const std::uint64_t room = m_maxBytes - m_pos;
    if (n > room) {
        n = std::size_t(room);
        m_overflowed = true;
    }
    std::size_t produced = 0;
    // The kept bytes are used only while they are everything inflated so far. Once a read has
    // inflated past them straight into out, they no longer reach the position.
    if (m_kept && m_inflated == m_kept->size()) {
        KeepUpTo(m_pos + n);
        if (m_pos < m_kept->size()) {
            produced = std::size_t(std::min<std::uint64_t>(n, m_kept->size() - m_pos));
            std::memcpy(out, m_kept->data() + m_pos, produced);
        }
    }
    // Past the kept bytes (or with none kept) the stream is inflated straight into out.
    if (produced < n && (!m_kept || m_pos + produced == m_inflated))
        produced += Inflate(out + produced, n - produced);
    m_pos += produced;
    // After a short read or an overflow, later Reads return 0 and Skips fail.
    if (produced < n || m_overflowed)
        m_ended = true;
    return produced;
}

bool InflatingByteSource::Skip(std::uint64_t n)
{
    // The stream cannot seek, so a skip reads into scratch and drops the bytes; this also extends
    // the kept bytes.
    std::uint8_t scratch[4096];
    while (n > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(n, sizeof scratch));
        const std::size_t got = Read(scratch, want);
        n -= got;
        if (got < want)
            return false;
    }
    return true;
}
