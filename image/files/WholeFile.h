#pragma once
// Whole-file reads and writes for the image readers and writers. Paths are the file system's
// bytes (as QFile::encodeName gives them).

#include <QByteArray>

#include <string>

class OpenFile;

// Reads the whole file into `content`; false when it cannot be read, is not a regular file (a
// FIFO or device is refused without waiting on it), is empty or is larger than maxSize bytes.
// When the file cannot be opened at all, `openFailure` (if given) says why.
bool ReadWholeFile(const char *path, QByteArray &content, qint64 maxSize, std::string *openFailure = nullptr);
// The same for a file already open, read from its start.
bool ReadWholeFile(const OpenFile &file, QByteArray &content, qint64 maxSize);

// Replaces the file with `content`. The bytes go into a file of our own made beside it (created
// exclusively, links not followed, through the folder's descriptor), are synced and then renamed
// over the name, so a failed write leaves any earlier file as it was and nothing planted in the
// folder meanwhile is written through. False, writing nothing, when the name is a symbolic link or
// anything but a regular file.
bool SaveWholeFile(const char *path, const QByteArray &content);
