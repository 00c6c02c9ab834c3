#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kHomeFallback[] = ".quenvia-runtime";

// Makes the folder if it is missing and takes away others' access if it is ours; a link or someone
// else's folder is left alone (and then fails the check).
void makePrivate(const QByteArray &path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return;
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 077) != 0)
        fchmod(fd, 0700);
    close(fd);
}

} // namespace

bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

QString privateRuntimeFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (isPrivateFolder(runtime))
        return runtime;
    const QString home = QDir::homePath();
    if (home.isEmpty() || !QFileInfo(home).isDir())
        return QString();
    const QString fallback = home + u'/' + QLatin1String(kHomeFallback);
    makePrivate(QFile::encodeName(fallback));
    return isPrivateFolder(fallback) ? fallback : QString();
}
