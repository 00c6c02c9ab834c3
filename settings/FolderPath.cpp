/*
 * Checks folder names and absolute folder paths against naming rules, then checks a path on disk.
 * If asked, it creates the path and checks that the folder is writable. The result is one
 * FolderCheck value.
 */
#include "settings/FolderPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isBlankOrDot(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'.';
}

bool isForbiddenInName(QChar c)
{
    // Code points below 0x20 are control characters; the quoted characters are the forbidden
    // punctuation.
    return c.unicode() < 0x20 || QStringView(u"\"*/:<>?\\|").contains(c);
}

bool isValidPath(const QString &path)
{
    if (!path.startsWith(u'/'))
        return false;
    if (path.size() == 1)
        return true; // the root
    // "/data/img" splits into "data" and "img"; "/data/" also gives an empty last part, which
    // IsValidFolderName rejects.
    const QStringView parts = QStringView(path).mid(1);
    for (const QStringView part : parts.split(u'/'))
        if (!IsValidFolderName(part))
            return false;
    return true;
}

} // namespace

bool IsValidFolderName(QStringView name)
{
    // A leading or trailing dot rules out "." and "..", as well as names like ".cfg".
    if (name.isEmpty() || isBlankOrDot(name.front()) || isBlankOrDot(name.back()))
        return false;
    for (QChar c : name)
        if (isForbiddenInName(c))
            return false;
    return true;
}

FolderCheck CheckFolderPath(const QString &path, bool create, bool writable)
{
    if (!isValidPath(path))
        return FolderCheck::Invalid;
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return FolderCheck::Invalid;
    // After mkpath, the path is checked again to be sure a folder, not something else, now stands
    // there.
    if (!info.exists() && !(create && QDir().mkpath(path) && QFileInfo(path).isDir()))
        return FolderCheck::Missing;
    if (writable && !QFileInfo(path).isWritable())
        return FolderCheck::NotWritable;
    return FolderCheck::Good;
}
