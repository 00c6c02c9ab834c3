// The cell rendered into a JPEG file for the report program, and the saving forwarders.
#include "image/display/ImageCell.h"

#include "image/files/JpegFile.h"
#include "tests/image/display/CellFixtures.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>

#include <cstdio>
#include <jpeglib.h>

using namespace celltest;

namespace {

// The first entry of the file's luminance quantisation table: 6 for libjpeg's quality 80.
int firstQuantValue(const QString &path)
{
    // Returns -1 when the file cannot be opened or has no first quantisation table.
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return -1;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager ends the program on a malformed file rather than returning.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    // Only the header is read: the quantisation tables are there, so no pixels are decoded.
    jpeg_read_header(&info, TRUE);
    const int value = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : -1;
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return value;
}

// Blue, green, red of pixel (x, y from the top) of decoded DIB rows.
QRgb jpegPixel(const JpegPixels &pixels, int x, int y)
{
    // Each row is padded to the DIB stride for 24 bits per pixel.
    const int stride = CDib::StrideOf(pixels.width, 24);
    // DIB rows run bottom-up, so row y from the top is stored at height - 1 - y.
    const unsigned char *p = pixels.bits.get() + std::size_t(pixels.height - 1 - y) * stride + 3 * x;
    return qRgb(p[2], p[1], p[0]);
}

// A dark 512 x 512 DICOM picture with a patient name and ID, red overlay text, and one green box
// at 200..300. It is drawn once into 400 x 300, so each test starts from a fitted view.
class ImageCellReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DicomFixture f;
        f.rows = 512;
        f.columns = 512;
        f.bitsStored = 8;
        f.maximum = 60; // a dark picture, so overlay text and annotations stand out
        f.windowCenter = "128";
        f.windowWidth = "256";
        f.patientName = "Report^Patient";
        f.extraElements = {{DCM_PatientID, "R-1"}};
        image = loadDicomFixture(dir, f, QStringLiteral("report.dcm"));
        ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
        cell.SetPatientInfoStyle(RGB(255, 0, 0), DefaultCellFont());
        // The cell owns and deletes the box. The pointer is kept only to read the mapping the cell
        // pushes into it.
        box = new BoxAnnotation(CFloatRect(200, 200, 300, 300), &removed);
        cell.GetObjects().push_back(box);
        QImage screen = blankScreen(400, 300);
        ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 400, 300)));
    }

    // Besides the cell's own view, the box must carry the restored zoom and centre, so a render
    // that changes the mapping must push the old one back.
    void expectViewUnchanged(const CRect &rect, float x, float y, float zoom, int mode)
    {
        EXPECT_EQ(cell.GetRect(), rect);
        EXPECT_FLOAT_EQ(cell.GetCenterX(), x);
        EXPECT_FLOAT_EQ(cell.GetCenterY(), y);
        EXPECT_FLOAT_EQ(cell.GetZoom(), zoom);
        EXPECT_EQ(cell.GetFitMode(), mode);
        EXPECT_FLOAT_EQ(box->m_fZoom, zoom);
        EXPECT_FLOAT_EQ(box->m_fCenterX, x);
        EXPECT_FLOAT_EQ(box->m_fCenterY, y);
    }

    QTemporaryDir dir;
    LoadedImage image;
    CImageCell cell;
    BoxAnnotation *box = nullptr;
    int removed = 0;
};

TEST_F(ImageCellReportTest, TheReportImageHasTheImageSizeQuality80AndShowsTextAndAnnotations)
{
    // The name does not end in .jpg; the file is written as a JPEG all the same and read back as
    // one.
    const QString path = dir.filePath(QStringLiteral("report.dcm.ZARN"));
    ASSERT_TRUE(cell.RenderToJpeg(QFile::encodeName(path).constData()));

    JpegPixels pixels;
    ASSERT_TRUE(ReadJpegFile(QFile::encodeName(path).constData(), pixels));
    EXPECT_EQ(pixels.width, 512);
    EXPECT_EQ(pixels.height, 512);
    // A first luminance quantisation value of 6 identifies quality 80.
    EXPECT_EQ(firstQuantValue(path), 6);

    // The report is written at the image's own 512 x 512, so bitmap (250, 250) is inside the box
    // from 200 to 300.
    const QRgb inBox = jpegPixel(pixels, 250, 250); // the green box, fitted at about one to one
    EXPECT_GT(qGreen(inBox), 200);
    EXPECT_LT(qRed(inBox), 60);
    int reddish = 0; // the patient name in the top left corner
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 150; ++x) {
            const QRgb p = jpegPixel(pixels, x, y);
            // Counts pixels that are clearly red and not green, allowing for JPEG colour error.
            reddish += qRed(p) > 150 && qGreen(p) < 100 ? 1 : 0;
        }
    EXPECT_GT(reddish, 0);
}

TEST_F(ImageCellReportTest, RenderingGivesBackAFittedView)
{
    const CRect rect = cell.GetRect();
    const float x = cell.GetCenterX(), y = cell.GetCenterY(), zoom = cell.GetZoom();
    ASSERT_TRUE(cell.RenderToJpeg(QFile::encodeName(dir.filePath(QStringLiteral("a.jpg"))).constData()));
    // Before any zoom or pan the view is in FitToCell mode, and it must still be after rendering.
    expectViewUnchanged(rect, x, y, zoom, CImageCell::FitToCell);
}

TEST_F(ImageCellReportTest, RenderingGivesBackAZoomedAndPannedView)
{
    // Zooming and panning put the cell into CustomView, which rendering must also give back.
    ASSERT_TRUE(cell.Zoom(30));
    ASSERT_TRUE(cell.Pan(15, -8));
    const float x = cell.GetCenterX(), y = cell.GetCenterY(), zoom = cell.GetZoom();
    ASSERT_TRUE(cell.RenderToJpeg(QFile::encodeName(dir.filePath(QStringLiteral("b.jpg"))).constData()));
    expectViewUnchanged(CRect(0, 0, 400, 300), x, y, zoom, CImageCell::CustomView);
}

TEST_F(ImageCellReportTest, AFailedWriteIsReportedAndGivesBackTheView)
{
    ASSERT_TRUE(cell.Pan(3, 4));
    const float x = cell.GetCenterX(), y = cell.GetCenterY(), zoom = cell.GetZoom();
    const QString path = dir.filePath(QStringLiteral("missing/folder/c.jpg"));
    // Writing into a missing folder fails, leaves no file behind, and still restores the view.
    EXPECT_FALSE(cell.RenderToJpeg(QFile::encodeName(path).constData()));
    EXPECT_FALSE(QFile::exists(path));
    expectViewUnchanged(CRect(0, 0, 400, 300), x, y, zoom, CImageCell::CustomView);
    // A null path is rejected as well.
    EXPECT_FALSE(cell.RenderToJpeg(nullptr));
}

TEST(ImageCellReport, ACellWithoutImageWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.jpg"));
    CImageCell cell;
    // With no image attached nothing is rendered and no file is created.
    EXPECT_FALSE(cell.RenderToJpeg(QFile::encodeName(path).constData()));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ImageCellSaving, TheImageWritesBmpAndJpegFiles)
{
    QTemporaryDir dir;
    LoadedImage ct = loadDicom(pydicomFile("CT_small.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(ct.image.get(), ct.info.get(), -1));
    const QString bmp = dir.filePath(QStringLiteral("frame.bmp"));
    ASSERT_TRUE(cell.SaveBmp(QFile::encodeName(bmp).constData()));
    // CT_small.dcm is 128 x 128, and the BMP keeps that size.
    EXPECT_EQ(QImage(bmp).size(), QSize(128, 128));

    const QString jpeg = dir.filePath(QStringLiteral("frame.jpg"));
    EXPECT_TRUE(cell.SaveJpeg(QFile::encodeName(jpeg).constData(), 100));
    EXPECT_EQ(QImage(jpeg).size(), QSize(128, 128));

    CImageCell empty;
    // Both savers fail on a cell with nothing attached.
    EXPECT_FALSE(empty.SaveBmp(QFile::encodeName(bmp).constData()));
    EXPECT_FALSE(empty.SaveJpeg(QFile::encodeName(jpeg).constData(), 100));
}

} // namespace
