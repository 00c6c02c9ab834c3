/*
 * Defines the image log category; by default it lets only critical messages through.
 */
#include "image/ImageLog.h"

Q_LOGGING_CATEGORY(lcImage, "quenvia.image", QtCriticalMsg)
