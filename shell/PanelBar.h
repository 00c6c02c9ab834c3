#pragma once
// The bar at the left edge of the main window that stacks the tool panels under titled headers,
// like an accordion: a click on a header expands its panel below it and collapses the others, a
// click on the expanded panel's header collapses it. Panels are found by their caption.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

class QStatusBar;
class QToolBar;

class CPanelBar : public QWidget {
    Q_OBJECT
public:
    // Width from SYSFONT/VIEW_TOOLBAR_WIDTH of the settings file (g_strIniPath); colours from the
    // SYSCOLOR globals as they are now.
    explicit CPanelBar(QWidget *parent = nullptr);

    // A toolbar moves every header 20 pixels down; the status bar changes nothing.
    void SetFrameBars(QToolBar *toolBar, QStatusBar *statusBar);

    // Takes `panel` as a hidden child under a new collapsed header; `bitmap` (may be null) is drawn
    // at the header's left end. The new panel's index.
    int AddPanel(const QString &caption, const QPixmap &bitmap, QWidget *panel);
    // Expands (or collapses) the panels captioned `caption` and collapses every other one.
    void ExpandPanel(const QString &caption, bool bExpand);
    // The first panel captioned `caption`, or nullptr.
    QWidget *FindPanel(const QString &caption) const;
    // As FindPanel, and nullptr too when that panel is not a T.
    template <typename T> T *findPanel(const QString &caption) const { return qobject_cast<T *>(FindPanel(caption)); }

    int barWidth() const { return m_nBarWidth; }
    int panelCount() const { return int(m_panels.size()); }
    QString caption(int index) const { return m_panels.at(size_t(index)).caption; }
    bool isExpanded(int index) const { return m_panels.at(size_t(index)).expanded; }
    QRect headerRect(int index) const { return m_panels.at(size_t(index)).header; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct PanelInfo {
        QString caption;
        QPixmap bitmap;
        QRect header;
        int offset = 0;
        bool expanded = false;
        QWidget *panel = nullptr;
    };

    // Places the headers and shows the expanded panel below its header.
    void layoutPanels();
    // The caption of the header strictly containing `point`, toggled; empty when none.
    bool HitTestHeader(const QPoint &point, QString &caption);
    void clickAt(QMouseEvent *event);
    void drawHeader(QPainter &painter, const PanelInfo &info) const;

    std::vector<PanelInfo> m_panels;
    int m_nBarWidth = 0;
    QColor m_background;
    QColor m_headerColour;
    QColor m_captionColour;
    QToolBar *m_toolBar = nullptr;
};
