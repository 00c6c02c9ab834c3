#include "image/dicom/DicomImage.h"

#include "image/dicom/DicomFileRead.h"
#include "image/dicom/DicomInputGuard.h"
#include "image/files/BmpFile.h"
#include "image/files/JpegFile.h"

#include <algorithm>
#include <cstdint>

#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmimage/diregist.h> // lets DicomImage render colour images
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/ofstd/ofstd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

std::string TransferSyntaxText(E_TransferSyntax xfer)
{
    const DcmXfer info(xfer);
    return std::string(info.getXferName()) + " (" + info.getXferID() + ")";
}

// Encapsulated pixel data needs a registered decoder; everything else the toolkit reads natively.
bool CanDecodePixelData(E_TransferSyntax xfer)
{
    if (!DcmXfer(xfer).isEncapsulated())
        return true;
    return DcmCodecList::canChangeCoding(xfer, EXS_LittleEndianExplicit);
}

// Whether the file began with a meta header (preamble and file meta information).
bool HasMetaHeader(DcmFileFormat &fileFormat)
{
    DcmMetaInfo *meta = fileFormat.getMetaInfo();
    return meta != nullptr && meta->card() > 0;
}

// A decimal string with a point whatever the user's locale, as the toolkit's own formatter writes it.
OFString FormatDouble(double value)
{
    char text[64];
    OFStandard::ftoa(text, sizeof text, value, OFStandard::ftoa_format_f, 0, 6);
    return OFString(text);
}

// Swaps row r with row height - 1 - r through one spare row.
void TurnRowsUpsideDown(unsigned char *rows, long stride, long height)
{
    std::vector<unsigned char> spare(static_cast<std::size_t>(stride));
    for (long top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char *upper = rows + top * stride;
        unsigned char *lower = rows + bottom * stride;
        std::memcpy(spare.data(), upper, spare.size());
        std::memcpy(upper, lower, spare.size());
        std::memcpy(lower, spare.data(), spare.size());
    }
}

// Zeroes the bytes past the last pixel of every row, which the toolkit skips.
void ClearRowPadding(unsigned char *rows, long stride, long rowBytes, long height)
{
    if (stride <= rowBytes)
        return;
    for (long row = 0; row < height; ++row)
        std::memset(rows + row * stride + rowBytes, 0, static_cast<std::size_t>(stride - rowBytes));
}

} // namespace

CDicomImage::CDicomImage() = default;

CDicomImage::~CDicomImage()
{
    Reset();
}

void CDicomImage::Reset()
{
    // The rendering object refers into the dataset: it goes first.
    m_pDicomImage.reset();
    m_pFileFormat.reset();
    m_memory.Release();
    m_strFileName.clear();
    m_bHasWindow = false;
    m_bWindowDefaulted = false;
    m_eTransferSyntax = EXS_Unknown;
    m_nFrameCount = 1;
    m_dWindowCenter = 0.0;
    m_dWindowWidth = 0.0;
}

bool CDicomImage::Fail(const std::string &reason)
{
    Reset();
    m_strLastError = reason;
    return false;
}

const std::string &CDicomImage::GetLastError() const
{
    return m_strLastError;
}

E_TransferSyntax CDicomImage::GetTransferSyntax() const
{
    return m_eTransferSyntax;
}

bool CDicomImage::Load(const char *pszPath)
{
    Reset();
    m_strLastError.clear();
    if (pszPath == nullptr || *pszPath == '\0')
        return Fail("没有给出文件名");

    std::unique_ptr<DcmFileFormat> fileFormat(new (std::nothrow) DcmFileFormat);
    if (!fileFormat)
        return Fail("内存不足");
    // The toolkit's parser recurses per nested sequence: the file is refused when it would overflow
    // the stack, and the toolkit parses the very bytes that were checked.
    std::string guardReason;
    if (!ReadCheckedDicomFile(pszPath, *fileFormat, EGL_noChange, DCM_MaxReadLength, &guardReason))
        return Fail(guardReason);

    DcmDataset *dataset = fileFormat->getDataset();
    m_eTransferSyntax = dataset->getOriginalXfer();
    if (!CanDecodePixelData(m_eTransferSyntax))
        return Fail("传输语法 " + TransferSyntaxText(m_eTransferSyntax) + " 的像素数据无法解码");
    // Frames the decoders would loop on, or pixel data that cannot hold what the attributes claim.
    if (!CheckDicomPixelData(*dataset, &guardReason))
        return Fail(UnsafeDicomContent(guardReason));
    // Checked before the pixel data is read: the file's copy and the toolkit's decoded copy.
    if (!m_memory.Reserve(2 * std::min(DecodedPixelBytes(*dataset), UINT64_MAX / 2), &guardReason))
        return Fail(guardReason);

    SupplyMissingWindow(*fileFormat);
    m_pFileFormat = std::move(fileFormat);
    if (!CreateDicomImage(m_eTransferSyntax))
        return false;
    m_strFileName = pszPath;
    return true;
}

void CDicomImage::SupplyMissingWindow(DcmFileFormat &fileFormat)
{
    // A file with a meta header and a zero width gets the min..max window too; a bare dataset only
    // when it stores no width at all. The placeholder texts are replaced once the values are known.
    DcmDataset *dataset = fileFormat.getDataset();
    const OFString widthText = FindString(dataset, DCM_WindowWidth, true);
    const bool hasWidth = HasMetaHeader(fileFormat) ? std::atoi(widthText.c_str()) != 0 : !widthText.empty();
    if (hasWidth)
        return;
    InsertElement(dataset, DCM_WindowWidth, "255", true);
    InsertElement(dataset, DCM_WindowCenter, "255", true);
    m_bWindowDefaulted = true;
}

bool CDicomImage::CreateDicomImage(E_TransferSyntax eXfer)
{
    const bool defaulted = m_bWindowDefaulted;
    try {
        m_pDicomImage.reset(new DicomImage(m_pFileFormat.get(), eXfer, m_nOpenFlags, 0, 0));
    } catch (const std::bad_alloc &) {
        m_pDicomImage.reset();
        return Fail("内存不足，无法显示图像");
    }
    const EI_Status status = m_pDicomImage->getStatus();
    if (status != EIS_Normal)
        return Fail(std::string("无法显示图像（") + DicomImage::getString(status) + "），传输语法 " +
                    TransferSyntaxText(eXfer));
    m_nFrameCount = m_pDicomImage->getFrameCount();

    const bool monochrome = m_pDicomImage->isMonochrome() != 0;
    double center = 0.0;
    double width = 0.0;
    if (defaulted && monochrome) {
        double minimum = 0.0;
        double maximum = 0.0;
        m_pDicomImage->getMinMaxValues(minimum, maximum, 0);
        width = maximum - minimum + 1.0;
        center = minimum + width * 0.5;
        m_pDicomImage->setWindow(center, width);
        DcmDataset *dataset = m_pFileFormat->getDataset();
        InsertElement(dataset, DCM_WindowWidth, FormatDouble(width), true);
        InsertElement(dataset, DCM_WindowCenter, FormatDouble(center), true);
    }

    m_pDicomImage->hideAllOverlays();
    m_pDicomImage->showAllOverlays();
    if (monochrome)
        m_pDicomImage->setNoVoiTransformation();

    m_bHasWindow = monochrome && m_pDicomImage->setWindow(0UL) != 0;
    if (m_bHasWindow)
        m_pDicomImage->getWindow(m_dWindowCenter, m_dWindowWidth);
    if (defaulted) {
        m_dWindowCenter = center;
        m_dWindowWidth = width;
    }
    if (monochrome) {
        if (defaulted)
            m_pDicomImage->setWindow(center, width);
        else
            m_pDicomImage->setWindow(0UL);
    }
    return true;
}

bool CDicomImage::FreeBuffers()
{
    return true;
}

bool CDicomImage::SaveFrameAsBmp(const char *pszPath, unsigned long nFrame)
{
    if (!IsValid() || pszPath == nullptr || nFrame >= m_nFrameCount)
        return false;
    // The toolkit's own writeBMP frees its row buffer with the wrong delete; the rendered frame
    // written here is the same picture: 8 bits with a grey ramp for monochrome, else 24 bits.
    const int bitsPerPixel = IsMonochrome() ? 8 : 24;
    const FrameBits bits = GetFrameBits(nFrame, bitsPerPixel);
    if (!bits)
        return false;
    return WriteBmpFile(pszPath, bits.get(), GetWidth(), GetHeight(), bitsPerPixel, nullptr);
}

bool CDicomImage::SaveAsJpeg(const char *pszPath, int nQuality)
{
    if (!IsValid() || pszPath == nullptr)
        return false;
    // The default frame as the rendering currently shows it (window, inversion, flips).
    const int bitsPerPixel = IsMonochrome() ? 8 : 24;
    const FrameBits bits = GetFrameBits(GetDefaultFrame(), bitsPerPixel);
    if (!bits)
        return false;
    return WriteJpegFile(pszPath, bits.get(), GetWidth(), GetHeight(), bitsPerPixel, nullptr, nQuality);
}

bool CDicomImage::IsValid()
{
    return m_pDicomImage != nullptr;
}

FrameBits CDicomImage::GetFrameBits(unsigned long nFrame, int nBitsPerPixel)
{
    if (!IsValid() || nFrame >= m_nFrameCount)
        return nullptr;
    if (nBitsPerPixel != 8 && nBitsPerPixel != 24 && nBitsPerPixel != 32)
        return nullptr;
    const long width = GetWidth();
    const long height = GetHeight();
    const long stride = DibStride(width, nBitsPerPixel);
    const unsigned long size = static_cast<unsigned long>(stride) * static_cast<unsigned long>(height);
    if (size == 0)
        return nullptr;
    FrameBits bits(new (std::nothrow) unsigned char[size]); // every byte is written below
    if (!bits)
        return nullptr;
    try {
        if (nBitsPerPixel == 8 && stride == width && IsMonochrome()) {
            // Grey rows without padding: rendered straight into the block and turned bottom row
            // first, sparing the toolkit's own frame buffer and its byte-by-byte copy.
            if (m_pDicomImage->getOutputData(bits.get(), size, 8, nFrame) == 0)
                return nullptr;
            TurnRowsUpsideDown(bits.get(), stride, height);
            return bits;
        }
        void *data = bits.get();
        if (m_pDicomImage->createWindowsDIB(data, size, nFrame, nBitsPerPixel, 1) == 0)
            return nullptr;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    ClearRowPadding(bits.get(), stride, width * nBitsPerPixel / 8, height);
    return bits;
}

RGBQUAD *CDicomImage::GetColorTable()
{
    return nullptr;
}

int CDicomImage::GetWidth()
{
    return IsValid() ? GetColumns() : 0;
}

int CDicomImage::GetHeight()
{
    return IsValid() ? GetRows() : 0;
}

int CDicomImage::GetBitCount()
{
    return IsValid() ? m_pDicomImage->getDepth() * GetSamplesPerPixel() : 0;
}

bool CDicomImage::IsMonochrome()
{
    return IsValid() && m_pDicomImage->isMonochrome() != 0;
}

unsigned long CDicomImage::GetFrameCount()
{
    return IsValid() ? m_pDicomImage->getFrameCount() : 0;
}

unsigned long CDicomImage::GetDefaultFrame()
{
    return IsValid() ? m_pDicomImage->getRepresentativeFrame() : 0;
}

int CDicomImage::GetMinMaxValue(double *pMin, double *pMax, int nMode)
{
    if (!IsMonochrome() || pMin == nullptr || pMax == nullptr)
        return 0;
    return m_pDicomImage->getMinMaxValues(*pMin, *pMax, nMode);
}

OFString CDicomImage::GetFileName()
{
    return m_strFileName;
}

bool CDicomImage::GetStoredWindow(double *pCenter, double *pWidth)
{
    if (!IsValid() || !HasWindow() || pCenter == nullptr || pWidth == nullptr)
        return false;
    *pCenter = m_dWindowCenter;
    *pWidth = m_dWindowWidth;
    return true;
}

int CDicomImage::SetWindow(double fCenter, double fWidth)
{
    if (!HasWindow() || !IsMonochrome())
        return 0;
    return m_pDicomImage->setWindow(fCenter, fWidth);
}

bool CDicomImage::HasWindow()
{
    return m_bHasWindow;
}

int CDicomImage::GetWindow(double *pCenter, double *pWidth)
{
    if (!HasWindow() || !IsMonochrome() || pCenter == nullptr || pWidth == nullptr)
        return 0;
    return m_pDicomImage->getWindow(*pCenter, *pWidth);
}

bool CDicomImage::GetValueRange(double *pUnsignedMax, double *pUnsignedMin, double *pSignedMax, double *pSignedMin)
{
    if (!HasWindow() || !IsMonochrome())
        return false;
    if (pUnsignedMax == nullptr || pUnsignedMin == nullptr || pSignedMax == nullptr || pSignedMin == nullptr)
        return false;
    const int depth = m_pDicomImage->getDepth();
    if (depth <= 0)
        return false;
    *pUnsignedMax = std::ldexp(1.0, depth) - 1.0;
    *pUnsignedMin = 0.0;
    *pSignedMax = std::ldexp(1.0, depth - 1) - 1.0;
    *pSignedMin = -std::ldexp(1.0, depth - 1);
    return true;
}

void CDicomImage::AddRef()
{
    ++m_nRefCount;
}

unsigned long CDicomImage::Release()
{
    if (m_nRefCount > 0)
        --m_nRefCount;
    return m_nRefCount;
}

unsigned long CDicomImage::GetRefCount()
{
    return m_nRefCount;
}

bool CDicomImage::InvertPresentationLut()
{
    if (!IsValid())
        return true;
    ES_PresentationLut shape = m_pDicomImage->getPresentationLutShape();
    // The toolkit already shows MONOCHROME1 inverted under the default shape.
    if (shape == ESP_Default && m_pDicomImage->getPhotometricInterpretation() == EPI_Monochrome1)
        shape = ESP_Inverse;
    const bool monochrome = m_pDicomImage->isMonochrome() != 0;
    m_pDicomImage->setPresentationLutShape(monochrome && shape == ESP_Inverse ? ESP_Identity : ESP_Inverse);
    return true;
}

bool CDicomImage::Flip(int nHorizontal, int nVertical)
{
    return IsValid() && m_pDicomImage->flipImage(nHorizontal, nVertical) != 0;
}

bool CDicomImage::Rotate(int nDegrees)
{
    return IsValid() && m_pDicomImage->rotateImage(nDegrees) != 0;
}

int CDicomImage::GetRows()
{
    return m_pDicomImage ? static_cast<int>(m_pDicomImage->getHeight()) : 0;
}

int CDicomImage::GetColumns()
{
    return m_pDicomImage ? static_cast<int>(m_pDicomImage->getWidth()) : 0;
}

DcmFileFormat *CDicomImage::GetFileFormat()
{
    return m_pFileFormat.get();
}
