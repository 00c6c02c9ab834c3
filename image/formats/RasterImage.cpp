/*
 * Gives the bitmap, JPEG and SEQ images fixed answers for everything tied to DICOM rendering: one
 * frame, values 0 to 255, and no window or stored range. Exports are built from the subclass's own
 * frame bits.
 */
#include "image/formats/RasterImage.h"

#include "image/files/BmpFile.h"
#include "image/files/JpegFile.h"

#include <cstring>
#include <new>

bool CRasterImage::SaveFrameAsBmp(const char *pszPath, unsigned long nFrame)
{
    // Asks for the depth the frame is shown at, so a monochrome frame is written as 8 bits and a
    // colour frame as 24. A null frame fails the save before the writer is called.
    const FrameBits bits = GetFrameBits(nFrame, DisplayBits());
    return bits && WriteBmpFile(pszPath, bits.get(), GetWidth(), GetHeight(), DisplayBits(), GetColorTable());
}

bool CRasterImage::SaveAsJpeg(const char *pszPath, int nQuality)
{
    const FrameBits bits = GetFrameBits(GetDefaultFrame(), DisplayBits());
    return bits &&
           WriteJpegFile(pszPath, bits.get(), GetWidth(), GetHeight(), DisplayBits(), GetColorTable(), nQuality);
}

bool CRasterImage::IsValid()
{
    return true;
}

RGBQUAD *CRasterImage::GetColorTable()
{
    return nullptr;
}

unsigned long CRasterImage::GetFrameCount()
{
    return 1;
}

unsigned long CRasterImage::GetDefaultFrame()
{
    return 0;
}

int CRasterImage::GetMinMaxValue(double *pMin, double *pMax, int)
{
    if (pMin)
        *pMin = 0.0;
    if (pMax)
        *pMax = 255.0;
    return 1;
}

bool CRasterImage::GetStoredWindow(double *, double *)
{
    return false;
}

int CRasterImage::SetWindow(double, double)
{
    return 0;
}

bool CRasterImage::HasWindow()
{
    return false;
}

int CRasterImage::GetWindow(double *, double *)
{
    return 0;
}

bool CRasterImage::GetValueRange(double *, double *, double *, double *)
{
    return false;
}

bool CRasterImage::InvertPresentationLut()
{
    return true;
}

FrameBits CRasterImage::CopyBits(const unsigned char *bits, std::size_t size)
{
    // The nothrow new gives null instead of throwing, and the caller sees that as a frame that
    // could not be produced.
    FrameBits copy(new (std::nothrow) unsigned char[size]);
    if (copy)
        std::memcpy(copy.get(), bits, size);
    return copy;
}
