#pragma once
// Forward-only byte sources for walking a DICOM file's structure without loading it: a file read
// through a small buffer, a block in memory, and a raw or zlib deflate stream inflated on the fly
// up to a byte cap. Positions count from the start of the file (or of the inflated data).

#include "image/files/OpenFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to n bytes into out; answers how many were copied (fewer only at the end).
    virtual std::size_t Read(std::uint8_t *out, std::size_t n) = 0;
    // Moves n bytes forward; false when the data ends first (the position is then at the end).
    virtual bool Skip(std::uint64_t n) = 0;
    virtual std::uint64_t Position() const = 0;
};

class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const std::uint8_t *data, std::size_t size, std::size_t start);
    std::size_t Read(std::uint8_t *out, std::size_t n) override;
    bool Skip(std::uint64_t n) override;
    std::uint64_t Position() const override { return m_pos; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos;
};

class FileByteSource : public ByteSource {
public:
    // Reads file from start; the file must stay open while the source is used. A file that is not
    // open reads as an empty one.
    FileByteSource(const OpenFile &file, std::uint64_t start);
    std::size_t Read(std::uint8_t *out, std::size_t n) override;
    bool Skip(std::uint64_t n) override;
    std::uint64_t Position() const override { return m_pos; }

private:
    bool Refill();

    int m_fd;
    std::uint64_t m_size;
    std::uint64_t m_pos; // file offset of the next byte handed out
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_refillSize;      // grows with each refill: most walks need only the first few kilobytes
    std::size_t m_bufferStart = 0; // next unread byte in m_buffer
    std::size_t m_bufferEnd = 0;
};

class InflatingByteSource : public ByteSource {
public:
    // zlibHeader false: raw deflate (as the deflated transfer syntax stores it); true: RFC 1950.
    // Inflated data past maxBytes ends the source and sets Overflowed(). With kept given, the
    // inflated bytes are also kept there (inflating ahead of the reads) up to keepLimit bytes, so the
    // data can be handed on without inflating it again; past that the source goes on without
    // keeping.
    InflatingByteSource(std::unique_ptr<ByteSource> compressed, bool zlibHeader, std::uint64_t maxBytes,
                        std::vector<std::uint8_t> *kept = nullptr, std::uint64_t keepLimit = 0);
    ~InflatingByteSource() override;
    InflatingByteSource(const InflatingByteSource &) = delete;
    InflatingByteSource &operator=(const InflatingByteSource &) = delete;
    std::size_t Read(std::uint8_t *out, std::size_t n) override;
    bool Skip(std::uint64_t n) override;
    std::uint64_t Position() const override { return m_pos; }
    bool Overflowed() const { return m_overflowed; }
    // Whether the kept bytes are the whole inflated stream, which came to its proper end (not cut
    // off, not damaged).
    bool KeptWhole() const { return m_kept && m_streamEnd && m_kept->size() == m_inflated; }

private:
    // Inflates up to n bytes into out; answers how many (fewer once the stream is over).
    std::size_t Inflate(std::uint8_t *out, std::size_t n);
    // Inflates into the kept bytes until they reach end (within the keep limit) or the stream is over.
    void KeepUpTo(std::uint64_t end);

    std::unique_ptr<ByteSource> m_compressed;
    z_stream m_stream{};
    bool m_initialised = false;
    bool m_inflateOver = false; // the stream ended, failed or cannot go on
    bool m_streamEnd = false;
    bool m_ended = false; // the source hands out no more
    bool m_overflowed = false;
    std::uint64_t m_pos = 0;
    std::uint64_t m_maxBytes;
    std::vector<std::uint8_t> m_input;
    std::vector<std::uint8_t> *m_kept;
    std::uint64_t m_keepLimit;
    std::uint64_t m_inflated = 0; // bytes inflated so far
};
