/*
 * Holds one counted reference to a DICOM image, a rendered bitmap of one of its frames, the
 * annotations drawn on it and the edits applied to that bitmap. Attach renders the frame first and
 * only then swaps in the image, info and bitmap, so a failed render changes nothing. SetImage and
 * ReleaseImage pair each AddRef with a Release. Queries forward to the image and answer zero,
 * false or empty when none is held.
 */
#include "image/display/ImageCell.h"

#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// A spacing that is not a finite number would turn every ruler and measurement into nonsense.
float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Clamps to the 16-bit range: -3 gives 0 and 70000 gives 65535.
std::uint16_t toWord(int value)
{
    return value < 0 ? 0 : static_cast<std::uint16_t>(std::min(value, 0xFFFF));
}

} // namespace

CImageCell::CImageCell() : m_fontAnnotation(DefaultCellFont()), m_fontPatientText(DefaultCellFont()) {}

CImageCell::~CImageCell()
{
    ReleaseImage();
    DeleteAllAnnotations();
}

// A null image or info keeps the cell's current one, and a negative frame asks the image for its
// default frame; with neither a new nor a held image nothing happens.
bool CImageCell::Attach(CDicomImage *pImage, CDicomInfo *pInfo, int nFrame)
{
    CDicomImage *image = pImage ? pImage : m_pImage;
    if (!image)
        return false;
    CDicomInfo *info = pInfo ? pInfo : m_pInfo;
    const unsigned long frame = nFrame < 0 ? image->GetDefaultFrame() : static_cast<unsigned long>(nFrame);

    std::unique_ptr<CDib> dib = RenderFrame(*image, frame);
    if (!dib)
        return false;

    // SetImage releases the held image before referencing the new one, so it is called only when
    // the image changes.
    if (image != m_pImage)
        SetImage(image);
    m_pInfo = info;
    AdoptBitmap(std::move(dib));
    // Edits made to the previous bitmap do not carry over to the newly rendered one.
    m_edits.clear();
    m_nFrame = static_cast<int>(frame);
    m_bHasImage = true;
    return true;
}

void CImageCell::SetImage(CDicomImage *pImage)
{
    ReleaseImage();
    if (pImage)
        pImage->AddRef();
    m_pImage = pImage;
}

// With no image held this returns at once, leaving the bitmap and edits as they are.
void CImageCell::ReleaseImage()
{
    if (!m_pImage)
        return;
    m_pImage->Release();
    m_pImage = nullptr;
    m_pDib.reset();
    m_pThumbnail.reset();
    m_edits.clear();
    m_nBitmapWidth = 0;
    m_nBitmapHeight = 0;
}

const QVector<QRgb> &CImageCell::GetPalette() const
{
    // A static empty palette gives a reference that stays valid when no bitmap is held.
    static const QVector<QRgb> none;
    return m_pDib ? m_pDib->GetPalette() : none;
}

int CImageCell::GetAnnotationCount(bool bSelected) const
{
    return static_cast<int>(bSelected ? m_selection.size() : m_objects.size());
}

bool CImageCell::IsSelected(const CCellAnnotation *pObject) const
{
    return std::find(m_selection.begin(), m_selection.end(), pObject) != m_selection.end();
}

void CImageCell::DeleteSelectedAnnotations()
{
    // Every entry of an object goes before it is deleted, so an object listed twice dies once.
    while (!m_selection.empty()) {
        CCellAnnotation *object = m_selection.front();
        m_selection.remove(object);
        m_objects.remove(object);
        object->Remove();
    }
}

void CImageCell::DeleteAllAnnotations()
{
    // The selection only points at objects in m_objects, so it is emptied before those objects are
    // removed.
    m_selection.clear();
    while (!m_objects.empty()) {
        CCellAnnotation *object = m_objects.front();
        m_objects.remove(object);
        object->Remove();
    }
}

bool CImageCell::SetWindow(double fCenter, double fWidth)
{
    // A zero from the image's SetWindow means the window was not applied, and nothing is
    // re-rendered.
    if (!m_pImage || m_pImage->SetWindow(fCenter, fWidth) == 0)
        return false;
    // A cell off the page renders once for its thumbnail and lets the bitmap go again.
    const bool released = m_bHasImage && !m_pDib;
    // Re-renders the image's default frame, not necessarily m_nFrame, and clears any edits.
    if (!Attach(nullptr, nullptr, -1))
        return false;
    if (released)
        ReleaseBitmap();
    return true;
}

bool CImageCell::GetStoredWindow(double *pCenter, double *pWidth)
{
    return m_pImage && m_pImage->GetStoredWindow(pCenter, pWidth);
}

int CImageCell::GetWindow(double *pCenter, double *pWidth)
{
    return m_pImage ? m_pImage->GetWindow(pCenter, pWidth) : 0;
}

bool CImageCell::GetValueRange(double *pUnsignedMax, double *pUnsignedMin, double *pSignedMax, double *pSignedMin)
{
    return m_pImage && m_pImage->GetValueRange(pUnsignedMax, pUnsignedMin, pSignedMax, pSignedMin);
}

unsigned long CImageCell::GetFrameCount()
{
    return m_pImage ? m_pImage->GetFrameCount() : 0;
}

bool CImageCell::IsMonochrome()
{
    return m_pImage && m_pImage->IsMonochrome();
}

OFString CImageCell::GetFileName()
{
    return m_pImage ? m_pImage->GetFileName() : OFString();
}

bool CImageCell::IsDicom() const
{
    return m_pInfo && m_pInfo->IsDicom();
}

float CImageCell::GetRowSpacing()
{
    // A NaN or infinite spacing comes back as 0, as does any spacing when no image is held.
    return m_pImage ? finiteOrZero(m_pImage->GetRowSpacing()) : 0.0f;
}

float CImageCell::GetColumnSpacing()
{
    return m_pImage ? finiteOrZero(m_pImage->GetColumnSpacing()) : 0.0f;
}

std::uint16_t CImageCell::GetImageRows()
{
    return m_pImage ? toWord(m_pImage->GetRows()) : 0;
}

std::uint16_t CImageCell::GetImageColumns()
{
    return m_pImage ? toWord(m_pImage->GetColumns()) : 0;
}

int CImageCell::TraceRegion(int x, int y, CFloatPoint *pOutline, int nMaxPoints)
{
    return EnsureBitmap() ? m_pDib->TraceRegion(x, y, pOutline, nMaxPoints) : 0;
}

bool CImageCell::SaveBmp(const char *pszPath)
{
    // Saves the frame last attached, whereas SaveJpeg leaves the choice of frame to the image.
    return m_pImage && m_pImage->SaveFrameAsBmp(pszPath, static_cast<unsigned long>(m_nFrame));
}

bool CImageCell::SaveJpeg(const char *pszPath, int nQuality)
{
    return m_pImage && m_pImage->SaveAsJpeg(pszPath, nQuality);
}

bool CImageCell::Invert()
{
    return ApplyEdit(BitmapEdit::Negative, 0);
}

bool CImageCell::PseudoColour(int nScheme)
{
    return ApplyEdit(BitmapEdit::PseudoColour, nScheme);
}

bool CImageCell::MirrorLeftRight()
{
    return ApplyEdit(BitmapEdit::FlipHorizontal, 0);
}

bool CImageCell::MirrorUpDown()
{
    return ApplyEdit(BitmapEdit::FlipVertical, 0);
}

bool CImageCell::Rotate()
{
    if (!ApplyEdit(BitmapEdit::Rotate90, 0))
        return false;
    // Remapping happens only once the rotation has succeeded.
    PushMapping(); // width and height have swapped
    return true;
}

bool CImageCell::Smooth()
{
    return ApplyEdit(BitmapEdit::Smooth, 0);
}

bool CImageCell::Sharpen()
{
    return ApplyEdit(BitmapEdit::Sharpen, 0);
}
