// The budget for the pixels of all open images: a file claiming more than is left is refused
// before its pixels are read, and what closed images held is free again.
#include "image/dicom/DicomImage.h"
#include "image/display/ImageSet.h"
#include "image/files/MemoryBudget.h"
#include "image/formats/BmpImage.h"
#include "image/formats/JpegImage.h"

#include "tests/support/DicomBytes.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <functional>
#include <memory>

namespace {

constexpr std::uint64_t kCtSmallShare = 2 * 128 * 128 * 2; // the file's and the toolkit's copies

class MemoryBudgetTest : public ::testing::Test {
protected:
    void TearDown() override { SetImageMemoryBudget(0); }
    const std::string ctSmall = QFile::encodeName(pydicomFile(QStringLiteral("CT_small.dcm"))).toStdString();
};

TEST_F(MemoryBudgetTest, TheDefaultIsHalfThePhysicalMemory)
{
    const std::uint64_t physical = std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(ImageMemoryBudget(), physical / 2);
    SetImageMemoryBudget(1 << 20);
    EXPECT_EQ(ImageMemoryBudget(), 1u << 20);
}

// A file of a few blocks on disk that claims 2 GB of pixels is refused at once, reading nothing.
TEST_F(MemoryBudgetTest, ASparseFileClaimingMoreThanTheBudgetIsRefusedBeforeItsPixelsAreRead)
{
    TempFiles files;
    const std::string path = files.path("sparse.dcm");
    WriteSparseImageFile(QString::fromStdString(path), 46000, 46000);
    SetImageMemoryBudget(std::uint64_t(1) << 30);
    CDicomImage image;
    EXPECT_FALSE(image.Load(path.c_str()));
    EXPECT_NE(image.GetLastError().find("内存"), std::string::npos) << image.GetLastError();
    EXPECT_EQ(ImageMemoryInUse(), 0u);
}

TEST_F(MemoryBudgetTest, OpenImagesShareTheBudgetAndClosingOneFreesItsShare)
{
    SetImageMemoryBudget(kCtSmallShare + kCtSmallShare / 2);
    CImageSet set(1, 1);
    ASSERT_TRUE(set.AddFile(ctSmall.c_str()));
    EXPECT_EQ(ImageMemoryInUse(), kCtSmallShare);
    QString reason;
    EXPECT_FALSE(set.AddFile(ctSmall.c_str(), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("内存"))) << reason.toStdString();
    EXPECT_EQ(set.GetCount(), 1);

    set.CloseImage(-1);
    EXPECT_EQ(ImageMemoryInUse(), 0u);
    EXPECT_TRUE(set.AddFile(ctSmall.c_str()));
}

TEST_F(MemoryBudgetTest, AReservationHoldsOneShareAtATime)
{
    SetImageMemoryBudget(1000);
    ImageMemoryReservation first;
    std::string reason;
    ASSERT_TRUE(first.Reserve(600, &reason));
    ASSERT_TRUE(first.Reserve(900, &reason)) << "the new share replaces the old";
    ImageMemoryReservation second;
    EXPECT_FALSE(second.Reserve(200, &reason));
    EXPECT_EQ(second.Bytes(), 0u);
    first.Release();
    EXPECT_TRUE(second.Reserve(200, &reason));
    EXPECT_FALSE(second.Reserve(UINT64_MAX, &reason));
    EXPECT_EQ(ImageMemoryInUse(), 0u);
}

// Bitmaps and JPEG files count too: the share is taken before the pixels are made, and a load that
// does not fit keeps the image that was there and its share.
TEST_F(MemoryBudgetTest, BitmapAndJpegImagesTakeTheirShareBeforeTheirPixelsAreMade)
{
    TempFiles files;
    QImage picture(400, 300, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    const std::string bmp = files.path("picture.bmp");
    const std::string jpeg = files.path("picture.jpg");
    ASSERT_TRUE(picture.save(QString::fromStdString(bmp), "BMP"));
    ASSERT_TRUE(picture.save(QString::fromStdString(jpeg), "JPEG"));
    constexpr std::uint64_t kRows = 400 * 3 * 300; // 24-bit rows, 1200 bytes each
    const std::uint64_t bmpShare = std::uint64_t(QFile(QString::fromStdString(bmp)).size()) + kRows;
    const struct {
        const char *name;
        std::string path;
        std::uint64_t share;
        std::function<std::unique_ptr<CDicomImage>()> newImage;
    } cases[] = {
        {"bitmap", bmp, bmpShare, [] { return std::make_unique<CBmpImage>(); }},
        {"JPEG", jpeg, kRows, [] { return std::make_unique<CJpegImage>(); }},
    };
    for (const auto &image : cases) {
        SetImageMemoryBudget(image.share + image.share / 2);
        const std::unique_ptr<CDicomImage> first = image.newImage();
        ASSERT_TRUE(first->Load(image.path.c_str())) << image.name << ": " << first->GetLastError();
        EXPECT_EQ(ImageMemoryInUse(), image.share) << image.name;

        const std::unique_ptr<CDicomImage> second = image.newImage();
        EXPECT_FALSE(second->Load(image.path.c_str())) << image.name;
        EXPECT_NE(second->GetLastError().find("内存"), std::string::npos) << second->GetLastError();
        EXPECT_FALSE(first->Load(image.path.c_str())) << image.name << ": its own share counts until replaced";
        EXPECT_EQ(first->GetWidth(), 400) << image.name;
        EXPECT_EQ(ImageMemoryInUse(), image.share) << image.name;
    }
}

} // namespace
