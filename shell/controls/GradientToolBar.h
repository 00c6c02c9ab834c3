#pragma once
// A toolbar on a left-to-right colour gradient, with an optional check group (a click checks one
// member and unchecks the others) and a right-click menu.

#include <QColor>
#include <QToolBar>

class QActionGroup;

// The colour of column `x` of a gradient `width` wide: per channel ((width - x) * start + x * end) /
// width, truncated. Column 0 is `start`; `end` itself is never reached; equal ends give one colour.
QColor gradientColumnColour(const QColor &start, const QColor &end, int x, int width);

class GradientToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit GradientToolBar(QWidget *parent = nullptr);

    void setGradient(const QColor &start, const QColor &end);
    void clearGradient();
    bool hasGradient() const { return m_gradient; }
    // A fixed bar keeps the height its owner gives it instead of fitting its buttons.
    void setFixed(bool fixed);
    // Makes `members` checkable and mutually exclusive; other buttons keep working as before.
    void setCheckGroup(const QList<QAction *> &members);
    QActionGroup *checkGroup() const { return m_group; }
    // Shown on a right click; null shows nothing. The bar does not own it.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool m_gradient = false;
    QColor m_start;
    QColor m_end;
    bool m_fixed = false;
    QActionGroup *m_group = nullptr;
    QMenu *m_contextMenu = nullptr;
};
