/*
 * Paints a toolbar as a horizontal colour gradient, one pixel column at a time by
 * gradientColumnColour, and falls back to the normal toolbar drawing when no gradient is set. The
 * setters store state and ask for a repaint or a relayout. sizeHint fits the height to the first
 * button unless the bar is fixed.
 */
#include "shell/controls/GradientToolBar.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>

QColor gradientColumnColour(const QColor &start, const QColor &end, int x, int width)
{
    // One division for both parts: two truncated quotients would shade a one-colour gradient.
    const auto mix = [x, width](int from, int to) { return ((width - x) * from + x * to) / width; };
    // With red going from 0 to 255 over a width of 4, column 2 gets (2 * 0 + 2 * 255) / 4 = 127.
    return QColor(mix(start.red(), end.red()), mix(start.green(), end.green()), mix(start.blue(), end.blue()));
}

GradientToolBar::GradientToolBar(QWidget *parent) : QToolBar(parent) {}

void GradientToolBar::setGradient(const QColor &start, const QColor &end)
{
    m_gradient = true;
    m_start = start;
    m_end = end;
    update();
}

void GradientToolBar::clearGradient()
{
    m_gradient = false;
    update();
}

void GradientToolBar::setFixed(bool fixed)
{
    m_fixed = fixed;
    updateGeometry();
}

void GradientToolBar::setCheckGroup(const QList<QAction *> &members)
{
    // Any earlier group is deleted and replaced, so only one group is live at a time.
    delete m_group;
    m_group = new QActionGroup(this);
    m_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction *member : members) {
        member->setCheckable(true);
        m_group->addAction(member);
    }
}

QSize GradientToolBar::sizeHint() const
{
    QSize hint = QToolBar::sizeHint();
    const QList<QAction *> buttons = actions();
    if (m_fixed || buttons.isEmpty())
        return hint;
    if (const QWidget *first = widgetForAction(buttons.first()))
        hint.setHeight(first->sizeHint().height() + 5);
    return hint;
}

void GradientToolBar::paintEvent(QPaintEvent *event)
{
    if (!m_gradient) {
        QToolBar::paintEvent(event);
        return;
    }
    const int w = width();
    // This also keeps gradientColumnColour from dividing by zero.
    if (w <= 0)
        return;
    // One row of columns, stretched down the bar's height.
    QImage row(w, 1, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x)
        row.setPixelColor(x, 0, gradientColumnColour(m_start, m_end, x, w));
    QPainter painter(this);
    painter.drawImage(QRect(0, 0, w, height()), row);
}

void GradientToolBar::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu)
        m_contextMenu->popup(event->globalPos());
    // Accepted even without a menu, so the right click does not pass on to the parent widget.
    event->accept();
}
