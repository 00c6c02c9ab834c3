#pragma once
// The image object of one opened file. CDicomImage renders DICOM files through DCMTK and is the
// base of the bitmap, JPEG and SEQ image classes; the rest of the system sees only these virtual
// operations.

#include "image/files/DibRows.h"
#include "image/files/MemoryBudget.h"
#include "platform/WinTypes.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctagkey.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/ofstd/ofstring.h>

#include <memory>
#include <string>

class DicomImage;
class DcmFileFormat;
class DcmItem;

class CDicomImage {
public:
    CDicomImage();
    virtual ~CDicomImage();
    CDicomImage(const CDicomImage &) = delete;
    CDicomImage &operator=(const CDicomImage &) = delete;

    // Reads the file; on true GetFileName() answers pszPath.
    virtual bool Load(const char *pszPath);
    // Releases the class's pixel buffers or file; always true.
    virtual bool FreeBuffers();
    virtual bool SaveFrameAsBmp(const char *pszPath, unsigned long nFrame);
    virtual bool SaveAsJpeg(const char *pszPath, int nQuality);
    // The image can deliver pixels.
    virtual bool IsValid();
    // Frame nFrame as DIB rows at nBitsPerPixel (8 or 24); nullptr on failure.
    virtual FrameBits GetFrameBits(unsigned long nFrame, int nBitsPerPixel);
    // The 256-entry table that goes with 8-bit frame bits, or nullptr for a grey ramp; owned by the image.
    virtual RGBQUAD *GetColorTable();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetBitCount();
    // True: rendered at 8 bits per pixel with GetColorTable() or a grey ramp; false: at 24.
    virtual bool IsMonochrome();
    virtual unsigned long GetFrameCount();
    virtual unsigned long GetDefaultFrame();
    virtual int GetMinMaxValue(double *pMin, double *pMax, int nMode);
    virtual OFString GetFileName();
    virtual bool GetStoredWindow(double *pCenter, double *pWidth);
    // Applies a VOI window; non-zero on success.
    virtual int SetWindow(double fCenter, double fWidth);
    virtual bool HasWindow();
    virtual int GetWindow(double *pCenter, double *pWidth);
    virtual bool GetValueRange(double *pUnsignedMax, double *pUnsignedMin, double *pSignedMax, double *pSignedMin);
    virtual void AddRef();
    // One reference less, never below 0; answers the new count. Never deletes the image.
    virtual unsigned long Release();
    virtual unsigned long GetRefCount();
    // Toggles the rendering between positive and negative.
    virtual bool InvertPresentationLut();

    // Why the last Load answered false; empty after a successful one.
    const std::string &GetLastError() const;
    // The transfer syntax the file was read with; EXS_Unknown before a load.
    E_TransferSyntax GetTransferSyntax() const;

    // Flips the rendering; a non-zero argument flips that direction.
    bool Flip(int nHorizontal, int nVertical);
    // Rotates the rendering clockwise by nDegrees (a multiple of 90).
    bool Rotate(int nDegrees);
    // Rows and Columns of the rendering; 0 without one.
    int GetRows();
    int GetColumns();
    // Pixel Spacing of the loaded file: the first (vertical) and second (horizontal) value; 0 when missing.
    float GetRowSpacing();
    float GetColumnSpacing();
    // Samples per Pixel (low 8 bits); 0 when missing.
    int GetSamplesPerPixel();
    // The loaded file's header and dataset (window texts supplied at load included); nullptr before a load.
    DcmFileFormat *GetFileFormat();

    // Element access on any item. A toolkit failure other than a missing element is logged.
    // The element's values as stored, backslash-separated; "" when missing.
    static OFString FindString(DcmItem *pItem, const DcmTagKey &tag, bool bSearchIntoSub);
    // The element's first value as an integer (VR IS, SL, SS, UL, US); 0 when it cannot be read.
    static int FindInteger(DcmItem *pItem, const DcmTagKey &tag, bool bSearchIntoSub);
    // Inserts a new element holding `value` (none when empty); every failure is logged and answers false.
    static bool InsertElement(DcmItem *pItem, const DcmTagKey &tag, const OFString &value, bool bReplace);

protected:
    unsigned long m_nRefCount = 0;
    OFString m_strFileName;
    std::unique_ptr<DicomImage> m_pDicomImage;
    std::unique_ptr<DcmFileFormat> m_pFileFormat;
    bool m_bHasWindow = false;
    bool m_bWindowDefaulted = false;
    E_TransferSyntax m_eTransferSyntax = EXS_Unknown;
    unsigned long m_nOpenFlags = 4; // CIF_MayDetachPixelData
    unsigned long m_nFrameCount = 1;
    double m_dWindowCenter = 0.0;
    double m_dWindowWidth = 0.0;
    std::string m_strLastError;
    ImageMemoryReservation m_memory;

private:
    void SupplyMissingWindow(DcmFileFormat &fileFormat);
    bool CreateDicomImage(E_TransferSyntax eXfer);
    bool Fail(const std::string &reason);
    void Reset();
};
