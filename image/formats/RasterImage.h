#pragma once
// Common ground of the bitmap, JPEG and SEQ images: files shown without the toolkit's rendering
// object, with pixel values 0..255, no window and nothing to invert in a rendering. Frames are
// exported from their own frame bits.

#include "image/dicom/DicomImage.h"

class CRasterImage : public CDicomImage {
public:
    bool SaveFrameAsBmp(const char *pszPath, unsigned long nFrame) override;
    // Writes the default frame; 8-bit frames in grey stay greyscale.
    bool SaveAsJpeg(const char *pszPath, int nQuality) override;
    bool IsValid() override;
    RGBQUAD *GetColorTable() override;
    unsigned long GetFrameCount() override;
    unsigned long GetDefaultFrame() override;
    // 0 and 255; answers 1.
    int GetMinMaxValue(double *pMin, double *pMax, int nMode) override;
    bool GetStoredWindow(double *pCenter, double *pWidth) override;
    int SetWindow(double fCenter, double fWidth) override;
    bool HasWindow() override;
    int GetWindow(double *pCenter, double *pWidth) override;
    bool GetValueRange(double *pUnsignedMax, double *pUnsignedMin, double *pSignedMax, double *pSignedMin) override;
    bool InvertPresentationLut() override;

protected:
    // Bits per pixel of the frame bits: 8 for monochrome images, else 24.
    int DisplayBits() { return IsMonochrome() ? 8 : 24; }
    // A new block holding `size` bytes copied from `bits`; nullptr when memory runs out.
    static FrameBits CopyBits(const unsigned char *bits, std::size_t size);
};
