#pragma once
// The film printing log: quiet unless switched on, e.g. QT_LOGGING_RULES="quenvia.print.warning=true".
// Only setting names, values of film settings and the toolkit's reasons go into it, never patient data.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)
