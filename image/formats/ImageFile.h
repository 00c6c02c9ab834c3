#pragma once
// One opened file: its path, its header reader and its image object. Open is the one place that
// chooses the image class for a path.

#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"

#include <QString>

#include <dcmtk/ofstd/ofstring.h>

#include <memory>

enum class ImageFormat { Dicom, Seq, Bmp, Jpeg };

// The format named by the extension of the file name (after its last "."), compared without
// regard to case: SEQ, BMP, JPG or JPEG; anything else, or none, is DICOM. Dots in folder names
// do not count.
ImageFormat ImageFormatForPath(const char *path);

class CImageFile {
public:
    CImageFile();
    virtual ~CImageFile();
    CImageFile(const CImageFile &) = delete;
    CImageFile &operator=(const CImageFile &) = delete;

    // Creates and loads the image of the chosen class (and, for DICOM, the header reader); true when
    // the file is open. On false the holder keeps what it held and `reason`, when given, says why in
    // the program's language. The path is kept exactly as given.
    bool Open(const char *path, QString *reason = nullptr);
    // Drops the image and the header reader; always true.
    bool Close();

    const OFString &GetPath() const { return m_strPath; }
    CDicomImage *GetImage() const { return m_pImage.get(); }
    CDicomInfo *GetInfo() const { return m_pInfo.get(); }

private:
    OFString m_strPath;
    std::unique_ptr<CDicomInfo> m_pInfo;
    std::unique_ptr<CDicomImage> m_pImage;
};
