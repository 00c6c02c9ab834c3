/*
 * Keeps the opened image files and the grid of cells that show them in step, and passes display
 * commands to the grid or to its current cell. AddFile opens a file, attaches its image to a new
 * cell and hands that cell to the grid; m_files owns the files. Closing runs the other way: the
 * grid drops a cell, the cell is deleted, and DestroyCell then deletes the file once the image's
 * reference count reaches zero. The grid must therefore give up a cell before the cell is freed.
 * Most other methods look up the current cell and answer false, zero or an empty value when there
 * is none.
 */
#include "image/display/ImageSet.h"

#include "image/dicom/DicomImage.h"
#include "image/display/ImageCell.h"
#include "image/formats/ImageFile.h"
#include "image/geometry/CoordMapping.h"

#include <algorithm>
#include <cstdlib>

CImageSet::CImageSet(int nRows, int nColumns) : m_grid(nRows, nColumns) {}

CImageSet::~CImageSet()
{
    CloseAll();
}

// Returns before touching the set when the file cannot be opened or its image cannot be attached
// at frame -1, the default frame; Open fills reason itself on its own failure.
bool CImageSet::AddFile(const char *pszPath, QString *reason)
{
    auto file = std::make_unique<CImageFile>();
    if (!file->Open(pszPath, reason))
        return false;
    auto cell = std::make_unique<CImageCell>();
    if (!cell->Attach(file->GetImage(), file->GetInfo(), -1)) {
        if (reason)
            *reason = QStringLiteral("无法显示此图像");
        return false;
    }
    cell->SetFitMode(CImageCell::FitToCell);

    // The file is stored before the grid is tried. If AppendCell refuses the cell, DestroyCell
    // sees the image's reference count fall to zero and removes this file again, leaving m_files
    // as it was.
    m_files.push_back(std::move(file));
    // The new cell goes after the last one.
    if (GetCount() > 0)
        SelectImage(GetCount() - 1, false);
    if (!m_grid.AppendCell(cell.get(), -1)) {
        if (reason)
            *reason = QStringLiteral("已打开的图像太多，最多 %1 幅").arg(CImageGrid::kMaxCells);
        // release hands the cell from the unique_ptr to DestroyCell, which deletes it itself.
        DestroyCell(cell.release());
        return false;
    }
    // From here the grid lists the cell and the set deletes it later through CloseCell, so the
    // unique_ptr must let go without deleting.
    cell.release();
    // The first cell becomes current and the only selection, whatever was current before.
    SelectImage(0, false);
    m_grid.ReleaseHiddenBitmaps();
    return true;
}

bool CImageSet::CloseImage(int nIndex)
{
    // -1 becomes the grid's current index; an index with no cell is left to CloseCell to refuse.
    return CloseCell(m_grid.GetAt(nIndex == -1 ? m_grid.GetCurrent() : nIndex));
}

bool CImageSet::CloseCell(CImageCell *pCell)
{
    const int index = m_grid.IndexOf(pCell);
    if (pCell == nullptr || index < 0)
        return false;
    // The cell leaves the grid before it is freed, so the grid never keeps a pointer to deleted
    // memory.
    m_grid.RemoveAt(index);
    DestroyCell(pCell);
    return true;
}

void CImageSet::DestroyCell(CImageCell *pCell)
{
    // The image is read before the delete because the cell cannot be used afterwards. While
    // another cell still counts a reference, the file stays open.
    CDicomImage *image = pCell->GetImage();
    delete pCell; // releases the cell's reference to the image
    if (image != nullptr && image->GetRefCount() == 0)
        RemoveFile(image);
}

bool CImageSet::RemoveFile(CDicomImage *pImage)
{
    const auto it = std::find_if(m_files.begin(), m_files.end(),
                                 [pImage](const std::unique_ptr<CImageFile> &f) { return f->GetImage() == pImage; });
    if (pImage == nullptr || it == m_files.end())
        return false;
    m_files.erase(it);
    // Once the last file is gone, the vector's capacity is given back as well.
    if (m_files.empty())
        m_files.shrink_to_fit();
    return true;
}

bool CImageSet::CloseAll()
{
    // Each successful close lowers the count by one, so the loop ends. Stopping at the first
    // failure keeps it from spinning on a cell that will not close.
    while (GetCount() > 0)
        if (!CloseImage(-1))
            return false;
    return true;
}

bool CImageSet::Draw(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly, bool bWhiteNoClip)
{
    return m_grid.Draw(painter, rect, bCurrentOnly, bFramesOnly, bWhiteNoClip);
}

bool CImageSet::DrawAll(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly) const
{
    return m_grid.DrawAll(painter, rect, bCurrentOnly, bFramesOnly);
}

void CImageSet::GetLayout(int *pRows, int *pColumns, bool *pAuto) const
{
    if (pRows != nullptr)
        *pRows = m_grid.GetRows();
    if (pColumns != nullptr)
        *pColumns = m_grid.GetColumns();
    if (pAuto != nullptr)
        *pAuto = m_grid.IsAutoLayout();
}

bool CImageSet::ScrollPages(int n)
{
    // Widening to long long before llabs keeps n == INT_MIN from overflowing; it yields 2147483648
    // steps instead of a negative count.
    const long long steps = std::llabs(static_cast<long long>(n));
    for (long long i = 0; i < steps; ++i) {
        const int before = m_grid.GetFirstVisible();
        if (n > 0)
            m_grid.PageForward();
        else
            m_grid.PageBack();
        // A step that leaves the first visible cell where it was means the first or last page is
        // reached, so a huge n ends early instead of running every step.
        if (m_grid.GetFirstVisible() == before)
            break;
    }
    return true;
}

void CImageSet::SetAnnotationStyle(COLORREF crNormal, COLORREF crSelected, const QFont &font)
{
    m_grid.SetAnnotationStyle(crNormal, crSelected, font);
}

void CImageSet::GetAnnotationStyle(COLORREF *pNormal, COLORREF *pSelected, QFont *pFont) const
{
    m_grid.GetAnnotationStyle(pNormal, pSelected, pFont);
}

void CImageSet::SetPatientInfoStyle(COLORREF crText, const QFont &font)
{
    m_grid.SetPatientInfoStyle(crText, font);
}

CImageCell *CImageSet::Current() const
{
    return m_grid.GetAt(m_grid.GetCurrent());
}

bool CImageSet::Pan(int dx, int dy)
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Pan(dx, dy);
}

bool CImageSet::Zoom(float fPercent)
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Zoom(fPercent);
}

CImageCell *CImageSet::SetFitMode(int nMode)
{
    CImageCell *cell = Current();
    if (cell != nullptr)
        cell->SetFitMode(nMode);
    return cell;
}

int CImageSet::GetFitMode() const
{
    const CImageCell *cell = Current();
    return cell != nullptr ? cell->GetFitMode() : int(CImageCell::FitToCell);
}

bool CImageSet::Invert()
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Invert();
}

bool CImageSet::PseudoColour(int nScheme)
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->PseudoColour(nScheme);
}

bool CImageSet::Mirror(bool bLeftRight)
{
    CImageCell *cell = Current();
    return cell != nullptr && (bLeftRight ? cell->MirrorLeftRight() : cell->MirrorUpDown());
}

bool CImageSet::Rotate()
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Rotate();
}

bool CImageSet::Smooth()
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Smooth();
}

bool CImageSet::Sharpen()
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Sharpen();
}

bool CImageSet::Restore()
{
    CImageCell *cell = Current();
    if (cell == nullptr)
        return false;
    cell->SetFitMode(CImageCell::FitToCell);
    // Attaching a null image and header renders the cell's own image again at frame -1, its
    // default frame, as SetFrame does for a given frame.
    if (!cell->Attach(nullptr, nullptr, -1))
        return false;
    double center = 0.0;
    double width = 0.0;
    // The window kept at load is read into the locals and applied only if reading succeeded.
    return cell->GetStoredWindow(&center, &width) && cell->SetWindow(center, width);
}

CRect CImageSet::GetCurrentCellRect() const
{
    const CImageCell *cell = Current();
    return cell != nullptr ? cell->GetRect() : CRect();
}

bool CImageSet::GetAnnotationLists(CAnnotationList **ppAll, CAnnotationList **ppSelected)
{
    CImageCell *cell = Current();
    if (cell == nullptr)
        return false;
    if (ppAll != nullptr)
        *ppAll = &cell->GetObjects();
    if (ppSelected != nullptr)
        *ppSelected = &cell->GetSelection();
    return true;
}

int CImageSet::GetAnnotationCount(bool bSelected) const
{
    const CImageCell *cell = Current();
    return cell != nullptr ? cell->GetAnnotationCount(bSelected) : 0;
}

void CImageSet::DeleteAnnotations(bool bAll)
{
    CImageCell *cell = Current();
    if (cell == nullptr)
        return;
    if (bAll)
        cell->DeleteAllAnnotations();
    else
        cell->DeleteSelectedAnnotations();
}

void CImageSet::GetImageInfo(int *pWidth, int *pHeight, int *pBitCount) const
{
    const CImageCell *cell = Current();
    CDicomImage *image = cell != nullptr ? cell->GetImage() : nullptr;
    if (pWidth != nullptr)
        *pWidth = image != nullptr ? image->GetWidth() : 0;
    if (pHeight != nullptr)
        *pHeight = image != nullptr ? image->GetHeight() : 0;
    if (pBitCount != nullptr)
        *pBitCount = image != nullptr ? image->GetBitCount() : 0;
}

void CImageSet::GetMapping(int *pWidth, int *pHeight, float *pCenterX, float *pCenterY, float *pZoom) const
{
    const CImageCell *cell = Current();
    if (pWidth != nullptr)
        *pWidth = cell != nullptr ? cell->BitmapWidth() : 0;
    if (pHeight != nullptr)
        *pHeight = cell != nullptr ? cell->BitmapHeight() : 0;
    if (pCenterX != nullptr)
        *pCenterX = cell != nullptr ? cell->GetCenterX() : 0.0f;
    if (pCenterY != nullptr)
        *pCenterY = cell != nullptr ? cell->GetCenterY() : 0.0f;
    if (pZoom != nullptr)
        *pZoom = cell != nullptr ? cell->GetZoom() : 1.0f;
}

void CImageSet::GetFrame(int *pFrame, int *pCount) const
{
    CImageCell *cell = Current();
    if (pFrame != nullptr)
        *pFrame = cell != nullptr ? cell->GetFrame() : 0;
    if (pCount != nullptr)
        *pCount = cell != nullptr ? int(cell->GetFrameCount()) : 0;
}

bool CImageSet::SetFrame(int nFrame)
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->Attach(nullptr, nullptr, nFrame);
}

bool CImageSet::IsMonochrome() const
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->IsMonochrome();
}

OFString CImageSet::GetCurrentPath() const
{
    CImageCell *cell = Current();
    const OFString path = cell != nullptr ? cell->GetFileName() : OFString();
    // An empty name comes back as a single blank, never as an empty string.
    return path.empty() ? OFString(" ") : path;
}

bool CImageSet::GetCaption(QString &strText) const
{
    CImageCell *cell = Current();
    if (cell == nullptr)
        return false;
    cell->GetCaption(strText);
    return true;
}

float CImageSet::GetRowSpacing() const
{
    CImageCell *cell = Current();
    return cell != nullptr ? cell->GetRowSpacing() : 0.0f;
}

float CImageSet::GetColumnSpacing() const
{
    CImageCell *cell = Current();
    return cell != nullptr ? cell->GetColumnSpacing() : 0.0f;
}

bool CImageSet::SaveBmp(const char *pszPath)
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->SaveBmp(pszPath);
}

bool CImageSet::SaveJpeg(const char *pszPath, int nQuality)
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->SaveJpeg(pszPath, nQuality);
}

int CImageSet::TraceRegion(int x, int y, CFloatPoint *pOutline, int nMaxPoints)
{
    CImageCell *cell = Current();
    return cell != nullptr ? cell->TraceRegion(x, y, pOutline, nMaxPoints) : 0;
}

bool CImageSet::DrawMagnifier(QPainter &painter, float fFactor, int x, int y, int nWidth, int nHeight)
{
    CImageCell *cell = Current();
    if (cell == nullptr)
        return false;
    CFloatPoint point{float(x), float(y)};
    // Converted in place from screen to image coordinates; the magnified centre is then rounded to
    // whole pixels.
    cell->ScreenToImage(point);
    // Inclusive rectangle of nWidth by nHeight pixels around (x, y); for example x = 100 and
    // nWidth = 40 give left 80 and right 119.
    const CRect circle(x - nWidth / 2, y - nHeight / 2, x + nWidth / 2 - 1, y + nHeight / 2 - 1);
    // The magnification drawn is the cell's zoom times fFactor, so a factor of 2 on a zoom of 1.5
    // draws at 3.
    return cell->DrawMagnified(painter, cell->GetZoom() * fFactor, RoundCoord(point.x), RoundCoord(point.y), circle,
                               true);
}

bool CImageSet::GetWindow(double *pCenter, double *pWidth) const
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->GetWindow(pCenter, pWidth) != 0;
}

bool CImageSet::GetWindowRange(double *pWidthMax, double *pWidthMin, double *pLevelMax, double *pLevelMin) const
{
    CImageCell *cell = Current();
    return cell != nullptr && cell->GetValueRange(pWidthMax, pWidthMin, pLevelMax, pLevelMin);
}

bool CImageSet::SetWindow(double fCenter, double fWidth, int nScope)
{
    // Cells are gathered first so each gets SetWindow once. An unknown scope returns false with no
    // cell changed.
    std::vector<CImageCell *> cells;
    if (nScope == SelectedCells) {
        // A cell selected twice gets the window once.
        for (int i = 0; i < GetSelectedCount(); ++i) {
            CImageCell *cell = m_grid.GetSelectedAt(i);
            if (std::find(cells.begin(), cells.end(), cell) == cells.end())
                cells.push_back(cell);
        }
    } else if (nScope == AllCells) {
        for (int i = 0; i < GetCount(); ++i)
            cells.push_back(m_grid.GetAt(i));
    } else {
        return false;
    }
    bool taken = false;
    for (CImageCell *cell : cells)
        taken = cell->SetWindow(fCenter, fWidth) || taken;
    return taken;
}
