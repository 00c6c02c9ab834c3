/*
 * These tests check that CommandTable makes one QAction for each catalog command, plus extra
 * copies where another menu lists the command again. They check that it builds the menu bar,
 * context menu and toolbar menu to match their layouts, and that it binds each catalog key to a
 * window-wide QShortcut on the host. The helpers turn both a layout and a built menu into the same
 * indented outline and id list, so the two compare line by line. In each Table, the frame target
 * handles or updates what a test names. updateAll and opening a menu pull state from update
 * handlers, and triggering an action runs the route.
 */
#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "tests/shell/RecordingTarget.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A few rows of the menus as the user sees them: keys shown in the caption, and copies that carry
// their own caption.
const std::vector<std::pair<int, const char *>> kCaptionsAsWritten = {
    {Cmd::FileOpen, "打开(&O)...\tCtrl+O"},
    {Cmd::CineFirst, "第一帧(&F)\tCtrl+Home"},
    {Cmd::ViewFullScreen, "全屏显示(&F)\tEsc"},
    {Cmd::ImageNegative, "负片(&I)"},
};

// The outline a menu built from `popup` shows: two spaces per level, "----" for a separator, a
// command under its own caption where the layout gives one and under the catalog's otherwise.
void layoutOutline(const MenuEntry &popup, int depth, QStringList &lines)
{
    // Two spaces per level, so depth 2 gives four spaces.
    const QString indent(depth * 2, u' ');
    for (const MenuEntry &entry : popup.items) {
        if (entry.kind == MenuEntry::Separator) {
            lines.append(indent + QStringLiteral("----"));
        } else if (entry.kind == MenuEntry::Popup) {
            lines.append(indent + QString::fromUtf8(entry.caption));
            layoutOutline(entry, depth + 1, lines);
        } else {
            const CommandInfo *info = findCommand(entry.id);
            // The caption is taken from the entry, then from the catalog, then a placeholder, so
            // an id missing from the catalog shows up as a mismatched line instead of a null
            // dereference.
            const char *caption = entry.caption ? entry.caption : (info ? info->caption : "<unknown command>");
            lines.append(indent + QString::fromUtf8(caption));
        }
    }
}

QStringList layoutOutline(const MenuEntry &popup)
{
    QStringList lines;
    layoutOutline(popup, 0, lines);
    return lines;
}

// The ids a built menu sends, in menu order.
void sentIds(const QMenu *menu, std::vector<int> &ids)
{
    // Submenus are walked in place and separators skipped, so ids come out in reading order, just
    // as layoutIds walks the layout.
    for (const QAction *action : menu->actions()) {
        if (action->menu())
            sentIds(action->menu(), ids);
        else if (!action->isSeparator())
            ids.push_back(action->data().toInt());
    }
}

// Separator entries add nothing here, which matches sentIds skipping separators.
void layoutIds(const MenuEntry &popup, std::vector<int> &ids)
{
    for (const MenuEntry &entry : popup.items) {
        if (entry.kind == MenuEntry::Popup)
            layoutIds(entry, ids);
        else if (entry.kind == MenuEntry::Command)
            ids.push_back(entry.id);
    }
}

void outline(const QMenu *menu, int depth, QStringList &lines)
{
    const QString indent(depth * 2, u' ');
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            lines.append(indent + QStringLiteral("----"));
        } else if (action->menu()) {
            lines.append(indent + action->menu()->title());
            outline(action->menu(), depth + 1, lines);
        } else {
            lines.append(indent + action->text());
        }
    }
}

QStringList outline(const QMenu *menu)
{
    QStringList lines;
    outline(menu, 0, lines);
    return lines;
}

// frame holds a pointer to log and table is built from router, so both are declared after what
// they use, and host is the window that owns the shortcuts.
struct Table {
    QStringList log;
    QWidget host;
    CommandRouter router;
    RecordingTarget frame{QStringLiteral("frame"), &log};
    CommandTable table{router, &host};

    Table() { router.setFrame(&frame); }
};

TEST(CommandMenus, EveryMenuShowsItsLayoutAndSendsTheCommandsItNames)
{
    Table t;
    QMenuBar bar;
    t.table.fillMenuBar(&bar);
    const QList<QAction *> popups = bar.actions();
    // One top-level menu is expected for each main layout entry, in order.
    ASSERT_EQ(popups.size(), qsizetype(mainMenuLayout().size()));
    std::vector<std::pair<const QMenu *, const MenuEntry *>> menus;
    for (qsizetype i = 0; i < popups.size(); ++i) {
        EXPECT_EQ(popups[i]->menu()->title(), QString::fromUtf8(mainMenuLayout()[size_t(i)].caption));
        menus.emplace_back(popups[i]->menu(), &mainMenuLayout()[size_t(i)]);
    }
    EXPECT_EQ(t.table.contextMenu()->title(), QStringLiteral("_POPUP_"));
    EXPECT_EQ(t.table.toolbarMenu()->title(), QStringLiteral("DUMMY"));
    menus.emplace_back(t.table.contextMenu(), &contextMenuLayout());
    menus.emplace_back(t.table.toolbarMenu(), &toolbarMenuLayout());

    // The context and toolbar menus are checked alongside the bar menus, and SCOPED_TRACE names
    // the menu that fails.
    for (const auto &[menu, layout] : menus) {
        SCOPED_TRACE(menu->title().toStdString());
        EXPECT_EQ(outline(menu), layoutOutline(*layout));
        std::vector<int> sent;
        std::vector<int> named;
        sentIds(menu, sent);
        layoutIds(*layout, named);
        // Comparing sent ids with the layout's ids catches an action that shows the right caption
        // but sends another command.
        EXPECT_EQ(sent, named);
    }
}

TEST(CommandMenus, CaptionsShowAsWritten)
{
    Table t;
    for (const auto &[id, caption] : kCaptionsAsWritten)
        EXPECT_EQ(t.table.action(id)->text(), QString::fromUtf8(caption)) << id;
}

TEST(CommandTable, EveryCatalogIdHasOneActionWithItsPromptAndTooltip)
{
    Table t;
    std::vector<int> catalogIds;
    for (const CommandInfo &info : commandCatalog()) {
        SCOPED_TRACE(info.id);
        catalogIds.push_back(info.id);
        QAction *action = t.table.action(info.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->data().toInt(), info.id);
        // A catalog prompt holds the status tip and may hold the tooltip after a newline, and
        // without a newline the tooltip is not checked.
        const QStringList parts = QString::fromUtf8(info.prompt).split(u'\n');
        EXPECT_EQ(action->statusTip(), parts.value(0));
        if (parts.size() > 1) {
            EXPECT_EQ(action->toolTip(), parts.value(1));
        }
        EXPECT_EQ(action->isCheckable(), info.checkable);
    }
    // Sorting both lists and finding no adjacent duplicate in the catalog proves the table holds
    // exactly the catalog ids, each once, while an unknown id such as 12345 gives null.
    std::vector<int> tableIds = t.table.ids();
    std::sort(tableIds.begin(), tableIds.end());
    std::sort(catalogIds.begin(), catalogIds.end());
    EXPECT_EQ(std::adjacent_find(catalogIds.begin(), catalogIds.end()), catalogIds.end()) << "an id twice";
    EXPECT_EQ(tableIds, catalogIds);
    EXPECT_EQ(t.table.action(12345), nullptr);
}

TEST(CommandTable, AcceleratorsAreTheCatalogsOnTheHostWindowAndNoTwoCollide)
{
    Table t;
    qsizetype keyCount = 0;
    for (const CommandInfo &info : commandCatalog()) {
        SCOPED_TRACE(info.id);
        // Catalog keys are separated by semicolons, and SkipEmptyParts makes an empty string mean
        // no keys, compared in PortableText form.
        const QStringList expected = QString::fromUtf8(info.keys).split(u';', Qt::SkipEmptyParts);
        QStringList actual;
        for (const QKeySequence &key : t.table.keysOf(info.id))
            actual.append(key.toString(QKeySequence::PortableText));
        EXPECT_EQ(actual, expected);
        keyCount += expected.size();
    }
    EXPECT_GT(keyCount, 0);

    const QList<QShortcut *> shortcuts = t.host.findChildren<QShortcut *>();
    // One QShortcut per catalog key, so with this count and no key seen twice, no two commands
    // share an accelerator.
    EXPECT_EQ(shortcuts.size(), keyCount);
    QSet<QKeySequence> seen;
    for (const QShortcut *shortcut : shortcuts) {
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
        EXPECT_FALSE(seen.contains(shortcut->key())) << shortcut->key().toString().toStdString();
        seen.insert(shortcut->key());
    }
    // Menus show only the key text their captions hold ("负片(&I)" shows no "Tab").
    for (int id : t.table.ids())
        EXPECT_TRUE(t.table.action(id)->shortcuts().isEmpty()) << id;
}

TEST(CommandTable, EveryEnabledItemHasAHandler)
{
    Table t;
    t.frame.handle(Cmd::ViewFullScreen);
    t.frame.handleEmpty(Cmd::ImageBlur);
    // updateAll sets every action from the router, and every enabled copy, reached through
    // actionsOf, must then have a step that handles its command.
    t.table.updateAll();
    int enabled = 0;
    for (int id : t.table.ids()) {
        for (QAction *action : t.table.actionsOf(id)) {
            if (action->isEnabled()) {
                ++enabled;
                EXPECT_TRUE(t.router.handlerOf(id).has_value()) << id;
            }
        }
    }
    // This guards against the loop passing with nothing enabled.
    EXPECT_GT(enabled, 0);
}

TEST(CommandTable, UpdatePassGreysCommandsWithoutHandler)
{
    Table t;
    t.frame.handle(Cmd::ViewFullScreen);
    t.frame.handleEmpty(Cmd::ImageBlur);
    t.table.updateAll();

    EXPECT_TRUE(t.table.action(Cmd::ViewFullScreen)->isEnabled());
    EXPECT_TRUE(t.table.action(Cmd::ImageBlur)->isEnabled());
    // None of these ids is handled anywhere on the route, so each must be greyed.
    for (int id : {Cmd::FileSave, Cmd::EditPaste, Cmd::EditUndo, Cmd::NextPane, Cmd::WindowLung, Cmd::WindowBone,
                   Cmd::WindowBrain, Cmd::WindowSoftTissue, Cmd::WindowMediastinum, Cmd::UserTools})
        EXPECT_FALSE(t.table.action(id)->isEnabled()) << id;
    // Every copy of CloseStudy must be greyed, not just the first.
    for (QAction *copy : t.table.actionsOf(Cmd::CloseStudy))
        EXPECT_FALSE(copy->isEnabled());
}

TEST(CommandTable, UpdateHandlerReachesEveryActionOfTheCommand)
{
    Table t;
    bool visible = true;
    t.frame.handle(Cmd::ViewLayoutBar);
    t.frame.updateWith(Cmd::ViewLayoutBar, [&](CmdUI &ui) {
        ui.Enable(visible);
        ui.SetCheck(visible);
        ui.SetText(visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
    });
    const QList<QAction *> actions = t.table.actionsOf(Cmd::ViewLayoutBar);
    ASSERT_EQ(actions.size(), 2); // the main menu's and the toolbar menu's, with its own caption

    // Both states are run in turn, so updateAll must clear enabled, checked and text as well as
    // set them, on both copies.
    for (bool state : {true, false}) {
        visible = state;
        t.table.updateAll();
        for (QAction *action : actions) {
            EXPECT_EQ(action->isEnabled(), state);
            EXPECT_TRUE(action->isCheckable());
            EXPECT_EQ(action->isChecked(), state);
            EXPECT_EQ(action->text(), state ? QStringLiteral("shown") : QStringLiteral("hidden"));
        }
    }
}

TEST(CommandTable, RadioStateShowsAsAnExclusiveGroupThatCanBeCleared)
{
    Table t;
    bool on = true;
    t.frame.handle(Cmd::LayoutTwo);
    // SetRadio places the action in an exclusive group, and turning the state off must still
    // uncheck it.
    t.frame.updateWith(Cmd::LayoutTwo, [&](CmdUI &ui) { ui.SetRadio(on); });
    t.table.updateAll();
    QAction *action = t.table.action(Cmd::LayoutTwo);
    ASSERT_NE(action->actionGroup(), nullptr);
    EXPECT_TRUE(action->actionGroup()->isExclusive());
    EXPECT_TRUE(action->isChecked());
    on = false;
    t.table.updateAll();
    EXPECT_FALSE(action->isChecked());
}

TEST(CommandTable, TriggerRunsTheRouteAndTheHandlersDecideTheCheckMark)
{
    Table t;
    bool checked = false;
    t.frame.handle(Cmd::CineReverse);
    t.frame.updateWith(Cmd::CineReverse, [&](CmdUI &ui) { ui.SetCheck(checked); });
    t.table.updateAll();
    QAction *action = t.table.action(Cmd::CineReverse);

    action->trigger(); // Qt flips the mark; the handler did not change the state
    EXPECT_EQ(t.log, QStringList{QStringLiteral("frame:32879")});
    // After the trigger, the mark follows the update handler's false rather than Qt's flip.
    EXPECT_FALSE(action->isChecked());

    checked = true;
    action->trigger();
    EXPECT_TRUE(action->isChecked());
}

TEST(CommandTable, CopyWithOwnCaptionSendsTheSameCommand)
{
    Table t;
    t.frame.handle(Cmd::ViewPatientInfo);
    // The second action of ViewPatientInfo is the context copy with its own caption, and
    // triggering it logs the same frame entry as the main action.
    QAction *contextCopy = t.table.actionsOf(Cmd::ViewPatientInfo).value(1);
    ASSERT_NE(contextCopy, nullptr);
    EXPECT_EQ(contextCopy->text(), QStringLiteral("显示/隐藏Overlay信息(&B)"));
    contextCopy->trigger();
    t.table.action(Cmd::ViewPatientInfo)->trigger();
    EXPECT_EQ(t.log, (QStringList{QStringLiteral("frame:32835"), QStringLiteral("frame:32835")}));
}

TEST(CommandTable, OpeningAMenuAsksItsUpdateHandlers)
{
    Table t;
    int asked = 0;
    t.frame.updateWith(Cmd::ViewToolbar, [&](CmdUI &ui) {
        ++asked;
        ui.SetCheck(true);
    });
    QMenu *menu = t.table.toolbarMenu();
    // Showing the menu asks its update handler once with no updateAll call, and the menu is hidden
    // again afterwards.
    menu->popup(QPoint(10, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(t.table.action(Cmd::ViewToolbar)->isChecked());
    menu->hide();
}

} // namespace
