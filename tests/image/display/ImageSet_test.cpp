/*
 * Tests for CImageSet. They open DICOM and bitmap files into cells, close them, and check the file
 * reference counts. They also cover paging, hit testing and layout through the grid, styles,
 * operations on the current cell, window scopes, and drawing with fit, rulers and the magnifier.
 * The ImageSetTest fixture writes small DICOM files into a per-test temporary folder and hands
 * back encoded paths. Tests start with AddFile and then query the set or its cells. The drawing
 * fixture renders into a QImage and reads back single pixels.
 */
#include "image/display/ImageSet.h"

#include "image/dicom/DicomImage.h"
#include "image/display/ImageCell.h"
#include "image/geometry/FloatGeometry.h"

#include "tests/support/DicomFixtures.h"
#include "tests/support/TempFiles.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <set>
#include <string>

namespace {

// Compared with QImage::pixel results, which for Format_RGB32 images are opaque values, just as
// qRgb builds them.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);

// AddFile and the save calls take char paths, so QString paths go through the local filesystem
// encoding. The std::string must outlive the c_str() handed on, which is why callers keep it in a
// named variable or use it within one full expression.
std::string encoded(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// A named file from the shared pydicom test data, encoded the same way as the other paths.
std::string corpus(const char *name)
{
    return encoded(pydicomFile(QString::fromLatin1(name)));
}

class ImageSetTest : public ::testing::Test {
protected:
    // A small DICOM file written into the test's folder.
    std::string fixture(const char *name, const DicomFixture &f = DicomFixture())
    {
        // Files live in the per-test temporary folder, so each test starts clean. EXPECT is used
        // because ASSERT only works in void functions; a failed write still returns the path, and
        // the later AddFile then fails visibly.
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeDicomFixture(path, f));
        return encoded(path);
    }

    // The known starting window of centre 2048 and width 4096 lets the window tests tell an
    // untouched cell from a changed one.
    static DicomFixture windowed(unsigned frames = 1)
    {
        DicomFixture f;
        f.frames = frames;
        f.windowCenter = "2048";
        f.windowWidth = "4096";
        return f;
    }

    // Writes the bytes exactly as given, for the malformed-file cases.
    std::string file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeFile(path, bytes);
        return encoded(path);
    }

    // ASSERT_TRUE here only leaves this helper, not the calling test, so callers carry on after a
    // failed add.
    void addFixtures(CImageSet &set, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string name = "image" + std::to_string(i) + ".dcm";
            ASSERT_TRUE(set.AddFile(fixture(name.c_str()).c_str()));
        }
    }

    // One temporary folder per test object, removed with its contents when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

// ---- Opening and closing ----

TEST_F(ImageSetTest, OpensInOrderWithTheFirstCellCurrent)
{
    CImageSet set;
    const std::string paths[] = {corpus("CT_small.dcm"), corpus("MR_small.dcm"), fixture("third.dcm")};
    int count = 0;
    for (const std::string &path : paths) {
        ASSERT_TRUE(set.AddFile(path.c_str())) << path;
        ++count;
        EXPECT_EQ(set.GetCount(), count);
        EXPECT_EQ(set.GetFileCount(), count);
        // Adding files never moves the current cell or the page start away from the first cell.
        EXPECT_EQ(set.GetCurrentIndex(), 0);
        EXPECT_EQ(set.GetFirstVisible(), 0);
        ASSERT_EQ(set.GetSelectedCount(), 1);
        // The grid's selection holds exactly the first cell.
        EXPECT_EQ(set.GetGrid().GetSelectedAt(0), set.GetCell(0));
    }
    std::set<CDicomImage *> images;
    for (int i = 0; i < count; ++i) {
        CImageCell *cell = set.GetCell(i);
        EXPECT_EQ(std::string(cell->GetFileName().c_str()), paths[i]);
        EXPECT_EQ(cell->GetFitMode(), int(CImageCell::FitToCell));
        EXPECT_EQ(cell->GetImage()->GetRefCount(), 1u); // shown by this cell alone
        images.insert(cell->GetImage());
    }
    // Each file gets its own image object, so the three pointers are distinct.
    EXPECT_EQ(images.size(), std::size_t(count));
}

TEST_F(ImageSetTest, BitmapFilesOpenToo)
{
    QImage picture(6, 4, QImage::Format_RGB888);
    picture.fill(qRgb(10, 20, 30));
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    CImageSet set;
    ASSERT_TRUE(set.AddFile(encoded(path).c_str()));
    int width = 0;
    int height = 0;
    // The bit-depth output is passed as nullptr, so GetImageInfo must accept missing outputs.
    set.GetImageInfo(&width, &height, nullptr);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    // A plain bitmap has no pixel spacing, so the set reports 0.
    EXPECT_EQ(set.GetRowSpacing(), 0.0f);
}

struct BadFileCase {
    const char *name;
    const char *fileName; // nullptr: no such file
    QByteArray bytes;
};

class ImageSetBadFiles : public ImageSetTest, public ::testing::WithParamInterface<BadFileCase> {};

// Two cells with the first selected. A failed AddFile must add no cell or file and must leave the
// current index and the selection alone.
TEST_P(ImageSetBadFiles, LeaveTheSetAsItWas)
{
    const BadFileCase &c = GetParam();
    CImageSet set;
    addFixtures(set, 2);
    ASSERT_TRUE(set.SelectImage(0, false));
    // The missing case points at a name in the temporary folder that is never written.
    const std::string path =
        c.fileName != nullptr ? file(c.fileName, c.bytes) : encoded(dir.filePath(QStringLiteral("missing.dcm")));
    EXPECT_FALSE(set.AddFile(path.c_str()));
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetFileCount(), 2);
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(set.GetSelectedCount(), 1);
}

// The name lambda turns each case's name field into the test name. The explicit lengths keep the
// embedded zero bytes, which would otherwise end the literal early.
INSTANTIATE_TEST_SUITE_P(Files, ImageSetBadFiles,
                         ::testing::Values(BadFileCase{"Missing", nullptr, {}}, BadFileCase{"Empty", "empty.dcm", {}},
                                           BadFileCase{"Text", "notes.dcm", QByteArray("not an image at all\n")},
                                           BadFileCase{"TruncatedBitmap", "cut.bmp", QByteArray("BM\x10\0\0\0", 6)},
                                           BadFileCase{"BrokenJpeg", "broken.jpg",
                                                       QByteArray("\xFF\xD8\xFF\xE0garbage", 12)}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both a null path and a DICOM file without pixel data are refused, and the set stays empty.
TEST_F(ImageSetTest, NoPathOrNoPixelsOpensNothing)
{
    CImageSet set;
    EXPECT_FALSE(set.AddFile(nullptr));
    DicomFixture noPixels;
    noPixels.pixelData = false;
    EXPECT_FALSE(set.AddFile(fixture("nopixels.dcm", noPixels).c_str()));
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetFileCount(), 0);
}

// An index of -1 means the current cell. Once the set is empty the indices read -1 and the path is
// a single space. A second close fails because there is no current cell.
TEST_F(ImageSetTest, ClosingTheOnlyCellEmptiesTheSet)
{
    CImageSet set;
    ASSERT_TRUE(set.AddFile(corpus("CT_small.dcm").c_str()));
    EXPECT_TRUE(set.CloseImage(-1));
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetFileCount(), 0);
    EXPECT_EQ(set.GetCurrentIndex(), -1);
    EXPECT_EQ(set.GetFirstVisible(), -1);
    EXPECT_EQ(std::string(set.GetCurrentPath().c_str()), " ");
    EXPECT_FALSE(set.CloseImage(-1));
}

// A cell the set does not own, a null cell, out-of-range indices and a null image are all refused.
// Only -1 stands for "current", so -2 fails.
TEST_F(ImageSetTest, ClosesOnlyItsOwnCells)
{
    CImageSet set;
    addFixtures(set, 2);
    CImageCell stranger;
    EXPECT_FALSE(set.CloseCell(&stranger));
    EXPECT_FALSE(set.CloseCell(nullptr));
    EXPECT_FALSE(set.CloseImage(2));
    EXPECT_FALSE(set.CloseImage(-2));
    EXPECT_FALSE(set.RemoveFile(nullptr));
    EXPECT_EQ(set.GetCount(), 2);

    CImageCell *second = set.GetCell(1);
    EXPECT_TRUE(set.CloseCell(second));
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetFileCount(), 1);
    EXPECT_TRUE(set.CloseAll());
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetFileCount(), 0);
}

// The file goes with the last reference to its image, not before: an image someone else still
// holds stays alive and readable after its cell has closed.
TEST_F(ImageSetTest, FileLivesAsLongAsItsImageIsReferenced)
{
    // The extra AddRef keeps the image alive after its cell closes. The file count stays at 2, the
    // refcount left is that extra one, and the fixture's 8-pixel width is still readable.
    CImageSet set;
    addFixtures(set, 2);
    CDicomImage *image = set.GetCell(0)->GetImage();
    image->AddRef();
    ASSERT_TRUE(set.CloseImage(0));
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetFileCount(), 2);
    EXPECT_EQ(image->GetRefCount(), 1u);
    EXPECT_EQ(image->GetWidth(), 8);

    // Once the extra reference is released, RemoveFile drops that file's record. A second call
    // finds nothing and returns false.
    image->Release();
    EXPECT_TRUE(set.RemoveFile(image));
    EXPECT_EQ(set.GetFileCount(), 1);
    EXPECT_FALSE(set.RemoveFile(image));
}

// Cell 2 of four is made current and then closed. Its file disappears from every remaining cell,
// and the old fourth cell slides into index 2.
TEST_F(ImageSetTest, EveryCloseRemovesExactlyItsFile)
{
    CImageSet set;
    addFixtures(set, 4);
    ASSERT_TRUE(set.SelectImage(2, false));
    const OFString third = set.GetCurrentPath();
    ASSERT_TRUE(set.CloseImage(-1));
    EXPECT_EQ(set.GetFileCount(), 3);
    for (int i = 0; i < set.GetCount(); ++i)
        EXPECT_NE(set.GetCell(i)->GetFileName(), third);
    EXPECT_EQ(set.GetCurrentIndex(), 2); // the next cell moved into the place
}

// ---- Layout, paging and selection through the set ----

TEST_F(ImageSetTest, PagesAndHitTestsThroughTheGrid)
{
    // A 2 x 2 grid pages by four, so with 7 cells page two starts at 4. Its top-left quarter hits
    // cell 4, and its bottom-right quarter would be cell 7, which does not exist, hence -1.
    // INT_MAX and INT_MIN page counts clamp to the last and first page.
    CImageSet set(2, 2);
    addFixtures(set, 7);
    EXPECT_EQ(set.GetRows(), 2);
    EXPECT_TRUE(set.ScrollPages(1));
    EXPECT_EQ(set.GetFirstVisible(), 4);
    EXPECT_EQ(set.HitTest(CRect(0, 0, 400, 300), 10, 10, false), 4);
    EXPECT_EQ(set.HitTest(CRect(0, 0, 400, 300), 399, 299, false), -1);
    EXPECT_TRUE(set.ScrollPages(INT_MAX));
    EXPECT_EQ(set.GetFirstVisible(), 4);
    EXPECT_TRUE(set.ScrollPages(INT_MIN));
    EXPECT_EQ(set.GetFirstVisible(), 0);

    int rows = 0;
    int columns = 0;
    bool automatic = false;
    set.GetGrid().SetArea(CRect(0, 0, 400, 300));
    rows = 0;
    columns = 0;
    // Rows and columns of zero ask for an automatic layout. With 7 cells in a 400 x 300 area the
    // grid picks 3 x 3, nine places.
    set.SetLayout(rows, columns);
    set.GetLayout(&rows, &columns, &automatic);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
    EXPECT_TRUE(automatic);
    // Passing true adds cell 6 to the selection that already holds cell 0. Index 7 is past the
    // end.
    EXPECT_TRUE(set.SelectImage(6, true));
    EXPECT_EQ(set.GetSelectedCount(), 2);
    EXPECT_FALSE(set.SelectImage(7, false));
}

TEST_F(ImageSetTest, StylesReachEveryCell)
{
    // The set keeps the styles it is given, and a file added afterwards picks up the same
    // annotation and patient-text colours.
    CImageSet set;
    addFixtures(set, 2);
    const QFont font(QStringLiteral("Sans"), 17);
    set.SetAnnotationStyle(RGB(10, 20, 30), RGB(40, 50, 60), font);
    set.SetPatientInfoStyle(RGB(70, 80, 90), font);
    COLORREF normal = 0;
    COLORREF selected = 0;
    QFont stored;
    set.GetAnnotationStyle(&normal, &selected, &stored);
    EXPECT_EQ(normal, RGB(10, 20, 30));
    EXPECT_EQ(selected, RGB(40, 50, 60));
    EXPECT_EQ(stored, font);
    ASSERT_TRUE(set.AddFile(fixture("later.dcm").c_str()));
    for (int i = 0; i < set.GetCount(); ++i) {
        EXPECT_EQ(set.GetCell(i)->GetAnnotationColour(), RGB(10, 20, 30));
        EXPECT_EQ(set.GetCell(i)->GetPatientTextColour(), RGB(70, 80, 90));
    }
}

// ---- Operations on the current cell ----

TEST(ImageSetEmpty, OperationsWithoutACurrentCellAnswerNothing)
{
    // With no current cell, each operation returns false or null and the getters write neutral
    // values: zero sizes, frame 0 of 0, a centre of 0, zoom 1 and default fit mode 1.
    CImageSet set;
    EXPECT_FALSE(set.Pan(1, 1));
    EXPECT_FALSE(set.Zoom(10.0f));
    EXPECT_EQ(set.SetFitMode(2), nullptr);
    EXPECT_EQ(set.GetFitMode(), 1);
    EXPECT_FALSE(set.Invert());
    EXPECT_FALSE(set.PseudoColour(1));
    EXPECT_FALSE(set.Mirror(true));
    EXPECT_FALSE(set.Rotate());
    EXPECT_FALSE(set.Smooth());
    EXPECT_FALSE(set.Sharpen());
    EXPECT_FALSE(set.Restore());
    EXPECT_TRUE(set.GetCurrentCellRect().IsRectNull());
    CAnnotationList *all = nullptr;
    CAnnotationList *selected = nullptr;
    EXPECT_FALSE(set.GetAnnotationLists(&all, &selected));
    EXPECT_EQ(all, nullptr);
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(set.GetAnnotationCount(false), 0);
    set.DeleteAnnotations(true);
    int width = -1, height = -1, bits = -1;
    set.GetImageInfo(&width, &height, &bits);
    EXPECT_EQ(width + height + bits, 0);
    float cx = -1, cy = -1, zoom = -1;
    set.GetMapping(&width, &height, &cx, &cy, &zoom);
    EXPECT_EQ(width + height, 0);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cy, 0.0f);
    EXPECT_EQ(zoom, 1.0f);
    int frame = -1, frames = -1;
    set.GetFrame(&frame, &frames);
    EXPECT_EQ(frame + frames, 0);
    EXPECT_FALSE(set.SetFrame(0));
    EXPECT_FALSE(set.IsMonochrome());
    EXPECT_EQ(std::string(set.GetCurrentPath().c_str()), " ");
    QString caption = QStringLiteral("kept");
    EXPECT_FALSE(set.GetCaption(caption));
    EXPECT_EQ(set.GetRowSpacing(), 0.0f);
    EXPECT_EQ(set.GetColumnSpacing(), 0.0f);
    EXPECT_FALSE(set.SaveBmp("/nonexistent/x.bmp"));
    EXPECT_FALSE(set.SaveJpeg("/nonexistent/x.jpg", 90));
    CFloatPoint outline[4];
    EXPECT_EQ(set.TraceRegion(1, 1, outline, 4), 0);
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_FALSE(set.DrawMagnifier(painter, 2.0f, 10, 10, 10, 10));
    double a = 7, b = 7, c = 7, d = 7;
    EXPECT_FALSE(set.GetWindow(&a, &b));
    EXPECT_FALSE(set.GetWindowRange(&a, &b, &c, &d));
    // The window getters leave their outputs alone, so the four starting 7s still sum to 28.
    EXPECT_EQ(a + b + c + d, 28.0);
    // No cell took the window.
    EXPECT_FALSE(set.SetWindow(1, 1, CImageSet::AllCells));
    EXPECT_FALSE(set.SetWindow(1, 1, CImageSet::SelectedCells));
}

TEST_F(ImageSetTest, AnswersForTheCurrentDicomImage)
{
    // CT_small is 128 x 128 monochrome with 0.661468 spacing both ways. The caption joins several
    // header fields with " ,".
    CImageSet set;
    const std::string path = corpus("CT_small.dcm");
    ASSERT_TRUE(set.AddFile(path.c_str()));
    EXPECT_EQ(std::string(set.GetCurrentPath().c_str()), path);
    int width = 0, height = 0, bits = 0;
    set.GetImageInfo(&width, &height, &bits);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    EXPECT_GT(bits, 0);
    EXPECT_TRUE(set.IsMonochrome());
    EXPECT_NEAR(set.GetRowSpacing(), 0.661468f, 1e-6);
    EXPECT_NEAR(set.GetColumnSpacing(), 0.661468f, 1e-6);
    QString caption;
    ASSERT_TRUE(set.GetCaption(caption));
    EXPECT_EQ(caption, QStringLiteral("2004-01-19 ,1CT1 ,JFK IMAGING CENTER ,CompressedSamples^CT1"));
    int frame = -1, frames = -1;
    set.GetFrame(&frame, &frames);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(frames, 1);
    float cx = 0, cy = 0, zoom = 0;
    set.GetMapping(&width, &height, &cx, &cy, &zoom);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(zoom, 1.0f);
    CAnnotationList *all = nullptr;
    CAnnotationList *selected = nullptr;
    ASSERT_TRUE(set.GetAnnotationLists(&all, &selected));
    // The set hands out the current cell's own annotation containers, not copies.
    EXPECT_EQ(all, &set.GetCell(0)->GetObjects());
    EXPECT_EQ(selected, &set.GetCell(0)->GetSelection());
    EXPECT_EQ(set.GetAnnotationCount(true), 0);

    const QString bmp = dir.filePath(QStringLiteral("saved.bmp"));
    // The saved bitmap keeps the image's native 128 x 128 size.
    EXPECT_TRUE(set.SaveBmp(encoded(bmp).c_str()));
    EXPECT_EQ(QImage(bmp).size(), QSize(128, 128));
}

TEST_F(ImageSetTest, TransformsReachTheCurrentCell)
{
    CImageSet set;
    ASSERT_TRUE(set.AddFile(fixture("a.dcm", windowed()).c_str()));
    ASSERT_TRUE(set.AddFile(fixture("b.dcm", windowed()).c_str()));
    // Cell 1's bitmap bytes are copied before the transforms, so the last check proves that only
    // the current cell, cell 0, was changed.
    ASSERT_TRUE(set.GetCell(1)->EnsureBitmap()); // off the page
    const CDib *other = set.GetCell(1)->GetDib();
    const QByteArray before(reinterpret_cast<const char *>(other->GetBits()), int(other->GetImageSize()));
    EXPECT_TRUE(set.Invert());
    EXPECT_TRUE(set.Mirror(true));
    EXPECT_TRUE(set.Mirror(false));
    EXPECT_TRUE(set.Rotate());
    EXPECT_TRUE(set.Smooth());
    EXPECT_TRUE(set.Sharpen());
    EXPECT_TRUE(set.PseudoColour(3));
    // Palette 3 is accepted and 13 refused.
    EXPECT_FALSE(set.PseudoColour(13));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(other->GetBits()), int(other->GetImageSize())), before);
}

TEST_F(ImageSetTest, ZoomStepsLeavingTheRangeAreRefused)
{
    CImageSet set;
    ASSERT_TRUE(set.AddFile(fixture("a.dcm").c_str()));
    float zoom = 0;
    const auto currentZoom = [&] {
        set.GetMapping(nullptr, nullptr, nullptr, nullptr, &zoom);
        return zoom;
    };
    // Zoom steps are in percent added to the current factor. 350 would give 4.5 and 300 gives 4.0,
    // so the upper limit lies between them.
    EXPECT_FALSE(set.Zoom(350.0f)); // 1.0 -> 4.5
    EXPECT_EQ(currentZoom(), 1.0f);
    EXPECT_TRUE(set.Zoom(300.0f));
    // A manual zoom switches the cell to fit mode 3.
    EXPECT_EQ(currentZoom(), 4.0f);
    EXPECT_EQ(set.GetFitMode(), 3);
    // A 1% step from 4.0 would reach 4.01 and is refused, so 4.0 is the top.
    EXPECT_FALSE(set.Zoom(1.0f));
    EXPECT_EQ(currentZoom(), 4.0f);
    // From 4.0, -387% gives 0.13, and a further -1% to 0.12 is refused.
    EXPECT_TRUE(set.Zoom(-387.0f)); // 0.13
    EXPECT_FALSE(set.Zoom(-1.0f));
    EXPECT_NEAR(currentZoom(), 0.13f, 1e-6);
    // SetFitMode returns the current cell whose mode it set.
    EXPECT_EQ(set.SetFitMode(2), set.GetCell(0));
    EXPECT_EQ(set.GetFitMode(), 2);
}

// ---- Windows ----

TEST_F(ImageSetTest, WindowOnAnEmptySelectionChangesNothing)
{
    CImageSet set;
    ASSERT_TRUE(set.AddFile(fixture("a.dcm", windowed()).c_str()));
    ASSERT_TRUE(set.AddFile(fixture("b.dcm", windowed()).c_str()));
    ASSERT_TRUE(set.SelectImage(1, false));
    // Closing the only selected cell leaves cell 0 current but nothing selected. A SelectedCells
    // window then reaches no cell, and the fixture's window stays.
    ASSERT_TRUE(set.CloseImage(1));
    ASSERT_EQ(set.GetSelectedCount(), 0);
    EXPECT_FALSE(set.SetWindow(100, 200, CImageSet::SelectedCells));
    double center = 0, width = 0;
    ASSERT_TRUE(set.GetWindow(&center, &width));
    EXPECT_EQ(center, 2048);
    EXPECT_EQ(width, 4096);
}

TEST_F(ImageSetTest, WindowGoesToTheSelectedOrToEveryCell)
{
    CImageSet set;
    ASSERT_TRUE(set.AddFile(fixture("a.dcm", windowed()).c_str()));
    ASSERT_TRUE(set.AddFile(fixture("b.dcm", windowed()).c_str()));
    ASSERT_TRUE(set.SelectImage(0, false));
    double center = 0, width = 0;

    // Only the selected cell 0 takes the window; cell 1 keeps 2048.
    EXPECT_TRUE(set.SetWindow(100, 200, CImageSet::SelectedCells));
    set.GetCell(1)->GetWindow(&center, &width);
    EXPECT_EQ(center, 2048);
    set.GetCell(0)->GetWindow(&center, &width);
    EXPECT_EQ(center, 100);
    EXPECT_EQ(width, 200);

    EXPECT_TRUE(set.SetWindow(300, 400, CImageSet::AllCells));
    for (int i = 0; i < 2; ++i) {
        set.GetCell(i)->GetWindow(&center, &width);
        EXPECT_EQ(center, 300) << i;
        EXPECT_EQ(width, 400) << i;
    }

    // Any scope other than the two named ones is refused and changes nothing.
    for (int scope : {2, -1, 0xFFFF}) {
        EXPECT_FALSE(set.SetWindow(5, 6, scope)) << scope;
        set.GetCell(0)->GetWindow(&center, &width);
        EXPECT_EQ(center, 300) << scope;
    }
}

TEST_F(ImageSetTest, WindowShowsTheDefaultFrameOfAMultiFrameImage)
{
    // A representative frame of "2" shows as index 1, so the header value counts from 1 and
    // GetFrame counts from 0. Of 4 frames, index 4 is out of range.
    DicomFixture f = windowed(4);
    f.representativeFrame = "2";
    CImageSet set;
    ASSERT_TRUE(set.AddFile(fixture("cine.dcm", f).c_str()));
    int frame = -1, frames = -1;
    set.GetFrame(&frame, &frames);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(frames, 4);
    ASSERT_TRUE(set.SetFrame(3));
    set.GetFrame(&frame, nullptr);
    EXPECT_EQ(frame, 3);
    EXPECT_FALSE(set.SetFrame(4));
    // Setting a window puts the display back on the default frame, index 1.
    EXPECT_TRUE(set.SetWindow(1000, 500, CImageSet::AllCells));
    set.GetFrame(&frame, nullptr);
    EXPECT_EQ(frame, 1);
}

TEST_F(ImageSetTest, RestoreGivesBackTheWindowKeptAtLoad)
{
    // Restore undoes the window, the zoom and the smoothing. It returns fit mode 1 and the 600 /
    // 1600 window kept when MR_small was loaded.
    CImageSet set;
    ASSERT_TRUE(set.AddFile(corpus("MR_small.dcm").c_str()));
    ASSERT_TRUE(set.SetWindow(10, 20, CImageSet::AllCells));
    ASSERT_TRUE(set.Zoom(50.0f));
    ASSERT_TRUE(set.Smooth());
    EXPECT_TRUE(set.Restore());
    EXPECT_EQ(set.GetFitMode(), 1);
    double center = 0, width = 0;
    ASSERT_TRUE(set.GetWindow(&center, &width));
    EXPECT_EQ(center, 600);
    EXPECT_EQ(width, 1600);

    DicomFixture colour;
    colour.photometric = "RGB";
    ASSERT_TRUE(set.AddFile(fixture("colour.dcm", colour).c_str()));
    ASSERT_TRUE(set.SelectImage(1, false));
    // With the RGB cell selected, Restore returns false. The monochrome cell still reports a
    // window range.
    EXPECT_FALSE(set.Restore());
    double range[4] = {0, 0, 0, 0};
    ASSERT_TRUE(set.SelectImage(0, false));
    EXPECT_TRUE(set.GetWindowRange(&range[0], &range[1], &range[2], &range[3]));
}

// ---- Drawing ----

struct FitCase {
    int width;
    int height;
};

class ImageSetFit : public ImageSetTest, public ::testing::WithParamInterface<FitCase> {};

// Fitted into a 400 x 300 cell, a picture of any shape fills the cell along one side and stays
// inside it along the other.
TEST_P(ImageSetFit, KeepsThePicturesShapeInsideTheCell)
{
    // The 401 x 301 target gives an inclusive cell of 400 x 300. The shown span is (size - 1) x
    // zoom; for 200 x 50 the zoom is 400 / 199, giving widths 400 and about 98.5, so the width
    // ratio is 1.
    const FitCase c = GetParam();
    QImage picture(c.width, c.height, QImage::Format_RGB888);
    picture.fill(qRgb(90, 90, 90));
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    CImageSet set;
    ASSERT_TRUE(set.AddFile(encoded(path).c_str()));
    QImage image(401, 301, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        set.Draw(painter, CRect(0, 0, 401, 301), false, false, false);
    }
    float zoom = 0;
    set.GetMapping(nullptr, nullptr, nullptr, nullptr, &zoom);
    const float shownWidth = (c.width - 1) * zoom;
    const float shownHeight = (c.height - 1) * zoom;
    EXPECT_LE(shownWidth, 400.5f);
    EXPECT_LE(shownHeight, 300.5f);
    EXPECT_NEAR(std::max(shownWidth / 400.0f, shownHeight / 300.0f), 1.0f, 0.01f);
}

// The shapes cover wide, tall, square, extreme ratios and the exact target size, where zoom is 1
// and the span is 400 x 300.
INSTANTIATE_TEST_SUITE_P(Shapes, ImageSetFit,
                         ::testing::Values(FitCase{200, 50}, FitCase{50, 200}, FitCase{300, 300}, FitCase{1000, 11},
                                           FitCase{401, 301}, FitCase{11, 1000}));

// A 400 x 400 page with one CT image pushed out of view, so rulers and frames stand on black.
class ImageSetPage : public ImageSetTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(set.AddFile(corpus("CT_small.dcm").c_str()));
        // Patient text is turned off so that only rulers and the frame can put white or red on the
        // black page.
        set.GetGrid().SetShowPatientText(false);
        Draw(); // places the image
        // The pan of 5000 pushes the placed image out of view, leaving the cell black.
        ASSERT_TRUE(set.Pan(5000, 0));
    }
    QImage Draw()
    {
        QImage image(400, 400, QImage::Format_RGB32);
        // Blue marks pixels the set never painted, so they are not mistaken for its black
        // background.
        image.fill(qRgb(0, 0, 200));
        QPainter painter(&image);
        EXPECT_TRUE(set.Draw(painter, CRect(0, 0, 400, 400), false, false, false));
        return image;
    }
    // The vertical ruler's line of the cell (0, 0, 399, 399): x = 41 * 399 / 42.
    static int RulerWhitePixels(const QImage &image)
    {
        // 41 x 399 = 16359, and dividing by 42 truncates to 389. More than 100 white pixels down
        // that column means a ruler line was drawn.
        int white = 0;
        for (int y = 0; y < 400; ++y)
            white += image.pixel(389, y) == kWhite ? 1 : 0;
        return white;
    }
    CImageSet set;
};

TEST_F(ImageSetPage, DrawsRulersWhileAnnotationsAreShown)
{
    const QImage shown = Draw();
    EXPECT_GT(RulerWhitePixels(shown), 100);
    // The red frame along the top edge marks the current cell, whose rect is inclusive, ending at
    // 399.
    EXPECT_EQ(shown.pixel(200, 0), kRed);     // the current cell's frame
    EXPECT_EQ(shown.pixel(200, 200), kBlack); // the image is out of view
    EXPECT_EQ(set.GetCurrentCellRect(), CRect(0, 0, 399, 399));

    // Hiding annotations hides the rulers too.
    set.GetGrid().SetShowAnnotations(false);
    EXPECT_EQ(RulerWhitePixels(Draw()), 0);
}

TEST_F(ImageSetPage, ImagesWithoutSpacingHaveNoRuler)
{
    // A black bitmap cannot be mistaken for the white ruler, and with no spacing no ruler is
    // drawn.
    QImage picture(6, 4, QImage::Format_RGB888);
    picture.fill(qRgb(0, 0, 0));
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    ASSERT_TRUE(set.CloseAll());
    ASSERT_TRUE(set.AddFile(encoded(path).c_str()));
    EXPECT_EQ(RulerWhitePixels(Draw()), 0);
}

TEST_F(ImageSetPage, MagnifierIsOutlinedInYellow)
{
    // Setting fit mode 1 returns the cell and brings the panned image back into view.
    ASSERT_NE(set.SetFitMode(1), nullptr); // back into view
    QImage image = Draw();
    QPainter painter(&image);
    EXPECT_TRUE(set.DrawMagnifier(painter, 2.0f, 200, 200, 100, 100));
    painter.end();
    bool yellow = false;
    // The magnifier's outline should cross row 150 somewhere between x 140 and 259.
    for (int x = 140; x < 260 && !yellow; ++x)
        yellow = image.pixel(x, 150) == kYellow;
    EXPECT_TRUE(yellow);
}

} // namespace
