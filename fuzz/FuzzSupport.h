#pragma once
// Shared pieces of the fuzz targets: a Qt application for the readers that need one, and the
// fuzz input as a file, since every reader takes a path.

#include <cstddef>
#include <cstdint>
#include <string>

// Creates the one QGuiApplication (offscreen platform) of the fuzz process.
void StartGuiApplication();

// The input as an anonymous in-memory file, reachable through Path() while the object lives.
class InputFile {
public:
    InputFile(const std::uint8_t *data, std::size_t size);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    const char *Path() const { return m_path.c_str(); }

private:
    int m_fd = -1;
    std::string m_path;
};

// A private folder for targets that write files, removed when the process ends.
const std::string &ScratchFolder();
