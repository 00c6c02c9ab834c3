#pragma once
// The image of a Windows bitmap file (".BMP"): 1, 4, 8, 16, 24 or 32 bits per pixel, bottom-up or
// top-down, with a 40-byte or V4/V5 info header. Files of up to 8 bits are shown at 8 bits with
// their colour table, the others at 24 bits.

#include "image/files/BmpFile.h"
#include "image/formats/RasterImage.h"

#include <QByteArray>

#include <array>

class CBmpImage : public CRasterImage {
public:
    // Reads and checks the whole file; false, keeping what was loaded before, when it is malformed.
    bool Load(const char *pszPath) override;
    bool FreeBuffers() override;
    // Writes the loaded file again under a rebuilt file header; nFrame is ignored.
    bool SaveFrameAsBmp(const char *pszPath, unsigned long nFrame) override;
    // The frame at 8 bits (files of up to 8 bits) or 24 bits; nullptr for another depth or before a load.
    FrameBits GetFrameBits(unsigned long nFrame, int nBitsPerPixel) override;
    // 256 entries for files of up to 8 bits (entries past the file's table black), else nullptr.
    RGBQUAD *GetColorTable() override;
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    // The file's own bits per pixel.
    int GetBitCount() override { return m_nBitCount; }
    // Bit count below 16.
    bool IsMonochrome() override { return m_nBitCount < 16; }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 0;
    int m_nColorCount = 0;
    QByteArray m_fileData; // the whole file as read
    std::size_t m_nPixelOffset = 0;
    FrameBits m_pBits; // display rows, bottom row first
    std::array<RGBQUAD, 256> m_colorTable{};
};
