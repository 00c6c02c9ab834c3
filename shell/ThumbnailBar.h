#pragma once
// The thumbnail bar: a docked bar holding one tab whose page, the canvas, shows every image of the
// active document's image set as a thumbnail in the best layout for the canvas's size. A click on a
// thumbnail makes that image current. Neither class keeps images: both reach the image set they
// are given whenever they paint or hit-test.

#include "platform/WinTypes.h"

#include <QDockWidget>
#include <QImage>
#include <QWidget>

class CImageSet;
class CThumbnailBar;
class QTabWidget;

class CThumbnailCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CThumbnailCanvas(CThumbnailBar *bar, QWidget *parent = nullptr);

    // The image set to show; nullptr (no active document) shows nothing but the background.
    void setImageSet(const CImageSet *imageSet);
    const CImageSet *imageSet() const { return m_imageSet; }

    // Repaints every thumbnail at the next paint; bCurrentOnly is accepted for the callers' sake
    // and changes nothing.
    void Redraw(bool bCurrentOnly);
    // Redraws only the cell frames over the thumbnails already drawn, so the red frame follows the
    // current image without rendering the thumbnails again.
    void DrawNow();

    // The canvas as it would be painted now (the back buffer brought up to date).
    QImage picture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    CRect clientRect() const;
    void bringBufferUpToDate();

    CThumbnailBar *m_bar;
    const CImageSet *m_imageSet = nullptr;
    QImage m_buffer;
    bool m_bufferStale = true;
};

class CThumbnailBar : public QDockWidget {
    Q_OBJECT
public:
    // Caption and command id under which the main frame docks and toggles the bar.
    static constexpr int kBarId = 32772;

    explicit CThumbnailBar(QWidget *parent = nullptr);

    // The image set of the active document, or nullptr when there is none (clicks then do nothing).
    void setImageSet(CImageSet *imageSet);
    CImageSet *imageSet() const { return m_imageSet; }

    // The label of the bar's only tab.
    void SetLabel(const QString &strLabel);
    QString label() const;

    // Background and text colours of the bar (the SYSCOLOR view background and font colours).
    void setColours(COLORREF background, COLORREF text);
    COLORREF backgroundColour() const { return m_crBackground; }

    CThumbnailCanvas *canvas() const { return m_canvas; }
    QTabWidget *tabs() const { return m_tabs; }

    // A press at `point` in the canvas's client coordinates: the thumbnail under it becomes the
    // current image unless it already is. Nothing happens outside the canvas or without an image set.
    void OnCanvasClicked(const QPoint &point);

signals:
    // The image at `index` became current through a click; the view follows it.
    void imageSelected(int index);

private:
    void applyColours();

    QTabWidget *m_tabs = nullptr;
    CThumbnailCanvas *m_canvas = nullptr;
    CImageSet *m_imageSet = nullptr;
    COLORREF m_crBackground = 9736493; // RGB(45, 145, 148)
    COLORREF m_crText = 0;
};
