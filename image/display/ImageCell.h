#pragma once
// One displayed image of a layout grid: a counted reference to an image object, one frame of it
// rendered into a bitmap of the cell's own, the fit mode, zoom and pan that place that bitmap in
// the cell's rectangle, the annotation objects drawn over it and the patient overlay text.
//
// Mapping between a screen point (X, Y) and a bitmap point (x, y), w and h the bitmap size:
//   X = centreX - w * zoom / 2 + x * zoom, and likewise for Y with h.

#include "image/geometry/CellAnnotation.h"
#include "image/geometry/FloatGeometry.h"
#include "image/pixels/Dib.h"
#include "platform/WinTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QVector>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/ofstd/ofstring.h>

#include <cstdint>
#include <memory>
#include <vector>

class CDicomImage;
class CDicomInfo;
class QPainter;

// One line of the overlay text and the corner of its box that sits on the anchor point.
struct OverlayLine {
    QString text;
    CPoint anchor;
    bool alignRight = false;  // the anchor is the right end of the text, else its left end
    bool alignBottom = false; // the anchor is the bottom of the text box, else its top
};

// A study date of eight digits (YYYYMMDD) with `separator` after the year and after the month;
// any other text, short or malformed, unchanged.
QString FormatStudyDate(const QString &date, QChar separator);

// The overlay and annotation font until the settings give one: a CJK sans-serif of 12 pixels, so
// the Chinese labels never show as boxes.
QFont DefaultCellFont();

class CImageCell {
public:
    enum FitMode { FitToCell = 1, ActualPixels = 2, CustomView = 3 };

    // Zoom steps are accepted within this range (and toward it from outside).
    static constexpr float kMinZoom = 0.125f;
    static constexpr float kMaxZoom = 4.0f;

    CImageCell();
    // Releases the image (never deletes it) and deletes the bitmap and every annotation object.
    virtual ~CImageCell();
    CImageCell(const CImageCell &) = delete;
    CImageCell &operator=(const CImageCell &) = delete;

    // Binding the image.
    // Renders frame nFrame (below 0: the default frame) of pImage into a new bitmap and makes it the
    // cell's image; null pImage or pInfo keeps the cell's own. False, with the cell unchanged, when
    // there is no image or it gives no bits. Fit mode, zoom, centre and annotations stay.
    bool Attach(CDicomImage *pImage, CDicomInfo *pInfo, int nFrame);
    // Releases the current image, then holds one counted reference to pImage.
    void SetImage(CDicomImage *pImage);
    // Releases the image's reference and deletes the bitmap.
    void ReleaseImage();

    // The bitmap is held only while the cell is shown. Releasing it keeps a small copy for thumbnails
    // and everything needed to render it again: the frame, the window and every transform since the
    // last render, so the bitmap made again has the very same pixels. A cell without an image, or
    // whose bitmap is already released, stays as it is.
    void ReleaseBitmap();
    // Renders the bitmap again when it was released; false when there is no image or it gives no bits.
    bool EnsureBitmap();
    bool HoldsBitmap() const { return m_pDib != nullptr; }
    // Size of the shown bitmap, also while it is released; 0 without one.
    int BitmapWidth() const { return m_nBitmapWidth; }
    int BitmapHeight() const { return m_nBitmapHeight; }

    // Mapping and view. Each change pushes the mapping into every annotation object.
    void FitToRect();  // fit mode 1: the bitmap fills the cell along one side, centred
    void ActualSize(); // fit mode 2: one bitmap pixel per screen pixel, centred
    // Keeps the view when the rectangle or the zoom changes: a new rectangle moves the centre with
    // it (scaled to the new size); a new zoom for the same rectangle keeps the cell's middle fixed.
    // The zoom itself is stored by the caller.
    void RescaleView(const CRect &newRect, float fNewZoom);
    // Fit mode 3; the centre moves by dx, dy screen pixels. True.
    bool Pan(int dx, int dy);
    // Adds fPercent / 100 to the zoom about the cell's middle (fit mode 3). False, with nothing
    // changed, for a step that ends outside the zoom range unless it moves toward it from outside.
    bool Zoom(float fPercent);
    // Writes bitmap size, zoom and centre (not the pixel spacing) into every annotation object.
    void PushMapping();
    // Screen point to bitmap point, in place.
    CFloatPoint &ScreenToImage(CFloatPoint &pt) const;

    // Drawing. pRect null draws into the rectangle of the last normal draw. A thumbnail fits the
    // whole bitmap and draws nothing else, leaving rectangle, centre and zoom alone. A normal draw
    // applies the fit mode to the rectangle, draws the visible part of the bitmap, the annotations
    // and the overlay text, clipped to the rectangle (unless bWhiteNoClip, which also fills the
    // background white). True for an empty rectangle; false when the painter cannot paint.
    bool Draw(QPainter &painter, const CRect *pRect, bool bThumbnail, bool bWhiteNoClip);
    // The magnifier: the bitmap around bitmap point (x, y) at fMagnification screen pixels per
    // bitmap pixel inside the ellipse inscribed in circleRect (and inside the cell when
    // bClipToCell), outlined in yellow. True for an empty circleRect, false for a magnification not
    // above 0 or a painter that cannot paint.
    bool DrawMagnified(QPainter &painter, float fMagnification, int x, int y, const CRect &circleRect,
                       bool bClipToCell);
    // The bitmap's palette; empty without one (and while the bitmap is released).
    const QVector<QRgb> &GetPalette() const;

    // Annotation lists: every object in drawing order (owned) and the selected ones (each also in
    // the first list).
    CAnnotationList &GetObjects() { return m_objects; }
    CAnnotationList &GetSelection() { return m_selection; }
    int GetAnnotationCount(bool bSelected) const;
    // Unlinks every selected object from the object list and deletes it; the selection ends empty.
    void DeleteSelectedAnnotations();
    // Deletes every object; both lists end empty.
    void DeleteAllAnnotations();

    // Pass-throughs to the image and the bitmap.
    // Applies the window and renders the default frame again; false when the image refuses.
    bool SetWindow(double fCenter, double fWidth);
    bool GetStoredWindow(double *pCenter, double *pWidth);
    int GetWindow(double *pCenter, double *pWidth);
    bool GetValueRange(double *pUnsignedMax, double *pUnsignedMin, double *pSignedMax, double *pSignedMin);
    unsigned long GetFrameCount();
    bool IsMonochrome();
    OFString GetFileName();
    // The header reader says the file is DICOM.
    bool IsDicom() const;
    // Pixel Spacing in millimetres: first (vertical) and second (horizontal) value; 0 when the
    // image has none or it is not a finite number.
    float GetRowSpacing();
    float GetColumnSpacing();
    // Rows and columns of the image's DICOM rendering; 0 without one.
    std::uint16_t GetImageRows();
    std::uint16_t GetImageColumns();
    // Outline of the region around bitmap pixel (x, y); writes at most nMaxPoints points.
    int TraceRegion(int x, int y, CFloatPoint *pOutline, int nMaxPoints);
    // The image writes the shown frame as a BMP file.
    bool SaveBmp(const char *pszPath);
    // The image writes itself as a JPEG file of quality nQuality (0 to 100).
    bool SaveJpeg(const char *pszPath, int nQuality);

    // Transforms of the shown bitmap; for a DICOM file the rendering is changed the same way, so a
    // later render keeps the effect (see each). False, with nothing changed, when the bitmap refuses.
    bool Invert();                  // negative; DICOM: presentation LUT toggled
    bool PseudoColour(int nScheme); // schemes 1 to 12; bitmap only
    bool MirrorLeftRight();         // DICOM: rendering flipped too
    bool MirrorUpDown();            // DICOM: rendering flipped too
    bool Rotate();                  // 90 degrees clockwise; DICOM: rendering rotated too
    bool Smooth();                  // 3 x 3; bitmap only
    bool Sharpen();                 // bitmap only

    // Overlay text, caption, styles and the report rendering.
    // Draws the patient, study and image lines in the corners of rect (DICOM files only, while the
    // patient text is shown); bWhite draws them white instead of the patient-text colour. True.
    bool DrawOverlayText(QPainter &painter, const CRect &rect, bool bWhite);
    // The overlay lines for rect with lines nLineHeight pixels apart; empty when none are drawn.
    std::vector<OverlayLine> GetOverlayLines(const CRect &rect, int nLineHeight);
    // "date ,ID ,institution ,name" for the thumbnail bar; empty for a file that is not DICOM.
    void GetCaption(QString &strCaption);
    void SetAnnotationStyle(COLORREF crNormal, COLORREF crSelected, const QFont &font);
    void SetPatientInfoStyle(COLORREF crText, const QFont &font);
    // Writes the cell as drawn, in a rectangle of the bitmap's size, into a JPEG file of quality 80.
    // Every view state the drawing changes is given back, also on failure. False when there is
    // no bitmap, the drawing surface cannot be had or the file cannot be written.
    bool RenderToJpeg(const char *pszPath);

    // State.
    bool HasImage() const { return m_bHasImage; }
    CDicomImage *GetImage() const { return m_pImage; }
    CDicomInfo *GetInfo() const { return m_pInfo; }
    // nullptr while the bitmap is released.
    const CDib *GetDib() const { return m_pDib.get(); }
    int GetFrame() const { return m_nFrame; }
    int GetFitMode() const { return m_nFitMode; }
    void SetFitMode(int nFitMode) { m_nFitMode = nFitMode; }
    const CRect &GetRect() const { return m_rect; }
    float GetZoom() const { return m_fZoom; }
    float GetCenterX() const { return m_fCenterX; }
    float GetCenterY() const { return m_fCenterY; }
    bool GetShowAnnotations() const { return m_bShowAnnotations; }
    void SetShowAnnotations(bool bShow) { m_bShowAnnotations = bShow; }
    bool GetShowPatientText() const { return m_bShowPatientText; }
    void SetShowPatientText(bool bShow) { m_bShowPatientText = bShow; }
    COLORREF GetAnnotationColour() const { return m_crAnnotation; }
    COLORREF GetSelectedColour() const { return m_crSelected; }
    COLORREF GetPatientTextColour() const { return m_crPatientText; }
    const QFont &GetAnnotationFont() const { return m_fontAnnotation; }
    const QFont &GetPatientTextFont() const { return m_fontPatientText; }

private:
    // The view a draw may change, saved and given back around the report rendering.
    struct ViewState {
        CRect rect;
        float centerX = 0.0f;
        float centerY = 0.0f;
        float zoom = 1.0f;
        int fitMode = FitToCell;
    };
    class ViewRestorer;

    // A transform applied to the bitmap since its last render; `inRendering` when the image's
    // rendering took it too.
    struct BitmapEdit {
        enum Kind { Negative, FlipHorizontal, FlipVertical, Rotate90, PseudoColour, Smooth, Sharpen };
        Kind kind;
        int scheme;
        bool inRendering;
    };

    std::unique_ptr<CDib> RenderFrame(CDicomImage &image, unsigned long nFrame) const;
    void AdoptBitmap(std::unique_ptr<CDib> dib);
    bool RenderAsLastRendered();
    static bool ApplyToBitmap(CDib &dib, const BitmapEdit &edit);
    // False for a transform the rendering does not take.
    static bool ApplyToRendering(CDicomImage &image, BitmapEdit::Kind kind, bool bUndo);
    void UndoRenderingEdits();
    void RedoRenderingEdits();
    bool ApplyEdit(BitmapEdit::Kind kind, int nScheme);
    void ApplyFitMode(const CRect &rect);
    // The cell's background and the visible part of the bitmap over it.
    void DrawBitmap(QPainter &painter, const CRect &rect, const QColor &background) const;
    void DrawThumbnail(QPainter &painter, const CRect &rect) const;
    void DrawAnnotations(QPainter &painter);
    bool IsSelected(const CCellAnnotation *pObject) const;
    bool ZoomStepAllowed(float fNewZoom) const;
    QString WindowText(bool bWidth);

    // One overlay line drawn once into a transparent image of its own: drawing text lays it out
    // and rasterises every glyph, while copying the finished line is a single blend. The image is
    // kept for as long as the line's text, the font, the colour and the device pixel ratio stay.
    struct OverlayLineImage {
        QString text;
        QImage image;
        QPoint offset; // from the line's start on its baseline to the image's top left
        int width = 0; // advance, for lines anchored at their right end
    };
    static OverlayLineImage DrawLineImage(const QString &text, const QFont &font, const QColor &colour, qreal ratio);
    const OverlayLineImage &LineImage(std::size_t nLine, const QString &text, const QFont &font, const QColor &colour,
                                      qreal ratio);

    bool m_bHasImage = false;
    int m_nFitMode = FitToCell;
    CDicomImage *m_pImage = nullptr;
    CDicomInfo *m_pInfo = nullptr;
    std::unique_ptr<CDib> m_pDib;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    std::vector<BitmapEdit> m_edits;
    std::unique_ptr<CDib> m_pThumbnail; // while the bitmap is released
    int m_nFrame = 0;
    CAnnotationList m_objects;
    CAnnotationList m_selection;
    COLORREF m_crAnnotation = RGB(0, 255, 0);
    COLORREF m_crSelected = RGB(255, 0, 0);
    QFont m_fontAnnotation;
    COLORREF m_crPatientText = RGB(255, 255, 255);
    QFont m_fontPatientText;
    CRect m_rect;
    float m_fCenterX = 0.0f;
    float m_fCenterY = 0.0f;
    float m_fZoom = 1.0f;
    bool m_bShowAnnotations = true;
    bool m_bShowPatientText = true;
    std::vector<OverlayLineImage> m_overlayImages;
    // What the line images were drawn with.
    QFont m_overlayImageFont;
    QColor m_overlayImageColour;
    qreal m_overlayImageRatio = 0.0;
};
