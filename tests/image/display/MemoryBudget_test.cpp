// The budget for the pixels of all open images: a file claiming more than is left is refused
// before its pixels are read, and what closed images held is free again.
#include "image/dicom/DicomImage.h"
#include "image/display/ImageSet.h"
#include "image/files/MemoryBudget.h"

#include "tests/support/DicomBytes.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>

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

} // namespace
