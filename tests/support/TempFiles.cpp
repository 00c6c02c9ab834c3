#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>

std::string TempFiles::path(const char* name) const
{
    return QFile::encodeName(m_dir.filePath(QString::fromLatin1(name))).toStdString();
}

std::string TempFiles::write(const char* name, const QByteArray& content) const
{
    QFile file(QString::fromStdString(path(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path(name);
}

QByteArray TempFiles::read(const std::string& path) const
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
