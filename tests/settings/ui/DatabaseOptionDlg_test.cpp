// The database option page: greyed unless enabled before it is shown, and it stores nothing.
#include "settings/ui/DatabaseOptionDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Collects the page's input widgets of the five kinds tested below, and the page is expected to
// hold seven of them.
QList<QWidget *> controls(const CDatabaseOptionDlg &page)
{
    QList<QWidget *> all;
    for (QWidget *widget : page.findChildren<QWidget *>())
        if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QComboBox *>(widget) ||
            qobject_cast<QLineEdit *>(widget) || qobject_cast<QListWidget *>(widget) ||
            qobject_cast<QPushButton *>(widget))
            all.append(widget);
    return all;
}

TEST(DatabaseOptionPage, ShownWithoutBeingEnabledEveryControlIsGreyed)
{
    CDatabaseOptionDlg page;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("数据库选项"));
    // The controls are checked only after show(), because they must stay greyed when
    // setControlsEnabled was never called before the page appears.
    page.show();
    const QList<QWidget *> all = controls(page);
    EXPECT_EQ(all.size(), 7);
    for (QWidget *control : all)
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
}

TEST(DatabaseOptionPage, EnabledItsControlsWorkAndItsButtonsDoNothing)
{
    CDatabaseOptionDlg page;
    page.setControlsEnabled(true);
    page.show();
    for (QWidget *control : controls(page))
        EXPECT_TRUE(control->isEnabled());
    // Every push button is clicked, and the page staying visible shows that none of them closes
    // it.
    for (QPushButton *button : page.findChildren<QPushButton *>())
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(page.isVisible());
}

} // namespace
