#pragma once
// Where the real sample files live. A missing corpus fails the test loudly: it is never skipped.

#include <QString>

// Full path of a file in pydicom's corpus of real DICOM files; fails the current test if the
// corpus folder is missing.
QString pydicomFile(const QString &name);
// The corpus folder itself (fails the current test if missing).
QString pydicomDir();
