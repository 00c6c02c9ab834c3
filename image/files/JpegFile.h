#pragma once
// Plain JPEG files through libjpeg. A corrupt or truncated file answers false: the library's
// default error handler would end the process.

#include "platform/WinTypes.h"

class ImageMemoryReservation;

#include <memory>
#include <string>

// Writes DIB rows (bottom row first, rows padded to 4 bytes) as a JPEG file of quality 0..100.
// 8-bit rows use colorTable (256 entries) or a grey ramp when it is nullptr; the file is greyscale
// when the table is grey, else colour. 24-bit rows are blue, green, red.
bool WriteJpegFile(const char *path, const unsigned char *dibBits, int width, int height, int bitsPerPixel,
                   const RGBQUAD *colorTable, int quality);

// A decoded JPEG image as 24-bit DIB rows: bottom row first, blue, green, red, rows padded to 4 bytes.
struct JpegPixels {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[]> bits;
};

// Decodes the whole file (greyscale, colour or CMYK) into `pixels`. False for a missing, corrupt or
// truncated file, leaving `pixels` untouched. With `memory`, the decoded rows are taken from the
// image memory budget before they are made, and a file that does not fit is refused. `reason` (if
// given) says why a file could not be opened or did not fit.
bool ReadJpegFile(const char *path, JpegPixels &pixels, std::string *reason = nullptr,
                  ImageMemoryReservation *memory = nullptr);
