/*
 * Opens a named file for reading without blocking and keeps the descriptor only when fstat shows a
 * regular file, storing its size. Otherwise the descriptor is closed and a message for the user is
 * kept instead.
 */
#include "image/files/OpenFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the user is told when the open itself fails.
std::string OpenFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "文件不存在";
    case EACCES:
    case EPERM:
        return "没有读取此文件的权限";
    default:
        return std::string("无法打开文件（") + std::strerror(error) + "）";
    }
}

} // namespace

OpenFile::OpenFile(const char *path)
{
    m_fd = path ? ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY) : -1;
    if (m_fd < 0) {
        // A null path is reported as a missing file.
        m_failure = OpenFailure(path ? errno : ENOENT);
        return;
    }
    struct stat info {};
    const bool known = ::fstat(m_fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        m_failure = known && S_ISDIR(info.st_mode) ? "这是一个文件夹，不是图像文件" : "不是普通文件";
        return;
    }
    m_size = std::uint64_t(info.st_size);
}

OpenFile::~OpenFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
