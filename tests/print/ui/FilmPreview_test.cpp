// The film page preview over a real film image set: what it paints and what a click selects.

#include "FilmPrintFixture.h"
#include "print/ui/FilmPreview.h"

#include <QTest>

namespace {

// Adds to the fixture's 2 x 2 film and print manager a preview widget of a fixed size.
class FilmPreviewTest : public FilmPrintFixture {
protected:
    void SetUp() override
    {
        FilmPrintFixture::SetUp();
        // No frame and a 400 x 400 size make the whole widget the page, so each of the 2 x 2
        // places is 200 pixels square; place(1, 0) is (100, 300).
        m_preview.setFrameStyle(QFrame::NoFrame);
        m_preview.resize(400, 400);
    }

    // The middle of the page's place at `row`, `column` of a 2 x 2 film.
    static QPoint place(int row, int column) { return QPoint(100 + column * 200, 100 + row * 200); }

    CFilmPreview m_preview;
};

TEST_F(FilmPreviewTest, WithoutAnImageSetThePageIsBlackAndNothingIsHit)
{
    // Before SetImageSet the corners and centre are black and nothing is hit; the click carries no
    // expectation and must merely complete.
    const QImage page = m_preview.picture();
    for (const QPoint &point : {QPoint(0, 0), QPoint(200, 200), QPoint(399, 399)})
        EXPECT_EQ(page.pixel(point), qRgb(0, 0, 0));
    EXPECT_EQ(m_preview.hitTest(place(0, 0)), -1);
    QTest::mouseClick(&m_preview, Qt::LeftButton, {}, place(0, 0));
}

TEST_F(FilmPreviewTest, AnEmptyFilmShowsTheBlackBackground)
{
    m_preview.SetImageSet(&m_film);
    EXPECT_EQ(m_preview.picture().pixel(200, 200), qRgb(0, 0, 0));
    EXPECT_EQ(m_preview.hitTest(place(0, 0)), -1);
}

TEST_F(FilmPreviewTest, TheSecondPageShowsTheFifthImageTopLeftAndAClickMakesItCurrent)
{
    // Five images on a 2 x 2 film make two pages starting at indices 0 and 4; the second page
    // holds only index 4, at place (0, 0).
    putImagesOnFilm(5);
    m_preview.SetImageSet(&m_film);
    ASSERT_TRUE(m_film.ScrollPages(1));
    ASSERT_EQ(m_film.GetFirstVisible(), 4);
    const QImage before = m_preview.picture();

    QTest::mouseClick(&m_preview, Qt::LeftButton, {}, place(0, 0));
    EXPECT_EQ(m_film.GetCurrentIndex(), 4);
    EXPECT_NE(m_preview.picture(), before) << "the red frame moves to the clicked image";
}

TEST_F(FilmPreviewTest, ClicksOnTheEmptyPlacesOfTheLastPageChangeNothing)
{
    putImagesOnFilm(5);
    m_preview.SetImageSet(&m_film);
    ASSERT_TRUE(m_film.ScrollPages(1));
    const int current = m_film.GetCurrentIndex();
    // On that last page only place (0, 0) holds an image, so clicks on the other three must leave
    // the current index as it was.
    for (const QPoint &point : {place(0, 1), place(1, 0), place(1, 1)}) {
        QTest::mouseClick(&m_preview, Qt::LeftButton, {}, point);
        EXPECT_EQ(m_film.GetCurrentIndex(), current);
    }
}

} // namespace
