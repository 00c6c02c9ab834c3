#pragma once
// The one message for files that did not open: each file named with its reason, however many
// failed in one go (a File Open of several files, the command line, one announcement).

#include "image/formats/OpenError.h"

#include <vector>

// The message text; empty when nothing failed. Long lists name the first files and count the rest.
QString openFailureText(const std::vector<OpenError> &failures);
// Shows that text as one error message; nothing when nothing failed.
void reportOpenFailures(const std::vector<OpenError> &failures);
