// A plain JPEG file as the viewer opens, shows and saves it again as JPEG.

#include "fuzz/FuzzSupport.h"
#include "image/formats/JpegImage.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputFile file(data, size);
    CJpegImage image;
    if (!image.Load(file.Path()))
        return 0;
    image.GetFrameBits(0, 24);
    const std::string copy = ScratchFolder() + "/copy.jpg";
    image.SaveAsJpeg(copy.c_str(), 75);
    return 0;
}
