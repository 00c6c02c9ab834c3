// A bitmap file as the viewer opens, shows and saves it.

#include "fuzz/FuzzSupport.h"
#include "image/formats/BmpImage.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputFile file(data, size);
    CBmpImage image;
    if (!image.Load(file.Path()))
        return 0;
    // Monochrome images are rendered at 8 bits and others at 24, as a cell shows them.
    image.GetFrameBits(0, image.IsMonochrome() ? 8 : 24);
    image.GetColorTable();
    const std::string copy = ScratchFolder() + "/copy.bmp";
    // The saved copy is loaded again, so the writer's output goes back through the reader.
    if (image.SaveFrameAsBmp(copy.c_str(), 0)) {
        CBmpImage reread;
        if (reread.Load(copy.c_str()))
            reread.GetFrameBits(0, reread.IsMonochrome() ? 8 : 24);
    }
    return 0;
}
