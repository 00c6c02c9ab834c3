#pragma once
// Keeps unmodified keys (Tab, Enter, arrows, letters, digits...) inside a panel: while the focus is
// in `container` they go to the focused control instead of firing the main window's accelerators,
// as keys did inside the original's panel dialogs. Ctrl/Alt combinations, function keys and Esc
// still reach the accelerators.

class QObject;
class QWidget;

// Installs the guard on `container` (a panel bar, a docked bar); it lives as long as the container.
void keepPlainKeysInside(QWidget *container);
