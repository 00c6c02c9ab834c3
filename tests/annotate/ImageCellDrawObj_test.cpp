// Real annotation objects in an image cell's lists: drawn over the picture where the cell's mapping
// puts them, in the annotation colours, and deleted through the cell.
#include "annotate/DrawRect.h"
#include "image/display/ImageCell.h"

#include "tests/image/display/CellFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace celltest;

namespace {

bool isGreen(QRgb p)
{
    return (p & 0xFFFFFF) == 0x00FF00;
}

bool isRed(QRgb p)
{
    return (p & 0xFFFFFF) == 0xFF0000;
}

class ImageCellDrawObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bmp = loadBmp(dir, 8, 8);
        ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
        cell.SetFitMode(CImageCell::ActualPixels);
        QImage screen = blankScreen(100, 100);
        ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
        ASSERT_TRUE(cell.Zoom(200)); // zoom 3 about (50, 50): bitmap origin 38
    }

    QTemporaryDir dir;
    LoadedImage bmp;
    CImageCell cell;
};

TEST_F(ImageCellDrawObjTest, ARectangleFollowsTheZoomAndShowsItsSelection)
{
    auto *rect = new CDrawRect(CFloatRect(2, 2, 6, 6)); // screen 44 to 56
    cell.GetObjects().push_back(rect);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    EXPECT_FLOAT_EQ(rect->m_fZoom, 3.0f);
    EXPECT_GT(countPixels(screen, QRect(46, 43, 8, 3), isGreen), 0); // top edge
    EXPECT_EQ(countPixels(screen, QRect(47, 47, 6, 6), isGreen), 0); // no fill
    EXPECT_EQ(countPixels(screen, QRect(0, 0, 100, 40), isGreen), 0);

    cell.GetSelection().push_back(rect);
    screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    EXPECT_EQ(countPixels(screen, screen.rect(), isGreen), 0);
    EXPECT_GT(countPixels(screen, QRect(46, 43, 8, 3), isRed), 0);
    // The handle box at the top left corner (41 to 47) inverts the picture under it.
    EXPECT_EQ(screen.pixel(41, 41) & 0xFFFFFF, ~pixelColour(1, 1) & 0xFFFFFF);
}

TEST_F(ImageCellDrawObjTest, TheCellDeletesRealObjects)
{
    auto *kept = new CDrawRect(CFloatRect(1, 1, 2, 2));
    auto *gone = new CDrawRect(CFloatRect(3, 3, 4, 4));
    cell.GetObjects() = {kept, gone};
    cell.GetSelection() = {gone};
    cell.DeleteSelectedAnnotations();
    ASSERT_EQ(cell.GetAnnotationCount(false), 1);
    EXPECT_EQ(cell.GetObjects().front(), kept);
    cell.GetObjects().push_back(new CDrawRect(CFloatRect(5, 5, 6, 6)));
    // The rest die with the cell.
}

} // namespace
