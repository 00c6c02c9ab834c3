/*
 * Keeps each block as a POSIX shared-memory object whose name carries the user's id, and checks
 * the opened descriptor, not the name, before trusting an object. The writer creates or reuses its
 * own object, resets it to zeroes of the asked size and unlinks it when destroyed. Readers open
 * read-only, refuse objects that are not ours alone or are too large, and cut the text at the
 * first NUL. All I/O goes through pread/pwrite at explicit offsets, so no mapping or file position
 * is kept.
 */
#include "platform/SharedBlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK: a FIFO planted under the block's name must not stall the open.
constexpr int kOpenExisting = O_NONBLOCK | O_CLOEXEC;

bool isOwnPrivateRegularObject(int fd, struct stat *info)
{
    if (fstat(fd, info) != 0)
        return false;
    // Any group or other permission bit rejects the object, as does a non-regular object or
    // another owner.
    return S_ISREG(info->st_mode) && info->st_uid == geteuid() && (info->st_mode & 077) == 0;
}

// Reads up to `size` bytes from the start; a block that shrinks meanwhile gives fewer.
QByteArray readUpTo(int fd, qint64 size)
{
    QByteArray bytes(static_cast<int>(size), '\0');
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes.data() + done, static_cast<size_t>(size - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the object ended early, and an error other than EINTR ends the read; the
        // buffer is then cut to the bytes already read.
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(static_cast<int>(done));
    return bytes;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
        if (put < 0 && errno == EINTR)
            continue;
        // A zero count is treated as failure so the loop cannot spin without progress.
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

int openOwnBlock(const QByteArray &objectName)
{
    const int created = shm_open(objectName.constData(), O_RDWR | O_CREAT | O_EXCL | kOpenExisting, 0600);
    // A fresh object, or any error other than "already exists", returns at once; only an existing
    // object is opened again and checked.
    if (created >= 0 || errno != EEXIST)
        return created;
    const int existing = shm_open(objectName.constData(), O_RDWR | kOpenExisting, 0);
    struct stat info {};
    // An existing object that is not regular or not owned by us is closed and left in place; an
    // owned one has its mode set to 0600 by the constructor.
    if (existing >= 0 && !(fstat(existing, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())) {
        close(existing);
        return -1;
    }
    return existing;
}

} // namespace

QByteArray sharedBlockObjectName(const QString &blockName)
{
    // Example: block "ReportImage" for user id 1000 gives "/ReportImage.1000".
    return "/" + blockName.toUtf8() + "." + QByteArray::number(static_cast<qulonglong>(geteuid()));
}

bool sharedBlockTakenByAnotherUser(const QString &blockName)
{
    const int fd = shm_open(sharedBlockObjectName(blockName).constData(), O_RDONLY | kOpenExisting, 0);
    // A refused permission or a planted link means someone else holds the name; a bad or missing name does not.
    if (fd < 0)
        return errno == EACCES || errno == ELOOP;
    struct stat info {};
    const bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
    close(fd);
    return !ours;
}

std::optional<QByteArray> readSharedBlockText(const QString &blockName, qint64 largestSize)
{
    const int fd = shm_open(sharedBlockObjectName(blockName).constData(), O_RDONLY | kOpenExisting, 0);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> text;
    // An object larger than largestSize is not read at all and gives nullopt.
    if (isOwnPrivateRegularObject(fd, &info) && info.st_size <= largestSize) {
        QByteArray bytes = readUpTo(fd, info.st_size);
        const int end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        text = bytes;
    }
    close(fd);
    return text;
}

SharedBlockWriter::SharedBlockWriter(const QString &blockName, qint64 size)
    : m_objectName(sharedBlockObjectName(blockName)), m_size(size)
{
    // An out-of-range size leaves the writer closed, so every write fails.
    if (size < 0 || size > kLargestSharedBlock)
        return;
    m_fd = openOwnBlock(m_objectName);
    if (m_fd < 0)
        return;
    // Emptying first zero-fills a reused block.
    if (fchmod(m_fd, 0600) != 0 || ftruncate(m_fd, 0) != 0 || ftruncate(m_fd, size) != 0) {
        // The destructor unlinks only while open, so a block that could not be sized is closed and
        // removed here before m_fd is cleared.
        close(m_fd);
        shm_unlink(m_objectName.constData());
        m_fd = -1;
    }
}

SharedBlockWriter::~SharedBlockWriter()
{
    if (m_fd < 0)
        return;
    close(m_fd);
    shm_unlink(m_objectName.constData());
}

bool SharedBlockWriter::write(const QByteArray &bytes)
{
    // A closed writer or bytes longer than the block fail before anything is written.
    return isOpen() && bytes.size() <= m_size && writeAll(m_fd, bytes);
}
