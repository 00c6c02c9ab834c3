#include "image/files/WholeFile.h"

#include <QFile>
#include <QSaveFile>

bool ReadWholeFile(const char* path, QByteArray& content, qint64 maxSize)
{
    if (!path)
        return false;
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > maxSize)
        return false;
    QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError || read.size() != file.size())
        return false;
    content = std::move(read);
    return true;
}

bool SaveWholeFile(const char* path, const QByteArray& content)
{
    if (!path || !*path)
        return false;
    QSaveFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
