#pragma once
// The QActions of every command, built from the catalog, the menus made of them and the
// accelerators. A triggered action or accelerator goes through the router; before a menu opens its
// actions ask their update handlers.

#include "shell/CommandCatalog.h"

#include <QList>
#include <QObject>

#include <map>
#include <memory>
#include <vector>

class CommandRouter;
class CmdUI;
class QAction;
class QKeySequence;
class QShortcut;
class QMenu;
class QMenuBar;
class QWidget;

class CommandTable : public QObject {
    Q_OBJECT
public:
    // Accelerators are shortcuts of `shortcutHost` (the main window), so they work while the menu
    // bar is hidden; each asks its command's update handler when pressed.
    CommandTable(CommandRouter &router, QWidget *shortcutHost);
    ~CommandTable() override;

    // The action of `id` (caption of the main menu), or nullptr for an unknown id.
    QAction *action(int id) const;
    // Every action of `id`: the main one and the copies that other menus show with their own caption.
    QList<QAction *> actionsOf(int id) const;
    // The keys of `id`'s accelerators.
    QList<QKeySequence> keysOf(int id) const;
    // The ids of the catalog, in its order.
    std::vector<int> ids() const;

    // Adds the main menu's popups to `bar`.
    void fillMenuBar(QMenuBar *bar);
    // The view's context menu and the toolbar popup menu; owned by the table.
    QMenu *contextMenu() const { return m_contextMenu.get(); }
    QMenu *toolbarMenu() const { return m_toolbarMenu.get(); }

    // Asks the update handlers of these actions and applies their answers.
    void updateActions(const QList<QAction *> &actions);
    // Asks every command's update handler.
    void updateAll();

    // What a panel button does; the command has run when these return. sendToView reaches only the
    // view and its document (nothing without a view), send the whole route from the view on.
    void sendToView(int id);
    void send(int id);

signals:
    // After a command ran (or found no handler).
    void commandExecuted(int id);

private:
    QAction *createAction(const CommandInfo &info, const QString &caption);
    QMenu *buildMenu(const MenuEntry &popup, QWidget *parent);
    void apply(const CmdUI &ui, QAction *action);
    void execute(int id);
    void afterCommand(int id);
    void createAccelerators(const CommandInfo &info, QWidget *host);

    CommandRouter &m_router;
    std::map<int, QAction *> m_actions;
    std::multimap<int, QAction *> m_copies;
    std::multimap<int, QShortcut *> m_accelerators;
    std::vector<std::unique_ptr<QMenu>> m_mainMenus;
    std::unique_ptr<QMenu> m_contextMenu;
    std::unique_ptr<QMenu> m_toolbarMenu;
};
