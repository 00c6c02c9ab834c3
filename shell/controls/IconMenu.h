#pragma once
// A flat menu in the workstation's teal: a light highlight for the chosen entry, greyed entries in
// a lightened grey, icons taken from a toolbar by command number. Qt draws the icons, check
// marks, greyed icons and the aligned shortcut texts.

#include <QColor>
#include <QMenu>

class QToolBar;

// Each of red, green and blue moved toward 255 by `t` (truncated); `t` outside (0, 1] changes nothing.
QColor lightenColour(const QColor &colour, double t);

class IconMenu : public QMenu {
    Q_OBJECT
public:
    static QColor itemAreaColour() { return QColor(45, 145, 148); }
    static QColor bandColour() { return lightenColour(itemAreaColour(), 0.35); }

    explicit IconMenu(QWidget *parent = nullptr);

    // An entry sending `commandId`, with the icon of that command's button on `toolBar` when it has one.
    QAction *addIconItem(const QString &text, int commandId, const QToolBar *toolBar = nullptr);
    // The sub-menu of the entry at `position`; null when there is no such entry or it has none.
    QMenu *subMenuAt(int position) const;
    // The command number of an entry made by addIconItem, -1 for any other action.
    static int commandOf(const QAction *action);

private:
    void applyColours();
};
