/*
 * Draws a fixed-width column of panel headers and opens panels below their headers. AddPanel
 * parents and hides each panel, and ExpandPanel or a left click decides which one is open.
 * layoutPanels recomputes every header rectangle and panel geometry, which paintEvent then draws.
 * The width and colours are read from the profile and the program globals once, at construction.
 */
#include "shell/PanelBar.h"

#include "settings/ProfileSettings.h"
#include "shell/AppGlobals.h"
#include "shell/PanelStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kHeaderInset = 10;
constexpr int kHeaderStep = 30;
constexpr int kToolbarMargin = 20;
constexpr int kCornerSize = 10;
constexpr int kPanelGap = 10;
// The caption is centred over the header and the 30 pixels left of it.
constexpr int kCaptionShift = 30;
constexpr int kBarFontPoints = 12;

} // namespace

CPanelBar::CPanelBar(QWidget *parent)
    : QWidget(parent), m_nBarWidth(ProfileSettings(g_strIniPath).intValue(Setting::PanelBarWidth)),
      m_background(toQColor(g_crViewBk)), m_headerColour(toQColor(g_crViewForeground)),
      m_captionColour(toQColor(g_nViewFontToolbar))
{
    setFont(QFont(QStringLiteral("宋体"), kBarFontPoints));
    // The width is fixed to the profile's value; the header height in layoutPanels is a tenth of
    // it.
    setFixedWidth(m_nBarWidth);
    setMinimumHeight(200);
}

void CPanelBar::SetFrameBars(QToolBar *toolBar, QStatusBar *)
{
    m_toolBar = toolBar;
    layoutPanels();
}

int CPanelBar::AddPanel(const QString &caption, const QPixmap &bitmap, QWidget *panel)
{
    // A null panel still gets a header, which layoutPanels positions but never opens.
    if (panel) {
        panel->setParent(this);
        panel->hide();
    }
    PanelInfo info;
    info.caption = caption;
    info.bitmap = bitmap;
    // Headers sit kHeaderStep apart by index: panels 0, 1 and 2 get offsets -1, 29 and 59, before
    // the heights of open panels above them are added.
    info.offset = kHeaderStep * panelCount() - 1;
    info.panel = panel;
    m_panels.push_back(info);
    layoutPanels();
    return panelCount() - 1;
}

void CPanelBar::ExpandPanel(const QString &caption, bool bExpand)
{
    // Opens only the panel with that caption and closes every other one; bExpand false, or an
    // unknown caption, closes them all.
    for (PanelInfo &info : m_panels)
        info.expanded = info.caption == caption && bExpand;
    layoutPanels();
}

QWidget *CPanelBar::FindPanel(const QString &caption) const
{
    for (const PanelInfo &info : m_panels)
        if (info.caption == caption)
            return info.panel;
    return nullptr;
}

void CPanelBar::layoutPanels()
{
    // For example, a 200-pixel bar gives 20-pixel headers spanning x from 10 to 190.
    const int headerHeight = m_nBarWidth / 10;
    int y = 0;
    for (PanelInfo &info : m_panels) {
        const int top = y + (m_toolBar ? kToolbarMargin : 0) + info.offset;
        info.header = QRect(QPoint(kHeaderInset, top), QPoint(width() - kHeaderInset, top + headerHeight));
        if (!info.panel)
            continue;
        if (info.expanded) {
            const int height = info.panel->sizeHint().height();
            info.panel->setGeometry(info.header.left(), info.header.bottom() + 1,
                                    info.header.right() - info.header.left(), height);
            info.panel->show();
            // Each open panel pushes the headers after it down by its preferred height plus
            // kPanelGap.
            y += height + kPanelGap;
        } else {
            info.panel->hide();
        }
    }
    update();
}

void CPanelBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setFont(font());
    for (const PanelInfo &info : m_panels)
        drawHeader(painter, info);
}

void CPanelBar::drawHeader(QPainter &painter, const PanelInfo &info) const
{
    // Headers are rounded at the top corners only.
    const QRect &header = info.header;
    painter.setPen(m_headerColour);
    painter.setBrush(m_headerColour);
    painter.drawRoundedRect(header, kCornerSize / 2, kCornerSize / 2);
    // drawRoundedRect rounds all four corners; filling the bottom 10 pixels square again leaves
    // only the top rounded.
    painter.fillRect(QRect(QPoint(header.left(), header.bottom() - kCornerSize), header.bottomRight()), m_headerColour);
    painter.setPen(m_captionColour);
    const QRect captionRect(QPoint(header.left() - kCaptionShift, header.top() + 2), header.bottomRight());
    painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, info.caption);
    if (!info.bitmap.isNull())
        painter.drawPixmap(header.left() + 5, header.bottom() - info.bitmap.height(), info.bitmap);
}

bool CPanelBar::HitTestHeader(const QPoint &point, QString &caption)
{
    for (PanelInfo &info : m_panels) {
        const QRect &h = info.header;
        if (point.x() > h.left() && point.x() < h.right() && point.y() > h.top() && point.y() < h.bottom()) {
            // The panel is toggled as a side effect, so clicking an open header closes it; clickAt
            // then closes all the others.
            info.expanded = !info.expanded;
            caption = info.caption;
            return true;
        }
    }
    return false;
}

void CPanelBar::clickAt(QMouseEvent *event)
{
    QString hit;
    if (!HitTestHeader(event->position().toPoint(), hit)) {
        // The event is ignored so a click that misses every header goes on to the parent.
        event->ignore();
        return;
    }
    for (PanelInfo &info : m_panels)
        if (info.caption != hit)
            info.expanded = false;
    layoutPanels();
    event->accept();
}

void CPanelBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clickAt(event);
    else
        QWidget::mousePressEvent(event);
}

void CPanelBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click counts as one more click, so a quick double click toggles the header twice:
    // once on the press and again here.
    if (event->button() == Qt::LeftButton)
        clickAt(event);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CPanelBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Headers span the bar's width, so they are recomputed on every resize.
    layoutPanels();
}
