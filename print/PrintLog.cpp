/*
 * Defines the film printing log category, which shows only critical messages by default.
 */
#include "print/PrintLog.h"

Q_LOGGING_CATEGORY(lcPrint, "quenvia.print", QtCriticalMsg)
