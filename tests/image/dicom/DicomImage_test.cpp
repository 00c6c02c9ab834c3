/*
 * Exercises CDicomImage end to end. It loads real pydicom files, and fixtures that
 * writeDicomFixture writes to a temporary folder, then checks geometry, frames, windows, the
 * presentation LUT, flips, rotations and the BMP and JPEG exports. GetFrameBits renders frames as
 * bottom-up DIB rows with DibStride row lengths; FrameBytes copies one into a vector so that two
 * images, or one image before and after a change, compare with ==. DicomImageTest registers the
 * codecs before each test and owns the folder that fixtures and exports go to. Parameterised
 * suites run each transfer syntax on real files and on one fixture written in each, and list
 * refused files with the reason they must report.
 */
#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomFileRead.h"
#include "image/dicom/DicomImage.h"
#include "image/files/JpegFile.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdlib>
#include <set>
#include <thread>

namespace {

// Path of a pydicom test file as a std::string, so Load can take its C string.
std::string Corpus(const char *name)
{
    return pydicomFile(name).toStdString();
}

// The pixel at column x, row y (top row 0) of bottom-up DIB rows.
unsigned char Pixel8(const FrameBits &bits, int width, int height, int x, int y)
{
    // A row y counted from the top is stored at row height - 1 - y; with height 8, row 0 is stored
    // last, at row 7. One byte is one pixel only at 8 bits, so this suits 8-bit frames alone.
    return bits[(height - 1 - y) * DibStride(width, 8) + x];
}

std::vector<unsigned char> Bytes(const FrameBits &bits, long size)
{
    // Copies size bytes out of the frame buffer; the caller must not ask for more than the buffer
    // holds.
    return std::vector<unsigned char>(bits.get(), bits.get() + size);
}

std::vector<unsigned char> FrameBytes(CDicomImage &image, unsigned long frame, int bitsPerPixel)
{
    // A null FrameBits, from a bad frame index or depth, becomes an empty vector, which tests
    // check with ASSERT_FALSE(empty()).
    const FrameBits bits = image.GetFrameBits(frame, bitsPerPixel);
    if (!bits)
        return {};
    // The size is the padded row length times the height, so padding bytes take part in the
    // comparison too.
    return Bytes(bits, DibStride(image.GetWidth(), bitsPerPixel) * image.GetHeight());
}

class DicomImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every Load of compressed data needs the codecs, so they are registered in each SetUp;
        // repeated registration is itself tested below.
        RegisterDicomCodecs();
        ASSERT_TRUE(m_dir.isValid());
    }

    std::string FixturePath(const char *name) const { return m_dir.filePath(name).toStdString(); }

    // Writes the fixture and loads it into `image`.
    bool LoadFixture(CDicomImage &image, const DicomFixture &fixture, const char *name = "fixture.dcm")
    {
        const std::string path = FixturePath(name);
        if (!writeDicomFixture(QString::fromStdString(path), fixture))
            return false;
        // False both when the fixture cannot be written and when Load refuses it; the callers
        // print GetLastError, which explains only the second case.
        return image.Load(path.c_str());
    }

    QTemporaryDir m_dir;
};

// A signed fixture with values from -1000 to 3000, the range the min-max window tests work out
// their numbers from.
DicomFixture SignedRamp()
{
    DicomFixture fixture;
    fixture.signedPixels = true;
    fixture.minimum = -1000;
    fixture.maximum = 3000;
    return fixture;
}

// ---- an object without a file

TEST(DicomImageReferences, ReleaseNeverGoesBelowZero)
{
    CDicomImage image;
    // Release on a count of zero answers 0 and leaves the count at 0.
    EXPECT_EQ(image.Release(), 0u);
    EXPECT_EQ(image.GetRefCount(), 0u);
    image.AddRef();
    image.AddRef();
    EXPECT_EQ(image.GetRefCount(), 2u);
    EXPECT_EQ(image.Release(), 1u);
    EXPECT_EQ(image.Release(), 0u);
    // A third Release after the count reached zero still answers 0.
    EXPECT_EQ(image.Release(), 0u);
    EXPECT_EQ(image.GetRefCount(), 0u);
}

TEST(DicomImageEmpty, AnswersNothingButNeverFails)
{
    CDicomImage image;
    // Sentinel values: a and b are checked at the end to prove that none of the failing getters
    // below wrote to its outputs.
    double a = 1.0, b = 2.0, c = 3.0, d = 4.0;
    EXPECT_EQ(image.GetFileName(), OFString(""));
    EXPECT_FALSE(image.IsValid());
    // On an empty image, freeing buffers and inverting the LUT both answer true, since there is
    // nothing to act on.
    EXPECT_TRUE(image.FreeBuffers());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetRows(), 0);
    EXPECT_EQ(image.GetColumns(), 0);
    EXPECT_EQ(image.GetBitCount(), 0);
    EXPECT_FALSE(image.IsMonochrome());
    EXPECT_EQ(image.GetFrameCount(), 0u);
    EXPECT_EQ(image.GetDefaultFrame(), 0u);
    EXPECT_EQ(image.GetFrameBits(0, 8), nullptr);
    EXPECT_EQ(image.GetColorTable(), nullptr);
    EXPECT_EQ(image.GetMinMaxValue(&a, &b, 0), 0);
    EXPECT_FALSE(image.HasWindow());
    EXPECT_FALSE(image.GetStoredWindow(&a, &b));
    EXPECT_EQ(image.SetWindow(40, 400), 0);
    EXPECT_EQ(image.GetWindow(&a, &b), 0);
    EXPECT_FALSE(image.GetValueRange(&a, &b, &c, &d));
    // Flips, rotations and both exports answer false, and nothing is written to the paths given.
    EXPECT_TRUE(image.InvertPresentationLut());
    EXPECT_FALSE(image.Flip(90, 0));
    EXPECT_FALSE(image.Rotate(90));
    EXPECT_FALSE(image.SaveFrameAsBmp("/tmp/never-written.bmp", 0));
    EXPECT_FALSE(image.SaveAsJpeg("/tmp/never-written.jpg", 100));
    EXPECT_EQ(image.GetRowSpacing(), 0.0f);
    EXPECT_EQ(image.GetColumnSpacing(), 0.0f);
    EXPECT_EQ(image.GetSamplesPerPixel(), 0);
    EXPECT_EQ(image.GetFileFormat(), nullptr);
    EXPECT_EQ(image.GetTransferSyntax(), EXS_Unknown);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 2.0);
}

TEST(DicomCodecs, RegistrationIsIdempotentAcrossThreads)
{
    // Two threads register at once, then a third call follows; a JPEG file must still load
    // afterwards.
    std::thread first(RegisterDicomCodecs);
    std::thread second(RegisterDicomCodecs);
    first.join();
    second.join();
    RegisterDicomCodecs();
    CDicomImage image;
    EXPECT_TRUE(image.Load(Corpus("JPGExtended.dcm").c_str())) << image.GetLastError();
}

// ---- every transfer syntax the toolkit decodes, on real files

struct CorpusCase {
    const char *file;
    E_TransferSyntax transferSyntax;
    int width;
    int height;
    // Every one of these frames is rendered, and index frames, one past the last, must give null.
    unsigned long frames;
    bool monochrome;
};

void PrintTo(const CorpusCase &c, std::ostream *os)
{
    *os << c.file;
}

class CorpusTransferSyntax : public DicomImageTest, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(CorpusTransferSyntax, OpensAndRendersEveryFrame)
{
    const CorpusCase &c = GetParam();
    const std::string path = Corpus(c.file);
    CDicomImage image;
    ASSERT_TRUE(image.Load(path.c_str())) << image.GetLastError();
    // A successful Load leaves the error text empty.
    EXPECT_TRUE(image.GetLastError().empty());
    EXPECT_EQ(image.GetFileName(), OFString(path.c_str()));
    EXPECT_EQ(image.GetTransferSyntax(), c.transferSyntax);
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
    EXPECT_EQ(image.GetFrameCount(), c.frames);
    EXPECT_EQ(image.IsMonochrome(), c.monochrome);
    // Only monochrome images get a window here, so HasWindow matches the monochrome flag in every
    // case listed.
    EXPECT_EQ(image.HasWindow(), c.monochrome);
    // Monochrome frames are rendered at 8 bits and colour frames at 24.
    const int depth = c.monochrome ? 8 : 24;
    for (unsigned long frame = 0; frame < c.frames; ++frame) {
        const std::vector<unsigned char> bytes = FrameBytes(image, frame, depth);
        ASSERT_FALSE(bytes.empty()) << "frame " << frame;
        // More than two distinct byte values are required, so a blank or two-tone frame counts as
        // a failed decode.
        EXPECT_GT(std::set<unsigned char>(bytes.begin(), bytes.end()).size(), 2u) << "frame " << frame;
    }
    // Frame indices run from 0 to frames - 1, so asking for index frames is out of range and gives
    // null.
    EXPECT_EQ(image.GetFrameBits(c.frames, depth), nullptr);
}

// The expected transfer syntax, size, frame count and colour of each file; the two rtdose files,
// for example, hold 15 frames of 10 by 10.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, CorpusTransferSyntax,
    ::testing::Values(CorpusCase{"MR_small_implicit.dcm", EXS_LittleEndianImplicit, 64, 64, 1, true},
                      CorpusCase{"MR_small.dcm", EXS_LittleEndianExplicit, 64, 64, 1, true},
                      CorpusCase{"CT_small.dcm", EXS_LittleEndianExplicit, 128, 128, 1, true},
                      CorpusCase{"MR_small_bigendian.dcm", EXS_BigEndianExplicit, 64, 64, 1, true},
                      CorpusCase{"ExplVR_BigEnd.dcm", EXS_BigEndianExplicit, 80, 60, 1, false},
                      CorpusCase{"rtdose_expb.dcm", EXS_BigEndianExplicit, 10, 10, 15, true},
                      CorpusCase{"image_dfl.dcm", EXS_DeflatedLittleEndianExplicit, 512, 512, 1, true},
                      CorpusCase{"JPEG-lossy.dcm", EXS_JPEGProcess2_4, 256, 1024, 1, true},
                      CorpusCase{"JPGExtended.dcm", EXS_JPEGProcess2_4, 256, 1024, 1, true},
                      CorpusCase{"SC_rgb_jpeg_dcmtk.dcm", EXS_JPEGProcess1, 100, 100, 1, false},
                      CorpusCase{"SC_rgb_jpeg_lossy_gdcm.dcm", EXS_JPEGProcess1, 100, 100, 1, false},
                      CorpusCase{"SC_jpeg_no_color_transform.dcm", EXS_JPEGProcess1, 256, 256, 1, false},
                      CorpusCase{"SC_rgb_small_odd_jpeg.dcm", EXS_JPEGProcess1, 3, 3, 1, false},
                      CorpusCase{"SC_rgb_jpeg_gdcm.dcm", EXS_JPEGProcess14SV1, 100, 100, 1, false},
                      CorpusCase{"MR_small_jpeg_ls_lossless.dcm", EXS_JPEGLSLossless, 64, 64, 1, true},
                      CorpusCase{"MR_small_RLE.dcm", EXS_RLELossless, 64, 64, 1, true},
                      CorpusCase{"rtdose_rle.dcm", EXS_RLELossless, 10, 10, 15, true},
                      CorpusCase{"SC_rgb_rle.dcm", EXS_RLELossless, 100, 100, 1, false},
                      CorpusCase{"SC_rgb_rle_2frame.dcm", EXS_RLELossless, 100, 100, 2, false},
                      CorpusCase{"SC_rgb_rle_16bit_2frame.dcm", EXS_RLELossless, 100, 100, 2, false},
                      CorpusCase{"SC_rgb_rle_32bit.dcm", EXS_RLELossless, 100, 100, 1, false},
                      CorpusCase{"SC_ybr_full_422_uncompressed.dcm", EXS_LittleEndianExplicit, 100, 100, 1, false}));

// ---- the same image written in each transfer syntax, with a meta header or as a bare dataset

struct WrittenCase {
    E_TransferSyntax transferSyntax;
    bool metaHeader;
    const char *photometric;
};

void PrintTo(const WrittenCase &c, std::ostream *os)
{
    *os << DcmXfer(c.transferSyntax).getXferName() << (c.metaHeader ? "" : ", bare") << ", " << c.photometric;
}

class WrittenTransferSyntax : public DicomImageTest, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(WrittenTransferSyntax, RendersLikeTheUncompressedImage)
{
    DicomFixture fixture;
    fixture.photometric = GetParam().photometric;
    fixture.rows = 6;
    fixture.columns = 10;
    // A fixed window of center 2048, width 4096 makes both images render through the same stored
    // window.
    fixture.windowCenter = "2048";
    fixture.windowWidth = "4096";
    CDicomImage reference;
    // The reference keeps the fixture's default transfer syntax; the same pixels are then written
    // again in the syntax under test.
    ASSERT_TRUE(LoadFixture(reference, fixture, "reference.dcm")) << reference.GetLastError();

    fixture.transferSyntax = GetParam().transferSyntax;
    fixture.metaHeader = GetParam().metaHeader;
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    // The image reports the syntax it was read in, bare datasets included.
    EXPECT_EQ(image.GetTransferSyntax(), fixture.transferSyntax);
    const int depth = image.IsMonochrome() ? 8 : 24;
    const std::vector<unsigned char> expected = FrameBytes(reference, 0, depth);
    ASSERT_FALSE(expected.empty());
    // Every syntax listed is lossless, so the rendered bytes must match the reference exactly.
    EXPECT_EQ(FrameBytes(image, 0, depth), expected);
}

// Bare cases have no meta header naming their syntax, yet GetTransferSyntax must still report the
// one written.
INSTANTIATE_TEST_SUITE_P(Fixtures, WrittenTransferSyntax,
                         ::testing::Values(WrittenCase{EXS_LittleEndianImplicit, true, "MONOCHROME2"},
                                           WrittenCase{EXS_BigEndianExplicit, true, "MONOCHROME2"},
                                           WrittenCase{EXS_DeflatedLittleEndianExplicit, true, "MONOCHROME2"},
                                           WrittenCase{EXS_JPEGProcess14SV1, true, "MONOCHROME2"},
                                           WrittenCase{EXS_JPEGLSLossless, true, "MONOCHROME2"},
                                           WrittenCase{EXS_RLELossless, true, "MONOCHROME2"},
                                           WrittenCase{EXS_RLELossless, true, "RGB"},
                                           WrittenCase{EXS_LittleEndianImplicit, false, "MONOCHROME2"},
                                           WrittenCase{EXS_LittleEndianExplicit, false, "MONOCHROME2"},
                                           WrittenCase{EXS_BigEndianExplicit, false, "MONOCHROME2"},
                                           WrittenCase{EXS_LittleEndianExplicit, false, "RGB"}));

// ---- a deflated dataset, inflated once for the input check and the toolkit's reading alike

TEST_F(DicomImageTest, DeflatedDatasetKeepsItsMetaHeaderAndEveryElement)
{
    DicomFixture fixture;
    fixture.rows = 64;
    fixture.columns = 64;
    fixture.patientName = "Deflated^Patient";
    // An element beyond the fixture's own, checked below to survive the inflation along with the
    // patient name.
    fixture.extraElements = {{DCM_StudyDescription, std::string(60, 'd')}};
    CDicomImage reference;
    ASSERT_TRUE(LoadFixture(reference, fixture, "reference.dcm")) << reference.GetLastError();
    fixture.transferSyntax = EXS_DeflatedLittleEndianExplicit;
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();

    EXPECT_EQ(image.GetTransferSyntax(), EXS_DeflatedLittleEndianExplicit);
    DcmFileFormat *file = image.GetFileFormat();
    ASSERT_NE(file, nullptr);
    // getOriginalXfer is the syntax the dataset was read in, which stays deflated.
    EXPECT_EQ(file->getDataset()->getOriginalXfer(), EXS_DeflatedLittleEndianExplicit);
    OFString text;
    EXPECT_TRUE(file->getMetaInfo()->findAndGetOFString(DCM_TransferSyntaxUID, text).good());
    // The meta header read from the file still names the deflated syntax.
    EXPECT_EQ(text, OFString(UID_DeflatedExplicitVRLittleEndianTransferSyntax));
    EXPECT_TRUE(file->getDataset()->findAndGetOFString(DCM_PatientName, text).good());
    EXPECT_EQ(text, OFString("Deflated^Patient"));
    EXPECT_TRUE(file->getDataset()->findAndGetOFString(DCM_StudyDescription, text).good());
    EXPECT_EQ(text, OFString(std::string(60, 'd').c_str()));
    // Inflated pixels render exactly like the uncompressed reference.
    EXPECT_EQ(FrameBytes(image, 0, 8), FrameBytes(reference, 0, 8));
}

class DeflatedWriteBack : public DicomImageTest, public ::testing::WithParamInterface<E_TransferSyntax> {};

// The image lets go of its pixel data once rendered; the dataset as read is what a writer gets.
TEST_P(DeflatedWriteBack, ReopensWithTheSamePixels)
{
    const std::string original = Corpus("image_dfl.dcm");
    CDicomImage image;
    ASSERT_TRUE(image.Load(original.c_str())) << image.GetLastError();
    // The pixels to compare against are taken from the original file before anything is written.
    const std::vector<unsigned char> pixels = FrameBytes(image, 0, 8);
    ASSERT_FALSE(pixels.empty());
    DcmFileFormat read;
    std::string reason;
    // reason receives the explanation when the read fails, and the assertion prints it.
    ASSERT_TRUE(ReadCheckedDicomFile(original.c_str(), read, EGL_noChange, DCM_MaxReadLength, &reason)) << reason;
    const std::string path = FixturePath("written.dcm");
    ASSERT_TRUE(read.saveFile(path.c_str(), GetParam()).good());

    CDicomImage reopened;
    ASSERT_TRUE(reopened.Load(path.c_str())) << reopened.GetLastError();
    // EXS_Unknown is expected back as deflated, the syntax image_dfl.dcm was read in.
    const E_TransferSyntax written = GetParam() == EXS_Unknown ? EXS_DeflatedLittleEndianExplicit : GetParam();
    EXPECT_EQ(reopened.GetTransferSyntax(), written);
    EXPECT_EQ(FrameBytes(reopened, 0, 8), pixels);
}

// Unknown: the dataset's own transfer syntax.
INSTANTIATE_TEST_SUITE_P(TransferSyntaxes, DeflatedWriteBack,
                         ::testing::Values(EXS_Unknown, EXS_DeflatedLittleEndianExplicit, EXS_LittleEndianExplicit));

TEST_F(DicomImageTest, CutOrDamagedDeflateStreamIsRefusedUnlessTheDataIsWhole)
{
    const std::string whole = Corpus("image_dfl.dcm");
    CDicomImage reference;
    ASSERT_TRUE(reference.Load(whole.c_str())) << reference.GetLastError();
    QFile original(QString::fromStdString(whole));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray content = original.readAll();
    QByteArray damaged = content;
    // Overwrites 64 bytes in the middle of the file with 0xFF, damaging the compressed stream at
    // that point.
    damaged.replace(damaged.size() / 2, 64, QByteArray(64, '\xff'));
    struct Case {
        const char *name;
        QByteArray bytes;
        bool opens; // the stream's last bytes are missing, every value is there
    };
    // Losing a third of the file, its last 100 bytes or 64 bytes in the middle must be refused
    // with the deflate message; only the file missing its last 4 bytes opens.
    const Case cases[] = {
        {"cut-early.dcm", content.left(content.size() / 3), false},
        {"cut-late.dcm", content.left(content.size() - 100), false},
        {"damaged.dcm", damaged, false},
        {"cut-at-the-end.dcm", content.left(content.size() - 4), true},
    };
    for (const Case &c : cases) {
        QFile file(m_dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        CDicomImage image;
        // Load must answer exactly c.opens for each file; when it opens, it must render like the
        // whole file.
        ASSERT_EQ(image.Load(FixturePath(c.name).c_str()), c.opens) << c.name;
        if (c.opens)
            EXPECT_EQ(FrameBytes(image, 0, 8), FrameBytes(reference, 0, 8)) << c.name;
        else
            EXPECT_NE(image.GetLastError().find("runs past the end of the deflated data"), std::string::npos)
                << c.name << ": " << image.GetLastError();
    }
}

// ---- files that must be refused with a reason

struct RefusedCase {
    const char *file;
    const char *reason; // part of the error text
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.file;
}

class RefusedCorpusFile : public DicomImageTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCorpusFile, AnswersFalseWithAReason)
{
    CDicomImage image;
    // Besides the reason, a refused load leaves no file name, no file format and no frame behind.
    EXPECT_FALSE(image.Load(Corpus(GetParam().file).c_str()));
    EXPECT_NE(image.GetLastError().find(GetParam().reason), std::string::npos) << image.GetLastError();
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetFileName(), OFString(""));
    EXPECT_EQ(image.GetFileFormat(), nullptr);
    EXPECT_EQ(image.GetFrameBits(0, 8), nullptr);
}

// One file appears twice so that its refusal must name JPEG 2000 and also carry its transfer
// syntax UID; the 无法读取 cases are truncated files and a file without a meta header.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, RefusedCorpusFile,
    ::testing::Values(RefusedCase{"JPEG2000.dcm", "JPEG 2000"}, RefusedCase{"MR_small_jp2klossless.dcm", "JPEG 2000"},
                      RefusedCase{"MR_small_jp2klossless.dcm", "1.2.840.10008.1.2.4.90"},
                      RefusedCase{"GDCMJ2K_TextGBR.dcm", "JPEG 2000"}, RefusedCase{"MR_truncated.dcm", "无法读取"},
                      RefusedCase{"rtplan_truncated.dcm", "无法读取"}, RefusedCase{"no_meta.dcm", "无法读取"},
                      RefusedCase{"rtplan.dcm", "Missing attribute"},
                      // A bare dataset that is read but carries no pixel data.
                      RefusedCase{"ExplVR_LitEndNoMeta.dcm", "Missing attribute"}));

TEST_F(DicomImageTest, RefusesFilesThatAreNotDicomImages)
{
    // These files range from empty to a bare preamble and a short header; none of them is a
    // loadable image.
    const std::vector<std::pair<const char *, QByteArray>> files = {
        {"empty.dcm", QByteArray()},
        {"text.dcm", QByteArray("This is a plain text file, not a DICOM dataset.\n")},
        {"zeros.dcm", QByteArray(4096, '\0')},
        {"preamble-only.dcm", QByteArray(128, '\0') + "DICM"},
        {"huge-length.dcm", QByteArray::fromHex("0800050043530a00") + QByteArray::fromHex("ffffffff")},
    };
    for (const auto &[name, content] : files) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        CDicomImage image;
        EXPECT_FALSE(image.Load(FixturePath(name).c_str())) << name;
        // Each refusal leaves some error text and an invalid image.
        EXPECT_FALSE(image.GetLastError().empty()) << name;
        EXPECT_FALSE(image.IsValid()) << name;
    }
    CDicomImage image;
    // A missing path, an empty string and a null pointer are refused as well.
    EXPECT_FALSE(image.Load(FixturePath("missing.dcm").c_str()));
    EXPECT_FALSE(image.Load(""));
    EXPECT_FALSE(image.Load(nullptr));
    // Only the last call's error text is checked.
    EXPECT_FALSE(image.GetLastError().empty());
}

TEST_F(DicomImageTest, RefusesAnImageWithoutPixelData)
{
    DicomFixture fixture;
    // The fixture is written without its Pixel Data element.
    fixture.pixelData = false;
    CDicomImage image;
    EXPECT_FALSE(LoadFixture(image, fixture));
    EXPECT_FALSE(image.GetLastError().empty());
}

TEST_F(DicomImageTest, RefusesCorruptCompressedPixelData)
{
    QFile original(pydicomFile("MR_small_RLE.dcm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray content = original.readAll();
    // The offset table item follows the Pixel Data header; the first fragment item follows it, and
    // its data starts with the RLE header. A segment count of 15 with every offset 0 cannot be decoded.
    const int pixelData = content.lastIndexOf(QByteArray::fromHex("e07f1000"));
    const int offsetTable = content.indexOf(QByteArray::fromHex("feff00e0"), pixelData);
    ASSERT_GT(offsetTable, pixelData);
    // Takes only the low byte of the offset table's little-endian length.
    const int offsetTableLength = static_cast<unsigned char>(content[offsetTable + 4]);
    // Skips the offset table item's 8-byte header and its value, then the fragment item's own
    // 8-byte header, to land on the RLE header.
    const int fragment = offsetTable + 8 + offsetTableLength + 8;
    content.replace(fragment, 64, QByteArray::fromHex("0f000000") + QByteArray(60, '\0'));
    QFile corrupt(m_dir.filePath("corrupt-rle.dcm"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(content);
    corrupt.close();
    CDicomImage image;
    EXPECT_FALSE(image.Load(FixturePath("corrupt-rle.dcm").c_str()));
    EXPECT_FALSE(image.GetLastError().empty());
}

TEST_F(DicomImageTest, ALoadAfterAFailedOneStartsAfresh)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus("CT_small.dcm").c_str()));
    // A refused load after a good one clears the earlier state: the image is invalid and has no
    // file name.
    EXPECT_FALSE(image.Load(Corpus("JPEG2000.dcm").c_str()));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetFileName(), OFString(""));
    // A later good load starts with no error left over from the failure.
    ASSERT_TRUE(image.Load(Corpus("MR_small.dcm").c_str()));
    EXPECT_TRUE(image.GetLastError().empty());
    EXPECT_EQ(image.GetWidth(), 64);
}

// ---- windows

TEST_F(DicomImageTest, ImageWithoutWindowGetsTheMinMaxWindow)
{
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, SignedRamp())) << image.GetLastError();
    double center = 0.0, width = 0.0;
    ASSERT_TRUE(image.HasWindow());
    ASSERT_TRUE(image.GetStoredWindow(&center, &width));
    // Min-max window for values -1000 to 3000: width 3000 - (-1000) + 1 = 4001, center -1000 +
    // 4001 / 2 = 1000.5.
    EXPECT_DOUBLE_EQ(center, 1000.5);
    EXPECT_DOUBLE_EQ(width, 4001.0);
    ASSERT_NE(image.GetWindow(&center, &width), 0);
    EXPECT_DOUBLE_EQ(center, 1000.5);
    EXPECT_DOUBLE_EQ(width, 4001.0);
    DcmDataset *dataset = image.GetFileFormat()->getDataset();
    // The derived window is also written into the dataset, as text with six decimals.
    EXPECT_EQ(CDicomImage::FindString(dataset, DCM_WindowWidth, false), OFString("4001.000000"));
    EXPECT_EQ(CDicomImage::FindString(dataset, DCM_WindowCenter, false), OFString("1000.500000"));
    double minimum = 0.0, maximum = 0.0;
    // GetMinMaxValue for frame 0 gives the stored values -1000 and 3000, not the rendered bytes.
    ASSERT_NE(image.GetMinMaxValue(&minimum, &maximum, 0), 0);
    EXPECT_EQ(minimum, -1000.0);
    EXPECT_EQ(maximum, 3000.0);
    // The window spans the values: the smallest renders black, the largest white.
    const FrameBits bits = image.GetFrameBits(0, 8);
    ASSERT_NE(bits, nullptr);
    // The test takes the fixture as 8 by 8, with its smallest value at (0, 0) and its largest at
    // (7, 7).
    EXPECT_EQ(Pixel8(bits, 8, 8, 0, 0), 0);
    EXPECT_EQ(Pixel8(bits, 8, 8, 7, 7), 255);
}

TEST_F(DicomImageTest, ZeroWidthInAFileGetsTheMinMaxWindow)
{
    DicomFixture fixture;
    // A stored width of 0 is not used; the min-max window takes its place.
    fixture.windowCenter = "40";
    fixture.windowWidth = "0";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    double center = 0.0, width = 0.0;
    EXPECT_TRUE(image.HasWindow());
    ASSERT_TRUE(image.GetStoredWindow(&center, &width));
    // The default fixture's values run 0 to 4095: width 4095 - 0 + 1 = 4096, center 0 + 4096 / 2 =
    // 2048.
    EXPECT_DOUBLE_EQ(center, 2048.0);
    EXPECT_DOUBLE_EQ(width, 4096.0);
}

TEST_F(DicomImageTest, ZeroWidthInABareDatasetGivesNoWindow)
{
    DicomFixture fixture;
    fixture.windowCenter = "40";
    fixture.windowWidth = "0";
    // The same zero width in a bare dataset: this time there is no window at all, and every window
    // call fails.
    fixture.metaHeader = false;
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    double center = 0.0, width = 0.0, range = 0.0;
    EXPECT_FALSE(image.HasWindow());
    EXPECT_FALSE(image.GetStoredWindow(&center, &width));
    EXPECT_EQ(image.GetWindow(&center, &width), 0);
    EXPECT_EQ(image.SetWindow(40, 400), 0);
    EXPECT_FALSE(image.GetValueRange(&range, &range, &range, &range));
    // A frame is still rendered without a window.
    EXPECT_NE(image.GetFrameBits(0, 8), nullptr);
}

TEST_F(DicomImageTest, BareDatasetWithoutWindowGetsTheMinMaxWindow)
{
    DicomFixture fixture = SignedRamp();
    fixture.metaHeader = false;
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    double center = 0.0, width = 0.0;
    // Without stored window elements a bare dataset gets the min-max window too: the same 1000.5
    // and 4001 as with a meta header.
    ASSERT_TRUE(image.GetStoredWindow(&center, &width));
    EXPECT_DOUBLE_EQ(center, 1000.5);
    EXPECT_DOUBLE_EQ(width, 4001.0);
}

TEST_F(DicomImageTest, FirstOfSeveralStoredWindowsDecides)
{
    DicomFixture fixture;
    // Two windows separated by a backslash; only the first pair is used.
    fixture.windowCenter = "40\\300";
    fixture.windowWidth = "400\\1500";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    double center = 0.0, width = 0.0;
    ASSERT_TRUE(image.GetStoredWindow(&center, &width));
    EXPECT_DOUBLE_EQ(center, 40.0);
    EXPECT_DOUBLE_EQ(width, 400.0);
    ASSERT_NE(image.GetWindow(&center, &width), 0);
    EXPECT_DOUBLE_EQ(center, 40.0);
    EXPECT_DOUBLE_EQ(width, 400.0);

    // A second image with no stored window, given 40 and 400 by hand, must render the same bytes,
    // so the first stored pair drives the rendering.
    CDicomImage windowedByHand;
    fixture.windowCenter.reset();
    fixture.windowWidth.reset();
    ASSERT_TRUE(LoadFixture(windowedByHand, fixture, "plain.dcm"));
    ASSERT_NE(windowedByHand.SetWindow(40, 400), 0);
    EXPECT_EQ(FrameBytes(image, 0, 8), FrameBytes(windowedByHand, 0, 8));
}

TEST_F(DicomImageTest, SetWindowChangesTheRenderingButNotTheStoredWindow)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus("CT_small.dcm").c_str()));
    double storedCenter = 0.0, storedWidth = 0.0;
    ASSERT_TRUE(image.GetStoredWindow(&storedCenter, &storedWidth));
    const std::vector<unsigned char> before = FrameBytes(image, 0, 8);
    // Sets a window 100 higher and half as wide as the stored one.
    ASSERT_NE(image.SetWindow(storedCenter + 100, storedWidth / 2), 0);
    double center = 0.0, width = 0.0;
    ASSERT_NE(image.GetWindow(&center, &width), 0);
    EXPECT_DOUBLE_EQ(center, storedCenter + 100);
    EXPECT_DOUBLE_EQ(width, storedWidth / 2);
    // The new window changes the rendered bytes.
    EXPECT_NE(FrameBytes(image, 0, 8), before);
    // The stored window is kept apart from the one in use and does not change.
    ASSERT_TRUE(image.GetStoredWindow(&center, &width));
    EXPECT_DOUBLE_EQ(center, storedCenter);
    EXPECT_DOUBLE_EQ(width, storedWidth);
}

TEST_F(DicomImageTest, ColourImageHasNoWindow)
{
    DicomFixture fixture;
    fixture.photometric = "RGB";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    EXPECT_FALSE(image.IsMonochrome());
    EXPECT_FALSE(image.HasWindow());
    EXPECT_FALSE(image.GetStoredWindow(&a, &b));
    EXPECT_EQ(image.GetWindow(&a, &b), 0);
    // Every window call fails on colour, and SetWindow answers 0.
    EXPECT_EQ(image.SetWindow(128, 256), 0);
    EXPECT_FALSE(image.GetValueRange(&a, &b, &c, &d));
    EXPECT_EQ(image.GetMinMaxValue(&a, &b, 0), 0);
    EXPECT_EQ(image.GetColorTable(), nullptr);
    EXPECT_EQ(image.GetBitCount(), 24);
    // An 8-bit rendering of a colour image is refused; only 24 bits works.
    EXPECT_EQ(image.GetFrameBits(0, 8), nullptr);
    // Pixel (row 2, column 3) is red 32, green 48, blue 0; DIB pixels are blue, green, red.
    const FrameBits bits = image.GetFrameBits(0, 24);
    ASSERT_NE(bits, nullptr);
    // Row 2 from the top is stored row 8 - 1 - 2 = 5, and column 3 starts 3 * 3 = 9 bytes into
    // that row.
    const unsigned char *pixel = bits.get() + (8 - 1 - 2) * DibStride(8, 24) + 3 * 3;
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 48);
    EXPECT_EQ(pixel[2], 32);
}

TEST_F(DicomImageTest, ValueRangeFollowsTheRenderingDepth)
{
    DicomFixture fixture;
    // With 12 bits stored the range is 0 to 4095 unsigned and -2048 to 2047 signed, and the bit
    // count is 12.
    fixture.bitsStored = 12;
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    // unsignedMin starts at 1, so reading 0 afterwards shows that the call wrote it.
    double unsignedMax = 0.0, unsignedMin = 1.0, signedMax = 0.0, signedMin = 0.0;
    ASSERT_TRUE(image.GetValueRange(&unsignedMax, &unsignedMin, &signedMax, &signedMin));
    EXPECT_EQ(unsignedMax, 4095.0);
    EXPECT_EQ(unsignedMin, 0.0);
    EXPECT_EQ(signedMax, 2047.0);
    EXPECT_EQ(signedMin, -2048.0);
    EXPECT_EQ(image.GetBitCount(), 12);
}

// ---- frames

TEST_F(DicomImageTest, RepresentativeFrameIsTheDefaultFrame)
{
    DicomFixture fixture;
    fixture.frames = 5;
    // Representative Frame Number counts from 1, so "3" becomes index 2.
    fixture.representativeFrame = "3";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    EXPECT_EQ(image.GetFrameCount(), 5u);
    EXPECT_EQ(image.GetDefaultFrame(), 2u);
    // Frames 0 and 1 differ, so the fixture varies its pixels from frame to frame.
    EXPECT_NE(FrameBytes(image, 0, 8), FrameBytes(image, 1, 8));
    EXPECT_NE(image.GetFrameBits(4, 8), nullptr);
    // With 5 frames, index 4 is the last; index 5 gives null, and exporting it fails without
    // creating the file.
    EXPECT_EQ(image.GetFrameBits(5, 8), nullptr);
    EXPECT_FALSE(image.SaveFrameAsBmp(FixturePath("frame5.bmp").c_str(), 5));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(FixturePath("frame5.bmp"))));
}

TEST_F(DicomImageTest, WithoutRepresentativeFrameTheFirstFrameIsDefault)
{
    DicomFixture fixture;
    fixture.frames = 3;
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    EXPECT_EQ(image.GetDefaultFrame(), 0u);
}

TEST_F(DicomImageTest, UnsupportedDepthGivesNoFrame)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus("MR_small.dcm").c_str()));
    // Depths of 16, zero and below zero all give null.
    EXPECT_EQ(image.GetFrameBits(0, 16), nullptr);
    EXPECT_EQ(image.GetFrameBits(0, 0), nullptr);
    EXPECT_EQ(image.GetFrameBits(0, -8), nullptr);
}

// ---- presentation LUT

class PresentationLut : public DicomImageTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PresentationLut, InvertTogglesBetweenPositiveAndNegative)
{
    DicomFixture fixture;
    fixture.photometric = GetParam();
    fixture.windowCenter = "2048";
    fixture.windowWidth = "4096";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    // The frame as shown before any inversion, kept to compare against.
    const std::vector<unsigned char> shown = FrameBytes(image, 0, 8);
    ASSERT_FALSE(shown.empty());

    // Inverting answers true and turns the shown frame into close to its complement.
    ASSERT_TRUE(image.InvertPresentationLut());
    const std::vector<unsigned char> inverted = FrameBytes(image, 0, 8);
    ASSERT_EQ(inverted.size(), shown.size());
    // The toolkit's inverse table may round one step apart from the exact complement.
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_NEAR(inverted[i], 255 - shown[i], 1) << "byte " << i;

    // A second inversion restores the original bytes exactly.
    ASSERT_TRUE(image.InvertPresentationLut());
    EXPECT_EQ(FrameBytes(image, 0, 8), shown);
}

INSTANTIATE_TEST_SUITE_P(Monochrome, PresentationLut, ::testing::Values("MONOCHROME1", "MONOCHROME2"));

TEST_F(DicomImageTest, MonochromeOneIsShownInverted)
{
    DicomFixture fixture;
    fixture.windowCenter = "2048";
    fixture.windowWidth = "4096";
    CDicomImage positive;
    ASSERT_TRUE(LoadFixture(positive, fixture, "mono2.dcm"));
    fixture.photometric = "MONOCHROME1";
    CDicomImage negative;
    ASSERT_TRUE(LoadFixture(negative, fixture, "mono1.dcm"));
    const FrameBits dark = negative.GetFrameBits(0, 8);
    const FrameBits light = positive.GetFrameBits(0, 8);
    ASSERT_NE(dark, nullptr);
    ASSERT_NE(light, nullptr);
    // Same stored values: the brightest pixel renders white under MONOCHROME2 and black under
    // MONOCHROME1.
    EXPECT_EQ(Pixel8(light, 8, 8, 7, 7), 255);
    EXPECT_EQ(Pixel8(dark, 8, 8, 7, 7), 0);
}

TEST_F(DicomImageTest, InvertLeavesAColourImageAlone)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus("SC_rgb_rle.dcm").c_str()));
    const std::vector<unsigned char> before = FrameBytes(image, 0, 24);
    // Answers true but leaves the colour rendering unchanged.
    EXPECT_TRUE(image.InvertPresentationLut());
    EXPECT_EQ(FrameBytes(image, 0, 24), before);
}

// ---- flips and rotations

TEST_F(DicomImageTest, FlipsMirrorTheRendering)
{
    DicomFixture fixture;
    fixture.rows = 4;
    fixture.columns = 6;
    fixture.windowCenter = "2048";
    fixture.windowWidth = "4096";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    // The test relies on original keeping the rendering from before the flips.
    const FrameBits original = image.GetFrameBits(0, 8);
    // Flip(90, 0) mirrors left to right; repeating it undoes the mirror, and Flip(0, 90) then
    // mirrors top to bottom.
    ASSERT_TRUE(image.Flip(90, 0));
    const FrameBits mirrored = image.GetFrameBits(0, 8);
    ASSERT_TRUE(image.Flip(90, 0));
    ASSERT_TRUE(image.Flip(0, 90));
    const FrameBits upsideDown = image.GetFrameBits(0, 8);
    ASSERT_NE(original, nullptr);
    ASSERT_NE(mirrored, nullptr);
    ASSERT_NE(upsideDown, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // In a 6-by-4 image the mirrored column x matches column 5 - x, and the flipped row y
            // matches row 3 - y.
            EXPECT_EQ(Pixel8(mirrored, 6, 4, x, y), Pixel8(original, 6, 4, 5 - x, y)) << x << "," << y;
            EXPECT_EQ(Pixel8(upsideDown, 6, 4, x, y), Pixel8(original, 6, 4, x, 3 - y)) << x << "," << y;
        }
}

TEST_F(DicomImageTest, RotationTurnsClockwise)
{
    DicomFixture fixture;
    fixture.rows = 4;
    fixture.columns = 6;
    fixture.windowCenter = "2048";
    fixture.windowWidth = "4096";
    CDicomImage image;
    ASSERT_TRUE(LoadFixture(image, fixture)) << image.GetLastError();
    const FrameBits original = image.GetFrameBits(0, 8);
    ASSERT_TRUE(image.Rotate(90));
    // A quarter turn swaps the sizes: 6 wide by 4 high becomes 4 wide by 6 high, and the column
    // and row counts follow.
    ASSERT_EQ(image.GetWidth(), 4);
    ASSERT_EQ(image.GetHeight(), 6);
    EXPECT_EQ(image.GetColumns(), 4);
    EXPECT_EQ(image.GetRows(), 6);
    const FrameBits rotated = image.GetFrameBits(0, 8);
    ASSERT_NE(original, nullptr);
    ASSERT_NE(rotated, nullptr);
    // Clockwise: the left column, read bottom to top, becomes the top row.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel8(rotated, 4, 6, x, y), Pixel8(original, 6, 4, y, 3 - x)) << x << "," << y;
}

// ---- export

struct BmpFile {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    QByteArray pixels;
};

// Reads the few header fields the tests need; a file that cannot be opened, or is too short, gives
// zeros and no pixels.
BmpFile ReadBmp(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    BmpFile bmp;
    if (!file.open(QIODevice::ReadOnly))
        return bmp;
    const QByteArray content = file.readAll();
    auto number = [&content](int offset, int size) {
        long value = 0;
        // Little-endian: bytes are read from the highest offset down, so the bytes 0x80 0x00 give
        // 128.
        for (int i = size - 1; i >= 0; --i)
            value = value * 256 + static_cast<unsigned char>(content[offset + i]);
        return value;
    };
    // 54 bytes is the 14-byte file header plus the 40-byte info header.
    if (content.size() < 54 || !content.startsWith("BM"))
        return bmp;
    bmp.width = static_cast<int>(number(18, 4));  // biWidth
    bmp.height = static_cast<int>(number(22, 4)); // biHeight, positive: bottom row first
    bmp.bitCount = static_cast<int>(number(28, 2));
    // The pixels start at the offset stored in the file header, whatever lies in between.
    bmp.pixels = content.mid(static_cast<int>(number(10, 4))); // bfOffBits
    return bmp;
}

class BmpExport : public DicomImageTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(BmpExport, WritesTheRenderedFrame)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus(GetParam()).c_str())) << image.GetLastError();
    const std::string path = FixturePath("frame.bmp");
    // Exports frame 0, the frame compared with FrameBytes below.
    ASSERT_TRUE(image.SaveFrameAsBmp(path.c_str(), 0));
    const BmpFile bmp = ReadBmp(path);
    const int depth = image.IsMonochrome() ? 8 : 24;
    EXPECT_EQ(bmp.width, image.GetWidth());
    EXPECT_EQ(bmp.height, image.GetHeight());
    // The written depth matches the rendering: 8 bits for monochrome, 24 for colour.
    EXPECT_EQ(bmp.bitCount, depth);
    const std::vector<unsigned char> frame = FrameBytes(image, 0, depth);
    ASSERT_GE(static_cast<size_t>(bmp.pixels.size()), frame.size());
    // Only the frame's own size is compared, so trailing bytes in the file do not matter.
    EXPECT_EQ(std::vector<unsigned char>(bmp.pixels.begin(), bmp.pixels.begin() + frame.size()), frame);
}

INSTANTIATE_TEST_SUITE_P(RealFiles, BmpExport,
                         ::testing::Values("CT_small.dcm", "SC_rgb_rle.dcm", "SC_rgb_small_odd.dcm"));

TEST_F(DicomImageTest, FailedBmpExportLeavesTheTargetAlone)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus("CT_small.dcm").c_str()));
    // A missing folder and a null path both fail.
    EXPECT_FALSE(image.SaveFrameAsBmp(FixturePath("no-such-folder/frame.bmp").c_str(), 0));
    EXPECT_FALSE(image.SaveFrameAsBmp(nullptr, 0));

    const std::string path = FixturePath("kept.bmp");
    QFile kept(QString::fromStdString(path));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("previous content");
    kept.close();
    // CT_small has no frame 1, so the export fails, and the existing file keeps its content.
    EXPECT_FALSE(image.SaveFrameAsBmp(path.c_str(), 1));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous content"));
}

class JpegExport : public DicomImageTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(JpegExport, WritesTheDefaultFrameAsShown)
{
    CDicomImage image;
    ASSERT_TRUE(image.Load(Corpus(GetParam()).c_str())) << image.GetLastError();
    // Inverted first, so the JPEG must match the inverted rendering rather than the image as
    // loaded.
    ASSERT_TRUE(image.InvertPresentationLut());
    const std::string path = FixturePath("frame.jpg");
    ASSERT_TRUE(image.SaveAsJpeg(path.c_str(), 100));
    JpegPixels jpeg;
    ASSERT_TRUE(ReadJpegFile(path.c_str(), jpeg));
    ASSERT_EQ(jpeg.width, image.GetWidth());
    ASSERT_EQ(jpeg.height, image.GetHeight());
    // Compare with the shown frame, allowing for the lossy coding.
    const bool monochrome = image.IsMonochrome();
    // The default frame, rendered the same way as the one SaveAsJpeg writes.
    const FrameBits shown = image.GetFrameBits(image.GetDefaultFrame(), monochrome ? 8 : 24);
    ASSERT_NE(shown, nullptr);
    double difference = 0.0;
    for (int y = 0; y < jpeg.height; ++y)
        for (int x = 0; x < jpeg.width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                // Both buffers are indexed with the same row y, so they share one row order; a
                // grey frame gives one byte to compare with each of the three written channels.
                const int written = jpeg.bits[y * DibStride(jpeg.width, 24) + x * 3 + channel];
                const int expected = monochrome ? shown[y * DibStride(jpeg.width, 8) + x]
                                                : shown[y * DibStride(jpeg.width, 24) + x * 3 + channel];
                difference += std::abs(written - expected);
            }
    // The mean absolute difference per channel must stay under 3, which allows for the loss of
    // JPEG coding at quality 100.
    EXPECT_LT(difference / (jpeg.width * jpeg.height * 3.0), 3.0);
}

INSTANTIATE_TEST_SUITE_P(RealFiles, JpegExport, ::testing::Values("CT_small.dcm", "SC_rgb_rle.dcm"));

} // namespace
