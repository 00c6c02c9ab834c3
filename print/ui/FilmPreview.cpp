/*
 * Paints the film image set's current page and maps clicks back to its cells. The page is first
 * drawn black into an off-screen image the size of the frame's contents, and the set is drawn over
 * it. That image is then copied inside the frame border. Page coordinates start at the contents'
 * top-left corner, so hit tests shift the click point by the frame border before asking the set.
 */
#include "print/ui/FilmPreview.h"

#include "image/display/ImageSet.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

CFilmPreview::CFilmPreview(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The page covers the whole area, so nothing is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CFilmPreview::SetImageSet(CImageSet *pImageSet)
{
    m_pImageSet = pImageSet;
    update();
}

QImage CFilmPreview::picture()
{
    // The image takes the contents size, not the widget size, so the frame border stays outside
    // the page the set draws on.
    QImage page(contentsRect().size(), QImage::Format_RGB32);
    drawPage(page);
    return page;
}

int CFilmPreview::hitTest(const QPoint &point) const
{
    if (m_pImageSet == nullptr)
        return -1;
    // With contents starting at (2, 2), a click at (15, 20) reaches the set as (13, 18), in the
    // same coordinates used for drawing.
    const QPoint inPage = point - contentsRect().topLeft();
    return m_pImageSet->HitTest(pageRect(), inPage.x(), inPage.y(), false);
}

CRect CFilmPreview::pageRect() const
{
    return CRect(0, 0, contentsRect().width(), contentsRect().height());
}

void CFilmPreview::drawPage(QPaintDevice &device)
{
    QPainter painter(&device);
    // Filled first: without a set, or where the set leaves a place empty, the page stays black.
    painter.fillRect(QRect(0, 0, device.width(), device.height()), Qt::black);
    if (m_pImageSet != nullptr)
        m_pImageSet->Draw(painter, pageRect(), false, false, false);
}

void CFilmPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // A frame too small for any contents gets only its border; no zero-sized image is made.
    if (contentsRect().isEmpty())
        return;
    const QImage page = picture();
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), page);
}

void CFilmPreview::mousePressEvent(QMouseEvent *event)
{
    const int index = hitTest(event->position().toPoint());
    // hitTest gives -1 without a set, so the set is only dereferenced once index is 0 or more. A
    // click on the current cell, or a refused selection, causes no repaint.
    if (index >= 0 && index != m_pImageSet->GetCurrentIndex() && m_pImageSet->SelectImage(index, false))
        update();
    QFrame::mousePressEvent(event);
}
