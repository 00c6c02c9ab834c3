/*
 * Sets up what the fuzz targets share: one offscreen Qt application for the process, the input
 * bytes as an anonymous memory file reachable by a /proc/self/fd path while the InputFile lives,
 * and a temporary folder whose path is computed once.
 */
#include "fuzz/FuzzSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

void StartGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the life of the process: destroying it during exit races Qt's own clean-up.
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    (void)application;
}

InputFile::InputFile(const std::uint8_t *data, std::size_t size)
{
    m_fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (m_fd < 0)
        std::abort();
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(m_fd, data + written, size - written);
        // A failed or zero-byte write aborts, so a reader never sees a shorter file than the
        // input.
        if (n <= 0)
            std::abort();
        written += std::size_t(n);
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

InputFile::~InputFile()
{
    ::close(m_fd);
}

const std::string &ScratchFolder()
{
    static QTemporaryDir folder;
    static const std::string path = folder.path().toStdString();
    return path;
}
