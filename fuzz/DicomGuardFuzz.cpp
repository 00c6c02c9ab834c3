// The input guard's own walks over arbitrary bytes: the element structure walk (in the encoding the
// toolkit's reader would take, inflating when the meta header says deflated) and the JPEG marker walk.

#include "image/dicom/DicomInputGuard.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CheckDicomNesting(data, size, nullptr);
    CheckJpegFrameMarkers(data, size, nullptr);
    return 0;
}
