#include "image/files/OpenFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OpenFile::OpenFile(const char *path)
{
    m_fd = path ? ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY) : -1;
    if (m_fd < 0) {
        m_failure = std::string("无法打开文件（") + std::strerror(path ? errno : ENOENT) + "）";
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        m_failure = "不是普通文件";
        return;
    }
    m_size = std::uint64_t(info.st_size);
}

OpenFile::~OpenFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
