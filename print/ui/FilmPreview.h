#pragma once
// The film page: the current page of the film image set in that set's rows and columns. A click
// on an image makes it current. It owns nothing; the film print dialog hands it the set.

#include "platform/WinTypes.h"

#include <QFrame>

class CImageSet;

class CFilmPreview : public QFrame {
public:
    explicit CFilmPreview(QWidget *parent = nullptr);

    void SetImageSet(CImageSet *pImageSet);
    CImageSet *imageSet() const { return m_pImageSet; }

    // The page as it is painted now.
    QImage picture();
    // The cell under `point` (preview coordinates) counted from the set's first cell; -1 for none.
    int hitTest(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    CRect pageRect() const;
    void drawPage(QPaintDevice &device);

    CImageSet *m_pImageSet = nullptr;
};
