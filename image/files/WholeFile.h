#pragma once
// Whole-file reads and writes for the image readers and writers. Paths are the file system's
// bytes (as QFile::encodeName gives them).

#include <QByteArray>

// Reads the whole file into `content`; false when it cannot be read, is empty or is larger than
// maxSize bytes.
bool ReadWholeFile(const char* path, QByteArray& content, qint64 maxSize);

// Replaces the file with `content` through a temporary file, so a failed write leaves any earlier
// file as it was.
bool SaveWholeFile(const char* path, const QByteArray& content);
