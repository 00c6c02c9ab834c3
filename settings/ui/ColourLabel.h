#pragma once
// A text label with its own text colour, background colour and font, used as a colour and font
// sample. It can flash its text or its background on a timer; stopping the flash puts the text and
// background back. A click does nothing: the text is a sample, not something to open.

#include "platform/WinTypes.h"

#include <QFont>
#include <QLabel>

class QTimer;

class CColourLabel : public QLabel {
    Q_OBJECT

public:
    enum class FlashMode { None, Text, Background };

    explicit CColourLabel(QWidget *parent = nullptr);

    void SetText(const QString &text);
    // Repaints at once.
    void SetTextColor(COLORREF colour);
    COLORREF textColour() const { return m_textColour; }
    // Next repaint.
    void SetBkColor(COLORREF colour);
    COLORREF backgroundColour() const { return m_backgroundColour; }
    // Shows `font`; the label's own font description stays, so SetFontSize starts again from it.
    void SetFont(const QFont &font);
    // Sets the label's own font description to `points` and shows it.
    void SetFontSize(int points);
    // Shows the label's own font description.
    void ReconstructFont();
    const QFont &shownFont() const { return m_font; }

    // Text mode: the flash text shows in the on phase, nothing in the off phase. Background mode:
    // the button-face colour in the off phase.
    void setFlashMode(FlashMode mode) { m_flashMode = mode; }
    void setFlashText(const QString &text) { m_flashText = text; }
    void startFlash(int intervalMs);
    // Stops the timer and shows the text and background the label had before the flash.
    void stopFlash();
    bool flashOn() const { return m_flashOn; }
    // One tick: flips the flash phase.
    void OnTimer();
    // The colour the background is painted in now.
    COLORREF paintedBackground() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    COLORREF m_textColour;
    COLORREF m_backgroundColour;
    QFont m_fontDescription;
    QFont m_font;
    QString m_flashText;
    QString m_textBeforeFlash;
    bool m_flashOn = false;
    FlashMode m_flashMode = FlashMode::None;
    QTimer *m_timer = nullptr;
};
