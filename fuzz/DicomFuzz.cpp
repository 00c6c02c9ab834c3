// A DICOM file as the viewer opens it: the header reader, the image load with the input guard in
// front of it, and the rendering of its frames at the depth a cell shows them.

#include "fuzz/FuzzSupport.h"
#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"
#include "image/dicom/DicomInputGuard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>

namespace {

// Enough frames to reach every code path; rendering thousands of tiny frames finds nothing more.
constexpr unsigned long kFramesRendered = 16;

// The guard the image load applies before the toolkit parses or decodes the file.
bool PassesInputGuard(const std::uint8_t *data, std::size_t size, const char *path)
{
    if (!CheckDicomNesting(data, size, nullptr))
        return false;
    DcmFileFormat file;
    return file.loadFile(path).bad() || CheckDicomPixelData(*file.getDataset(), nullptr);
}

void ReadHeader(const char *path)
{
    CDicomInfo info;
    if (!info.Load(path))
        return;
    info.GetPatientName();
    info.GetPatientID();
    info.GetStudyDate();
    info.GetSeriesNumber();
    info.GetImageNumber();
    info.GetInstitutionName();
    info.GetManufacturer();
    info.GetSliceThickness();
}

void RenderFrames(CDicomImage &image)
{
    const int depth = image.IsMonochrome() ? 8 : 24;
    const unsigned long frames = std::min(image.GetFrameCount(), kFramesRendered);
    for (unsigned long frame = 0; frame < frames; ++frame)
        image.GetFrameBits(frame, depth);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartGuiApplication();
    RegisterDicomCodecs();
    OFLog::configure(OFLogger::OFF_LOG_LEVEL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputFile file(data, size);
    if (!PassesInputGuard(data, size, file.Path()))
        return 0;
    ReadHeader(file.Path());
    CDicomImage image;
    if (!image.Load(file.Path()))
        return 0;
    RenderFrames(image);
    double minimum = 0;
    double maximum = 0;
    image.GetMinMaxValue(&minimum, &maximum, 0);
    image.SetWindow(40.0, 400.0);
    image.InvertPresentationLut();
    image.Flip(90, 0);
    image.Rotate(90);
    image.GetFrameBits(image.GetDefaultFrame(), image.IsMonochrome() ? 8 : 24);
    return 0;
}
