// Open and first render: the viewer's CImageFile::Open with the default frame rendered as DIB rows,
// against the toolkit alone reading the file, building its image and rendering that frame.
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/formats/ImageFile.h"

#include <benchmark/benchmark.h>
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>

namespace {

// This target ratio of ours to the toolkit applies to every open row.
constexpr double kOpenTarget = 1.10;

void OpenOurs(benchmark::State &state, const BenchFile &file)
{
    for (auto _ : state) {
        // A fresh CImageFile per iteration makes each one pay for the whole open; monochrome
        // images render to 8-bit rows, others to 24-bit.
        CImageFile opened;
        if (!opened.Open(file.path.c_str())) {
            // Skipping and breaking ends the benchmark at the first failure instead of timing a
            // failed open.
            state.SkipWithError("the file does not open");
            break;
        }
        CDicomImage *image = opened.GetImage();
        const FrameBits bits = image->GetFrameBits(image->GetDefaultFrame(), image->IsMonochrome() ? 8 : 24);
        if (!bits) {
            state.SkipWithError("the default frame does not render");
            break;
        }
        benchmark::DoNotOptimize(bits.get());
    }
}

void OpenToolkitOnly(benchmark::State &state, const BenchFile &file)
{
    for (auto _ : state) {
        DcmFileFormat dicom;
        if (dicom.loadFile(file.path.c_str()).bad()) {
            state.SkipWithError("the toolkit does not read the file");
            break;
        }
        // CIF_MayDetachPixelData lets the toolkit release the dataset's pixel data once the image
        // holds its own copy.
        DicomImage image(&dicom, dicom.getDataset()->getOriginalXfer(), CIF_MayDetachPixelData);
        if (image.getStatus() != EIS_Normal) {
            state.SkipWithError("the toolkit does not build the image");
            break;
        }
        // Window 0 selects the first window stored in the file, which every written input carries.
        image.setWindow(0);
        // The 8-bit output of the representative frame is the toolkit's counterpart to our default
        // frame.
        const void *rows = image.getOutputData(8, image.getRepresentativeFrame());
        if (!rows) {
            state.SkipWithError("the toolkit does not render the frame");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace

void RegisterOpenBenchmarks(const BenchInputs &inputs, RatioTable &table)
{
    // Every written file, the cine run included, gets an ours/dcmtk pair named by its key and
    // timed by process CPU time.
    for (const BenchFile &file : inputs.Files()) {
        const std::string ours = "open/" + file.key + "/ours";
        const std::string reference = "open/" + file.key + "/dcmtk";
        ProcessTimed(benchmark::RegisterBenchmark(ours.c_str(), OpenOurs, file), benchmark::kMillisecond);
        ProcessTimed(benchmark::RegisterBenchmark(reference.c_str(), OpenToolkitOnly, file), benchmark::kMillisecond);
        table.AddTimed("1 open+render " + file.label, ours, reference, kOpenTarget);
    }
}
