#pragma once
// pydicom's real DICOM files in many character sets (beside its test files). A missing folder
// fails the test loudly: it is never skipped.

#include <QString>

// Full path of a file in pydicom's character-set folder; fails the current test if it is missing.
QString pydicomCharsetFile(const QString &name);
