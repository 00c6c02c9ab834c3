#pragma once
// Opening a file named from outside: only a regular file is opened, and the open never waits.

#include <cstdint>
#include <string>

// A regular file opened once for every source that reads it. The open never blocks: a FIFO,
// device or folder under the name is refused at once.
class OpenFile {
public:
    // A file that cannot be opened, or is not a regular file, is not open; Failure() says why in
    // words for the user (missing, no permission, a folder, not a regular file).
    explicit OpenFile(const char *path);
    ~OpenFile();
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const { return m_size; }
    const std::string &Failure() const { return m_failure; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::string m_failure;
};
