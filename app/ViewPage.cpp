/*
 * Paints into a caller-owned QImage that persists between paints. ComposeViewPage draws the whole
 * page, and ComposeViewCells later repaints only some cells over it.
 */
#include "app/ViewPage.h"

#include "image/display/ImageGrid.h"
#include "image/display/ImageSet.h"

#include <QPainter>

void ComposeViewPage(QImage &buffer, CImageSet &set, const QSize &size, qreal ratio, const MagnifierState &magnifier)
{
    // The buffer is sized in device pixels: 800 x 600 at ratio 1.5 makes a 1200 x 900 buffer,
    // while drawing stays in window units through the device pixel ratio.
    const QSize pixels = size * ratio;
    if (pixels.isEmpty())
        return;
    if (buffer.size() != pixels) {
        buffer = QImage(pixels, QImage::Format_RGB32);
        buffer.setDevicePixelRatio(ratio);
    }
    QPainter painter(&buffer);
    set.Draw(painter, CRect(0, 0, size.width(), size.height()), false, false, false);
    if (magnifier.on)
        set.DrawMagnifier(painter, magnifier.factor, magnifier.point.x, magnifier.point.y, magnifier.size.cx,
                          magnifier.size.cy);
}

void ComposeViewCells(QImage &buffer, CImageSet &set, const QSize &size, const std::vector<const CImageCell *> &changed)
{
    QPainter painter(&buffer);
    set.GetGrid().DrawCells(painter, CRect(0, 0, size.width(), size.height()), changed);
}
