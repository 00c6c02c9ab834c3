/*
 * Defines the shared settings path and the six panel colours. Each colour starts from its
 * Setting's default value, cast to COLORREF, and the path starts as the bare settings file name.
 */
#include "shell/AppGlobals.h"

#include "settings/ProfileSettings.h"

namespace {

COLORREF defaultColour(Setting setting)
{
    return static_cast<COLORREF>(settingEntry(setting).defaultValue);
}

} // namespace

QString g_strIniPath = QString::fromLatin1(kSettingsFileName);

COLORREF g_crViewBk = defaultColour(Setting::ViewBkColour);
COLORREF g_crViewForeground = defaultColour(Setting::ViewForegroundColour);
COLORREF g_crViewIndicateTextBk = defaultColour(Setting::ViewIndicateTextBkColour);
COLORREF g_crViewFont = defaultColour(Setting::ViewFontColour);
COLORREF g_nViewFontToolbar = defaultColour(Setting::ViewFontToolbarColour);
COLORREF g_crViewButton = defaultColour(Setting::ViewButtonColour);
