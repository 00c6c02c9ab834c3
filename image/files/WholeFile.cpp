/*
 * Reads whole regular files through OpenFile with pread. Replaces a file by writing a randomly
 * named staging file in the same folder, syncing it and renaming it over the target name. Every
 * staging step goes through the folder's descriptor with openat, fstatat, renameat and unlinkat,
 * so each name is looked up in the folder opened at the start. The staging file takes the
 * permission bits of the file it replaces.
 */
#include "image/files/WholeFile.h"

#include "image/files/OpenFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kStagingAttempts = 16;

bool WriteAll(int fd, const QByteArray &content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t put = ::write(fd, content.constData() + done, std::size_t(content.size() - done));
        // A write interrupted by a signal is retried; a result of 0 or any other error ends the
        // save.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// The folder part and the name part of `path`; the folder is "." for a bare name.
std::pair<std::string, std::string> SplitPath(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    // A file at the root, such as "/x", splits into "/" and "x" rather than an empty folder.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Creates a new file of our own beside `name` in the folder; -1 when none can be made.
int CreateStagingFile(int folder, const std::string &name, std::string &stagingName)
{
    for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
        stagingName = name + "." + std::to_string(QRandomGenerator::system()->generate64()) + ".tmp";
        const int fd =
            ::openat(folder, stagingName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name collision leads to another attempt, up to kStagingAttempts times; any other
        // error ends the search at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// True when the name is free or holds a regular file (which keeps its permission bits in `mode`).
bool TargetMayBeReplaced(int folder, const std::string &name, mode_t &mode)
{
    struct stat info {};
    // A symbolic link is examined itself rather than followed, so a link under the name is
    // refused.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    mode = info.st_mode & 07777;
    return S_ISREG(info.st_mode);
}

} // namespace

bool ReadWholeFile(const char *path, QByteArray &content, qint64 maxSize, std::string *openFailure)
{
    const OpenFile file(path);
    if (!file.IsOpen() && openFailure)
        *openFailure = file.Failure();
    return ReadWholeFile(file, content, maxSize);
}

bool ReadWholeFile(const OpenFile &file, QByteArray &content, qint64 maxSize)
{
    // An empty file is refused too, and the size checked is the one fstat gave when the file was
    // opened.
    if (!file.IsOpen() || file.Size() == 0 || file.Size() > std::uint64_t(maxSize))
        return false;
    QByteArray read(qsizetype(file.Size()), Qt::Uninitialized);
    qint64 done = 0;
    // pread at an explicit offset reads from the start whatever the descriptor's position. A file
    // that shrinks after the open returns 0 and the read fails.
    while (done < read.size()) {
        const ssize_t got =
            ::pread(file.Descriptor(), read.data() + done, std::size_t(read.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    content = std::move(read);
    return true;
}

bool SaveWholeFile(const char *path, const QByteArray &content)
{
    if (!path || !*path)
        return false;
    const auto [folderPath, name] = SplitPath(path);
    if (name.empty() || name == "." || name == "..")
        return false;
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    mode_t existingMode = 0;
    std::string stagingName;
    const int fd = TargetMayBeReplaced(folder, name, existingMode) ? CreateStagingFile(folder, name, stagingName) : -1;
    bool saved = false;
    if (fd >= 0) {
        saved = (existingMode == 0 || ::fchmod(fd, existingMode) == 0) && WriteAll(fd, content) && ::fsync(fd) == 0;
        // close is always called and its failure also fails the save; the rename comes only after
        // the data is synced and the file is closed.
        saved = ::close(fd) == 0 && saved && ::renameat(folder, stagingName.c_str(), folder, name.c_str()) == 0;
        // After any failure the staging file is removed, and the target is left as it was.
        if (!saved)
            ::unlinkat(folder, stagingName.c_str(), 0);
    }
    ::close(folder);
    return saved;
}
