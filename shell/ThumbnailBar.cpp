/*
 * A tab widget holds the canvas as its only page, and the canvas paints the image set through a
 * back buffer. Every paint goes through bringBufferUpToDate, which renders the whole set again
 * only when the buffer is marked stale or its size no longer matches the canvas. Redraw only sets
 * that mark. A left click travels from the canvas to the bar, which hit-tests the set, selects the
 * image, refreshes the canvas with DrawNow and emits imageSelected.
 */
#include "shell/ThumbnailBar.h"

#include "image/display/ImageSet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>

namespace {

QColor toQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The tab's picture: four small framed images.
QIcon thumbnailTabIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(64, 64, 64));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            // The boxes start at 1 and at 8 in each direction, and each framed box covers 7
            // pixels, so the last one ends at pixel 14 of the 16-pixel picture.
            const QRect box(1 + column * 7, 1 + row * 7, 6, 6);
            painter.fillRect(box, QColor(200, 200, 200));
            painter.drawRect(box);
        }
    return QIcon(picture);
}

} // namespace

CThumbnailCanvas::CThumbnailCanvas(CThumbnailBar *bar, QWidget *parent) : QWidget(parent), m_bar(bar)
{
    // The back buffer covers the whole canvas, so nothing is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(16, 16);
}

void CThumbnailCanvas::setImageSet(const CImageSet *imageSet)
{
    m_imageSet = imageSet;
    Redraw(false);
}

void CThumbnailCanvas::Redraw(bool /*bCurrentOnly*/)
{
    m_bufferStale = true;
    update();
}

void CThumbnailCanvas::DrawNow()
{
    // Drawing over the old buffer only works while it holds a full rendering of this set at this
    // size; otherwise a full repaint is scheduled instead.
    if (m_bufferStale || m_buffer.size() != size() || !m_imageSet) {
        Redraw(false);
        return;
    }
    QPainter painter(&m_buffer);
    m_imageSet->DrawAll(painter, clientRect(), false, true);
    update();
}

QImage CThumbnailCanvas::picture()
{
    bringBufferUpToDate();
    return m_buffer;
}

CRect CThumbnailCanvas::clientRect() const
{
    return CRect(0, 0, width(), height());
}

void CThumbnailCanvas::bringBufferUpToDate()
{
    if (!m_bufferStale && m_buffer.size() == size())
        return;
    // The buffer is allocated again only when the size changes; a stale buffer of the right size
    // is drawn over where it is.
    if (m_buffer.size() != size())
        m_buffer = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&m_buffer);
    if (m_imageSet)
        m_imageSet->DrawAll(painter, clientRect(), false, false);
    else
        painter.fillRect(m_buffer.rect(), Qt::black);
    m_bufferStale = false;
}

void CThumbnailCanvas::paintEvent(QPaintEvent * /*event*/)
{
    bringBufferUpToDate();
    QPainter painter(this);
    painter.drawImage(0, 0, m_buffer);
}

void CThumbnailCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bar->OnCanvasClicked(event->position().toPoint());
    // The press is accepted whatever the button, so it never reaches the parent; only the left
    // button selects an image.
    event->accept();
}

CThumbnailBar::CThumbnailBar(QWidget *parent) : QDockWidget(QStringLiteral("缩略图"), parent)
{
    setObjectName(QStringLiteral("ThumbnailBar"));
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    m_tabs = new QTabWidget(this);
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    m_canvas = new CThumbnailCanvas(this, m_tabs);
    m_tabs->addTab(m_canvas, thumbnailTabIcon(), QStringLiteral("简图"));
    m_tabs->setCurrentIndex(0);
    setWidget(m_tabs);
    setMinimumWidth(80);
    applyColours();
}

void CThumbnailBar::setImageSet(CImageSet *imageSet)
{
    m_imageSet = imageSet;
    m_canvas->setImageSet(imageSet);
}

void CThumbnailBar::SetLabel(const QString &strLabel)
{
    m_tabs->setTabText(0, strLabel);
}

QString CThumbnailBar::label() const
{
    return m_tabs->tabText(0);
}

void CThumbnailBar::setColours(COLORREF background, COLORREF text)
{
    m_crBackground = background;
    m_crText = text;
    applyColours();
}

void CThumbnailBar::applyColours()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(m_crBackground));
    colours.setColor(QPalette::Base, toQColor(m_crBackground));
    colours.setColor(QPalette::Button, toQColor(m_crBackground));
    colours.setColor(QPalette::WindowText, toQColor(m_crText));
    colours.setColor(QPalette::ButtonText, toQColor(m_crText));
    colours.setColor(QPalette::Text, toQColor(m_crText));
    setPalette(colours);
    setAutoFillBackground(true);
    // The tab widget fills its own background too, so the bar's colours show behind the tabs and
    // not only around them.
    m_tabs->setAutoFillBackground(true);
}

void CThumbnailBar::OnCanvasClicked(const QPoint &point)
{
    const CRect area(0, 0, m_canvas->width(), m_canvas->height());
    // The point is checked against the same client area that the hit test then uses.
    if (!m_imageSet || !area.PtInRect(CPoint(point.x(), point.y())))
        return;
    const int index = m_imageSet->HitTest(area, point.x(), point.y(), true);
    // A negative index means no thumbnail was hit; a click on the current image changes nothing
    // and emits nothing.
    if (index < 0 || index == m_imageSet->GetCurrentIndex())
        return;
    if (!m_imageSet->SelectImage(index, false))
        return;
    // The canvas is refreshed only after the selection succeeds, so it shows the new current
    // image; the signal follows the refresh.
    m_canvas->DrawNow();
    emit imageSelected(index);
}
