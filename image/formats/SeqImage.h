#pragma once
// The image of a ".SEQ" file: a 20-byte header and then frames of equal size, each a block of
// 8-bit grey rows, top row first, padded to 4 bytes like DIB rows. The file stays open and each
// frame is read when it is asked for.

#include "image/files/OpenFile.h"
#include "image/formats/RasterImage.h"

#include <cstdint>
#include <memory>

constexpr std::size_t kSeqHeaderSize = 20;

// The header fields, all little-endian: width at 2, height at 4, bits per pixel at 6 (16-bit),
// frame size at 10 (32-bit), frame count at 14 (16-bit); the other bytes are not used.
struct SeqHeader {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t frameSize = 0; // bytes from one frame's start to the next
    unsigned long frameCount = 0;
    std::size_t stride = 0; // bytes per stored row
};

// Reads the 20 header bytes and checks them against the file size: width, height and frame count
// not 0, 8 bits per pixel, a frame size that holds the rows, and every frame inside the file.
bool ParseSeqHeader(const unsigned char *header, std::uint64_t fileSize, SeqHeader &parsed);

class CSeqImage : public CRasterImage {
public:
    // Opens the file and checks its header; the file stays open. False, keeping what was loaded
    // before, when the header does not fit the file.
    bool Load(const char *pszPath) override;
    // Closes the file.
    bool FreeBuffers() override;
    // Frame nFrame as 8-bit rows, bottom row first; nullptr for a frame past the count, another
    // depth, or a file that no longer holds the frame.
    FrameBits GetFrameBits(unsigned long nFrame, int nBitsPerPixel) override;
    unsigned long GetFrameCount() override { return m_nFrameCount; }
    int GetWidth() override { return m_header.width; }
    int GetHeight() override { return m_header.height; }
    int GetBitCount() override { return m_header.bitsPerPixel; }
    bool IsMonochrome() override { return true; }

private:
    std::unique_ptr<OpenFile> m_file;
    SeqHeader m_header;
};
