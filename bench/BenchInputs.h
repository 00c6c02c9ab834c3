#pragma once
// The benchmark's input files: DICOM images written with DCMTK into a temporary folder at start,
// so nothing large lives in the repository. Pixels are a synthetic phantom (body, bones, a gentle
// gradient and noise) so the compressed variants compress about as much as real images do.

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

struct BenchFile {
    std::string key;   // benchmark-name part, e.g. "raw_512"
    std::string label; // table text, e.g. "raw 512x512"
    std::string path;
    int size = 0; // rows and columns
    int frames = 1;
    int bytesPerSample = 2;

    // Bytes of uncompressed pixel data: rows x columns x frames x bytes per sample.
    std::uint64_t PixelBytes() const;
};

// Writes one 512 x 512 single-frame uncompressed CT slice of the phantom, its body moved `shift`
// pixels sideways; false with the reason in `error` when it cannot be written.
bool WriteCtSlice(const std::string &path, int shift, std::string &error);

class BenchInputs {
public:
    // Writes every file; false with the reason in `error` when one cannot be written.
    bool Write(std::string &error);

    // The files of the open benchmarks, in table order.
    const std::vector<BenchFile> &Files() const { return m_files; }
    // The file with this key; the first file when there is none.
    const BenchFile &Find(const std::string &key) const;
    // The stored 16-bit pixels of the single-frame uncompressed image of this size (512 or 2048),
    // top row first; empty for another size.
    const std::vector<std::uint16_t> &StoredPixels(int size) const;

private:
    bool WriteSingleFrames(std::string &error);
    bool WriteCine(std::string &error);
    std::string PathOf(const std::string &key) const;

    QTemporaryDir m_dir;
    std::vector<BenchFile> m_files;
    std::vector<std::uint16_t> m_pixels512;
    std::vector<std::uint16_t> m_pixels2048;
};
