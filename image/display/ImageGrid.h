#pragma once
// The display format of an image set: the cells in display order, rows by columns per page (or the
// automatic layout that fits every cell into the drawing area), the first visible and the current
// cell, the selection, the styles every cell gets, and the drawing of a page or of all cells as
// thumbnails with their frames and centimetre rulers. The grid lists cells; it never creates or
// deletes them.

#include "common/SettingRanges.h"
#include "platform/WinTypes.h"

#include <QFont>

#include <cstdint>
#include <vector>

class CImageCell;
class QPainter;
class QRect;
class QRegion;

class CImageGrid {
public:
    // Cell counts and indices are 16-bit; 0xFFFF is kept free to mean "none".
    static constexpr int kMaxCells = 0xFFFF;

    // nRows and nColumns are the initial fixed layout (the settings file's DisplayRowNum and
    // DisplayColNum), brought into SettingRanges::kLayoutCells.
    explicit CImageGrid(int nRows = 1, int nColumns = 1);
    virtual ~CImageGrid();
    CImageGrid(const CImageGrid &) = delete;
    CImageGrid &operator=(const CImageGrid &) = delete;

    int GetCount() const { return int(m_cells.size()); }
    // The n-th cell, nullptr when there is none.
    CImageCell *GetAt(int n) const;
    int GetSelectedCount() const { return int(m_selected.size()); }
    // The n-th entry of the selection list, nullptr when there is none.
    CImageCell *GetSelectedAt(int n) const;
    bool IsSelected(const CImageCell *pCell) const;
    // Index of pCell, -1 when the grid does not list it.
    int IndexOf(const CImageCell *pCell) const;

    // Index of the current cell, -1 without cells.
    int GetCurrent() const;
    // Index of the first and last cell of the page, -1 without cells.
    int GetFirstVisible() const;
    int GetLastVisible() const;

    // Inserts pCell right after cell nAfter (-1: after the current cell; at the end when there is no
    // such cell) and makes the last cell current. False for a null cell, a cell already listed or a
    // grid that holds kMaxCells.
    bool AppendCell(CImageCell *pCell, int nAfter);
    // Takes cell n out of the grid and the selection, keeping the current and first visible indices
    // below the count. False when there is no cell n.
    bool RemoveAt(int n);
    bool RemoveAll();
    // Makes cell n current and shows its page; unless bAdd the selection is emptied first, then the
    // cell is appended to it. False when there is no cell n.
    bool Select(int n, bool bAdd);

    void EnsureCurrentVisible();
    void PageBack();
    void PageForward();

    // Remembers the drawing area (normalised); the automatic layout follows it. Always true.
    bool SetArea(const CRect &rect);
    const CRect &GetArea() const { return m_rcArea; }

    // A fixed layout of nRows by nColumns, each brought into SettingRanges::kLayoutCells; 0 for either asks
    // for the automatic layout. Both are set on return to the layout in force; answers the rows.
    int SetLayout(int &nRows, int &nColumns);
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    bool IsAutoLayout() const { return m_bAutoLayout; }
    // Cells per page, at least 1.
    int GetPageSize() const;

    // Index of the cell under (x, y) when the page is drawn in rcArea (bAuto: every cell laid out
    // automatically there, as thumbnails); -1 outside the area or on a place that holds no cell.
    int HitTest(const CRect &rcArea, int x, int y, bool bAuto) const;

    // Draws the visible page into rect: background, cells, rulers and frames (only the edge and the
    // frames when bFramesOnly; only the current cell when bCurrentOnly); cells off the page let
    // their bitmaps go. Always true.
    bool Draw(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly, bool bWhiteNoClip);
    // Cells off the visible page, other than the current one, let their bitmaps go; they render them
    // again when next drawn.
    void ReleaseHiddenBitmaps();
    // Draws again, into the page last drawn into rect, only the parts the cells in `changed` cover,
    // each part as Draw draws it, so the rest of the picture stays as it was. Cells off the page
    // are passed over. Always true.
    bool DrawCells(QPainter &painter, const CRect &rect, const std::vector<const CImageCell *> &changed);
    // Draws every cell as a thumbnail in an automatic layout of rect, leaving the grid's own layout
    // and page alone. Always true.
    bool DrawAll(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly) const;
    // The one-pixel frame of a cell drawn at rect (right and bottom inclusive): white when bWhite,
    // else red for the current cell, yellow for a selected one, white for the others.
    static bool DrawFrame(QPainter &painter, const CRect &rect, bool bCurrent, bool bSelected, bool bWhite);
    // The vertical and horizontal centimetre rulers of a cell at rect. Spacings are millimetres per
    // bitmap pixel, the zoom screen pixels per bitmap pixel; a ruler whose length cannot be worked out
    // (no spacing, no zoom, no size) is left out.
    static bool DrawRuler(QPainter &painter, const CRect &rect, float fZoom, float fVerticalSpacing,
                          float fHorizontalSpacing);

    void SetShowAnnotations(bool bShow);
    bool GetShowAnnotations() const { return m_bShowAnnotations; }
    void SetShowPatientText(bool bShow);
    bool GetShowPatientText() const { return m_bShowPatientText; }
    void SetAnnotationStyle(COLORREF crNormal, COLORREF crSelected, const QFont &font);
    void GetAnnotationStyle(COLORREF *pNormal, COLORREF *pSelected, QFont *pFont) const;
    void SetPatientInfoStyle(COLORREF crText, const QFont &font);
    void GetPatientInfoStyle(COLORREF *pText, QFont *pFont) const;

private:
    void ApplyStyleTo(CImageCell &cell) const;
    void RecalcAutoLayout();
    CRect CellRectAt(int index) const;
    // What drawing a cell at cellRect may touch: the cell and its ruler labels.
    static QRect CellExtent(const QPainter &painter, const CRect &cellRect);
    // The page, or with `only` just what reaches into that region.
    void DrawPage(QPainter &painter, bool bCurrentOnly, bool bFramesOnly, bool bWhiteNoClip, const QRegion *only);

    std::vector<CImageCell *> m_cells;
    std::vector<CImageCell *> m_selected;
    CRect m_rcArea;
    bool m_bShowAnnotations = true;
    bool m_bShowPatientText = true;
    COLORREF m_crAnnotation = RGB(0, 255, 0);
    COLORREF m_crSelected = RGB(255, 0, 0);
    QFont m_fontAnnotation;
    COLORREF m_crPatientText = RGB(255, 255, 255);
    QFont m_fontPatientText;
    int m_nRows = 1;
    int m_nColumns = 1;
    int m_nFirstVisible = 0;
    int m_nCurrent = 0;
    bool m_bAutoLayout = false;
};
