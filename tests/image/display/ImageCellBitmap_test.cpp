// Cells hold their bitmaps only while shown: a cell paged away lets its bitmap go and, shown again,
// renders it with the very same pixels, colours and view.
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"

#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every page is painted into this 320 x 240 rectangle.
const CRect kPage(0, 0, 320, 240);

std::string encoded(const QString &path)
{
    // The 8-bit local file name, which AddFile takes as a char pointer.
    return QFile::encodeName(path).toStdString();
}

// What a shown cell looks like: its bitmap's rows and colour table, and the page painted.
struct Snapshot {
    // Raw bitmap rows, GetImageSize bytes of them.
    QByteArray bits;
    // The colour table bytes, left empty for a bitmap without a table.
    QByteArray colours;
    int width = 0;
    int height = 0;
    // The whole page as painted, which also compares the rendered view.
    QImage page;
};

// The tests paint after each page change because their checks on which cells hold bitmaps follow a
// paint.
QImage paintPage(CImageSet &set)
{
    QImage page(kPage.Width(), kPage.Height(), QImage::Format_RGB32);
    QPainter painter(&page);
    set.Draw(painter, kPage, false, false, false);
    return page;
}

Snapshot snapshotOfCurrent(CImageSet &set)
{
    Snapshot shot;
    // The page is painted before the DIB is read, so the current cell has rendered its bitmap.
    shot.page = paintPage(set);
    const CDib *dib = set.GetCell(set.GetCurrentIndex())->GetDib();
    // A cell without a bitmap leaves bits empty, which the tests reject with ASSERT_FALSE.
    if (!dib)
        return shot;
    shot.bits = QByteArray(reinterpret_cast<const char *>(dib->GetBits()), int(dib->GetImageSize()));
    // Only a DIB with a colour table gets its table copied: GetColorCount entries of RGBQUAD each.
    if (dib->GetColorTable())
        shot.colours = QByteArray(reinterpret_cast<const char *>(dib->GetColorTable()),
                                  int(dib->GetColorCount() * sizeof(RGBQUAD)));
    shot.width = dib->GetWidth();
    shot.height = dib->GetHeight();
    return shot;
}

struct Source {
    const char *label;
    // Writes the image into the temporary directory if it needs to, and returns its encoded path.
    std::function<std::string(const QTemporaryDir &)> write;
};

// GoogleTest prints each parameter by its label rather than as raw bytes.
void PrintTo(const Source &source, std::ostream *out)
{
    *out << source.label;
}

std::string fixtureFile(const QTemporaryDir &dir, const char *name, const DicomFixture &fixture)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // A failed write marks the test failed but still returns the path, so AddFile then fails
    // visibly too.
    EXPECT_TRUE(writeDicomFixture(path, fixture));
    return encoded(path);
}

// Rows and columns differ, so any transform that swaps them shows in the snapshot's width and
// height.
DicomFixture wideFixture(const char *photometric, unsigned frames)
{
    DicomFixture f;
    f.rows = 24;
    f.columns = 40;
    f.frames = frames;
    f.photometric = photometric;
    f.windowCenter = "1500";
    f.windowWidth = "2000";
    return f;
}

const std::vector<Source> &sources()
{
    // Built once on first call and shared by both parameterised tests. The CT comes from the test
    // data, and the two fixtures are multi-frame, with 3 and 2 frames.
    static const std::vector<Source> all = {
        {"ct", [](const QTemporaryDir &) { return encoded(pydicomFile(QStringLiteral("CT_small.dcm"))); }},
        {"monochrome1",
         [](const QTemporaryDir &dir) { return fixtureFile(dir, "mono1.dcm", wideFixture("MONOCHROME1", 3)); }},
        {"rgb", [](const QTemporaryDir &dir) { return fixtureFile(dir, "rgb.dcm", wideFixture("RGB", 2)); }},
    };
    return all;
}

struct EditRun {
    const char *label;
    std::function<void(CImageSet &)> apply;
};

const std::vector<EditRun> &editRuns()
{
    // Each run is applied to a freshly built set. Several runs combine edits, so the order in
    // which a re-render replays them is also compared.
    static const std::vector<EditRun> all = {
        {"nothing", [](CImageSet &) {}},
        {"window", [](CImageSet &set) { set.SetWindow(300.0, 900.0, CImageSet::SelectedCells); }},
        {"invert", [](CImageSet &set) { set.Invert(); }},
        {"invert twice",
         [](CImageSet &set) {
             set.Invert();
             set.Invert();
         }},
        {"mirrors",
         [](CImageSet &set) {
             set.Mirror(true);
             set.Mirror(false);
         }},
        {"rotate", [](CImageSet &set) { set.Rotate(); }},
        {"pseudo colour then rotate",
         [](CImageSet &set) {
             set.PseudoColour(3);
             set.Rotate();
         }},
        {"invert, pseudo colour, mirror",
         [](CImageSet &set) {
             set.Invert();
             set.PseudoColour(7);
             set.Mirror(true);
         }},
        {"smooth then rotate",
         [](CImageSet &set) {
             set.Smooth();
             set.Rotate();
             set.Mirror(false);
         }},
        {"rotate, sharpen, invert, rotate",
         [](CImageSet &set) {
             set.Rotate();
             set.Sharpen();
             set.Invert();
             set.Rotate();
         }},
        {"second frame, window, flip",
         [](CImageSet &set) {
             set.SetFrame(1);
             set.SetWindow(1200.0, 600.0, CImageSet::SelectedCells);
             set.Mirror(true);
         }},
        {"zoom and pan",
         [](CImageSet &set) {
             set.Zoom(75.0f);
             set.Pan(9, -5);
             set.Invert();
         }},
    };
    return all;
}

class PagedCellTest : public ::testing::TestWithParam<Source> {
protected:
    QTemporaryDir dir;
};

TEST_P(PagedCellTest, ComesBackWithTheSamePixels)
{
    // The file is written once per source and reused by every edit run.
    const std::string path = GetParam().write(dir);
    for (const EditRun &run : editRuns()) {
        SCOPED_TRACE(run.label);
        CImageSet set; // one cell per page
        ASSERT_TRUE(set.AddFile(path.c_str()));
        ASSERT_TRUE(set.AddFile(path.c_str()));
        // The first paint gives cell 0 its bitmap before the edits, so the edits act on a rendered
        // bitmap.
        paintPage(set);
        run.apply(set);
        const Snapshot before = snapshotOfCurrent(set);
        ASSERT_FALSE(before.bits.isEmpty());

        ASSERT_TRUE(set.SelectImage(1, false));
        paintPage(set);
        // Once the cell is paged away it no longer holds its bitmap, but it still reports the size
        // the edits left.
        EXPECT_FALSE(set.GetCell(0)->HoldsBitmap());
        EXPECT_EQ(set.GetCell(0)->BitmapWidth(), before.width);
        EXPECT_EQ(set.GetCell(0)->BitmapHeight(), before.height);

        ASSERT_TRUE(set.SelectImage(0, false));
        const Snapshot after = snapshotOfCurrent(set);
        // Coming back must rebuild the bitmap to the same bytes, colour table, size and painted
        // page as before it was released.
        EXPECT_TRUE(set.GetCell(0)->HoldsBitmap());
        EXPECT_EQ(after.bits, before.bits);
        EXPECT_EQ(after.colours, before.colours);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.page, before.page);
    }
}

TEST_P(PagedCellTest, KeepsItsTransformsAfterComingBack)
{
    // The render made on coming back must leave the rendering as the transforms left it: a later
    // window change still shows them.
    const std::string path = GetParam().write(dir);
    CImageSet paged;
    CImageSet shown;
    // Both sets get the same two cells and the same transforms. Only paged is sent away and
    // brought back.
    for (CImageSet *set : {&paged, &shown}) {
        ASSERT_TRUE(set->AddFile(path.c_str()));
        ASSERT_TRUE(set->AddFile(path.c_str()));
        set->Rotate();
        set->Invert();
        set->Mirror(true);
    }
    paintPage(paged);
    ASSERT_TRUE(paged.SelectImage(1, false));
    paintPage(paged);
    ASSERT_TRUE(paged.SelectImage(0, false));
    paintPage(paged);
    // The same SetFrame(-1) re-renders both sets, so any transform the paged cell dropped on
    // coming back shows up as different bits.
    for (CImageSet *set : {&paged, &shown})
        set->SetFrame(-1);
    EXPECT_EQ(snapshotOfCurrent(paged).bits, snapshotOfCurrent(shown).bits);
}

INSTANTIATE_TEST_SUITE_P(Images, PagedCellTest, ::testing::ValuesIn(sources()),
                         [](const ::testing::TestParamInfo<Source> &info) {
                             std::string name = info.param.label;
                             // GoogleTest names allow only letters, digits and underscores, so
                             // spaces become underscores.
                             for (char &c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

class CellBitmapTest : public ::testing::Test {
protected:
    std::string ct() const { return encoded(pydicomFile(QStringLiteral("CT_small.dcm"))); }
};

TEST_F(CellBitmapTest, OnlyTheShownPageHoldsBitmaps)
{
    // A 2 x 2 layout, so nine cells make pages 0-3, 4-7 and 8.
    CImageSet set(2, 2);
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(set.AddFile(ct().c_str()));
    const auto holding = [&] {
        std::vector<int> cells;
        for (int i = 0; i < set.GetCount(); ++i)
            if (set.GetCell(i)->HoldsBitmap())
                cells.push_back(i);
        return cells;
    };
    // Right after loading, only the four cells of the first page hold bitmaps.
    EXPECT_EQ(holding(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(set.ScrollPages(2));
    paintPage(set);
    // Scrolling two pages shows the page with cell 8 alone.
    EXPECT_EQ(holding(), (std::vector<int>{0, 8})); // the current cell stays ready for the commands
    ASSERT_TRUE(set.SelectImage(5, false));
    paintPage(set);
    // Selecting cell 5 shows the page 4-7. Cell 0 is then neither shown nor current, so it lets go
    // too.
    EXPECT_EQ(holding(), (std::vector<int>{4, 5, 6, 7}));
}

TEST_F(CellBitmapTest, AWindowForAllCellsReachesCellsOffThePage)
{
    CImageSet set;
    ASSERT_TRUE(set.AddFile(ct().c_str()));
    ASSERT_TRUE(set.AddFile(ct().c_str()));
    ASSERT_TRUE(set.SetWindow(100.0, 500.0, CImageSet::AllCells));
    // The window reaches cell 1 without loading its bitmap.
    EXPECT_FALSE(set.GetCell(1)->HoldsBitmap());

    CImageSet reference;
    ASSERT_TRUE(reference.AddFile(ct().c_str()));
    ASSERT_TRUE(reference.SetWindow(100.0, 500.0, CImageSet::SelectedCells));
    ASSERT_TRUE(set.SelectImage(1, false));
    // When cell 1 is shown, it must render as if the window had been set on it directly.
    EXPECT_EQ(snapshotOfCurrent(set).bits, snapshotOfCurrent(reference).bits);
}

TEST_F(CellBitmapTest, ThumbnailsOfReleasedCellsStillShow)
{
    // A released cell draws its thumbnail from its small copy: for an image no larger than that
    // copy the thumbnail bar looks exactly as it did.
    CImageSet set(1, 2);
    ASSERT_TRUE(set.AddFile(ct().c_str()));
    ASSERT_TRUE(set.AddFile(ct().c_str()));
    // Cell 1 gets a pseudo colour, so its thumbnail differs from cell 0's and a lost edit would
    // show.
    ASSERT_TRUE(set.SelectImage(1, false));
    ASSERT_TRUE(set.PseudoColour(2));
    ASSERT_TRUE(set.SelectImage(0, false));
    const CRect bar(0, 0, 140, 300);
    const auto thumbnails = [&] {
        QImage picture(bar.Width(), bar.Height(), QImage::Format_RGB32);
        QPainter painter(&picture);
        set.DrawAll(painter, bar, false, false);
        return picture;
    };
    const QImage shown = thumbnails();
    int rows = 1;
    int columns = 1;
    // With one cell per page, cell 1 leaves the page and is released once the page is painted.
    set.SetLayout(rows, columns);
    paintPage(set);
    ASSERT_FALSE(set.GetCell(1)->HoldsBitmap());
    EXPECT_EQ(thumbnails(), shown);
}

TEST_F(CellBitmapTest, ACellWithoutImageHasNothingToRelease)
{
    CImageCell cell;
    // Releasing with nothing attached must be harmless. After it, every bitmap operation reports
    // failure, and the width is 0.
    cell.ReleaseBitmap();
    EXPECT_FALSE(cell.EnsureBitmap());
    EXPECT_FALSE(cell.Invert());
    EXPECT_EQ(cell.BitmapWidth(), 0);
}

} // namespace
