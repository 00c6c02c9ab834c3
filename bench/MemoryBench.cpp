// Heap held by an open cine run: bytes in use (malloc's own count, chunks of the arena plus mapped
// blocks) after opening the file and rendering its default frame, less the bytes in use before,
// against the size of the run's uncompressed pixel data. The toolkit alone is measured the same way.
#include "bench/BenchInputs.h"
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "image/formats/ImageFile.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr double kMemoryTarget = 1.5;

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// Bytes still held while an open file and its rendered default frame are kept.
double HeldByOurs(const BenchFile &file)
{
    const double before = HeapInUse();
    auto opened = std::make_unique<CImageFile>();
    if (!opened->Open(file.path.c_str()))
        return -1.0;
    CDicomImage *image = opened->GetImage();
    const FrameBits bits = image->GetFrameBits(image->GetDefaultFrame(), image->IsMonochrome() ? 8 : 24);
    if (!bits)
        return -1.0;
    return HeapInUse() - before;
}

double HeldByToolkit(const BenchFile &file)
{
    const double before = HeapInUse();
    auto dicom = std::make_unique<DcmFileFormat>();
    if (dicom->loadFile(file.path.c_str()).bad())
        return -1.0;
    DicomImage image(dicom.get(), dicom->getDataset()->getOriginalXfer(), CIF_MayDetachPixelData);
    if (image.getStatus() != EIS_Normal)
        return -1.0;
    image.setWindow(0);
    if (!image.getOutputData(8, image.getRepresentativeFrame()))
        return -1.0;
    return HeapInUse() - before;
}

} // namespace

void MeasureMemory(const BenchInputs &inputs, RatioTable &table)
{
    const BenchFile &cine = inputs.Find("xa_200x512");
    // A first open loads the toolkit's dictionary and every lazily made table, which a study
    // opened later does not pay for again.
    HeldByOurs(inputs.Find("raw_512"));
    HeldByToolkit(inputs.Find("raw_512"));

    const double pixelBytes = double(cine.PixelBytes());
    table.AddBytes("5 held by open " + cine.label, HeldByOurs(cine), pixelBytes, kMemoryTarget);
    table.AddBytes("5 held by the toolkit alone, same run", HeldByToolkit(cine), pixelBytes, 0.0);
}
