#pragma once
// The command vocabulary as data: every command's caption, prompt, keys, toolbar picture and the
// object that serves it, and the layouts of the main menu, the view's context menu, the toolbar
// popup menu and the default toolbar. Texts are UTF-8, as the program shows them.

#include <vector>

// Which object's command map holds the handler of a command.
enum class HandledBy { Nobody, View, Document, Frame, Application };

struct CommandInfo {
    int id;
    const char *caption; // caption in the main menu; "" for commands only keys or the toolbar reach
    const char *prompt;  // status-bar prompt, then "\n" and the tooltip when there is one
    const char *keys;    // accelerators in Qt's portable key text, separated by ';'
    const char *icon;    // toolbar picture (":/toolbar/<icon>.svg"), or nullptr
    bool checkable;      // update handlers put a check mark on it
    HandledBy handledBy;
};

// Every command, in the order of the main menu.
const std::vector<CommandInfo> &commandCatalog();
// The row of `id`, or nullptr.
const CommandInfo *findCommand(int id);

struct MenuEntry {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    int id = 0;
    const char *caption = nullptr; // a popup's title, or a command's caption where it differs from the catalog
    std::vector<MenuEntry> items;  // a popup's entries
};

// The popups of the main menu, in menu-bar order.
const std::vector<MenuEntry> &mainMenuLayout();
// The view's context menu (one popup).
const MenuEntry &contextMenuLayout();
// The popup menu of the toolbar area (one popup).
const MenuEntry &toolbarMenuLayout();
// The default toolbar buttons; 0 is a separator.
const std::vector<int> &defaultToolbarButtons();
