#include "image/files/JpegFile.h"

#include "image/files/DibRows.h"
#include "image/files/MemoryBudget.h"
#include "image/files/WholeFile.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's largest image side.
constexpr long kMaxJpegSide = 65500;
// Working memory libjpeg may take for one image (progressive files buffer all coefficients).
constexpr long kMaxDecoderMemory = 1L << 30;
constexpr qint64 kMaxJpegFileSize = qint64(1) << 30;

// Error manager that jumps back to the caller instead of ending the process.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JumpingErrorManager *>(info->err)->jump, 1);
}

// Warnings about the file's wrapping rather than its pixels. Every other warning means pixels were
// lost or made up (a truncated file, corrupt entropy data): the image is refused rather than shown damaged.
bool warningIsHarmless(int code)
{
    return code == JWRN_ADOBE_XFORM || code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR ||
           code == JWRN_BOGUS_ICC;
}

// Nothing is printed; a damaging warning becomes an error, which jumps back.
void judgeMessage(j_common_ptr info, int level)
{
    if (level < 0 && !warningIsHarmless(info->err->msg_code))
        info->err->error_exit(info);
}

void installErrorManager(JumpingErrorManager &manager)
{
    jpeg_std_error(&manager.base);
    manager.base.error_exit = jumpBack;
    manager.base.emit_message = judgeMessage;
}

// One decoded CMYK row to blue, green, red. Adobe files store the inks inverted.
void cmykRowToBgr(const JSAMPLE *cmyk, unsigned char *bgr, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        // The light each ink lets through: cyan passes red, magenta green, yellow blue, black none.
        const int red = inverted ? cmyk[0] : 255 - cmyk[0];
        const int green = inverted ? cmyk[1] : 255 - cmyk[1];
        const int blue = inverted ? cmyk[2] : 255 - cmyk[2];
        const int light = inverted ? cmyk[3] : 255 - cmyk[3];
        bgr[0] = static_cast<unsigned char>(blue * light / 255);
        bgr[1] = static_cast<unsigned char>(green * light / 255);
        bgr[2] = static_cast<unsigned char>(red * light / 255);
    }
}

// The decoding between setjmp and the jump back: only plain data lives in this frame.
bool decode(jpeg_decompress_struct &info, JumpingErrorManager &errors, const QByteArray &content, JpegPixels &out,
            ImageMemoryReservation *memory, std::string *reason)
{
    if (setjmp(errors.jump))
        return false;
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(content.constData()),
                 static_cast<unsigned long>(content.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);

    const long width = long(info.output_width);
    const long height = long(info.output_height);
    const long stride = DibStride(width, 24);
    if (width <= 0 || height <= 0 || width > kMaxJpegSide || height > kMaxJpegSide || stride > INT_MAX / height)
        return false;
    if (memory && !memory->Reserve(std::uint64_t(stride) * std::uint64_t(height), reason))
        return false;
    // Not cleared up front: a damaged file claiming a huge size fails before most rows are touched.
    out.bits.reset(new (std::nothrow) unsigned char[std::size_t(stride) * std::size_t(height)]);
    if (!out.bits)
        return false;
    JSAMPARRAY cmykRow =
        cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, JDIMENSION(width * 4), 1)
             : nullptr;
    while (info.output_scanline < info.output_height) {
        unsigned char *dibRow = out.bits.get() + std::size_t(height - 1 - long(info.output_scanline)) * stride;
        JSAMPROW target = cmyk ? cmykRow[0] : dibRow;
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            return false;
        if (cmyk)
            cmykRowToBgr(cmykRow[0], dibRow, int(width), info.saw_Adobe_marker);
        std::memset(dibRow + 3 * width, 0, std::size_t(stride - 3 * width));
    }
    jpeg_finish_decompress(&info);
    out.width = int(width);
    out.height = int(height);
    return true;
}

// 8-bit rows are grey when their table gives red = green = blue for every entry.
bool tableIsGrey(const RGBQUAD *table)
{
    if (!table)
        return true;
    for (int i = 0; i < 256; ++i)
        if (table[i].rgbRed != table[i].rgbGreen || table[i].rgbGreen != table[i].rgbBlue)
            return false;
    return true;
}

// One DIB row to a JPEG row: grey samples or blue, green, red triples.
void dibRowToJpeg(const unsigned char *dib, JSAMPLE *jpeg, int width, int bitsPerPixel, const RGBQUAD *table, bool grey)
{
    for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 24) {
            jpeg[3 * x] = dib[3 * x];
            jpeg[3 * x + 1] = dib[3 * x + 1];
            jpeg[3 * x + 2] = dib[3 * x + 2];
        } else if (grey) {
            jpeg[x] = table ? table[dib[x]].rgbRed : dib[x];
        } else {
            const RGBQUAD &c = table[dib[x]];
            jpeg[3 * x] = c.rgbBlue;
            jpeg[3 * x + 1] = c.rgbGreen;
            jpeg[3 * x + 2] = c.rgbRed;
        }
    }
}

// Where the encoder leaves its output; lives in the caller's frame so it survives the jump back.
struct EncodedJpeg {
    unsigned char *data = nullptr;
    unsigned long size = 0;
};

bool encode(jpeg_compress_struct &info, JumpingErrorManager &errors, const unsigned char *dibBits, int width,
            int height, int bitsPerPixel, const RGBQUAD *table, int quality, EncodedJpeg &out)
{
    if (setjmp(errors.jump))
        return false;
    const bool grey = bitsPerPixel == 8 && tableIsGrey(table);
    jpeg_mem_dest(&info, &out.data, &out.size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality < 0 ? 0 : (quality > 100 ? 100 : quality), TRUE);
    jpeg_start_compress(&info, TRUE);

    const long stride = DibStride(width, bitsPerPixel);
    JSAMPARRAY row = info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            JDIMENSION(width * info.input_components), 1);
    while (info.next_scanline < info.image_height) {
        const unsigned char *dibRow = dibBits + std::size_t(height - 1 - long(info.next_scanline)) * stride;
        dibRowToJpeg(dibRow, row[0], width, bitsPerPixel, table, grey);
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool ReadJpegFile(const char *path, JpegPixels &pixels, std::string *reason, ImageMemoryReservation *memory)
{
    QByteArray content;
    if (!ReadWholeFile(path, content, kMaxJpegFileSize, reason))
        return false;
    jpeg_decompress_struct info{};
    JumpingErrorManager errors{};
    installErrorManager(errors);
    info.err = &errors.base;
    jpeg_create_decompress(&info);
    JpegPixels decoded;
    const bool ok = decode(info, errors, content, decoded, memory, reason);
    jpeg_destroy_decompress(&info);
    if (ok)
        pixels = std::move(decoded);
    return ok;
}

bool WriteJpegFile(const char *path, const unsigned char *dibBits, int width, int height, int bitsPerPixel,
                   const RGBQUAD *colorTable, int quality)
{
    if (!path || !dibBits || width <= 0 || height <= 0 || width > kMaxJpegSide || height > kMaxJpegSide ||
        (bitsPerPixel != 8 && bitsPerPixel != 24))
        return false;
    jpeg_compress_struct info{};
    JumpingErrorManager errors{};
    installErrorManager(errors);
    info.err = &errors.base;
    jpeg_create_compress(&info);
    EncodedJpeg encoded;
    const bool ok = encode(info, errors, dibBits, width, height, bitsPerPixel, colorTable, quality, encoded);
    jpeg_destroy_compress(&info);
    const bool written = ok && SaveWholeFile(path, QByteArray::fromRawData(reinterpret_cast<const char *>(encoded.data),
                                                                           qsizetype(encoded.size)));
    std::free(encoded.data);
    return written;
}
