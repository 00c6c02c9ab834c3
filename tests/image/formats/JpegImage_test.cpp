/*
 * Tests CJpegImage and the shared WriteJpegFile writer. Reference JPEG files are made with
 * QImageWriter, or with libjpeg directly for CMYK, and our decoding is compared pixel by pixel
 * with Qt's decoding of the same file through the bottom-up, padded 24-bit rows GetFrameBits
 * returns. Further tests save back as JPEG and BMP, check that damaged or truncated files are
 * refused without a notifier message while an earlier load survives, and feed hand-made 8- and
 * 24-bit rows to WriteJpegFile. Every file lives in a TempFiles object for the length of one test.
 */
#include "image/files/JpegFile.h"
#include "image/formats/BmpImage.h"
#include "image/formats/JpegImage.h"

#include "platform/Notifier.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// A smooth test picture (JPEG keeps smooth pictures close to the original).
QImage picture(int width, int height, QImage::Format format)
{
    // Drawn in RGB32 and converted afterwards, so the grey variants get the same gradient as the
    // colour ones.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image.convertToFormat(format);
}

// Writes `image` as a JPEG file with Qt's own writer (libjpeg underneath).
std::string writeWithQt(const TempFiles &files, const char *name, const QImage &image, bool progressive = false)
{
    const std::string path = files.path(name);
    QImageWriter writer(QString::fromStdString(path), "JPEG");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void; a failed write shows up later as a failed Load.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

// Reads one pixel from a bottom-up 24-bit DIB: row y from the top is memory row height - 1 - y,
// each row DibStride bytes long. For width 3, height 2, y = 0 the row starts at 1 * 12 = byte 12.
QRgb shownColour(const unsigned char *bits, int width, int height, int x, int y)
{
    const unsigned char *p =
        bits + std::size_t(height - 1 - y) * std::size_t(DibStride(width, 24)) + 3 * std::size_t(x);
    // Bytes are stored blue, green, red, so red is the third byte.
    return qRgb(p[2], p[1], p[0]);
}

// Our decoding against Qt's decoding of the same file: both are libjpeg, so they agree closely.
void expectShownLikeQt(CJpegImage &image, const std::string &path)
{
    const QImage qt(QString::fromStdString(path), "JPEG");
    ASSERT_FALSE(qt.isNull());
    ASSERT_EQ(image.GetWidth(), qt.width());
    ASSERT_EQ(image.GetHeight(), qt.height());
    // Frame 0 at 24 bits is the only form a JPEG frame is offered in (8 bits is refused further
    // down).
    const FrameBits bits = image.GetFrameBits(0, 24);
    ASSERT_TRUE(bits);
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb ours = shownColour(bits.get(), image.GetWidth(), image.GetHeight(), x, y);
            const QRgb theirs = qt.pixel(x, y);
            // Two levels per channel leave room for small rounding differences between the two
            // decoders' settings.
            ASSERT_NEAR(qRed(ours), qRed(theirs), 2) << x << "," << y;
            ASSERT_NEAR(qGreen(ours), qGreen(theirs), 2) << x << "," << y;
            ASSERT_NEAR(qBlue(ours), qBlue(theirs), 2) << x << "," << y;
        }
}

// A CMYK JPEG with an Adobe marker, as Photoshop writes them, written through libjpeg directly.
std::string writeCmykJpeg(const TempFiles &files, int width, int height)
{
    const std::string path = files.path("cmyk.jpg");
    FILE *out = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // in_color_space must be set before jpeg_set_defaults, which picks the stored colour space
    // from it; for CMYK input libjpeg keeps four components and writes the Adobe marker.
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 4);
    // next_scanline counts the rows already written, so it also serves as the current row's y in
    // the loop body.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            // Inverted inks, as Adobe stores them: 255 is no ink.
            row[std::size_t(4 * x)] = JSAMPLE(255 - x * 200 / width);
            row[std::size_t(4 * x + 1)] = JSAMPLE(255 - int(info.next_scanline) * 200 / height);
            // The last two inks are constant, so the picture varies only in the first two.
            row[std::size_t(4 * x + 2)] = 200;
            row[std::size_t(4 * x + 3)] = 230;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // finish_compress writes the remaining data and the end marker; the FILE is closed only after
    // that.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return path;
}

} // namespace

// One reading case: a test-name label, the pixel format handed to Qt's writer and whether Qt
// writes it progressive.
struct JpegKind {
    const char *label;
    QImage::Format format;
    bool progressive;
};

class JpegReading : public ::testing::TestWithParam<JpegKind> {};

TEST_P(JpegReading, ShowsWhatQtShows)
{
    TempFiles files;
    // 37 x 21 is not a multiple of the JPEG block size, so partial blocks at the right and bottom
    // edges are decoded, and 37 * 3 bytes needs row padding.
    const std::string path = writeWithQt(files, "in.jpg", picture(37, 21, GetParam().format), GetParam().progressive);
    CJpegImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    EXPECT_EQ(image.GetFileName(), OFString(path.c_str()));
    // Grey files are expected at 24 bits too, not as monochrome and without a colour table.
    EXPECT_EQ(image.GetBitCount(), 24);
    EXPECT_FALSE(image.IsMonochrome());
    EXPECT_EQ(image.GetColorTable(), nullptr);
    expectShownLikeQt(image, path);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegReading,
                         ::testing::Values(JpegKind{"Colour", QImage::Format_RGB32, false},
                                           JpegKind{"Grey", QImage::Format_Grayscale8, false},
                                           JpegKind{"ColourProgressive", QImage::Format_RGB32, true},
                                           JpegKind{"GreyProgressive", QImage::Format_Grayscale8, true}),
                         [](const ::testing::TestParamInfo<JpegKind> &info) { return std::string(info.param.label); });

TEST(JpegImage, CmykFileIsShownInColour)
{
    TempFiles files;
    const std::string path = writeCmykJpeg(files, 16, 8);
    CJpegImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    expectShownLikeQt(image, path);
}

TEST(JpegImage, ThreeByTwoRowsArePaddedAndBottomUp)
{
    TempFiles files;
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int x = 0; x < 3; ++x)
        source.setPixel(x, 0, qRgb(0, 0, 0)); // top row black
    const std::string path = writeWithQt(files, "small.jpg", source);
    CJpegImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    // Three pixels take 9 bytes, padded to a 12-byte row.
    ASSERT_EQ(DibStride(3, 24), 12);
    const FrameBits bits = image.GetFrameBits(0, 24);
    ASSERT_TRUE(bits);
    // The first decoded (top) row is memory row 1: dark; memory row 0 is the white bottom row.
    EXPECT_LT(bits[12], 60);
    EXPECT_GT(bits[0], 195);
    // Each row's three padding bytes are cleared.
    for (int i : {9, 10, 11, 21, 22, 23})
        EXPECT_EQ(bits[std::size_t(i)], 0) << "byte " << i;
}

TEST(JpegImage, SavedJpegAndBitmapReadBackTheSame)
{
    TempFiles files;
    const std::string path = writeWithQt(files, "in.jpg", picture(29, 17, QImage::Format_RGB32));
    CJpegImage image;
    ASSERT_TRUE(image.Load(path.c_str()));

    const std::string jpeg = files.path("saved.jpg");
    ASSERT_TRUE(image.SaveAsJpeg(jpeg.c_str(), 100));
    CJpegImage reloaded;
    ASSERT_TRUE(reloaded.Load(jpeg.c_str()));
    EXPECT_EQ(reloaded.GetWidth(), 29);
    EXPECT_EQ(reloaded.GetHeight(), 17);
    // The saved file is checked against Qt's decoding of that saved file, not the first one, since
    // each JPEG save loses detail.
    expectShownLikeQt(reloaded, jpeg);

    const std::string bmp = files.path("saved.bmp");
    ASSERT_TRUE(image.SaveFrameAsBmp(bmp.c_str(), 0));
    CBmpImage bitmap;
    ASSERT_TRUE(bitmap.Load(bmp.c_str()));
    EXPECT_EQ(bitmap.GetBitCount(), 24);
    const FrameBits ours = image.GetFrameBits(0, 24);
    const FrameBits theirs = bitmap.GetFrameBits(0, 24);
    ASSERT_TRUE(ours && theirs);
    // A bitmap is lossless, so the reloaded rows must match byte for byte: DibStride(29, 24) = 88,
    // times 17 rows = 1496 bytes.
    EXPECT_EQ(0, std::memcmp(ours.get(), theirs.get(), std::size_t(DibStride(29, 24) * 17)));
    // Qt reading the size back shows the saved header is one other readers accept.
    EXPECT_EQ(QImage(QString::fromStdString(bmp), "BMP").size(), QSize(29, 17));
}

TEST(JpegImage, LowerQualityMakesASmallerFile)
{
    TempFiles files;
    CJpegImage image;
    ASSERT_TRUE(image.Load(writeWithQt(files, "in.jpg", picture(64, 64, QImage::Format_RGB32)).c_str()));
    const std::string best = files.path("q100.jpg");
    const std::string rough = files.path("q10.jpg");
    ASSERT_TRUE(image.SaveAsJpeg(best.c_str(), 100));
    ASSERT_TRUE(image.SaveAsJpeg(rough.c_str(), 10));
    // The same picture saved at quality 10 and 100: only the quality changes, so only it can
    // explain the size difference.
    EXPECT_LT(files.read(rough).size(), files.read(best).size());
}

// Damaged files: each answers false without a message, and never hangs.
struct DamagedCase {
    // Label used as the test name.
    const char *label;
    // Turns the bytes of a good JPEG file into the damaged bytes to load.
    std::function<QByteArray(const QByteArray &good)> damage;
};

namespace {

// Index just past the first start-of-scan segment's header: where the entropy-coded data begins.
int scanDataStart(const QByteArray &jpeg)
{
    // Finds the first start-of-scan marker; in a progressive file later scans are not considered.
    const int sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // The two bytes after the marker are a big-endian length that counts itself but not the
    // marker, so marker position + 2 + length is the first data byte; with three components the
    // length is 12, so a marker at 600 gives 614.
    return sos + 2 + ((std::uint8_t(jpeg[sos + 2]) << 8) | std::uint8_t(jpeg[sos + 3]));
}

std::vector<DamagedCase> damagedCases()
{
    return {
        {"Empty", [](const QByteArray &) { return QByteArray(); }},
        {"Text", [](const QByteArray &) { return QByteArray("not a picture at all"); }},
        {"StartMarkerOnly", [](const QByteArray &) { return QByteArray("\xFF\xD8", 2); }},
        {"CutInHeaders", [](const QByteArray &g) { return g.left(scanDataStart(g) / 2); }},
        {"CutAtScanStart", [](const QByteArray &g) { return g.left(scanDataStart(g)); }},
        {"CutHalfwayThroughScan", [](const QByteArray &g) { return g.left((scanDataStart(g) + g.size()) / 2); }},
        {"CutBeforeEndMarker", [](const QByteArray &g) { return g.left(g.size() - 40); }},
        // The scan data ends early with the end-of-image marker.
        {"EndMarkerInsideScan",
         [](const QByteArray &g) { return g.left((scanDataStart(g) + g.size()) / 2) + QByteArray("\xFF\xD9", 2); }},
        // A restart marker where none is expected in the middle of the scan.
        {"StrayMarkerInScan",
         [](const QByteArray &g) {
             QByteArray b = g;
             // Two bytes are overwritten in place, so the file length and every other byte stay as
             // written.
             const int at = (scanDataStart(g) + g.size()) / 2;
             b[at] = char(0xFF);
             b[at + 1] = char(0xD3);
             return b;
         }},
        // Width 0 in the frame header.
        {"ZeroWidth",
         [](const QByteArray &g) {
             QByteArray b = g;
             // Frame header layout after the marker: length (2 bytes), precision (1), height (2),
             // width (2), so width is at sof + 7 and + 8. Only the baseline frame marker is
             // searched for, which a non-progressive write gives.
             const int sof = b.indexOf(QByteArray("\xFF\xC0", 2));
             b[sof + 7] = 0;
             b[sof + 8] = 0;
             return b;
         }},
    };
}

} // namespace

class JpegDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(JpegDamaged, IsRefusedQuietly)
{
    TempFiles files;
    const std::string goodPath = writeWithQt(files, "good.jpg", picture(64, 48, QImage::Format_RGB32));
    const QByteArray good = files.read(goodPath);
    RecordingNotifier recorder;
    CJpegImage image;
    // A good file is loaded first, so the failed Load must prove it leaves that earlier state
    // alone.
    ASSERT_TRUE(image.Load(goodPath.c_str()));
    EXPECT_FALSE(image.Load(files.write("bad.jpg", GetParam().damage(good)).c_str()));
    // What was loaded before stays.
    EXPECT_EQ(image.GetFileName(), OFString(goodPath.c_str()));
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_TRUE(image.GetFrameBits(0, 24));
    // The recorder collects notifier messages for its lifetime; a quiet refusal leaves it empty.
    EXPECT_TRUE(recorder.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Damage, JpegDamaged, ::testing::ValuesIn(damagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase> &info) {
                             return std::string(info.param.label);
                         });

TEST(JpegImage, TruncatedProgressiveFileIsRefused)
{
    TempFiles files;
    const QByteArray good = files.read(writeWithQt(files, "good.jpg", picture(64, 48, QImage::Format_RGB32), true));
    CJpegImage image;
    // libjpeg alone only warns when data ends early and completes the image, so this expects the
    // reader to refuse such a file anyway.
    EXPECT_FALSE(image.Load(files.write("cut.jpg", good.left(good.size() * 2 / 3)).c_str()));
    EXPECT_FALSE(image.Load(files.path("missing.jpg").c_str()));
    // With nothing loaded before, both failures leave the file name empty.
    EXPECT_EQ(image.GetFileName(), OFString());
}

TEST(JpegImage, AnswersOfAFileWithoutFramesOrWindow)
{
    TempFiles files;
    CJpegImage image;
    // Before any Load there is nothing to decode or save.
    EXPECT_FALSE(image.GetFrameBits(0, 24));
    EXPECT_FALSE(image.SaveAsJpeg(files.path("empty.jpg").c_str(), 100));
    EXPECT_FALSE(image.SaveFrameAsBmp(files.path("empty.bmp").c_str(), 0));
    ASSERT_TRUE(image.Load(writeWithQt(files, "in.jpg", picture(8, 8, QImage::Format_RGB32)).c_str()));
    EXPECT_EQ(image.GetFrameCount(), 1u);
    EXPECT_EQ(image.GetDefaultFrame(), 0u);
    EXPECT_FALSE(image.HasWindow());
    // JPEG frames are offered at 24 bits only.
    EXPECT_FALSE(image.GetFrameBits(0, 8));
    double minimum = -1, maximum = -1;
    // The call answers 1 and reports 255 as maximum for 8-bit channels.
    EXPECT_EQ(image.GetMinMaxValue(&minimum, &maximum, 0), 1);
    EXPECT_EQ(maximum, 255.0);
    // FreeBuffers drops the decoded pixels, so no frame is available until the next Load.
    EXPECT_TRUE(image.FreeBuffers());
    EXPECT_FALSE(image.GetFrameBits(0, 24));
}

// The shared writer on its own, as the DICOM, bitmap and SEQ images use it.
struct WriterCase {
    const char *label;
    int bitsPerPixel;
    // 8 bits without a table is read as grey levels through a ramp.
    bool colourTable; // 8 bits: a colour table (else a grey ramp)
    // Whether Qt must read the written file as one-component grey.
    bool greyFile;
};

class JpegWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(JpegWriter, WritesRowsQtReadsUpright)
{
    const int width = 32, height = 32;
    const int bits = GetParam().bitsPerPixel;
    const long stride = DibStride(width, bits);
    // Top half (the higher memory rows) of value 250, bottom half 0.
    std::vector<unsigned char> rows(std::size_t(stride * height), 0);
    // Memory rows 16 to 31 are the higher ones, and in a bottom-up DIB those are the picture's top
    // half.
    for (long i = stride * (height / 2); i < stride * height; ++i)
        rows[std::size_t(i)] = 250;
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[std::size_t(i)] = RGBQUAD{std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(255 - i), 0};
    TempFiles files;
    const std::string path = files.path("written.jpg");
    ASSERT_TRUE(WriteJpegFile(path.c_str(), rows.data(), width, height, bits,
                              GetParam().colourTable ? table.data() : nullptr, 95));
    const QImage qt(QString::fromStdString(path), "JPEG");
    ASSERT_EQ(qt.size(), QSize(width, height));
    EXPECT_EQ(qt.format() == QImage::Format_Grayscale8, GetParam().greyFile);
    // Rows 2 and 29 lie well away from the edge at row 16, where JPEG blurs the two halves
    // together.
    const QRgb top = qt.pixel(16, 2);
    const QRgb bottom = qt.pixel(16, height - 3);
    if (GetParam().colourTable) {
        EXPECT_NEAR(qBlue(top), 250, 8); // entry 250: blue 250, red 5
        EXPECT_NEAR(qRed(top), 5, 8);
        EXPECT_NEAR(qRed(bottom), 255, 8); // entry 0: red 255, blue 0
        EXPECT_NEAR(qBlue(bottom), 0, 8);
    } else {
        EXPECT_NEAR(qGray(top), 250, 4);
        EXPECT_NEAR(qGray(bottom), 0, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, JpegWriter,
                         ::testing::Values(WriterCase{"GreyRamp8", 8, false, true},
                                           WriterCase{"ColourTable8", 8, true, false},
                                           WriterCase{"Bgr24", 24, false, false}),
                         [](const ::testing::TestParamInfo<WriterCase> &info) {
                             return std::string(info.param.label);
                         });

TEST(JpegWriter, RefusesWhatItCannotWrite)
{
    const unsigned char pixels[16] = {};
    TempFiles files;
    const std::string path = files.path("x.jpg");
    EXPECT_FALSE(WriteJpegFile(path.c_str(), nullptr, 2, 2, 24, nullptr, 80));
    EXPECT_FALSE(WriteJpegFile(path.c_str(), pixels, 0, 2, 24, nullptr, 80));
    EXPECT_FALSE(WriteJpegFile(path.c_str(), pixels, 2, -1, 24, nullptr, 80));
    EXPECT_FALSE(WriteJpegFile(path.c_str(), pixels, 2, 2, 16, nullptr, 80));
    // JPEG stores each dimension in 16 bits, so a width of 70000 cannot be written.
    EXPECT_FALSE(WriteJpegFile(path.c_str(), pixels, 70000, 1, 8, nullptr, 80));
    EXPECT_FALSE(WriteJpegFile(files.path("no-such-folder/x.jpg").c_str(), pixels, 2, 2, 24, nullptr, 80));
    // None of the refusals above that used this path left a file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}
