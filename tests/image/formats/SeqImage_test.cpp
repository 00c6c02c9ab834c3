/*
 * Tests the SEQ format: ParseSeqHeader checks a 20-byte little-endian header against a given file
 * size, and CSeqImage loads such files and hands out single frames. Test files are built byte by
 * byte from SeqFields through seqHeader and seqFile, with frames numbered so each frame and row
 * can be told apart. Frames come back at 8 bits with the file's last row first; a frame is read
 * from the file when asked for, so shrinking the file after Load takes away frames beyond its end.
 * Malformed files are refused without notifier messages, and a frame can be exported as a grey
 * bitmap or a grey JPEG.
 */
#include "image/formats/SeqImage.h"

#include "platform/Notifier.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <string>

namespace {

// Defaults give a 3 x 2, 8-bit image whose rows pad to 4 bytes, so each 8-byte frame holds exactly
// two rows.
struct SeqFields {
    std::uint32_t width = 3;
    std::uint32_t height = 2;
    std::uint32_t bits = 8;
    std::uint32_t frameSize = 8;
    std::uint32_t frames = 2;
};

// Writes the low `bytes` bytes of value, lowest first; higher bits are dropped, so 0xABCD in two
// bytes becomes CD AB.
void put(QByteArray &b, int at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

QByteArray seqHeader(const SeqFields &f)
{
    // A fixed 20-byte header; the fields marked "not read" get arbitrary values so a parser
    // relying on them would stand out.
    QByteArray h(20, '\0');
    put(h, 0, 0xABCD, 2);       // not read
    put(h, 2, f.width, 2);      // pixels per row
    put(h, 4, f.height, 2);     // rows per frame
    put(h, 6, f.bits, 2);       // bits per pixel
    put(h, 8, 0x1234, 2);       // not read
    put(h, 10, f.frameSize, 4); // frame size: low word at 10, high word at 12
    put(h, 14, f.frames, 2);    // number of frames
    put(h, 16, 0xDEADBEEF, 4);  // not read
    return h;
}

// A whole file: the header, then each frame's bytes numbered from 16 * frame so frames differ.
QByteArray seqFile(const SeqFields &f)
{
    QByteArray file = seqHeader(f);
    for (std::uint32_t frame = 0; frame < f.frames; ++frame)
        for (std::uint32_t i = 0; i < f.frameSize; ++i)
            file.append(char(16 * frame + i));
    return file;
}

} // namespace

struct HeaderCase {
    const char *label;
    SeqFields fields;
    std::uint64_t fileSize;
    // Whether ParseSeqHeader must accept the header for the given file size.
    bool accepted;
};

class SeqHeaderCheck : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SeqHeaderCheck, FitsTheFileOrIsRefused)
{
    const QByteArray header = seqHeader(GetParam().fields);
    SeqHeader parsed;
    // The file size is passed apart from the header, so fit checks can be tried without files of
    // that size existing.
    EXPECT_EQ(ParseSeqHeader(reinterpret_cast<const unsigned char *>(header.constData()), GetParam().fileSize, parsed),
              GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(std::uint32_t(parsed.width), GetParam().fields.width);
        EXPECT_EQ(std::uint32_t(parsed.height), GetParam().fields.height);
        EXPECT_EQ(parsed.frameSize, GetParam().fields.frameSize);
        EXPECT_EQ(parsed.frameCount, GetParam().fields.frames);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SeqHeaderCheck,
    ::testing::Values(
        //          label                width height bits frameSize  frames   file size           accepted
        HeaderCase{"ThreeByTwoTwoFrames", {3, 2, 8, 8, 2}, 20 + 16, true},
        HeaderCase{"FramesLargerThanRows", {3, 2, 8, 100, 1}, 20 + 100, true},
        HeaderCase{"FrameSizeHighWord", {3, 2, 8, 0x10000, 2}, 20 + 2 * 0x10000, true},
        HeaderCase{"TrailingBytesAllowed", {3, 2, 8, 8, 1}, 20 + 8 + 5, true},
        HeaderCase{"WidthZero", {0, 2, 8, 8, 1}, 28, false},
        HeaderCase{"HeightZero", {3, 0, 8, 8, 1}, 28, false},
        HeaderCase{"NoFrames", {3, 2, 8, 8, 0}, 28, false},
        HeaderCase{"BitsZero", {3, 2, 0, 8, 1}, 28, false},
        HeaderCase{"Bits16", {3, 2, 16, 16, 1}, 36, false},
        HeaderCase{"FrameSizeZero", {3, 2, 8, 0, 1}, 28, false},
        HeaderCase{"FrameSmallerThanRows", {3, 2, 8, 7, 1}, 27, false},
        HeaderCase{"FileEndsInsideLastFrame", {3, 2, 8, 8, 2}, 20 + 15, false},
        HeaderCase{"FileShorterThanHeader", {3, 2, 8, 8, 1}, 19, false},
        // frame size * frames is near 2^48: must not wrap round to something small.
        HeaderCase{"HugeFramesDoNotOverflow", {3, 2, 8, 0xFFFFFFFF, 0xFFFF}, 1000, false},
        HeaderCase{"HugeRowsDoNotOverflow", {0xFFFF, 0xFFFF, 8, 0xFFFFFFFF, 1}, 20 + 0xFFFFFFFFull, false}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST(SeqImage, FramesAreReadFromTheirPlaceBottomRowFirst)
{
    TempFiles files;
    const std::string path = files.write("a.seq", seqFile({}));
    CSeqImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    EXPECT_EQ(image.GetFileName(), OFString(path.c_str()));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetBitCount(), 8);
    EXPECT_EQ(image.GetFrameCount(), 2u);
    EXPECT_EQ(image.GetDefaultFrame(), 0u);
    EXPECT_TRUE(image.IsMonochrome());
    EXPECT_EQ(image.GetColorTable(), nullptr);

    // Frame 1 is bytes 28..35 of the file, holding 16..23; stride 4, its second row comes first.
    const FrameBits frame = image.GetFrameBits(1, 8);
    ASSERT_TRUE(frame);
    const unsigned char expected[8] = {20, 21, 22, 23, 16, 17, 18, 19};
    // Bytes 19 and 23 are each row's padding byte, copied from the file with the pixels.
    EXPECT_EQ(0, std::memcmp(frame.get(), expected, 8));
    EXPECT_FALSE(image.GetFrameBits(2, 8));  // frame index equal to the count
    EXPECT_FALSE(image.GetFrameBits(0, 24)); // frames are shown at 8 bits only
}

TEST(SeqImage, FramesOf65536BytesAreThatFarApart)
{
    TempFiles files;
    const std::string path = files.write("big.seq", seqFile({3, 2, 8, 0x10000, 2}));
    CSeqImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    const FrameBits frame = image.GetFrameBits(1, 8);
    ASSERT_TRUE(frame);
    // Frame 1 starts at byte 20 + 65536; its bytes start at 16 (wrapped to 8 bits).
    EXPECT_EQ(frame[4], 16);
    EXPECT_EQ(frame[0], 20);
}

TEST(SeqImage, MalformedFilesAreRefusedQuietly)
{
    TempFiles files;
    RecordingNotifier recorder;
    CSeqImage image;
    EXPECT_FALSE(image.Load(files.path("missing.seq").c_str()));
    // Nineteen bytes cannot hold the header.
    EXPECT_FALSE(image.Load(files.write("short.seq", seqHeader({}).left(19)).c_str()));
    // Thirty-five bytes: the second frame misses its last byte.
    EXPECT_FALSE(image.Load(files.write("cut.seq", seqFile({}).left(35)).c_str()));
    EXPECT_FALSE(image.Load(nullptr));
    // With no earlier success, the failures leave the file name empty.
    EXPECT_EQ(image.GetFileName(), OFString());
    EXPECT_FALSE(image.GetFrameBits(0, 8));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(SeqImage, FileCutAfterLoadingGivesNoFrame)
{
    TempFiles files;
    const std::string path = files.write("shrinks.seq", seqFile({}));
    CSeqImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    // After loading, the file is cut to 30 bytes: frame 0 (bytes 20 to 27) is intact, frame 1 (28
    // to 35) is not.
    ASSERT_TRUE(QFile::resize(QString::fromStdString(path), 30));
    EXPECT_TRUE(image.GetFrameBits(0, 8));
    // Frame 1 fails only now, so frames are read from the file when asked for, not at Load.
    EXPECT_FALSE(image.GetFrameBits(1, 8));
}

TEST(SeqImage, FreeBuffersClosesTheFile)
{
    TempFiles files;
    CSeqImage image;
    ASSERT_TRUE(image.Load(files.write("a.seq", seqFile({})).c_str()));
    EXPECT_TRUE(image.FreeBuffers());
    EXPECT_FALSE(image.GetFrameBits(0, 8));
}

TEST(SeqImage, FrameExportsAsGreyBitmapAndJpeg)
{
    TempFiles files;
    // 16 x 8, one frame of a horizontal ramp 0..240.
    QByteArray file = seqHeader({16, 8, 8, 128, 1});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            file.append(char(x * 16));
    CSeqImage image;
    ASSERT_TRUE(image.Load(files.write("ramp.seq", file).c_str()));

    const std::string bmp = files.path("frame.bmp");
    ASSERT_TRUE(image.SaveFrameAsBmp(bmp.c_str(), 0));
    const QImage bitmap(QString::fromStdString(bmp), "BMP");
    ASSERT_EQ(bitmap.size(), QSize(16, 8));
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(bitmap.pixel(x, 3), qRgb(x * 16, x * 16, x * 16));
    // Frame 1 does not exist in a one-frame file.
    EXPECT_FALSE(image.SaveFrameAsBmp(files.path("none.bmp").c_str(), 1));

    const std::string jpeg = files.path("frame.jpg");
    ASSERT_TRUE(image.SaveAsJpeg(jpeg.c_str(), 100));
    const QImage decoded(QString::fromStdString(jpeg), "JPEG");
    // The JPEG is written with one grey component.
    EXPECT_EQ(decoded.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(decoded.size(), QSize(16, 8));
}
