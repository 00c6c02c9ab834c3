/*
 * Tests the thumbnail bar against a canvas fixed at 150 x 400 pixels: its single tab and label,
 * the picture it draws for an empty set and a five-image set, clicks that change the current
 * image, and repainting after images are added. The fixture shows the bar before each test and
 * fills an image set with copies of one DICOM test file. It finds each thumbnail's cell with the
 * same CalcBestLayout and GetCellRect helpers the tests rely on, so clicks and pixel probes land
 * in the middle of a cell. Clicks only take effect once setImageSet has given the bar the set; the
 * tests check this by reading back the canvas picture and the set's current index.
 */
#include "image/display/ImageSet.h"
#include "image/geometry/FloatGeometry.h"
#include "shell/ThumbnailBar.h"
#include "tests/support/TestData.h"

#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Frame colours of the grid: current, selected, others.
const QRgb kRed = qRgb(255, 0, 0);
// Frame colour of a thumbnail that is neither current nor selected; the test checks it on the left
// edge of the old current cell.
const QRgb kWhite = qRgb(255, 255, 255);

// A floating thumbnail bar whose canvas is exactly 150 x 400 pixels.
class ThumbnailBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixing the canvas size keeps the bar's layout equal to kCanvas, which every cell
        // computation in these tests uses.
        bar.canvas()->setFixedSize(kCanvas.Width(), kCanvas.Height());
        bar.show();
        // Tests only run against a window that is shown and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    void openImages(int count)
    {
        // AddFile takes a C string, so the path is converted with the local file-name encoding;
        // the same file is added `count` times.
        const QByteArray path = QFile::encodeName(pydicomFile(QStringLiteral("CT_small.dcm")));
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(images.AddFile(path.constData()));
    }

    // The cell rectangle of thumbnail `index` in the canvas's automatic layout.
    CRect thumbnailRect(int index) const
    {
        // The layout is recomputed from the set's current count, so the cells move as images are
        // added.
        std::uint16_t rows = 0;
        std::uint16_t columns = 0;
        CalcBestLayout(kCanvas, images.GetCount(), &rows, &columns);
        // Index 5 with five images in a 3 x 2 grid gives the sixth cell, the empty one.
        return GetCellRect(kCanvas, rows, columns, std::uint16_t(index));
    }

    void clickThumbnail(int index)
    {
        const CPoint middle = thumbnailRect(index).CenterPoint();
        // CPoint is converted field by field into the QPoint that QTest expects.
        QTest::mouseClick(bar.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(middle.x, middle.y));
    }

    // Left and top are 0, right is 150 and bottom is 400, which gives the 150 x 400 canvas.
    static constexpr CRect kCanvas{0, 0, 150, 400};
    CImageSet images;
    CThumbnailBar bar;
};

TEST_F(ThumbnailBarTest, StartsWithOneTabLabelledAndSetLabelRenamesIt)
{
    // A new bar has its default window title and one tab, and that tab holds the canvas.
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("缩略图"));
    ASSERT_EQ(bar.tabs()->count(), 1);
    EXPECT_EQ(bar.label(), QStringLiteral("简图"));
    EXPECT_EQ(bar.tabs()->widget(0), bar.canvas());
    // SetLabel replaces the tab text with the string exactly as given.
    bar.SetLabel(QStringLiteral("2001-01-01 ,ID ,医院 ,张三"));
    EXPECT_EQ(bar.label(), QStringLiteral("2001-01-01 ,ID ,医院 ,张三"));
}

TEST_F(ThumbnailBarTest, EmptySetShowsBlackBackgroundInsideTheBumpEdge)
{
    bar.setImageSet(&images);
    const QImage picture = bar.canvas()->picture();
    ASSERT_EQ(picture.size(), QSize(150, 400));
    // With no images the inside of the canvas is black.
    EXPECT_EQ(picture.pixel(75, 200), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(227, 227, 227)); // raised outer ring
}

// In a 150 x 400 canvas the expected layout for five images is 3 rows of 2 columns, which leaves
// one cell free.
TEST_F(ThumbnailBarTest, FiveImagesInATallCanvasStandInThreeRowsOfTwo)
{
    openImages(5);
    bar.setImageSet(&images);
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    ASSERT_TRUE(CalcBestLayout(kCanvas, 5, &rows, &columns));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 2);
    // Every thumbnail shows its image; the sixth place stays black.
    const QImage picture = bar.canvas()->picture();
    for (int i = 0; i < 5; ++i) {
        const CPoint middle = thumbnailRect(i).CenterPoint();
        // Any pixel other than black at a cell's centre counts as a drawn thumbnail.
        EXPECT_NE(picture.pixel(middle.x, middle.y), qRgb(0, 0, 0)) << "thumbnail " << i;
    }
    const CPoint empty = GetCellRect(kCanvas, rows, columns, 5).CenterPoint();
    EXPECT_EQ(picture.pixel(empty.x, empty.y), qRgb(0, 0, 0));
}

TEST_F(ThumbnailBarTest, ClickMakesTheThumbnailCurrentAndMovesTheRedFrame)
{
    openImages(5);
    bar.setImageSet(&images);
    ASSERT_EQ(images.GetCurrentIndex(), 0);
    // Image 0 is current before the click, so the spy records only the change to 3.
    QSignalSpy selected(&bar, &CThumbnailBar::imageSelected);

    clickThumbnail(3);

    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 3);
    EXPECT_EQ(images.GetCurrentIndex(), 3);
    EXPECT_EQ(images.GetSelectedCount(), 1);
    const QImage picture = bar.canvas()->picture();
    const CRect now = thumbnailRect(3);
    const CRect before = thumbnailRect(0);
    // The frame is probed on the left edge of each cell: red for the new current cell and white
    // for the old one.
    EXPECT_EQ(picture.pixel(now.left, now.CenterPoint().y), kRed);
    EXPECT_EQ(picture.pixel(before.left, before.CenterPoint().y), kWhite);
}

TEST_F(ThumbnailBarTest, ClicksThatChangeNothing)
{
    openImages(5);
    bar.setImageSet(&images);
    QSignalSpy selected(&bar, &CThumbnailBar::imageSelected);

    // Four clicks that must change nothing: one on the thumbnail that is already current, one on
    // the empty sixth cell, one left of the canvas, and a right-button click.
    clickThumbnail(0); // already current
    const CPoint empty = thumbnailRect(5).CenterPoint();
    QTest::mouseClick(bar.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(empty.x, empty.y));
    // The handler is called directly because a click at a negative x cannot be sent to the widget.
    bar.OnCanvasClicked(QPoint(-5, 10)); // outside the canvas
    QTest::mouseClick(bar.canvas(), Qt::RightButton, Qt::NoModifier,
                      QPoint(thumbnailRect(2).CenterPoint().x, thumbnailRect(2).CenterPoint().y));

    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(images.GetCurrentIndex(), 0);
}

TEST_F(ThumbnailBarTest, WithoutAnImageSetClicksDoNothing)
{
    // The images are loaded but setImageSet is never called, so the bar has no set to change.
    openImages(2);
    QSignalSpy selected(&bar, &CThumbnailBar::imageSelected);
    clickThumbnail(1);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(images.GetCurrentIndex(), 0);
}

TEST_F(ThumbnailBarTest, RedrawPicksUpImagesAddedSinceTheLastPaint)
{
    bar.setImageSet(&images);
    const QImage before = bar.canvas()->picture();
    openImages(1);
    // DrawNow repaints but does not render the new image, so the cell's centre keeps its earlier
    // pixel; Redraw(false) then draws the thumbnail.
    bar.canvas()->DrawNow(); // frames only: the thumbnail itself is not rendered yet
    const CPoint middle = thumbnailRect(0).CenterPoint();
    EXPECT_EQ(bar.canvas()->picture().pixel(middle.x, middle.y), before.pixel(middle.x, middle.y));
    bar.canvas()->Redraw(false);
    EXPECT_NE(bar.canvas()->picture().pixel(middle.x, middle.y), qRgb(0, 0, 0));
}

} // namespace
