/*
 * Keeps an ordered list of cell pointers together with a selection list, the first index of the
 * visible page and the current index. It lays the cells out either as fixed rows by columns, where
 * each page holds that many cells, or as an automatic layout that CalcBestLayout works out for
 * every cell in the drawing area. Drawing works from m_rcArea, so Draw and DrawCells store the
 * area first. DrawPage then fills only the gaps between cells, draws the bump edge and each
 * visible cell with its rulers and frame, and finally releases the bitmaps of cells off the page.
 * DrawCells redraws the same page clipped to the extents of the changed cells. Style setters store
 * a value and pass it on to every listed cell, and AppendCell passes the stored styles to each new
 * cell.
 */
#include "image/display/ImageGrid.h"

#include "image/display/ImageCell.h"
#include "image/geometry/FloatGeometry.h"
#include "image/geometry/ScreenFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

const QColor kBackground(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kCurrentFrame(255, 0, 0);
const QColor kSelectedFrame(255, 255, 0);
// The raised outer and sunken inner rings of the bump edge around the drawing area.
const QColor kEdgeLight(227, 227, 227);
const QColor kEdgeDarkShadow(105, 105, 105);
const QColor kEdgeShadow(160, 160, 160);
const QColor kEdgeHighlight(255, 255, 255);

int clampSide(int value)
{
    // Both sides of a layout are kept within the configured range.
    return SettingRanges::kLayoutCells.clamp(value);
}

std::uint16_t word(int value)
{
    // Keeps the low 16 bits; the layout helpers take 16-bit counts, sizes and indices.
    return std::uint16_t(value);
}

// A line from `from` towards `to` that leaves out its end point, as a pen line does; only
// horizontal and vertical lines are drawn here, pixel by pixel exact.
void lineTo(QPainter &painter, const QColor &colour, CPoint from, CPoint to)
{
    // Example: from (5, 3) to (2, 3) fills x 3 to 5, leaving out 2. Diagonal and zero-length lines
    // draw nothing.
    if (from.y == to.y && from.x != to.x) {
        const int x0 = from.x < to.x ? from.x : to.x + 1;
        painter.fillRect(QRect(x0, from.y, std::abs(to.x - from.x), 1), colour);
    } else if (from.x == to.x && from.y != to.y) {
        const int y0 = from.y < to.y ? from.y : to.y + 1;
        painter.fillRect(QRect(from.x, y0, 1, std::abs(to.y - from.y)), colour);
    }
}

void drawBumpEdge(QPainter &painter, const CRect &rect)
{
    const auto ring = [&painter](const CRect &r, const QColor &topLeft, const QColor &bottomRight) {
        if (r.IsRectEmpty())
            return;
        // The edges are right- and bottom-exclusive, so the ring lies on the last pixels inside r.
        // The bottom line runs to left - 1, so it reaches the left column and the bottom-left
        // corner takes the bottom-right colour.
        lineTo(painter, topLeft, CPoint(r.left, r.bottom - 1), CPoint(r.left, r.top));
        lineTo(painter, topLeft, CPoint(r.left, r.top), CPoint(r.right - 1, r.top));
        lineTo(painter, bottomRight, CPoint(r.right - 1, r.top), CPoint(r.right - 1, r.bottom - 1));
        lineTo(painter, bottomRight, CPoint(r.right - 1, r.bottom - 1), CPoint(r.left - 1, r.bottom - 1));
    };
    CRect inner = rect;
    // The inner ring lies one pixel inside the outer one: raised outside, sunken inside.
    inner.DeflateRect(1, 1);
    ring(rect, kEdgeLight, kEdgeDarkShadow);
    ring(inner, kEdgeShadow, kEdgeHighlight);
}

// How one ruler of a cell side is laid out: whole centimetres, the pixel length the spacing gives the
// side, and the inset of the ruler's ends.
struct RulerScale {
    // Whole centimetres, one tick each.
    int centimetres = 0;
    // Pixels the ruler's frame takes up on the side. The ruler itself spans three quarters of this
    // between the insets.
    double length = 0.0;
    // One eighth of the length at each end.
    double inset = 0.0;
};

// The ruler of a side `side` pixels long; false when it cannot be worked out (a zero, negative or
// missing spacing or zoom) or would need more ticks than the side has pixels.
bool rulerScaleFor(float spacing, int side, float zoom, RulerScale *scale)
{
    // The centimetres that three quarters of the side show.
    const float c = spacing * float(side) * 0.75f / zoom * 0.1f;
    // Spacing (mm per bitmap pixel) times side / zoom (bitmap pixels) times 0.1 gives centimetres.
    // Example: spacing 0.5, side 400, zoom 2 give 7.5 cm. NaN and negative values fail the first
    // test, and a zero zoom fails the finiteness test.
    if (!(c > 0.0f) || !std::isfinite(c) || c > float(side))
        return false;
    scale->centimetres = int(c);
    // The length is scaled to whole centimetres. Continuing the example: 7 * 400 / 7.5 = 373
    // pixels, with an inset of 46.6. The 279.75 pixels between the insets then make 7 ticks about
    // 40 pixels apart, and 1 cm at spacing 0.5 and zoom 2 is indeed 20 * 2 pixels.
    scale->length = word(int(std::trunc(std::floor(double(c)) * side / c)));
    scale->inset = scale->length * 0.125;
    return true;
}

QString rulerLabel(int centimetres)
{
    return QString::number(centimetres) + QStringLiteral(" cm");
}

void drawLabel(QPainter &painter, int x, int y, const QString &text)
{
    painter.setPen(kWhite);
    // drawText takes a baseline; adding the ascent puts the text's top at y.
    painter.drawText(QPoint(x, y + QFontMetrics(painter.font()).ascent()), text);
}

void drawVerticalRuler(QPainter &painter, const CRect &rect, const RulerScale &s)
{
    const int w = word(rect.Width());
    // The ruler line sits at 41/42 of the width, and ticks run from 20/21 to it. Example: width
    // 420 gives a line at 410 and ticks from 400.
    const int xLine = rect.left + 41 * w / 42;
    const int xTick = rect.left + 20 * w / 21;
    const int yStart = int(std::trunc(rect.top + s.inset));
    const int yEnd = int(std::trunc(rect.top + s.length - s.inset));
    // The tick at yStart marks zero; the loop adds one tick per centimetre below it.
    lineTo(painter, kWhite, CPoint(xTick, yStart), CPoint(xLine, yStart));
    lineTo(painter, kWhite, CPoint(xLine, yStart), CPoint(xLine, yEnd));
    for (int i = 1; i <= s.centimetres; ++i) {
        const int y = int(std::trunc(rect.top + s.inset + i * s.length * 0.75 / s.centimetres));
        lineTo(painter, kWhite, CPoint(xTick, y), CPoint(xLine, y));
    }
    // The label starts at 90 % of the width, level with the ruler's last tick.
    drawLabel(painter, int(std::trunc(rect.left + w * 0.9)), yEnd, rulerLabel(s.centimetres));
}

void drawHorizontalRuler(QPainter &painter, const CRect &rect, const RulerScale &s)
{
    const int h = word(rect.Height());
    // Ticks start at 9/10 of the height, above a line at 14/15. Example: height 300 gives ticks
    // from 270 down to a line at 280.
    const int yTick = rect.top + 9 * h / 10;
    const int yLine = rect.top + 14 * h / 15;
    const int xStart = int(std::trunc(rect.left + s.inset));
    const int xEnd = int(std::trunc(rect.left + s.length - s.inset));
    lineTo(painter, kWhite, CPoint(xStart, yTick), CPoint(xStart, yLine));
    lineTo(painter, kWhite, CPoint(xStart, yLine), CPoint(xEnd, yLine));
    for (int i = 1; i <= s.centimetres; ++i) {
        const int x = int(std::trunc(rect.left + s.inset + i * s.length * 0.75 / s.centimetres));
        lineTo(painter, kWhite, CPoint(x, yTick), CPoint(x, yLine));
    }
    // The label starts at the ruler's far end, at 90 % of the height.
    drawLabel(painter, xEnd, int(std::trunc(rect.top + h * 0.9)), rulerLabel(s.centimetres));
}

CRect normalised(CRect rect)
{
    // A flipped rectangle gets its edges swapped, so the widths and heights used below are not
    // negative.
    rect.NormalizeRect();
    return rect;
}

} // namespace

CImageGrid::CImageGrid(int nRows, int nColumns)
    : m_fontAnnotation(DefaultCellFont()), m_fontPatientText(DefaultCellFont()), m_nRows(clampSide(nRows)),
      m_nColumns(clampSide(nColumns))
{
}

CImageGrid::~CImageGrid()
{
    // Only takes the cells off the list; their owners must still delete them.
    RemoveAll();
}

CImageCell *CImageGrid::GetAt(int n) const
{
    // Out-of-range and negative indices give nullptr instead of reading past the vector.
    return n >= 0 && n < GetCount() ? m_cells[std::size_t(n)] : nullptr;
}

CImageCell *CImageGrid::GetSelectedAt(int n) const
{
    return n >= 0 && n < GetSelectedCount() ? m_selected[std::size_t(n)] : nullptr;
}

bool CImageGrid::IsSelected(const CImageCell *pCell) const
{
    return pCell != nullptr && std::find(m_selected.begin(), m_selected.end(), pCell) != m_selected.end();
}

int CImageGrid::IndexOf(const CImageCell *pCell) const
{
    const auto it = std::find(m_cells.begin(), m_cells.end(), pCell);
    return it == m_cells.end() ? -1 : int(it - m_cells.begin());
}

int CImageGrid::GetCurrent() const
{
    // m_nCurrent stays 0 on an empty grid, so the count check turns it into -1.
    return m_nCurrent < GetCount() ? m_nCurrent : -1;
}

int CImageGrid::GetFirstVisible() const
{
    return m_cells.empty() ? -1 : std::min(m_nFirstVisible, GetCount() - 1);
}

int CImageGrid::GetLastVisible() const
{
    // Example: 10 cells, first 8, page size 4 gives min(11, 9) = 9.
    return m_cells.empty() ? -1 : std::min(GetFirstVisible() + GetPageSize() - 1, GetCount() - 1);
}

int CImageGrid::GetPageSize() const
{
    return m_nRows * m_nColumns;
}

bool CImageGrid::AppendCell(CImageCell *pCell, int nAfter)
{
    // The duplicate check walks the whole list.
    if (pCell == nullptr || GetCount() >= kMaxCells || IndexOf(pCell) >= 0)
        return false;
    const int n = nAfter == -1 ? GetCurrent() : nAfter;
    // Example: cells A, B, C with current 1 insert at position 2. Any index outside the list
    // appends.
    const auto where = (n >= 0 && n < GetCount()) ? m_cells.begin() + n + 1 : m_cells.end();
    m_cells.insert(where, pCell);
    // The layout is worked out again before Select, so the page it shows already counts the new
    // cell.
    RecalcAutoLayout();
    ApplyStyleTo(*pCell);
    // The last cell becomes current, which is not the inserted cell when it went into the middle.
    return Select(GetCount() - 1, false);
}

bool CImageGrid::RemoveAt(int n)
{
    CImageCell *cell = GetAt(n);
    if (cell == nullptr)
        return false;
    m_cells.erase(m_cells.begin() + n);
    // Every entry of the cell is removed, including repeats added by Select with bAdd.
    m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), cell), m_selected.end());
    if (m_cells.empty())
        m_cells.shrink_to_fit();
    RecalcAutoLayout();
    const int last = std::max(GetCount() - 1, 0);
    // The indices are clamped but not shifted, so removing a cell before the current one leaves
    // the index on the next cell.
    m_nCurrent = std::min(m_nCurrent, last);
    m_nFirstVisible = std::min(m_nFirstVisible, last);
    return true;
}

bool CImageGrid::RemoveAll()
{
    while (!m_cells.empty())
        if (!RemoveAt(0))
            return false;
    m_selected.clear();
    return true;
}

bool CImageGrid::Select(int n, bool bAdd)
{
    CImageCell *cell = GetAt(n);
    if (cell == nullptr)
        return false;
    // With bAdd, a cell that is already selected is appended again.
    if (!bAdd)
        m_selected.clear();
    m_selected.push_back(cell);
    m_nCurrent = n;
    // Moves the page so the new current cell is on it.
    EnsureCurrentVisible();
    return true;
}

void CImageGrid::PageBack()
{
    // The automatic layout puts every cell on one page, so paging always returns to the start.
    m_nFirstVisible = m_bAutoLayout ? 0 : std::max(m_nFirstVisible - GetPageSize(), 0);
}

void CImageGrid::PageForward()
{
    if (m_bAutoLayout)
        m_nFirstVisible = 0;
    else if (m_nFirstVisible + GetPageSize() < GetCount())
        m_nFirstVisible += GetPageSize();
}

void CImageGrid::EnsureCurrentVisible()
{
    if (m_nCurrent >= GetCount())
        return;
    // Each loop stops when the page no longer moves: an automatic layout that cannot show every cell
    // yet (no drawing area) must not page forever.
    while (GetFirstVisible() > m_nCurrent) {
        const int before = m_nFirstVisible;
        PageBack();
        if (m_nFirstVisible == before)
            break;
    }
    while (GetLastVisible() < m_nCurrent) {
        const int before = m_nFirstVisible;
        PageForward();
        if (m_nFirstVisible == before)
            break;
    }
}

bool CImageGrid::SetArea(const CRect &rect)
{
    // The stored area is normalised, so a flipped rect never compares equal and is always worked
    // out again. Always true.
    if (rect == m_rcArea)
        return true;
    m_rcArea = normalised(rect);
    RecalcAutoLayout();
    return true;
}

int CImageGrid::SetLayout(int &nRows, int &nColumns)
{
    // Either side 0 asks for the automatic layout.
    if (nRows != 0 && nColumns != 0) {
        nRows = clampSide(nRows);
        nColumns = clampSide(nColumns);
        // A layout equal to the one in force returns straight away.
        if (nRows == m_nRows && nColumns == m_nColumns)
            return m_nRows;
        m_nRows = nRows;
        m_nColumns = nColumns;
        m_bAutoLayout = false;
        EnsureCurrentVisible();
        return m_nRows;
    }
    m_bAutoLayout = true;
    RecalcAutoLayout();
    // An automatic layout shows every cell from the first.
    m_nFirstVisible = 0;
    nRows = m_nRows;
    nColumns = m_nColumns;
    return m_nRows;
}

void CImageGrid::RecalcAutoLayout()
{
    if (!m_bAutoLayout)
        return;
    // Start at 1 by 1 before the helper fills them in.
    std::uint16_t rows = 1;
    std::uint16_t columns = 1;
    CalcBestLayout(m_rcArea, GetCount(), &rows, &columns);
    m_nRows = rows;
    m_nColumns = columns;
}

int CImageGrid::HitTest(const CRect &rcArea, int x, int y, bool bAuto) const
{
    int index = -1;
    if (bAuto) {
        std::uint16_t rows = 1;
        std::uint16_t columns = 1;
        CalcBestLayout(rcArea, GetCount(), &rows, &columns);
        // The index is the cell's position in a layout of every cell, as DrawAll draws them.
        index = HitTestCell(rcArea, rows, columns, x, y);
    } else {
        const int k = HitTestCell(rcArea, word(m_nRows), word(m_nColumns), x, y);
        if (k >= 0 && !m_cells.empty())
            index = GetFirstVisible() + k;
    }
    // An empty place of the page holds no cell.
    return index >= 0 && index < GetCount() ? index : -1;
}

bool CImageGrid::Draw(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly, bool bWhiteNoClip)
{
    // Cell rectangles and the automatic layout come from m_rcArea, so the area is stored before
    // drawing.
    SetArea(rect);
    DrawPage(painter, bCurrentOnly, bFramesOnly, bWhiteNoClip, nullptr);
    return true;
}

bool CImageGrid::DrawCells(QPainter &painter, const CRect &rect, const std::vector<const CImageCell *> &changed)
{
    SetArea(rect);
    QRegion region;
    const int first = GetFirstVisible();
    // The first >= 0 test skips the loop on an empty grid.
    for (int i = first; first >= 0 && i <= GetLastVisible(); ++i) {
        if (std::find(changed.begin(), changed.end(), m_cells[std::size_t(i)]) != changed.end())
            region += CellExtent(painter, CellRectAt(i));
    }
    if (region.isEmpty())
        return true;
    painter.save();
    painter.setClipRegion(region, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Passes the same defaults Draw uses, so the redrawn parts match the rest of the page.
    DrawPage(painter, false, false, false, &region);
    painter.restore();
    return true;
}

CRect CImageGrid::CellRectAt(int index) const
{
    // Cell positions count from the first visible cell.
    return GetCellRect(m_rcArea, word(m_nRows), word(m_nColumns), word(index - GetFirstVisible()));
}

QRect CImageGrid::CellExtent(const QPainter &painter, const CRect &cellRect)
{
    // Ruler labels start inside the cell and may run past its right and bottom edges; a label
    // names at most as many centimetres as the side has pixels.
    const QFontMetrics metrics(PixelSizedFont(painter.font()));
    // rulerScaleFor refuses more centimetres than the side has pixels, so "side cm" is the widest
    // label. Example: a side of 400 allows "400 cm", plus one widest character.
    const int side = std::max(cellRect.Width(), cellRect.Height());
    const int labelWidth = metrics.horizontalAdvance(rulerLabel(side)) + metrics.maxWidth();
    const int labelHeight = 2 * metrics.height();
    return QRect(cellRect.left, cellRect.top, cellRect.Width(), cellRect.Height())
        .adjusted(0, 0, labelWidth, labelHeight);
}

void CImageGrid::DrawPage(QPainter &painter, bool bCurrentOnly, bool bFramesOnly, bool bWhiteNoClip,
                          const QRegion *only)
{
    const CRect area = m_rcArea;
    const int first = GetFirstVisible();
    const int last = GetLastVisible();
    painter.save();
    if (!bFramesOnly) {
        // Each drawn cell paints its whole rectangle opaque: filling under it too would write every
        // pixel of the page twice.
        QRegion gaps(QRect(area.left, area.top, area.Width(), area.Height()));
        // Only cells that will be drawn are cut out, so with bCurrentOnly the other cells' places
        // get the background.
        for (int i = first; first >= 0 && i <= last; ++i) {
            const CRect cellRect = CellRectAt(i);
            if (!cellRect.IsRectEmpty() && (!bCurrentOnly || i == m_nCurrent))
                gaps -= QRect(cellRect.left, cellRect.top, cellRect.Width(), cellRect.Height());
        }
        // With `only`, the background is limited to the region being redrawn.
        if (only)
            gaps &= *only;
        for (const QRect &gap : gaps)
            painter.fillRect(gap, kBackground);
    }
    drawBumpEdge(painter, area);
    for (int i = first; first >= 0 && i <= last; ++i) {
        const CRect cellRect = CellRectAt(i);
        if (cellRect.IsRectEmpty() || (bCurrentOnly && i != m_nCurrent))
            continue;
        if (only && !only->intersects(CellExtent(painter, cellRect)))
            continue;
        CImageCell *cell = m_cells[std::size_t(i)];
        if (!bFramesOnly) {
            cell->Draw(painter, &cellRect, false, bWhiteNoClip);
            const float rowSpacing = cell->GetRowSpacing();
            // Rulers need a row spacing and are shown only together with annotations.
            if (rowSpacing > 0.0f && m_bShowAnnotations)
                DrawRuler(painter, cellRect, cell->GetZoom(), rowSpacing, cell->GetColumnSpacing());
        }
        // The frame is drawn after the cell so the cell does not cover it; with bFramesOnly it is
        // all a cell gets.
        DrawFrame(painter, cellRect, i == m_nCurrent, IsSelected(cell), false);
    }
    painter.restore();
    ReleaseHiddenBitmaps();
}

void CImageGrid::ReleaseHiddenBitmaps()
{
    // On an empty grid both indices are -1 and the loop does not run.
    const int first = GetFirstVisible();
    const int last = GetLastVisible();
    // The current cell keeps its bitmap even when paged away: the image commands act on it.
    for (int i = 0; i < GetCount(); ++i)
        if ((i < first || i > last) && i != m_nCurrent)
            m_cells[std::size_t(i)]->ReleaseBitmap();
}

bool CImageGrid::DrawAll(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly) const
{
    // Uses its own layout of every cell in rect and leaves m_rcArea, the page and the bitmaps
    // alone.
    const CRect area = normalised(rect);
    painter.save();
    if (!bFramesOnly)
        painter.fillRect(QRect(area.left, area.top, area.Width(), area.Height()), kBackground);
    drawBumpEdge(painter, area);
    std::uint16_t rows = 1;
    std::uint16_t columns = 1;
    CalcBestLayout(area, GetCount(), &rows, &columns);
    for (int i = 0; i < GetCount(); ++i) {
        const CRect cellRect = GetCellRect(area, rows, columns, word(i));
        if (cellRect.IsRectEmpty() || (bCurrentOnly && i != m_nCurrent))
            continue;
        CImageCell *cell = m_cells[std::size_t(i)];
        if (!bFramesOnly)
            cell->Draw(painter, &cellRect, true, false);
        DrawFrame(painter, cellRect, i == m_nCurrent, IsSelected(cell), false);
    }
    painter.restore();
    return true;
}

bool CImageGrid::DrawFrame(QPainter &painter, const CRect &rect, bool bCurrent, bool bSelected, bool bWhite)
{
    // bWhite wins over current, and current wins over selected.
    const QColor colour = bWhite ? kWhite : bCurrent ? kCurrentFrame : bSelected ? kSelectedFrame : kWhite;
    // r and b are the last pixel column and row inside rect.
    const int r = rect.right - 1;
    const int b = rect.bottom - 1;
    lineTo(painter, colour, CPoint(rect.left, rect.top), CPoint(r, rect.top));
    lineTo(painter, colour, CPoint(r, rect.top), CPoint(r, b));
    lineTo(painter, colour, CPoint(rect.left, rect.top), CPoint(rect.left, b));
    // Ends at r + 1 so the bottom line reaches the last column, which the right edge leaves out.
    lineTo(painter, colour, CPoint(rect.left, b), CPoint(r + 1, b));
    return true;
}

bool CImageGrid::DrawRuler(QPainter &painter, const CRect &rect, float fZoom, float fVerticalSpacing,
                           float fHorizontalSpacing)
{
    painter.save();
    painter.setFont(PixelSizedFont(painter.font()));
    RulerScale scale;
    // The row spacing goes with the height and the column spacing with the width; each ruler is
    // skipped on its own when its scale fails.
    if (rulerScaleFor(fVerticalSpacing, word(rect.Height()), fZoom, &scale))
        drawVerticalRuler(painter, rect, scale);
    if (rulerScaleFor(fHorizontalSpacing, word(rect.Width()), fZoom, &scale))
        drawHorizontalRuler(painter, rect, scale);
    painter.restore();
    return true;
}

void CImageGrid::ApplyStyleTo(CImageCell &cell) const
{
    // Brings a new cell into line with the styles every listed cell already has.
    cell.SetShowAnnotations(m_bShowAnnotations);
    cell.SetShowPatientText(m_bShowPatientText);
    cell.SetAnnotationStyle(m_crAnnotation, m_crSelected, m_fontAnnotation);
    cell.SetPatientInfoStyle(m_crPatientText, m_fontPatientText);
}

void CImageGrid::SetShowAnnotations(bool bShow)
{
    m_bShowAnnotations = bShow;
    // Stored first so cells added later get the same value through ApplyStyleTo.
    for (CImageCell *cell : m_cells)
        cell->SetShowAnnotations(bShow);
}

void CImageGrid::SetShowPatientText(bool bShow)
{
    m_bShowPatientText = bShow;
    for (CImageCell *cell : m_cells)
        cell->SetShowPatientText(bShow);
}

void CImageGrid::SetAnnotationStyle(COLORREF crNormal, COLORREF crSelected, const QFont &font)
{
    m_crAnnotation = crNormal;
    m_crSelected = crSelected;
    m_fontAnnotation = font;
    for (CImageCell *cell : m_cells)
        cell->SetAnnotationStyle(crNormal, crSelected, font);
}

void CImageGrid::GetAnnotationStyle(COLORREF *pNormal, COLORREF *pSelected, QFont *pFont) const
{
    // A null pointer skips its value.
    if (pNormal != nullptr)
        *pNormal = m_crAnnotation;
    if (pSelected != nullptr)
        *pSelected = m_crSelected;
    if (pFont != nullptr)
        *pFont = m_fontAnnotation;
}

void CImageGrid::SetPatientInfoStyle(COLORREF crText, const QFont &font)
{
    m_crPatientText = crText;
    m_fontPatientText = font;
    // Passed to every listed cell.
    for (CImageCell *cell : m_cells)
        cell->SetPatientInfoStyle(crText, font);
}

void CImageGrid::GetPatientInfoStyle(COLORREF *pText, QFont *pFont) const
{
    if (pText != nullptr)
        *pText = m_crPatientText;
    if (pFont != nullptr)
        *pFont = m_fontPatientText;
}
