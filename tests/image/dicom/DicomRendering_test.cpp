// The frames we render must match, byte for byte, what the toolkit's own dcm2pnm writes for the
// same file, frame, window and transformation. dcm2pnm itself has no JPEG codecs: its twins
// dcmj2pnm (JPEG) and dcml2pnm (JPEG-LS), same options, read the compressed files.

#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sstream>

namespace {

// A binary PGM (P5) or PPM (P6) file: rows top first, grey bytes or red, green, blue.
struct PnmImage {
    int width = 0;
    int height = 0;
    // 1 for P5 (grey), 3 for P6 (colour).
    int channels = 0;
    // Only the samples, one byte each, with no header.
    QByteArray pixels;
};

// Reads the header's four numbers (the digit after P, width, height, maximum), skipping '#'
// comments and any other separators. The rest is taken as samples. Only P5 or P6 with a maximum of
// 255 is accepted, and the sample count must fill width × height × channels exactly.
bool ReadPnm(const QString &path, PnmImage &image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    std::vector<int> header; // magic number digit, width, height, maximum
    int position = 0;
    while (header.size() < 4 && position < content.size()) {
        const char c = content[position];
        // A comment runs to the end of its line; position is left on the newline, which the step
        // below passes.
        if (c == '#') {
            while (position < content.size() && content[position] != '\n')
                ++position;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || (header.empty() && c == 'P')) {
            int start = c == 'P' ? position + 1 : position;
            int end = start;
            while (end < content.size() && std::isdigit(static_cast<unsigned char>(content[end])))
                ++end;
            header.push_back(content.mid(start, end - start).toInt());
            position = end;
            // end already stands on the first byte after the number, so the step below is skipped.
            continue;
        }
        ++position;
    }
    // For a header P5, 5, 7, 255 on three lines, header becomes {5, 5, 7, 255} and position rests
    // on the newline after 255. A 16-bit maximum or a P2 or P3 text file is refused.
    if (header.size() < 4 || header[3] != 255 || (header[0] != 5 && header[0] != 6))
        return false;
    image.channels = header[0] == 5 ? 1 : 3;
    image.width = header[1];
    image.height = header[2];
    image.pixels = content.mid(position + 1); // one whitespace byte follows the maximum
    // A short or overlong file fails here: a 5 by 7 colour image needs 5 × 7 × 3 = 105 bytes.
    return image.pixels.size() == image.width * image.height * image.channels;
}

// FirstInFile: the file's first window, as loaded; AsLoaded: whatever window the load chose (the
// file's or the min..max one); Explicit: centre and width set afterwards; None: colour images.
enum class Window { FirstInFile, AsLoaded, Explicit, None };
// Each value maps to one engine call in Apply and one tool option in Dcm2pnmOptions.
enum class Transform { None, Invert, FlipHorizontal, FlipVertical, Rotate };

// One rendering to compare. center and width are read only for Window::Explicit, and frame counts
// from 0.
struct RenderCase {
    const char *file;
    unsigned long frame;
    Window window;
    double center;
    double width;
    Transform transform;
};

// Names the case in failure messages; the transform prints as its enum number, e.g. 4 for Rotate.
void PrintTo(const RenderCase &c, std::ostream *os)
{
    *os << c.file << " frame " << c.frame;
    if (c.window == Window::Explicit)
        *os << " window " << c.center << "/" << c.width;
    *os << " transform " << static_cast<int>(c.transform);
}

// Builds the tool's options so that the tool renders what Apply makes the engine render. +op must
// stay first, because the BMP test overwrites the first option with +ob.
QStringList Dcm2pnmOptions(const RenderCase &c, CDicomImage &image, bool monochromeOne)
{
    // The tool numbers frames from 1, so frame 7 goes out as +F 8.
    QStringList options{"+op", "+F", QString::number(c.frame + 1)};
    double center = c.center;
    double width = c.width;
    if (c.window == Window::FirstInFile)
        options << "+Wi"
                << "1";
    if (c.window == Window::AsLoaded) {
        // The tool is given the window the engine loaded, read back here, so both render with the
        // same centre and width.
        EXPECT_TRUE(image.GetStoredWindow(&center, &width));
    }
    if (c.window == Window::AsLoaded || c.window == Window::Explicit)
        options << "+Ww" << QString::number(center, 'g', 17) << QString::number(width, 'g', 17);
    switch (c.transform) {
    case Transform::Invert:
        // The inversion option depends on monochromeOne, which is set only for the monochrome1
        // fixture in the rendering test; the BMP test always passes false.
        options << (monochromeOne ? "+Pid" : "+Piv");
        break;
    case Transform::FlipHorizontal:
        options << "+Lh";
        break;
    case Transform::FlipVertical:
        options << "+Lv";
        break;
    case Transform::Rotate:
        options << "+Rr";
        break;
    case Transform::None:
        break;
    }
    return options;
}

// Picks the tool that can decode the file's transfer syntax. JPEG-LS is tested first since it is
// encapsulated too. RLE, though encapsulated, and every native syntax go to dcm2pnm.
QString ToolFor(E_TransferSyntax transferSyntax)
{
    if (transferSyntax == EXS_JPEGLSLossless || transferSyntax == EXS_JPEGLSLossy)
        return "dcml2pnm";
    if (DcmXfer(transferSyntax).isEncapsulated() && transferSyntax != EXS_RLELossless)
        return "dcmj2pnm";
    return "dcm2pnm";
}

// Puts the case's window and transform on the loaded engine image before its frame is rendered or
// exported.
void Apply(CDicomImage &image, const RenderCase &c)
{
    if (c.window == Window::Explicit) {
        ASSERT_NE(image.SetWindow(c.center, c.width), 0);
    }
    switch (c.transform) {
    case Transform::Invert:
        ASSERT_TRUE(image.InvertPresentationLut());
        break;
    case Transform::FlipHorizontal:
        ASSERT_TRUE(image.Flip(90, 0));
        break;
    case Transform::FlipVertical:
        ASSERT_TRUE(image.Flip(0, 90));
        break;
    case Transform::Rotate:
        ASSERT_TRUE(image.Rotate(90));
        break;
    case Transform::None:
        break;
    }
}

// Compares bottom-up, padded DIB rows (blue, green, red for colour) with a top-down PNM image.
void ExpectSamePixels(const FrameBits &bits, int bitsPerPixel, const PnmImage &pnm)
{
    // The DIB's padded row length in bytes, the step between our rows.
    const long stride = DibStride(pnm.width, bitsPerPixel);
    int mismatches = 0;
    for (int y = 0; y < pnm.height; ++y)
        for (int x = 0; x < pnm.width; ++x)
            for (int channel = 0; channel < pnm.channels; ++channel) {
                // Row y from the top is DIB row height-1-y, and channels run backwards. PNM red,
                // channel 0 of 3, sits at byte 2 of our pixel; for grey the offset is 0.
                const unsigned char ours =
                    bits[(pnm.height - 1 - y) * stride + x * pnm.channels + (pnm.channels - 1 - channel)];
                const unsigned char theirs = pnm.pixels[(y * pnm.width + x) * pnm.channels + channel];
                // Every mismatch is counted, but only the first five are reported, so a wholly
                // wrong frame does not flood the log.
                if (ours != theirs && ++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << channel << ": ours " << int(ours)
                                  << ", dcm2pnm " << int(theirs);
            }
    EXPECT_EQ(mismatches, 0);
}

class RenderingMatchesDcm2pnm : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override
    {
        RegisterDicomCodecs();
        ASSERT_TRUE(m_dir.isValid());
        // All three tools are required, whichever one this case will run.
        for (const char *tool : {"dcm2pnm", "dcmj2pnm", "dcml2pnm"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty())
                << tool << " is missing: install the dcmtk package (scripts/install-deps.sh)";
    }

    // The input file: a corpus file, or one of the fixtures below written into the temporary folder.
    QString InputPath(const char *name)
    {
        // rfind from position 0 tests for the fixture: prefix; any other name is a corpus file.
        const std::string key = name;
        if (key.rfind("fixture:", 0) != 0)
            return pydicomFile(name);
        DicomFixture fixture;
        fixture.rows = 7; // odd sizes exercise the row padding
        fixture.columns = 5;
        // MONOCHROME1 with a stored window, for the FirstInFile cases.
        if (key == "fixture:monochrome1") {
            fixture.photometric = "MONOCHROME1";
            fixture.windowCenter = "1500";
            fixture.windowWidth = "2000";
        } else if (key == "fixture:signed") {
            fixture.signedPixels = true;
            fixture.minimum = -1000;
            fixture.maximum = 3000;
            fixture.frames = 3;
        } else if (key == "fixture:rgb") {
            fixture.photometric = "RGB";
        }
        // Every fixture is written to the same name; this does not clash because each test has its
        // own fixture object and temporary folder.
        const QString path = m_dir.filePath("fixture.dcm");
        EXPECT_TRUE(writeDicomFixture(path, fixture));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_P(RenderingMatchesDcm2pnm, FrameBitsEqualTheToolOutput)
{
    const RenderCase &c = GetParam();
    const QString input = InputPath(c.file);
    CDicomImage image;
    ASSERT_TRUE(image.Load(input.toStdString().c_str())) << image.GetLastError();
    Apply(image, c);
    // Grey frames are compared as 8-bit bytes against a PGM, colour ones as 24-bit against a PPM.
    const bool monochrome = image.IsMonochrome();
    const int bitsPerPixel = monochrome ? 8 : 24;
    const FrameBits bits = image.GetFrameBits(c.frame, bitsPerPixel);
    ASSERT_NE(bits, nullptr);

    QString output = m_dir.filePath(monochrome ? "frame.pgm" : "frame.ppm");
    QStringList arguments = Dcm2pnmOptions(c, image, std::string(c.file) == "fixture:monochrome1");
    arguments << input << output;
    QProcess tool;
    // The tool is chosen from the transfer syntax the engine reports for the loaded file.
    tool.start(ToolFor(image.GetTransferSyntax()), arguments);
    // Waits up to 60000 ms, sixty seconds, for the tool.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    PnmImage pnm;
    ASSERT_TRUE(ReadPnm(output, pnm));
    // Sizes must match before the byte comparison, which indexes both buffers by the PNM's
    // dimensions.
    ASSERT_EQ(pnm.width, image.GetWidth());
    ASSERT_EQ(pnm.height, image.GetHeight());
    ASSERT_EQ(pnm.channels, monochrome ? 1 : 3);
    ExpectSamePixels(bits, bitsPerPixel, pnm);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RenderingMatchesDcm2pnm,
    ::testing::Values(RenderCase{"CT_small.dcm", 0, Window::AsLoaded, 0, 0, Transform::None},
                      RenderCase{"CT_small.dcm", 0, Window::Explicit, 40, 400, Transform::None},
                      RenderCase{"CT_small.dcm", 0, Window::Explicit, -600.5, 1500, Transform::None},
                      RenderCase{"CT_small.dcm", 0, Window::Explicit, 40, 400, Transform::Invert},
                      RenderCase{"CT_small.dcm", 0, Window::Explicit, 40, 400, Transform::FlipHorizontal},
                      RenderCase{"CT_small.dcm", 0, Window::Explicit, 40, 400, Transform::FlipVertical},
                      RenderCase{"CT_small.dcm", 0, Window::Explicit, 40, 400, Transform::Rotate},
                      RenderCase{"MR_small.dcm", 0, Window::FirstInFile, 0, 0, Transform::None},
                      RenderCase{"MR_small.dcm", 0, Window::Explicit, 600, 1200, Transform::None},
                      RenderCase{"MR_small_bigendian.dcm", 0, Window::Explicit, 600, 1200, Transform::None},
                      RenderCase{"MR_small_jpeg_ls_lossless.dcm", 0, Window::Explicit, 600, 1200, Transform::None},
                      RenderCase{"MR_small_RLE.dcm", 0, Window::Explicit, 600, 1200, Transform::None},
                      RenderCase{"JPEG-lossy.dcm", 0, Window::Explicit, 2000, 3000, Transform::None},
                      RenderCase{"image_dfl.dcm", 0, Window::AsLoaded, 0, 0, Transform::None},
                      RenderCase{"liver_1frame.dcm", 0, Window::Explicit, 100, 300, Transform::None},
                      RenderCase{"rtdose.dcm", 7, Window::Explicit, 1000, 3000, Transform::None},
                      RenderCase{"rtdose.dcm", 3, Window::AsLoaded, 0, 0, Transform::None},
                      RenderCase{"rtdose_rle.dcm", 14, Window::Explicit, 1000, 3000, Transform::None},
                      RenderCase{"fixture:monochrome1", 0, Window::FirstInFile, 0, 0, Transform::None},
                      RenderCase{"fixture:monochrome1", 0, Window::FirstInFile, 0, 0, Transform::Invert},
                      RenderCase{"fixture:signed", 2, Window::Explicit, 1000.5, 4001, Transform::None},
                      RenderCase{"SC_rgb_rle_2frame.dcm", 1, Window::None, 0, 0, Transform::None},
                      RenderCase{"SC_rgb_rle_16bit.dcm", 0, Window::None, 0, 0, Transform::None},
                      RenderCase{"SC_rgb_jpeg_dcmtk.dcm", 0, Window::None, 0, 0, Transform::None},
                      RenderCase{"SC_rgb_jpeg_gdcm.dcm", 0, Window::None, 0, 0, Transform::FlipHorizontal},
                      RenderCase{"SC_ybr_full_422_uncompressed.dcm", 0, Window::None, 0, 0, Transform::None},
                      RenderCase{"SC_rgb_small_odd.dcm", 0, Window::None, 0, 0, Transform::Rotate},
                      RenderCase{"ExplVR_BigEnd.dcm", 0, Window::None, 0, 0, Transform::None},
                      RenderCase{"fixture:rgb", 0, Window::None, 0, 0, Transform::None}));

// The bitmap export holds the same header fields, colour table and pixels as the tool's BMP. Row
// padding is left out: the tool leaves it uninitialised, ours is zero.
class BmpMatchesDcm2pnm : public RenderingMatchesDcm2pnm {};

TEST_P(BmpMatchesDcm2pnm, SameHeaderTableAndRows)
{
    const RenderCase &c = GetParam();
    const QString input = InputPath(c.file);
    CDicomImage image;
    ASSERT_TRUE(image.Load(input.toStdString().c_str())) << image.GetLastError();
    Apply(image, c);
    const QString ours = m_dir.filePath("ours.bmp");
    ASSERT_TRUE(image.SaveFrameAsBmp(ours.toStdString().c_str(), c.frame));

    const QString theirs = m_dir.filePath("theirs.bmp");
    QStringList arguments = Dcm2pnmOptions(c, image, false);
    // The same options as the rendering test, with +op replaced by +ob, so the tool writes a BMP
    // instead of a PNM.
    arguments[0] = "+ob";
    arguments << input << theirs;
    QProcess tool;
    tool.start(ToolFor(image.GetTransferSyntax()), arguments);
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    QFile oursFile(ours);
    QFile theirsFile(theirs);
    ASSERT_TRUE(oursFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(theirsFile.open(QIODevice::ReadOnly));
    const QByteArray a = oursFile.readAll();
    const QByteArray b = theirsFile.readAll();
    // Equal sizes are required first, since the row offsets below read both files at the same
    // positions.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.mid(0, 2), b.mid(0, 2));     // "BM"
    EXPECT_EQ(a.mid(10, 4), b.mid(10, 4));   // pixel offset
    EXPECT_EQ(a.mid(18, 12), b.mid(18, 12)); // width, height, planes, bit count
    // The pixel offset, little-endian, from its two low bytes: 0x36 and 0x04 give 0x0436 = 1078.
    const int offset = static_cast<unsigned char>(a[10]) | static_cast<unsigned char>(a[11]) << 8;
    EXPECT_EQ(a.mid(54, offset - 54), b.mid(54, offset - 54)); // colour table
    // The bit count sits at byte 28, inside the range compared above, so both files share it.
    const int bitsPerPixel = static_cast<unsigned char>(a[28]);
    const long stride = DibStride(image.GetWidth(), bitsPerPixel);
    // Bytes of real pixels per row, without padding: width 5 at 24 bits gives 15.
    const int rowBytes = image.GetWidth() * bitsPerPixel / 8;
    for (int row = 0; row < image.GetHeight(); ++row)
        ASSERT_EQ(a.mid(offset + row * stride, rowBytes), b.mid(offset + row * stride, rowBytes)) << "row " << row;
    // Our own padding must be zero. Each row's tail of stride - rowBytes bytes starts at offset +
    // rowBytes and steps by stride; with no padding, each tail is empty.
    for (long at = offset + rowBytes; at < a.size(); at += stride)
        ASSERT_EQ(a.mid(at, stride - rowBytes), QByteArray(stride - rowBytes, '\0'));
}

INSTANTIATE_TEST_SUITE_P(Frames, BmpMatchesDcm2pnm,
                         ::testing::Values(RenderCase{"CT_small.dcm", 0, Window::Explicit, 40, 400, Transform::None},
                                           RenderCase{"rtdose.dcm", 5, Window::AsLoaded, 0, 0, Transform::FlipVertical},
                                           RenderCase{"SC_rgb_rle_2frame.dcm", 1, Window::None, 0, 0, Transform::None},
                                           RenderCase{"SC_rgb_small_odd.dcm", 0, Window::None, 0, 0, Transform::None}));

} // namespace
