#pragma once
// The application's log: quiet unless switched on, e.g. QT_LOGGING_RULES="quenvia.app.warning=true".
// Only file paths and reasons go into it, never patient data or passwords.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
