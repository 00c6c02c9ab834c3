#pragma once
// The image of a JPEG file (".JPG", ".JPEG"): decoded once at load into 24-bit rows, greyscale
// files included. It also writes itself as a 24-bit bitmap or as a JPEG file of a given quality.

#include "image/formats/RasterImage.h"

class CJpegImage : public CRasterImage {
public:
    // Decodes the whole file; false, keeping what was loaded before, for a corrupt or truncated file.
    bool Load(const char *pszPath) override;
    bool FreeBuffers() override;
    // A copy of the 24-bit rows; nullptr for another depth or before a load.
    FrameBits GetFrameBits(unsigned long nFrame, int nBitsPerPixel) override;
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    int GetBitCount() override { return 24; }
    bool IsMonochrome() override { return false; }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    FrameBits m_pBits; // blue, green, red rows, bottom row first
};
