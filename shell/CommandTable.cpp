/*
 * Turns the command catalog into one QAction per command, plus a window shortcut per key, all
 * triggering execute(). Menus are then built from the layouts. Main actions must exist before any
 * menu is built, because menus reuse them through action(id). A command runs through
 * CommandRouter, then every action of that id is refreshed from queryState and commandExecuted is
 * emitted. Each menu refreshes its own actions as it opens, and updateAll refreshes every catalog
 * command.
 */
#include "shell/CommandTable.h"

#include "shell/CommandRouter.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

// The id an action sends; 0 for separators and popup titles.
int commandIdOf(const QAction *action)
{
    // Actions without data, such as separators and popup actions, read as 0 here.
    return action->data().toInt();
}

QList<QKeySequence> keySequences(const char *keys)
{
    QList<QKeySequence> sequences;
    // For example, the text "Ctrl+O;Ctrl+Shift+O" gives two sequences. Empty pieces are skipped,
    // so "" gives none.
    for (const QString &key : QString::fromUtf8(keys).split(u';', Qt::SkipEmptyParts))
        sequences.append(QKeySequence::fromString(key, QKeySequence::PortableText));
    return sequences;
}

} // namespace

CommandTable::CommandTable(CommandRouter &router, QWidget *shortcutHost) : QObject(shortcutHost), m_router(router)
{
    for (const CommandInfo &info : commandCatalog()) {
        QAction *action = createAction(info, QString::fromUtf8(info.caption));
        if (info.icon)
            action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QString::fromUtf8(info.icon))));
        m_actions[info.id] = action;
        createAccelerators(info, shortcutHost);
    }
    // The menus are built without a parent widget and are kept alive by these members.
    m_contextMenu.reset(buildMenu(contextMenuLayout(), nullptr));
    m_toolbarMenu.reset(buildMenu(toolbarMenuLayout(), nullptr));
    for (const MenuEntry &popup : mainMenuLayout())
        m_mainMenus.emplace_back(buildMenu(popup, nullptr));
}

CommandTable::~CommandTable() = default;

QAction *CommandTable::createAction(const CommandInfo &info, const QString &caption)
{
    auto *action = new QAction(caption, this);
    action->setData(info.id);
    action->setCheckable(info.checkable);
    // The text before the first newline becomes the status tip, and the text after it becomes the
    // tooltip. For example, "Open a file\nOpen" gives the status tip "Open a file" and the tooltip
    // "Open".
    const QStringList prompt = QString::fromUtf8(info.prompt).split(u'\n');
    action->setStatusTip(prompt.value(0));
    if (prompt.size() > 1)
        action->setToolTip(prompt.value(1));
    const int id = info.id;
    // Going through execute(), not the router, keeps the refresh and the signal on every trigger.
    connect(action, &QAction::triggered, this, [this, id] { execute(id); });
    return action;
}

// Separate from the actions: a menu shows only the key text its caption holds, and a key works even
// while the last update pass left the action disabled.
void CommandTable::createAccelerators(const CommandInfo &info, QWidget *host)
{
    const int id = info.id;
    for (const QKeySequence &key : keySequences(info.keys)) {
        auto *accelerator = new QShortcut(key, host);
        // Active whenever the host's window is active, whatever widget has focus.
        accelerator->setContext(Qt::WindowShortcut);
        connect(accelerator, &QShortcut::activated, this, [this, id] { execute(id); });
        // Several keys per id are allowed, which is why keysOf returns a list.
        m_accelerators.emplace(id, accelerator);
    }
}

QMenu *CommandTable::buildMenu(const MenuEntry &popup, QWidget *parent)
{
    auto *menu = new QMenu(QString::fromUtf8(popup.caption), parent);
    for (const MenuEntry &entry : popup.items) {
        switch (entry.kind) {
        case MenuEntry::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Popup:
            // The sub-menu is parented to this menu, which owns it.
            menu->addMenu(buildMenu(entry, menu));
            break;
        case MenuEntry::Command:
            if (entry.caption) {
                // The entry's id must be in the catalog, because the lookup result is dereferenced
                // without a check. The copy shares the id and icon, and m_copies lets afterCommand
                // and updateAll refresh it too.
                QAction *copy = createAction(*findCommand(entry.id), QString::fromUtf8(entry.caption));
                copy->setIcon(action(entry.id)->icon());
                m_copies.emplace(entry.id, copy);
                menu->addAction(copy);
            } else {
                // One QAction can sit in several menus, so its state is shared among them.
                menu->addAction(action(entry.id));
            }
            break;
        }
    }
    // The captured menu's own action list is refreshed each time it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateActions(menu->actions()); });
    return menu;
}

QAction *CommandTable::action(int id) const
{
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QList<QAction *> CommandTable::actionsOf(int id) const
{
    QList<QAction *> actions;
    if (QAction *main = action(id))
        actions.append(main);
    auto [first, last] = m_copies.equal_range(id);
    for (auto it = first; it != last; ++it)
        actions.append(it->second);
    return actions;
}

QList<QKeySequence> CommandTable::keysOf(int id) const
{
    QList<QKeySequence> keys;
    auto [first, last] = m_accelerators.equal_range(id);
    for (auto it = first; it != last; ++it)
        keys.append(it->second->key());
    return keys;
}

std::vector<int> CommandTable::ids() const
{
    std::vector<int> ids;
    for (const CommandInfo &info : commandCatalog())
        ids.push_back(info.id);
    return ids;
}

void CommandTable::fillMenuBar(QMenuBar *bar)
{
    for (const auto &menu : m_mainMenus)
        bar->addMenu(menu.get());
}

void CommandTable::updateActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions)
        if (const int id = commandIdOf(action))
            apply(m_router.queryState(id), action);
}

void CommandTable::updateAll()
{
    for (const CommandInfo &info : commandCatalog()) {
        // One query per command, applied to the main action and to every caption copy.
        const CmdUI ui = m_router.queryState(info.id);
        for (QAction *action : actionsOf(info.id))
            apply(ui, action);
    }
}

void CommandTable::apply(const CmdUI &ui, QAction *action)
{
    action->setEnabled(ui.enabled().value_or(true));
    // A lone group makes Qt draw the action's check as a radio dot. ExclusiveOptional lets the
    // handler uncheck it again. The group is made once, the first time the action is reported as
    // radio.
    if (ui.radio() && !action->actionGroup()) {
        auto *group = new QActionGroup(action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(action);
    }
    // An action becomes checkable as soon as a handler sets a check, even if its catalog row is
    // not checkable.
    if (ui.checked()) {
        action->setCheckable(true);
        action->setChecked(*ui.checked());
    }
    if (ui.text())
        action->setText(*ui.text());
}

void CommandTable::execute(int id)
{
    m_router.execute(id);
    afterCommand(id);
}

void CommandTable::sendToView(int id)
{
    // Only the view and its document are asked, matching the View target of panel buttons.
    m_router.executeInView(id);
    afterCommand(id);
}

void CommandTable::send(int id)
{
    // Takes the full route, as the Frame target of panel buttons requires.
    execute(id);
}

void CommandTable::afterCommand(int id)
{
    // A checkable action flips its own mark when triggered; the handlers' answer decides it.
    updateActions(actionsOf(id));
    emit commandExecuted(id);
}
