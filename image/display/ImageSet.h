#pragma once
// The open images behind one display (the document's page, the film page): the opened files in the
// order they were opened and the layout grid of the cells that show them. Every image command goes
// through here; most act on the grid's current cell and do nothing without one.
//
// Each file has exactly one cell, made by AddFile; the cell holds a counted reference to the file's
// image, and the file (with its image and header reader) is deleted when that reference goes.

#include "image/display/ImageGrid.h"
#include "image/geometry/CellAnnotation.h"
#include "platform/WinTypes.h"

#include <QString>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/ofstd/ofstring.h>

#include <memory>
#include <vector>

class CDicomImage;
class CImageCell;
class CImageFile;
class QFont;
class QPainter;
struct CFloatPoint;

class CImageSet {
public:
    // Where SetWindow applies a window.
    enum WindowScope { SelectedCells = 0, AllCells = 1 };

    // nRows and nColumns: the grid's first layout (the settings file's DisplayRowNum, DisplayColNum).
    explicit CImageSet(int nRows = 1, int nColumns = 1);
    // Closes every image still open.
    virtual ~CImageSet();
    CImageSet(const CImageSet &) = delete;
    CImageSet &operator=(const CImageSet &) = delete;

    // Building and closing.
    // Opens the file and shows it in a new cell after the last one; afterwards the first cell is
    // current. False, with the set as it was, when the file cannot be opened or rendered; `reason`,
    // when given, then says why in the program's language.
    bool AddFile(const char *pszPath, QString *reason = nullptr);
    // Closes cell nIndex (-1: the current cell). False when there is no such cell.
    bool CloseImage(int nIndex);
    // Takes a cell of this set out of the grid and deletes it, and its file once no cell refers to
    // the image. False for a cell the grid does not list.
    bool CloseCell(CImageCell *pCell);
    // Deletes the first file whose image is pImage. False when no file holds it.
    bool RemoveFile(CDicomImage *pImage);
    // Closes the current cell until none is left. False as soon as one close fails.
    bool CloseAll();
    int GetFileCount() const { return int(m_files.size()); }

    CImageGrid &GetGrid() { return m_grid; }
    const CImageGrid &GetGrid() const { return m_grid; }

    // Counts, layout and selection (the grid's).
    int GetCount() const { return m_grid.GetCount(); }
    int GetSelectedCount() const { return m_grid.GetSelectedCount(); }
    bool Draw(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly, bool bWhiteNoClip);
    bool DrawAll(QPainter &painter, const CRect &rect, bool bCurrentOnly, bool bFramesOnly) const;
    // See CImageGrid::SetLayout: 0 for either asks for the automatic layout; both set on return.
    int SetLayout(int &nRows, int &nColumns) { return m_grid.SetLayout(nRows, nColumns); }
    void GetLayout(int *pRows, int *pColumns, bool *pAuto) const;
    int GetRows() const { return m_grid.GetRows(); }
    int GetColumns() const { return m_grid.GetColumns(); }
    int GetFirstVisible() const { return m_grid.GetFirstVisible(); }
    // n > 0 pages forward n times, otherwise back -n times, stopping where the page no longer moves.
    bool ScrollPages(int n);
    int HitTest(const CRect &rect, int x, int y, bool bAuto) const { return m_grid.HitTest(rect, x, y, bAuto); }
    // Makes cell nIndex current and shows its page; unless bAdd the selection is emptied first.
    bool SelectImage(int nIndex, bool bAdd) { return m_grid.Select(nIndex, bAdd); }
    int GetCurrentIndex() const { return m_grid.GetCurrent(); }
    CImageCell *GetCell(int nIndex) const { return m_grid.GetAt(nIndex); }
    void SetAnnotationStyle(COLORREF crNormal, COLORREF crSelected, const QFont &font);
    void GetAnnotationStyle(COLORREF *pNormal, COLORREF *pSelected, QFont *pFont) const;
    void SetPatientInfoStyle(COLORREF crText, const QFont &font);

    // Operations on the current cell; each answers false (or zeros) without one.
    bool Pan(int dx, int dy);
    // Adds fPercent / 100 to the zoom; a step leaving 0.125..4 is refused whole.
    bool Zoom(float fPercent);
    // 1 fit, 2 actual size, 3 custom; answers the current cell, nullptr without one.
    CImageCell *SetFitMode(int nMode);
    // The current cell's fit mode; 1 without one.
    int GetFitMode() const;
    bool Invert();
    bool PseudoColour(int nScheme);
    // bLeftRight true mirrors left to right, false top to bottom.
    bool Mirror(bool bLeftRight);
    bool Rotate();
    bool Smooth();
    bool Sharpen();
    // Fit mode 1, the default frame rendered again and the window kept at load set again. False
    // without a current cell, when the render fails or when the image kept no window.
    bool Restore();
    // The current cell's screen rectangle; empty without one.
    CRect GetCurrentCellRect() const;
    // The current cell's annotation lists; outputs untouched (false) without one.
    bool GetAnnotationLists(CAnnotationList **ppAll, CAnnotationList **ppSelected);
    int GetAnnotationCount(bool bSelected) const;
    // bAll deletes every annotation of the current cell, otherwise the selected ones.
    void DeleteAnnotations(bool bAll);
    // Width, height and bit count of the current image; zeros without one.
    void GetImageInfo(int *pWidth, int *pHeight, int *pBitCount) const;
    // The current cell's bitmap size, centre and zoom; 0, 0, (0, 0) and 1.0 without one.
    void GetMapping(int *pWidth, int *pHeight, float *pCenterX, float *pCenterY, float *pZoom) const;
    // The frame shown and the image's frame count; 0, 0 without one.
    void GetFrame(int *pFrame, int *pCount) const;
    // Renders frame nFrame of the current image (below 0: its default frame).
    bool SetFrame(int nFrame);
    bool IsMonochrome() const;
    // The current image's file name; a single blank when there is none.
    OFString GetCurrentPath() const;
    // "date ,ID ,institution ,name" of the current cell; false without one.
    bool GetCaption(QString &strText) const;
    // Pixel Spacing of the current image in millimetres (first, vertical; second, horizontal); 0
    // without a spacing or a current cell.
    float GetRowSpacing() const;
    float GetColumnSpacing() const;
    bool SaveBmp(const char *pszPath);
    bool SaveJpeg(const char *pszPath, int nQuality);
    // Outline of the region around bitmap pixel (x, y); the number of points written, at most nMaxPoints.
    int TraceRegion(int x, int y, CFloatPoint *pOutline, int nMaxPoints);
    // The magnifier of width by height screen pixels centred on (x, y), magnifying the current cell's
    // view by fFactor, clipped to the cell.
    bool DrawMagnifier(QPainter &painter, float fFactor, int x, int y, int nWidth, int nHeight);
    virtual bool GetWindow(double *pCenter, double *pWidth) const;
    // Value ranges of the image's stored bit depth; outputs untouched (false) without a current cell.
    virtual bool GetWindowRange(double *pWidthMax, double *pWidthMin, double *pLevelMax, double *pLevelMin) const;
    // Sets the window on every selected cell (SelectedCells) or every cell (AllCells), each cell
    // rendering its default frame again. False for another scope or when no cell took the window.
    bool SetWindow(double fCenter, double fWidth, int nScope);

private:
    CImageCell *Current() const;
    // Deletes a cell that no grid lists, and its file once no cell refers to the image.
    void DestroyCell(CImageCell *pCell);

    std::vector<std::unique_ptr<CImageFile>> m_files;
    CImageGrid m_grid;
};
