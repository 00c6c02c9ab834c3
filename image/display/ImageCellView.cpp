// The cell's mapping between bitmap and screen, and its drawing.
#include "image/display/ImageCell.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Qt's rectangle takes a width and height, so the CRect's edges are turned into them.
QRect toQRect(const CRect &r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Integer middle of a rectangle, halves truncated toward zero.
CPoint middleOf(const CRect &r)
{
    // Example: left 10 and width 5 give x = 12; left 10 and width 4 give x = 12 as well.
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

bool isUsableZoom(float zoom)
{
    // Rejects zero, negative, NaN and infinite zooms, so a zoom that passes can be divided by and
    // stored.
    return std::isfinite(zoom) && zoom > 0.0f;
}

// A bitmap coordinate from a screen distance, kept within 0..limit before it becomes an int.
int bitmapCoord(double value, int limit)
{
    // Converting an out-of-range double to int is undefined, so the clamp comes first; with limit
    // 1024, -0.5 gives 0 and 1030.2 gives 1024.
    return int(std::clamp(value, 0.0, double(limit)));
}

} // namespace

void CImageCell::FitToRect()
{
    // The mode is set before the early returns, so a cell that cannot be fitted yet is fitted
    // again by ApplyFitMode when it next gets a usable rectangle.
    m_nFitMode = FitToCell;
    if (m_rect.IsRectEmpty())
        return;
    const int w = BitmapWidth();
    const int h = BitmapHeight();
    // The rectangle spans w - 1 by h - 1, the distance from the first pixel to the last, and the
    // zoom below divides by those same lengths.
    CRect fitted(0, 0, w - 1, h - 1);
    if (fitted.IsRectEmpty())
        return; // one pixel wide or high: nothing to scale by
    FitRectInRect(&fitted, m_rect, false);
    // When the fitted rectangle starts at the cell's top, its height is taken as the limiting side
    // and gives the zoom; otherwise its width does. Example: h = 101 and a fitted height of 400
    // give 400 / 100 = 4.0.
    const float zoom =
        fitted.top == m_rect.top ? float(fitted.Height()) / float(h - 1) : float(fitted.Width()) / float(w - 1);
    if (!isUsableZoom(zoom))
        return; // a cell too thin to show the bitmap at any positive size
    // The centre stays in floating screen coordinates, so half pixels of an odd-sized fit are
    // kept.
    m_fCenterX = float(fitted.left) + float(fitted.Width()) * 0.5f;
    m_fCenterY = float(fitted.top) + float(fitted.Height()) * 0.5f;
    m_fZoom = zoom;
    PushMapping();
}

void CImageCell::ActualSize()
{
    m_nFitMode = ActualPixels;
    // An empty cell has no middle, so the bitmap is centred on the origin until a real rectangle
    // arrives.
    if (m_rect.IsRectEmpty()) {
        m_fCenterX = 0.0f;
        m_fCenterY = 0.0f;
    } else {
        m_fCenterX = float(m_rect.left) + float(m_rect.Width()) * 0.5f;
        m_fCenterY = float(m_rect.top) + float(m_rect.Height()) * 0.5f;
    }
    // Zoom 1 shows one bitmap pixel per screen pixel.
    m_fZoom = 1.0f;
    PushMapping();
}

void CImageCell::RescaleView(const CRect &newRect, float fNewZoom)
{
    // An empty rectangle or an unusable zoom leaves the mapping as it was. The caller keeps the
    // job of storing fNewZoom.
    if (newRect.IsRectEmpty() || !isUsableZoom(fNewZoom))
        return;
    // A new rectangle only moves the centre; the zoom is not changed on this path. The centre's
    // offset from the old middle is scaled by the size ratio. Example: old middle 100, centre 150,
    // width 200 to 400, new middle 200: (150 - 100) * 2 + 200 = 300.
    if (newRect != m_rect) {
        if (!m_rect.IsRectEmpty()) {
            const CPoint oldMiddle = middleOf(m_rect);
            const CPoint newMiddle = middleOf(newRect);
            const float scaleX = float(newRect.Width()) / float(m_rect.Width());
            const float scaleY = float(newRect.Height()) / float(m_rect.Height());
            m_fCenterX = (m_fCenterX - float(oldMiddle.x)) * scaleX + float(newMiddle.x);
            m_fCenterY = (m_fCenterY - float(oldMiddle.y)) * scaleY + float(newMiddle.y);
        }
        m_rect = newRect;
    } else if (fNewZoom != m_fZoom && isUsableZoom(m_fZoom)) {
        const CPoint middle = middleOf(m_rect);
        const float k = fNewZoom / m_fZoom;
        m_fCenterX = (m_fCenterX - float(middle.x)) * k + float(middle.x);
        m_fCenterY = (m_fCenterY - float(middle.y)) * k + float(middle.y);
    }
    PushMapping();
}

bool CImageCell::Pan(int dx, int dy)
{
    // A custom view keeps the offset on later redraws instead of being fitted again. Always
    // returns true.
    m_nFitMode = CustomView;
    m_fCenterX += float(dx);
    m_fCenterY += float(dy);
    PushMapping();
    return true;
}

bool CImageCell::ZoomStepAllowed(float fNewZoom) const
{
    if (!isUsableZoom(fNewZoom))
        return false;
    // A step that lands inside the range is always allowed.
    if (fNewZoom >= kMinZoom && fNewZoom <= kMaxZoom)
        return true;
    // A fit can leave the zoom outside the range; steps back toward it must not be refused, or
    // the cell could only be fitted again.
    if (m_fZoom < kMinZoom)
        return fNewZoom > m_fZoom && fNewZoom < kMinZoom;
    // A step below the minimum is allowed only if it moves up from a zoom that is already below
    // it. Steps further away from the range are refused, and so are steps leaving the range from
    // inside it.
    if (m_fZoom > kMaxZoom)
        return fNewZoom < m_fZoom && fNewZoom > kMaxZoom;
    return false;
}

bool CImageCell::Zoom(float fPercent)
{
    // A zero step changes nothing and counts as success.
    if (fPercent == 0.0f)
        return true;
    // fPercent is in hundredths of the zoom: a zoom of 1.0 with fPercent 25 becomes 1.25.
    const float zoom = m_fZoom + fPercent * 0.01f;
    if (!ZoomStepAllowed(zoom))
        return false;
    // RescaleView must run while m_fZoom still holds the old value, because it moves the centre by
    // the ratio of new to old.
    RescaleView(m_rect, zoom);
    m_fZoom = zoom;
    m_nFitMode = CustomView;
    // Pushed again: RescaleView pushed the old zoom, and the annotations must get the new one.
    PushMapping();
    return true;
}

void CImageCell::PushMapping()
{
    // The annotations keep their own copy of the mapping, so this must run after every change to
    // the centre, the zoom or the bitmap.
    const int w = BitmapWidth();
    const int h = BitmapHeight();
    for (CCellAnnotation *object : m_objects) {
        object->m_nImageWidth = w;
        object->m_nImageHeight = h;
        object->m_fZoom = m_fZoom;
        object->m_fCenterX = m_fCenterX;
        object->m_fCenterY = m_fCenterY;
    }
}

CFloatPoint &CImageCell::ScreenToImage(CFloatPoint &pt) const
{
    const float zoom = isUsableZoom(m_fZoom) ? m_fZoom : 1.0f;
    // The bitmap's top-left lies at the centre minus half its scaled size. Example: centre 200,
    // width 100, zoom 2 gives left 100, and screen x 150 maps to (150 - 100) / 2 = 25. An unusable
    // zoom falls back to 1.
    pt.x = (pt.x - (m_fCenterX - float(BitmapWidth()) * zoom / 2.0f)) / zoom;
    pt.y = (pt.y - (m_fCenterY - float(BitmapHeight()) * zoom / 2.0f)) / zoom;
    return pt;
}

void CImageCell::ApplyFitMode(const CRect &rect)
{
    // The fit modes refit to the new rectangle. A custom view keeps its zoom and only carries its
    // centre over.
    switch (m_nFitMode) {
    case FitToCell:
        m_rect = rect;
        FitToRect();
        break;
    case ActualPixels:
        m_rect = rect;
        ActualSize();
        break;
    default:
        RescaleView(rect, m_fZoom);
        break;
    }
}

void CImageCell::DrawBitmap(QPainter &painter, const CRect &rect, const QColor &background) const
{
    const int w = BitmapWidth();
    const int h = BitmapHeight();
    // Without a bitmap or a usable zoom, the cell shows only its background.
    if (!m_pDib || w <= 0 || h <= 0 || !isUsableZoom(m_fZoom)) {
        painter.fillRect(toQRect(rect), background);
        return;
    }
    // The bitmap on the screen, right and bottom exclusive, so its last row and column show.
    const double zoom = m_fZoom;
    // The whole bitmap's top-left on the screen, in doubles, so large zooms do not lose fractions.
    const double left = m_fCenterX - w * zoom * 0.5;
    const double top = m_fCenterY - h * zoom * 0.5;

    // The visible part, widened to whole bitmap pixels; the clip trims what lies outside the cell.
    const double visibleLeft = std::max(left, double(rect.left));
    const double visibleTop = std::max(top, double(rect.top));
    const double visibleRight = std::min(left + w * zoom, double(rect.right));
    const double visibleBottom = std::min(top + h * zoom, double(rect.bottom));
    // The bitmap lies wholly outside the cell.
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop) {
        painter.fillRect(toQRect(rect), background);
        return;
    }
    // Floor on the near edges and ceil on the far ones take in partly visible pixels. Example:
    // left 10, visible left 13, zoom 2 gives (13 - 10) / 2 = 1.5, floored to pixel 1.
    const int srcLeft = bitmapCoord(std::floor((visibleLeft - left) / zoom), w);
    const int srcTop = bitmapCoord(std::floor((visibleTop - top) / zoom), h);
    const int srcRight = bitmapCoord(std::ceil((visibleRight - left) / zoom), w);
    const int srcBottom = bitmapCoord(std::ceil((visibleBottom - top) / zoom), h);

    // The target is worked out again from the whole-pixel source bounds, so source and target keep
    // exactly the zoom's ratio. It may reach past the cell; the clip set in Draw trims it.
    const int destLeft = RoundCoord(float(left + srcLeft * zoom));
    const int destTop = RoundCoord(float(top + srcTop * zoom));
    const int destRight = RoundCoord(float(left + srcRight * zoom));
    const int destBottom = RoundCoord(float(top + srcBottom * zoom));
    // A bitmap written straight into the buffer covers its rectangle opaque: the background goes
    // only around it, so those pixels are not written twice.
    if (m_pDib->DrawsDirectly(painter)) {
        // Subtracting the target from the cell leaves up to four rectangles around the bitmap.
        const QRegion around =
            QRegion(toQRect(rect)) - QRect(destLeft, destTop, destRight - destLeft, destBottom - destTop);
        for (const QRect &part : around)
            painter.fillRect(part, background);
    } else {
        painter.fillRect(toQRect(rect), background);
    }
    m_pDib->Draw(painter, destLeft, destTop, destRight - destLeft, destBottom - destTop, srcLeft, srcTop,
                 srcRight - srcLeft, srcBottom - srcTop);
}

void CImageCell::DrawThumbnail(QPainter &painter, const CRect &rect) const
{
    const int w = BitmapWidth();
    const int h = BitmapHeight();
    // The full bitmap is preferred and the thumbnail is the fallback. The fitted rectangle takes
    // its shape from the bitmap's own size, and the whole picture is stretched into it, whatever
    // its resolution.
    const CDib *picture = m_pDib ? m_pDib.get() : m_pThumbnail.get();
    if (w <= 0 || h <= 0 || !picture)
        return;
    CRect fitted(0, 0, w, h);
    FitRectInRect(&fitted, rect, false);
    picture->Draw(painter, fitted.left, fitted.top, fitted.Width(), fitted.Height(), 0, 0, picture->GetWidth(),
                  picture->GetHeight());
}

void CImageCell::DrawAnnotations(QPainter &painter)
{
    for (CCellAnnotation *object : m_objects) {
        const bool selected = IsSelected(object);
        // Selected annotations get the selected colour and their handles.
        object->Draw(painter, selected ? m_crSelected : m_crAnnotation, m_fontAnnotation);
        if (selected)
            object->DrawHandles(painter, 1);
    }
}

bool CImageCell::Draw(QPainter &painter, const CRect *pRect, bool bThumbnail, bool bWhiteNoClip)
{
    // A null pRect draws at the cell's own rectangle.
    const CRect rect = pRect ? *pRect : m_rect;
    if (rect.IsRectEmpty())
        return true;
    if (!painter.isActive())
        return false;

    // save and restore keep the clip and any other painter changes inside this call.
    painter.save();
    if (!bWhiteNoClip)
        painter.setClipRect(toQRect(rect), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QColor background = bWhiteNoClip ? Qt::white : Qt::black;
    if (bThumbnail) {
        painter.fillRect(toQRect(rect), background);
        // Thumbnails neither load the bitmap nor touch the cell's mapping.
        DrawThumbnail(painter, rect);
    } else {
        // The bitmap is made ready first because fitting reads its width and height.
        EnsureBitmap();
        ApplyFitMode(rect);
        DrawBitmap(painter, rect, background);
        if (m_bShowAnnotations)
            DrawAnnotations(painter);
        DrawOverlayText(painter, rect, false);
    }
    painter.restore();
    return true;
}

bool CImageCell::DrawMagnified(QPainter &painter, float fMagnification, int x, int y, const CRect &circleRect,
                               bool bClipToCell)
{
    if (circleRect.IsRectEmpty())
        return true;
    // The negated comparison also rejects a NaN magnification.
    if (!(fMagnification > 0.0f) || !painter.isActive())
        return false;
    EnsureBitmap();

    // The source covers the circle's size divided by the magnification, centred on (x, y) in
    // bitmap pixels. Example: a circle 200 wide at magnification 4 takes 50 bitmap pixels, from x
    // - 25.
    const float halfWidth = float(circleRect.Width()) / fMagnification * 0.5f;
    const float halfHeight = float(circleRect.Height()) / fMagnification * 0.5f;
    const int srcLeft = RoundCoord(float(x) - halfWidth);
    const int srcTop = RoundCoord(float(y) - halfHeight);
    const int srcWidth = RoundCoord(2.0f * halfWidth);
    const int srcHeight = RoundCoord(2.0f * halfHeight);

    const QRect circle = toQRect(circleRect);
    painter.save();
    QPainterPath clip;
    clip.addEllipse(QRectF(circle));
    if (bClipToCell) {
        QPainterPath cell;
        cell.addRect(QRectF(toQRect(m_rect)));
        clip = clip.intersected(cell);
    }
    painter.setClipPath(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Black shows where the source lies outside the bitmap.
    painter.fillRect(circle, Qt::black);
    if (m_pDib && srcWidth > 0 && srcHeight > 0)
        m_pDib->Draw(painter, circle.left(), circle.top(), circle.width(), circle.height(), srcLeft, srcTop, srcWidth,
                     srcHeight);
    painter.restore();

    // The outline is drawn after the clip is restored, so the ellipse clip does not cut it.
    // Shrinking the rectangle by one keeps the one-pixel pen inside the circle's rectangle.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 255, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(0, 0, -1, -1));
    painter.restore();
    return true;
}
