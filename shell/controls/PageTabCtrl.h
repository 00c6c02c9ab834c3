#pragma once
// Tabs that show one page per tab. The page follows the current tab however it changed: mouse,
// keyboard or code.

#include <QTabWidget>

class PageTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageTabCtrl(QWidget *parent = nullptr);

    // Answers the new tab's index; the tab control owns `page`.
    int addPage(QWidget *page, const QString &caption);
};
