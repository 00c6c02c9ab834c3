// The cell's two annotation lists: drawing in the annotation colours, the mapping pushed into every
// object, and deletion.
#include "image/display/ImageCell.h"

#include "tests/image/display/CellFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using namespace celltest;

namespace {

// Expected colours of a plain and a selected annotation under the default style, as 0xRRGGBB
// values to compare with alpha-masked pixels.
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kRed = 0xFF0000;

// Each test gets a fresh 8 x 8 bitmap attached to a fresh cell. The removed counter records how
// many BoxAnnotation objects have been destroyed.
class ImageCellAnnotationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bmp = loadBmp(dir, 8, 8);
        // Every test here draws or edits annotations on this image, so a failed attach stops the
        // test before it checks an empty cell.
        ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    }

    // The new object goes straight into the cell's object list. The lifetime test shows the cell
    // deletes what that list holds, so the fixture never deletes it. Each destruction is counted
    // in removed.
    BoxAnnotation *add(const CFloatRect &box)
    {
        auto *object = new BoxAnnotation(box, &removed);
        cell.GetObjects().push_back(object);
        return object;
    }

    QTemporaryDir dir;
    LoadedImage bmp;
    CImageCell cell;
    // Deletion tests compare this count, so an object deleted twice or never shows up as a wrong
    // number.
    int removed = 0;
};

QRgb at(const QImage &screen, int x, int y)
{
    // The alpha byte is masked off so that pixels compare equal to the 24-bit constants whatever
    // alpha the screen format stores.
    return screen.pixel(x, y) & 0xFFFFFF;
}

TEST_F(ImageCellAnnotationTest, ObjectsAreDrawnThroughTheMappingInTheirColours)
{
    add(CFloatRect(1, 1, 3, 3));
    BoxAnnotation *selected = add(CFloatRect(5, 5, 7, 7));
    cell.GetSelection().push_back(selected);
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    // The zoom below is taken about the centre of this 100 x 100 rectangle, which is (50, 50).
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(cell.Zoom(200)); // zoom 3 about (50, 50): bitmap origin 38
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));

    EXPECT_EQ(at(screen, 42, 42), kGreen); // bitmap (1.33, 1.33)
    EXPECT_EQ(at(screen, 46, 46), kGreen);
    // Screen 48 is bitmap 48 - 38 = 10 / 3 = 3.33. That is past the first box's right edge at 3,
    // so the picture's own pixel (3, 3) shows.
    EXPECT_EQ(at(screen, 48, 48), pixelColour(3, 3) & 0xFFFFFF);
    EXPECT_EQ(at(screen, 55, 55), kRed);      // the selected box from screen 53
    EXPECT_EQ(at(screen, 53, 53), 0xFFFFFFu); // its handle
}

TEST_F(ImageCellAnnotationTest, TheAnnotationStyleGivesTheColours)
{
    add(CFloatRect(0, 0, 4, 4));
    cell.GetSelection().push_back(add(CFloatRect(4, 4, 8, 8)));
    cell.SetAnnotationStyle(RGB(0, 0, 255), RGB(255, 255, 0), DefaultCellFont());
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    // At actual pixels the 8 x 8 bitmap starts at 50 - 4 = 46. Screen 47 is bitmap 1, inside the
    // plain box 0..4. Screen 52 is bitmap 6, inside the selected box 4..8.
    EXPECT_EQ(at(screen, 47, 47), 0x0000FFu);
    EXPECT_EQ(at(screen, 52, 52), 0xFFFF00u);
    EXPECT_EQ(cell.GetAnnotationColour(), RGB(0, 0, 255));
    EXPECT_EQ(cell.GetSelectedColour(), RGB(255, 255, 0));
}

TEST_F(ImageCellAnnotationTest, HiddenAnnotationsAreNotDrawn)
{
    add(CFloatRect(0, 0, 8, 8));
    cell.SetShowAnnotations(false);
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    EXPECT_EQ(countPixels(screen, screen.rect(), [](QRgb p) { return (p & 0xFFFFFF) == kGreen; }), 0);
    // Screen (50, 50) is bitmap (4, 4), which shows through because the whole-image box is not
    // drawn.
    EXPECT_EQ(at(screen, 50, 50), pixelColour(4, 4) & 0xFFFFFF);
}

TEST_F(ImageCellAnnotationTest, AnnotationsAreStillDrawnWhenThePictureIsPannedAway)
{
    add(CFloatRect(-20, -20, 30, 30));
    cell.SetFitMode(CImageCell::ActualPixels);
    QImage screen = blankScreen(100, 100);
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    ASSERT_TRUE(cell.Pan(-60, 0)); // bitmap at screen -14 to -6
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 100)));
    // The box spans bitmap -20..30, which is screen -34..16 after the pan. Screen 10 is bitmap 24,
    // inside the box. Screen 20 is bitmap 34, outside it, so it keeps the blank screen's black.
    EXPECT_EQ(at(screen, 10, 50), kGreen);
    EXPECT_EQ(at(screen, 20, 50), 0u);
}

// ---- The mapping every object carries ----

struct ViewChange {
    // Becomes the generated test name.
    const char *name;
    // Changes the view of a cell that has already been drawn once.
    std::function<void(CImageCell &)> apply;
};

class MappingPushed : public ImageCellAnnotationTest, public ::testing::WithParamInterface<ViewChange> {};

TEST_P(MappingPushed, EveryObjectCarriesTheCellsMapping)
{
    BoxAnnotation *a = add(CFloatRect(1, 1, 2, 2));
    BoxAnnotation *b = add(CFloatRect(3, 3, 4, 4));
    // The first argument lands in the Y spacing and the second in the X spacing, as the checks
    // below show. The view changes must leave both alone.
    a->SetPixelSpacing(0.5f, 0.25f);
    QImage screen = blankScreen(100, 100);
    // The draw lays the cell out in a 100 x 60 rectangle before the parameter's view change is
    // applied.
    ASSERT_TRUE(drawCell(cell, screen, CRect(0, 0, 100, 60)));
    GetParam().apply(cell);
    for (BoxAnnotation *object : {a, b}) {
        EXPECT_EQ(object->m_nImageWidth, cell.GetDib()->GetWidth());
        EXPECT_EQ(object->m_nImageHeight, cell.GetDib()->GetHeight());
        EXPECT_FLOAT_EQ(object->m_fZoom, cell.GetZoom());
        EXPECT_FLOAT_EQ(object->m_fCenterX, cell.GetCenterX());
        EXPECT_FLOAT_EQ(object->m_fCenterY, cell.GetCenterY());
    }
    // The spacing is the object's own business.
    EXPECT_FLOAT_EQ(a->m_fSpacingY, 0.5f);
    EXPECT_FLOAT_EQ(a->m_fSpacingX, 0.25f);
}

// "Fit" changes nothing, so it checks the mapping pushed by the draw itself. The other cases check
// that each view command pushes the new mapping into every object, not just the first one.
INSTANTIATE_TEST_SUITE_P(
    Changes, MappingPushed,
    ::testing::Values(ViewChange{"Fit", [](CImageCell &) {}},
                      ViewChange{"Zoom", [](CImageCell &c) { ASSERT_TRUE(c.Zoom(-30)); }},
                      ViewChange{"Pan", [](CImageCell &c) { ASSERT_TRUE(c.Pan(7, -3)); }},
                      ViewChange{"ActualSize", [](CImageCell &c) { c.ActualSize(); }},
                      ViewChange{"Rescale", [](CImageCell &c) { c.RescaleView(CRect(10, 10, 50, 50), 1.0f); }},
                      ViewChange{"Rotate", [](CImageCell &c) { ASSERT_TRUE(c.Rotate()); }}),
    [](const ::testing::TestParamInfo<ViewChange> &info) { return std::string(info.param.name); });

// ---- Deletion ----

TEST_F(ImageCellAnnotationTest, DeletingAnEmptySelectionChangesNothing)
{
    add(CFloatRect(1, 1, 2, 2));
    cell.DeleteSelectedAnnotations();
    EXPECT_EQ(cell.GetAnnotationCount(false), 1);
    // No object is destroyed and the object list keeps its one entry.
    EXPECT_EQ(removed, 0);
}

TEST_F(ImageCellAnnotationTest, DeletingTheSelectionDeletesEachSelectedObjectOnce)
{
    BoxAnnotation *a = add(CFloatRect(1, 1, 2, 2));
    BoxAnnotation *b = add(CFloatRect(2, 2, 3, 3));
    BoxAnnotation *kept = add(CFloatRect(3, 3, 4, 4));
    // The selection holds three entries for two objects, and the count below counts entries,
    // duplicates included.
    cell.GetSelection() = {a, b, a}; // a click with Ctrl can list an object twice
    EXPECT_EQ(cell.GetAnnotationCount(true), 3);

    cell.DeleteSelectedAnnotations();
    // Two destructions for the three selection entries: the duplicate of a is deleted only once.
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(cell.GetAnnotationCount(true), 0);
    ASSERT_EQ(cell.GetAnnotationCount(false), 1);
    // Only the unselected object survives in the object list.
    EXPECT_EQ(cell.GetObjects().front(), kept);
}

TEST_F(ImageCellAnnotationTest, DeletingAllEmptiesBothLists)
{
    BoxAnnotation *a = add(CFloatRect(1, 1, 2, 2));
    add(CFloatRect(2, 2, 3, 3));
    cell.GetSelection().push_back(a);
    cell.DeleteAllAnnotations();
    // a sits in both lists yet is destroyed once, so removed is 2, not 3.
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(cell.GetAnnotationCount(false), 0);
    EXPECT_EQ(cell.GetAnnotationCount(true), 0);
}

// bmp outlives the inner scope, so its reference count can still be read after the cell is gone.
TEST(ImageCellLifetime, TheCellDeletesItsObjectsAndReleasesItsImage)
{
    QTemporaryDir dir;
    LoadedImage bmp = loadBmp(dir, 4, 4);
    int removed = 0;
    {
        CImageCell cell;
        ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
        cell.GetObjects().push_back(new BoxAnnotation(CFloatRect(0, 0, 1, 1), &removed));
        cell.GetObjects().push_back(new BoxAnnotation(CFloatRect(1, 1, 2, 2), &removed));
        cell.GetSelection().push_back(cell.GetObjects().back());
        // Attaching takes one reference, which the cell's destruction gives back below.
        EXPECT_EQ(bmp.image->GetRefCount(), 1u);
    }
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(bmp.image->GetRefCount(), 0u);
}

} // namespace
