#pragma once
// Why a file did not open, carried from the layer that failed up to the one place that shows it.

#include <QString>

struct OpenError {
    // The file as the user named it.
    QString path;
    // What went wrong, in the program's language; for a DICOM toolkit failure, its condition text.
    QString reason;
};
