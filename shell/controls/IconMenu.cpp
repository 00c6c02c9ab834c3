/*
 * Builds a QMenu whose palette is recoloured once, at construction, using lightenColour for the
 * highlight, the band and the greyed text. Each entry is tagged with a command number in its data.
 * addIconItem uses that tag to borrow icons from a toolbar whose buttons carry the same numbers,
 * and commandOf reads the tag back.
 */
#include "shell/controls/IconMenu.h"

#include <QToolBar>

QColor lightenColour(const QColor &colour, double t)
{
    // Written as a negated range test so that NaN, which fails every comparison, also leaves the
    // colour unchanged.
    if (!(t > 0.0 && t <= 1.0))
        return colour;
    // At t 0.85, red 45 becomes int(45 + 0.85 * 210) = 223.
    const auto lift = [t](int channel) { return int(channel + t * (255 - channel)); };
    return QColor(lift(colour.red()), lift(colour.green()), lift(colour.blue()));
}

IconMenu::IconMenu(QWidget *parent) : QMenu(parent)
{
    applyColours();
}

void IconMenu::applyColours()
{
    QPalette colours = palette();
    // Read before the palette is changed, so the lightened highlight starts from the original
    // active colour.
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    colours.setColor(QPalette::Window, itemAreaColour());
    colours.setColor(QPalette::Button, bandColour());
    colours.setColor(QPalette::Highlight, lightenColour(highlight, 0.85));
    // Highlighted entries keep the ordinary window text colour, which stays readable on the pale
    // highlight.
    colours.setColor(QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::WindowText));
    const QColor greyed = lightenColour(colours.color(QPalette::Disabled, QPalette::WindowText), 0.55);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, greyed);
    colours.setColor(QPalette::Disabled, QPalette::Text, greyed);
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, greyed);
    setPalette(colours);
}

QAction *IconMenu::addIconItem(const QString &text, int commandId, const QToolBar *toolBar)
{
    QAction *entry = addAction(text);
    entry->setData(commandId);
    if (!toolBar)
        return entry;
    for (const QAction *button : toolBar->actions()) {
        if (commandOf(button) == commandId && !button->icon().isNull()) {
            entry->setIcon(button->icon());
            break;
        }
    }
    return entry;
}

QMenu *IconMenu::subMenuAt(int position) const
{
    const QList<QAction *> entries = actions();
    if (position < 0 || position >= entries.size())
        return nullptr;
    return entries[position]->menu();
}

int IconMenu::commandOf(const QAction *action)
{
    bool isNumber = false;
    const int command = action->data().toInt(&isNumber);
    return isNumber ? command : -1;
}
