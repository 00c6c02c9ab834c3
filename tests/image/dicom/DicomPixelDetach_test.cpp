// The dataset's copy of Pixel Data is handed to the toolkit's rendering when an image opens: the
// image must still answer its elements, its pixel values, its histogram and its exports as an
// image whose dataset kept the pixels.
#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "image/formats/ImageFile.h"
#include "image/pixels/Histogram.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmimgle/dcmimage.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Renders a frame at 8 bits per pixel and copies its whole buffer, row padding included:
// DibStride(width, 8) × height bytes. An empty vector means the frame could not be rendered.
std::vector<unsigned char> FrameBytes(CDicomImage &image, unsigned long frame)
{
    const FrameBits bits = image.GetFrameBits(frame, 8);
    if (!bits)
        return {};
    return std::vector<unsigned char>(bits.get(), bits.get() + DibStride(image.GetWidth(), 8) * image.GetHeight());
}

// The same file opened by the toolkit alone, its dataset keeping Pixel Data.
struct ToolkitReference {
    // A file that fails to load leaves image null, which SetUp asserts against.
    explicit ToolkitReference(const std::string &path)
    {
        if (file.loadFile(path.c_str()).good())
            image = std::make_unique<DicomImage>(&file, file.getDataset()->getOriginalXfer(), 0UL);
    }
    // file is declared before image, so image, built on file's dataset, is destroyed first.
    DcmFileFormat file;
    std::unique_ptr<DicomImage> image;
};

class DetachedPixelData : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        RegisterDicomCodecs();
        ASSERT_TRUE(dir.isValid());
        // Kept as a std::string so tests can load the same file again.
        path = QFile::encodeName(pydicomFile(QString::fromLatin1(GetParam()))).toStdString();
        ASSERT_TRUE(image.Load(path.c_str())) << image.GetLastError();
        reference = std::make_unique<ToolkitReference>(path);
        ASSERT_TRUE(reference->image && reference->image->getStatus() == EIS_Normal);
    }

    QTemporaryDir dir;
    std::string path;
    CDicomImage image;
    std::unique_ptr<ToolkitReference> reference;
};

TEST_P(DetachedPixelData, TheDatasetNoLongerHoldsThePixels)
{
    DcmElement *pixels = nullptr;
    // The element is still present after the load; only its value is gone, so its length is zero.
    ASSERT_TRUE(image.GetFileFormat()->getDataset()->findAndGetElement(DCM_PixelData, pixels).good());
    EXPECT_EQ(pixels->getLength(), 0u);
}

TEST_P(DetachedPixelData, AnswersEveryOtherElement)
{
    DcmItem *dataset = image.GetFileFormat()->getDataset();
    DcmItem *stored = reference->file.getDataset();
    // String values must match the reference's. Rows and Columns, read after the detach, must
    // match the image's height and width.
    for (const DcmTagKey &tag : {DCM_PatientName, DCM_Modality, DCM_SOPInstanceUID, DCM_BitsStored})
        EXPECT_EQ(CDicomImage::FindString(dataset, tag, false), CDicomImage::FindString(stored, tag, false)) << tag;
    EXPECT_EQ(CDicomImage::FindInteger(dataset, DCM_Rows, false), image.GetHeight());
    EXPECT_EQ(CDicomImage::FindInteger(dataset, DCM_Columns, false), image.GetWidth());
}

TEST_P(DetachedPixelData, AnswersItsPixelValuesAndHistogram)
{
    // Both modes of the min..max query must agree with the toolkit's answer on the reference,
    // whose dataset kept its pixels.
    for (int mode : {0, 1}) {
        double minimum = 0.0;
        double maximum = 0.0;
        double expectedMinimum = 0.0;
        double expectedMaximum = 0.0;
        ASSERT_NE(image.GetMinMaxValue(&minimum, &maximum, mode), 0);
        ASSERT_NE(reference->image->getMinMaxValues(expectedMinimum, expectedMaximum, mode), 0);
        // Compared with ==: the values must be the same doubles, not merely close.
        EXPECT_EQ(minimum, expectedMinimum);
        EXPECT_EQ(maximum, expectedMaximum);
    }

    // A window set after the detach renders from the toolkit's own copy, pixel for pixel as the
    // reference does; the histogram counts those pixels.
    ASSERT_NE(image.SetWindow(600.0, 1400.0), 0);
    ASSERT_NE(reference->image->setWindow(600.0, 1400.0), 0);
    const std::vector<unsigned char> ours = FrameBytes(image, 0);
    // The reference's 8-bit output for frame 0, rows top first; the buffer stays owned by the
    // reference image.
    const auto *theirs = static_cast<const std::uint8_t *>(reference->image->getOutputData(8, 0));
    ASSERT_FALSE(ours.empty());
    ASSERT_NE(theirs, nullptr);
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    ASSERT_EQ(width % 4, 0); // rows without padding in both
    const Histogram histogram = ComputeHistogram(ours.data(), width, height, 8);
    const Histogram expected = ComputeHistogram(theirs, width, height, 8);
    EXPECT_EQ(histogram.counts, expected.counts);
    // Ours is bottom-up and theirs top-down, so row 0 of theirs is the last row of ours; each row
    // is width bytes in both.
    for (int row = 0; row < height; ++row)
        ASSERT_EQ(0, std::memcmp(&ours[std::size_t(height - 1 - row) * width], theirs + std::size_t(row) * width,
                                 std::size_t(width)))
            << "row " << row;
}

TEST_P(DetachedPixelData, AWrittenFrameReopensWithTheSamePixels)
{
    const std::string written = QFile::encodeName(dir.filePath(QStringLiteral("frame.bmp"))).toStdString();
    // The export must reproduce the rendered frame: reopened through CImageFile, it renders to the
    // same bytes.
    ASSERT_TRUE(image.SaveFrameAsBmp(written.c_str(), 0));
    CImageFile reopened;
    ASSERT_TRUE(reopened.Open(written.c_str()));
    EXPECT_EQ(FrameBytes(*reopened.GetImage(), 0), FrameBytes(image, 0));

    // And the image file itself is left whole: opened again it shows the same frame.
    CDicomImage again;
    // A fresh load from the same path, so any change written back to the file by the load or the
    // export would show here.
    ASSERT_TRUE(again.Load(path.c_str()));
    EXPECT_EQ(FrameBytes(again, 0), FrameBytes(image, 0));
}

INSTANTIATE_TEST_SUITE_P(Corpus, DetachedPixelData,
                         ::testing::Values("CT_small.dcm", "MR_small.dcm", "MR_small_RLE.dcm",
                                           "MR_small_jpeg_ls_lossless.dcm"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names allow only letters, digits and underscores, so '.' and
                             // '+' become '_'. For example, CT_small.dcm is named CT_small_dcm.
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '.' || c == '+')
                                     c = '_';
                             return name;
                         });

} // namespace
