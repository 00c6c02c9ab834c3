#pragma once
// Where the settings pages ask the user for a folder, a program, a colour or a font. The program
// uses desktopChoosers(); a test gives its own answers. Each answers nullopt on cancel.

#include "platform/WinTypes.h"

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct SettingsChoosers {
    // A writable folder, starting at `start`.
    std::function<std::optional<QString>(const QString &start, QWidget *parent)> folder;
    // An executable file, starting at `current`.
    std::function<std::optional<QString>(const QString &current, QWidget *parent)> program;
    std::function<std::optional<COLORREF>(COLORREF current, QWidget *parent)> colour;
    std::function<std::optional<QFont>(const QFont &current, QWidget *parent)> font;
};

// The folder chooser, the program chooser, and Qt's colour and font dialogs.
SettingsChoosers desktopChoosers();
