/*
 * A label that paints its own background, text colour and font, and can flash on a QTimer. OnTimer
 * flips m_flashOn, which paintedBackground reads in Background mode. In Text mode the tick swaps
 * the text instead. stopFlash restores the text that startFlash saved.
 */
#include "settings/ui/ColourLabel.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QTimer>

namespace {

// Only red, green and blue cross between QColor and COLORREF; alpha is dropped.
COLORREF colourRef(const QColor &colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

QColor qColour(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF buttonFace()
{
    return colourRef(QPalette().color(QPalette::Button));
}

} // namespace

CColourLabel::CColourLabel(QWidget *parent)
    : QLabel(parent), m_textColour(colourRef(QPalette().color(QPalette::WindowText))), m_backgroundColour(buttonFace()),
      m_fontDescription(QFontDatabase::systemFont(QFontDatabase::GeneralFont)), m_font(m_fontDescription),
      m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &CColourLabel::OnTimer);
}

void CColourLabel::SetText(const QString &text)
{
    setText(text);
}

void CColourLabel::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    repaint();
}

void CColourLabel::SetBkColor(COLORREF colour)
{
    m_backgroundColour = colour;
    update();
}

void CColourLabel::SetFont(const QFont &font)
{
    m_font = font;
    repaint();
}

void CColourLabel::SetFontSize(int points)
{
    m_fontDescription.setPointSize(points);
    ReconstructFont();
    repaint();
}

void CColourLabel::ReconstructFont()
{
    m_font = m_fontDescription;
}

void CColourLabel::startFlash(int intervalMs)
{
    // The text is saved only when the timer is not yet running, so restarting a running flash
    // keeps the original text rather than a blanked one.
    if (!m_timer->isActive())
        m_textBeforeFlash = text();
    m_timer->start(intervalMs);
}

void CColourLabel::stopFlash()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_flashOn = false;
    setText(m_textBeforeFlash);
    update();
}

void CColourLabel::OnTimer()
{
    const bool wasOn = m_flashOn;
    m_flashOn = !m_flashOn;
    if (m_flashMode == FlashMode::Text)
        setText(wasOn ? m_flashText : QString());
    if (m_flashMode == FlashMode::Background)
        repaint();
}

COLORREF CColourLabel::paintedBackground() const
{
    // In Background mode the off phase paints the palette's button colour. Any other mode, or the
    // on phase, paints m_backgroundColour.
    return m_flashMode == FlashMode::Background && !m_flashOn ? buttonFace() : m_backgroundColour;
}

void CColourLabel::paintEvent(QPaintEvent *)
{
    // Replaces QLabel's painting. The background fills the whole widget, and the text is drawn
    // with m_font and m_textColour inside the contents rect, using the label's alignment.
    QPainter painter(this);
    painter.fillRect(rect(), qColour(paintedBackground()));
    painter.setFont(m_font);
    painter.setPen(qColour(m_textColour));
    painter.drawText(contentsRect(), int(alignment()), text());
}
