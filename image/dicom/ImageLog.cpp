/*
 * Defines the image logging category, which shows only critical messages by default.
 */
#include "image/dicom/ImageLog.h"

Q_LOGGING_CATEGORY(lcImage, "quenvia.image", QtCriticalMsg)
