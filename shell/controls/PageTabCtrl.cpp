/*
 * Builds a tab control whose tab bar takes focus by both Tab and click, and adds each page through
 * the base class's addTab, so the page's index comes back unchanged.
 */
#include "shell/controls/PageTabCtrl.h"

#include <QTabBar>

PageTabCtrl::PageTabCtrl(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setFocusPolicy(Qt::StrongFocus);
}

int PageTabCtrl::addPage(QWidget *page, const QString &caption)
{
    return addTab(page, caption);
}
