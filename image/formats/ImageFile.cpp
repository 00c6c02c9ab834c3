/*
 * Chooses an image class from the path's extension, loads the file into a new image and, for DICOM
 * files, reads the header attributes, using the dataset the image already holds when there is one.
 * The new image and header are built first and swapped in only after both succeed, so a failed
 * Open keeps the file that was open before. Each refusal is logged and its text is handed to the
 * caller.
 */
#include "image/formats/ImageFile.h"

#include "image/formats/BmpImage.h"
#include "image/formats/JpegImage.h"
#include "image/formats/SeqImage.h"

#include "image/dicom/ImageLog.h"

#include <QByteArray>
#include <QFile>

#include <dcmtk/dcmdata/dcfilefo.h>

#include <cstring>

namespace {

std::unique_ptr<CDicomImage> NewImage(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Seq:
        return std::make_unique<CSeqImage>();
    case ImageFormat::Bmp:
        return std::make_unique<CBmpImage>();
    case ImageFormat::Jpeg:
        return std::make_unique<CJpegImage>();
    case ImageFormat::Dicom:
        break;
    }
    // ImageFormat::Dicom and any value outside the switch both give the plain DICOM image.
    return std::make_unique<CDicomImage>();
}

// The header reader takes the attributes of the dataset the image has read; it reads the file
// itself only when the image keeps none.
bool LoadInfo(CDicomInfo &info, CDicomImage &image, const char *path)
{
    DcmFileFormat *loaded = image.GetFileFormat();
    return loaded ? info.Load(*loaded->getDataset(), path) : info.Load(path);
}

QString FormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Seq:
        return QStringLiteral("SEQ");
    case ImageFormat::Bmp:
        return QStringLiteral("BMP");
    case ImageFormat::Jpeg:
        return QStringLiteral("JPEG");
    case ImageFormat::Dicom:
        break;
    }
    return QStringLiteral("DICOM");
}

// The image's own reason, or one naming the format it was read as.
QString LoadProblem(const CDicomImage &image, ImageFormat format)
{
    if (!image.GetLastError().empty())
        return QString::fromStdString(image.GetLastError());
    // Used only when the image gives no reason of its own; the message names the format guessed
    // from the extension.
    return QStringLiteral("不是可以显示的%1图像").arg(FormatName(format));
}

bool Refuse(const char *path, const QString &why, QString *reason)
{
    qCWarning(lcImage).noquote() << "cannot open" << QFile::decodeName(path) << ":" << why;
    if (reason)
        *reason = why;
    return false;
}

} // namespace

ImageFormat ImageFormatForPath(const char *path)
{
    if (!path)
        return ImageFormat::Dicom;
    // Only the last part of the path is searched for a dot. A dot in a folder name, as in "a.b/c",
    // does not count, so "c" is read as DICOM.
    const char *name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char *dot = std::strrchr(name, '.');
    if (!dot)
        return ImageFormat::Dicom;
    // The comparison ignores case, so "x.Jpg" is read as JPEG.
    const QByteArray extension = QByteArray(dot + 1).toUpper();
    if (extension == "SEQ")
        return ImageFormat::Seq;
    if (extension == "BMP")
        return ImageFormat::Bmp;
    if (extension == "JPG" || extension == "JPEG")
        return ImageFormat::Jpeg;
    return ImageFormat::Dicom;
}

CImageFile::CImageFile() = default;

CImageFile::~CImageFile()
{
    Close();
}

bool CImageFile::Open(const char *path, QString *reason)
{
    if (!path)
        return Refuse("", QStringLiteral("没有给出文件名"), reason);
    const ImageFormat format = ImageFormatForPath(path);
    const bool dicom = format == ImageFormat::Dicom;
    std::unique_ptr<CDicomImage> image = NewImage(format);
    if (!image->Load(path))
        return Refuse(path, LoadProblem(*image, format), reason);
    auto info = std::make_unique<CDicomInfo>();
    // Only DICOM files have their header attributes loaded; the others keep a CDicomInfo that was
    // never loaded, marked as not DICOM.
    if (dicom && !LoadInfo(*info, *image, path))
        return Refuse(path, QStringLiteral("无法读取文件头信息"), reason);
    info->SetIsDicom(dicom);
    Close();
    m_strPath = path;
    m_pInfo = std::move(info);
    m_pImage = std::move(image);
    return true;
}

bool CImageFile::Close()
{
    m_pImage.reset();
    m_pInfo.reset();
    return true;
}
