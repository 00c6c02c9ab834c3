// The cell's bitmap: rendering it, the transforms applied to it, and letting it go while the cell
// is not shown. A released bitmap is rendered again in the rendering state of its last render (the
// rendering's own transforms since then are undone around the render) and every transform is
// replayed on it, so it comes back with the same pixels.
#include "image/display/ImageCell.h"

#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"

#include <algorithm>
#include <cstring>

namespace {

// Longest side of the copy a released cell keeps for the thumbnail bar.
constexpr int kThumbnailSide = 128;

// A copy of at most maxSide pixels along its longer side, each pixel taken from the nearest source
// pixel, with the source's current colour table; nullptr for a bit count other than 8 or 24.
std::unique_ptr<CDib> ShrunkCopy(const CDib &dib, int maxSide)
{
    const int width = dib.GetWidth();
    const int height = dib.GetHeight();
    const int bitCount = dib.GetBitCount();
    if ((bitCount != 8 && bitCount != 24) || width <= 0 || height <= 0 || !dib.GetBits())
        return nullptr;
    const int longer = std::max(width, height);
    const int smallWidth = longer <= maxSide ? width : std::max(1, int(long(width) * maxSide / longer));
    const int smallHeight = longer <= maxSide ? height : std::max(1, int(long(height) * maxSide / longer));
    auto small = std::make_unique<CDib>();
    if (!small->Create(smallWidth, smallHeight, bitCount, dib.GetColorTable(), dib.GetColorCount()))
        return nullptr;
    const int bytesPerPixel = bitCount / 8;
    const std::size_t stride = std::size_t(dib.GetStride());
    const std::size_t smallStride = std::size_t(small->GetStride());
    for (int y = 0; y < smallHeight; ++y) {
        // DIB rows run bottom to top in both bitmaps.
        const int sourceRow = height - 1 - int(long(y) * height / smallHeight);
        const std::uint8_t *source = dib.GetBits() + std::size_t(sourceRow) * stride;
        std::uint8_t *target = small->GetBits() + std::size_t(smallHeight - 1 - y) * smallStride;
        for (int x = 0; x < smallWidth; ++x) {
            const long sourceColumn = long(x) * width / smallWidth;
            std::memcpy(target + x * bytesPerPixel, source + sourceColumn * bytesPerPixel, std::size_t(bytesPerPixel));
        }
    }
    return small;
}

} // namespace

std::unique_ptr<CDib> CImageCell::RenderFrame(CDicomImage &image, unsigned long nFrame) const
{
    const bool monochrome = image.IsMonochrome();
    const int bitCount = monochrome ? 8 : 24;
    const RGBQUAD *colors = monochrome ? image.GetColorTable() : nullptr;

    // The rendered rows become the bitmap's own: no second copy of the frame.
    FrameBits bits = image.GetFrameBits(nFrame, bitCount);
    if (!bits)
        return nullptr;
    auto dib = std::make_unique<CDib>();
    if (!dib->Adopt(std::move(bits), image.GetWidth(), image.GetHeight(), bitCount, colors, 0))
        return nullptr;
    return dib;
}

void CImageCell::AdoptBitmap(std::unique_ptr<CDib> dib)
{
    m_nBitmapWidth = dib->GetWidth();
    m_nBitmapHeight = dib->GetHeight();
    m_pDib = std::move(dib);
    m_pThumbnail.reset();
}

void CImageCell::ReleaseBitmap()
{
    if (!m_pDib || !m_pImage)
        return;
    m_pThumbnail = ShrunkCopy(*m_pDib, kThumbnailSide);
    m_pDib.reset();
}

bool CImageCell::EnsureBitmap()
{
    if (m_pDib)
        return true;
    return m_bHasImage && m_pImage && RenderAsLastRendered();
}

bool CImageCell::RenderAsLastRendered()
{
    UndoRenderingEdits();
    std::unique_ptr<CDib> dib = RenderFrame(*m_pImage, static_cast<unsigned long>(m_nFrame));
    RedoRenderingEdits();
    if (!dib)
        return false;
    for (const BitmapEdit &edit : m_edits)
        if (!ApplyToBitmap(*dib, edit))
            return false;
    AdoptBitmap(std::move(dib));
    return true;
}

bool CImageCell::ApplyToBitmap(CDib &dib, const BitmapEdit &edit)
{
    switch (edit.kind) {
    case BitmapEdit::Negative:
        return dib.Negative();
    case BitmapEdit::FlipHorizontal:
        return dib.FlipHorizontal();
    case BitmapEdit::FlipVertical:
        return dib.FlipVertical();
    case BitmapEdit::Rotate90:
        return dib.Rotate90();
    case BitmapEdit::PseudoColour:
        return dib.PseudoColour(edit.scheme);
    case BitmapEdit::Smooth:
        return dib.Smooth();
    case BitmapEdit::Sharpen:
        return dib.Sharpen();
    }
    return false;
}

bool CImageCell::ApplyToRendering(CDicomImage &image, BitmapEdit::Kind kind, bool bUndo)
{
    switch (kind) {
    case BitmapEdit::Negative:
        return image.InvertPresentationLut(); // a toggle: its own undo
    case BitmapEdit::FlipHorizontal:
        return image.Flip(1, 0);
    case BitmapEdit::FlipVertical:
        return image.Flip(0, 1);
    case BitmapEdit::Rotate90:
        return image.Rotate(bUndo ? 270 : 90);
    default:
        return false; // the bitmap's alone
    }
}

void CImageCell::UndoRenderingEdits()
{
    for (auto edit = m_edits.rbegin(); edit != m_edits.rend(); ++edit)
        if (edit->inRendering)
            ApplyToRendering(*m_pImage, edit->kind, true);
}

void CImageCell::RedoRenderingEdits()
{
    for (const BitmapEdit &edit : m_edits)
        if (edit.inRendering)
            ApplyToRendering(*m_pImage, edit.kind, false);
}

bool CImageCell::ApplyEdit(BitmapEdit::Kind kind, int nScheme)
{
    const BitmapEdit edit{kind, nScheme, false};
    if (!EnsureBitmap() || !ApplyToBitmap(*m_pDib, edit))
        return false;
    m_nBitmapWidth = m_pDib->GetWidth();
    m_nBitmapHeight = m_pDib->GetHeight();
    // A DICOM rendering takes the inversion and the geometry too, so a later render keeps them.
    const bool inRendering = IsDicom() && m_pImage && ApplyToRendering(*m_pImage, kind, false);
    m_edits.push_back({kind, nScheme, inRendering});
    return true;
}
