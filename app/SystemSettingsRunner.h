#pragma once
// Runs the system settings dialog for the view: it opens with the document's annotation style and
// the view's patient-text style, and after an OK that showed the overlay page pushes the chosen
// styles into the image set and the view and redraws it.

#include "settings/ui/SettingsChoosers.h"

#include <QString>

class CQuenviaView;

// True when the dialog ended with OK.
bool RunSystemSettingsDialog(CQuenviaView &view, const QString &iniPath, SettingsChoosers choosers = desktopChoosers());
