#pragma once
// A temporary folder for files a test writes and reads back; it goes away with the object.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

// Writes bytes to path, replacing what was there; fails the current test when it cannot.
void writeFile(const QString &path, const QByteArray &bytes);

class TempFiles {
public:
    // Local 8-bit path of `name` inside the folder (the file need not exist).
    std::string path(const char *name) const;
    // Writes content to `name` and answers its path; fails the current test when it cannot.
    std::string write(const char *name, const QByteArray &content) const;
    // The whole file at path; fails the current test when it cannot be opened.
    QByteArray read(const std::string &path) const;

private:
    QTemporaryDir m_dir;
};
