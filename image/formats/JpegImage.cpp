/*
 * Decodes a JPEG once into 24-bit rows and hands out copies of them. Loading goes through locals,
 * so a failed read changes nothing the image already holds.
 */
#include "image/formats/JpegImage.h"

#include "image/files/JpegFile.h"
#include "image/files/MemoryBudget.h"

bool CJpegImage::Load(const char *pszPath)
{
    JpegPixels pixels;
    ImageMemoryReservation memory;
    if (!ReadJpegFile(pszPath, pixels, &m_strLastError, &memory))
        return false;
    m_memory.Swap(memory);
    m_nWidth = pixels.width;
    m_nHeight = pixels.height;
    m_pBits = std::move(pixels.bits);
    m_strFileName = pszPath;
    return true;
}

bool CJpegImage::FreeBuffers()
{
    m_pBits.reset();
    return true;
}

FrameBits CJpegImage::GetFrameBits(unsigned long, int nBitsPerPixel)
{
    if (!m_pBits || nBitsPerPixel != 24)
        return nullptr;
    // The copy spans every padded row, so a caller may change or free it without touching the kept
    // image.
    return CopyBits(m_pBits.get(), std::size_t(DibStride(m_nWidth, 24)) * std::size_t(m_nHeight));
}
