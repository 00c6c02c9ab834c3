// A window change: the cell applies the window and renders its frame again into its bitmap, against
// a bare pass of the same stored 16-bit pixels through a prepared 8-bit lookup table. Two windows
// alternate so every iteration renders anew.
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/display/ImageCell.h"
#include "image/formats/ImageFile.h"

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kWindowTarget = 1.5;

struct Window {
    double center;
    double width;
};

// Two windows in the image's own units, and how a stored value becomes such a unit.
struct WindowCase {
    std::string key;
    std::array<Window, 2> windows;
    double intercept; // unit = stored value + intercept
};

WindowCase CaseFor(const BenchFile &file)
{
    if (file.size == 512)
        return {file.key, {{{40.0, 400.0}, {300.0, 1500.0}}}, -1024.0}; // soft tissue, bone
    return {file.key, {{{1500.0, 3000.0}, {1000.0, 2000.0}}}, 0.0};
}

// The linear VOI window of the standard: stored value to an 8-bit grey level.
std::vector<std::uint8_t> WindowTable(const Window &window, double intercept)
{
    std::vector<std::uint8_t> table(65536);
    const double center = window.center - 0.5;
    const double low = center - (window.width - 1.0) / 2.0;
    const double high = center + (window.width - 1.0) / 2.0;
    for (int stored = 0; stored < 65536; ++stored) {
        const double value = stored + intercept;
        if (value <= low)
            table[stored] = 0;
        else if (value > high)
            table[stored] = 255;
        else
            table[stored] = std::uint8_t(std::lround(((value - center) / (window.width - 1.0) + 0.5) * 255.0));
    }
    return table;
}

void WindowOurs(benchmark::State &state, const BenchFile &file)
{
    CImageFile opened;
    CImageCell cell;
    if (!opened.Open(file.path.c_str()) || !cell.Attach(opened.GetImage(), opened.GetInfo(), -1)) {
        state.SkipWithError("the file does not open");
        return;
    }
    const WindowCase windows = CaseFor(file);
    std::size_t next = 0;
    for (auto _ : state) {
        const Window &window = windows.windows[next++ % 2];
        if (!cell.SetWindow(window.center, window.width)) {
            state.SkipWithError("the window is refused");
            break;
        }
        benchmark::DoNotOptimize(cell.GetDib()->GetBits());
    }
}

void WindowLookupTable(benchmark::State &state, const std::vector<std::uint16_t> &stored, const BenchFile &file)
{
    const WindowCase windows = CaseFor(file);
    const std::array<std::vector<std::uint8_t>, 2> tables = {WindowTable(windows.windows[0], windows.intercept),
                                                             WindowTable(windows.windows[1], windows.intercept)};
    std::vector<std::uint8_t> grey(stored.size());
    std::size_t next = 0;
    for (auto _ : state) {
        const std::uint8_t *table = tables[next++ % 2].data();
        for (std::size_t i = 0; i < stored.size(); ++i)
            grey[i] = table[stored[i]];
        benchmark::DoNotOptimize(grey.data());
        benchmark::ClobberMemory();
    }
}

// The toolkit alone applying the window and rendering the frame into its own buffer: how much of
// the figure the toolkit's rendering itself takes.
void WindowToolkitOnly(benchmark::State &state, const BenchFile &file)
{
    DcmFileFormat dicom;
    if (dicom.loadFile(file.path.c_str()).bad()) {
        state.SkipWithError("the toolkit does not read the file");
        return;
    }
    DicomImage image(&dicom, dicom.getDataset()->getOriginalXfer(), CIF_MayDetachPixelData);
    const WindowCase windows = CaseFor(file);
    std::size_t next = 0;
    for (auto _ : state) {
        const Window &window = windows.windows[next++ % 2];
        image.setWindow(window.center, window.width);
        benchmark::DoNotOptimize(image.getOutputData(8, 0));
    }
}

} // namespace

void RegisterWindowBenchmarks(const BenchInputs &inputs, RatioTable &table)
{
    for (const char *key : {"raw_512", "raw_2048"}) {
        const BenchFile &file = inputs.Find(key);
        const std::string ours = "window/" + file.key + "/ours";
        const std::string reference = "window/" + file.key + "/lut";
        ProcessTimed(benchmark::RegisterBenchmark(ours.c_str(), WindowOurs, file), benchmark::kMicrosecond);
        ProcessTimed(
            benchmark::RegisterBenchmark(reference.c_str(), WindowLookupTable, inputs.StoredPixels(file.size), file),
            benchmark::kMicrosecond);
        const std::string toolkit = "window/" + file.key + "/dcmtk";
        ProcessTimed(benchmark::RegisterBenchmark(toolkit.c_str(), WindowToolkitOnly, file), benchmark::kMicrosecond);
        table.AddTimed("2 window change " + file.label, ours, reference, kWindowTarget);
        table.AddTimed("2   the toolkit's render alone, same pixels", toolkit, reference, 0.0);
    }
}
