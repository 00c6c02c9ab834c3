#pragma once
// The view's picture of a page, composed off-screen: what one paint of the view copies to the window.
// Needs no widget, so it can be measured and checked on its own.

#include "platform/WinTypes.h"

#include <QImage>
#include <QSize>

#include <vector>

class CImageCell;
class CImageSet;

// The magnifier the view draws over the page while the left button is held in magnifier mode.
struct MagnifierState {
    bool on = false;
    float factor = 2.0f;
    CPoint point;         // the last mouse point, window pixels
    CSize size{200, 200}; // width and height, window pixels
};

// Draws the visible page of `set` for a client area of `size` window pixels into `buffer` (made anew
// only when its size changes; `ratio` device pixels per window pixel), then the magnifier while on.
// Nothing happens for an empty size.
void ComposeViewPage(QImage &buffer, CImageSet &set, const QSize &size, qreal ratio, const MagnifierState &magnifier);

// Draws again, into a buffer that holds the page of `set` for `size` as ComposeViewPage left it,
// only what the cells in `changed` cover; the rest of the picture is kept.
void ComposeViewCells(QImage &buffer, CImageSet &set, const QSize &size,
                      const std::vector<const CImageCell *> &changed);
