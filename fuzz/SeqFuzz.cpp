// A SEQ sequence file as the viewer opens it and plays its frames.

#include "fuzz/FuzzSupport.h"
#include "image/formats/SeqImage.h"

#include <algorithm>

namespace {
// Enough frames to reach every code path of the frame reader.
constexpr unsigned long kFramesRead = 16;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputFile file(data, size);
    CSeqImage image;
    if (!image.Load(file.Path()))
        return 0;
    const unsigned long frames = image.GetFrameCount();
    for (unsigned long frame = 0; frame < std::min(frames, kFramesRead); ++frame)
        image.GetFrameBits(frame, 8);
    image.GetFrameBits(frames, 8); // one past the last
    return 0;
}
