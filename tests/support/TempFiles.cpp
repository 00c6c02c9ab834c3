/*
 * Each path is a name joined to the object's temporary folder; a failed write or open records a
 * non-fatal test failure rather than returning an error.
 */
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, not only a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

std::string TempFiles::path(const char *name) const
{
    return QFile::encodeName(m_dir.filePath(QString::fromLatin1(name))).toStdString();
}

std::string TempFiles::write(const char *name, const QByteArray &content) const
{
    const std::string written = path(name);
    writeFile(QString::fromStdString(written), content);
    return written;
}

QByteArray TempFiles::read(const std::string &path) const
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
