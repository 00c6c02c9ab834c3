#pragma once
// What start-up fixes once for the whole program and the frame's windows read afterwards: the full
// path of the settings file and the six SYSCOLOR colours of the panels, bars, lists and dialogs.
// Until start-up sets them they hold the bare file name and the colours' defaults.

#include "platform/WinTypes.h"

#include <QString>

extern QString g_strIniPath;

extern COLORREF g_crViewBk;             // background of panels, panel bar, thumbnail bar, dialogs
extern COLORREF g_crViewForeground;     // background of lists and edit fields
extern COLORREF g_crViewIndicateTextBk; // kept; nothing draws with it
extern COLORREF g_crViewFont;           // text of panels, buttons, lists and dialogs
extern COLORREF g_nViewFontToolbar;     // caption text in the panel bar's headers
extern COLORREF g_crViewButton;         // face of the panels' buttons
