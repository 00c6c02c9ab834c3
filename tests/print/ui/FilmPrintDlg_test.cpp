// The film print dialog over a real print interface and a film of real DICOM images: paging, film
// format, deleting, closing, and failures of the film print manager shown with their reason.

#include "FilmPrintFixture.h"
#include "print/PrintResult.h"
#include "print/ui/FilmFormatDlg.h"
#include "print/ui/FilmPrintDlg.h"
#include "print/ui/PrintFailureReport.h"
#include "print/ui/PrintSettingsDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the modal dialog of type T that the next step opens.
template <typename T> void onNextModal(std::function<void(T &)> act)
{
    // A zero delay queues `act` until the event loop runs, which happens inside the modal loop the
    // next click starts; run at once, it would find no modal dialog yet.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // When the active modal dialog is of another type or there is none, the failure is
        // recorded and any open modal dialog is closed so the blocked click can return.
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog";
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(*dialog);
    });
}

class FilmPrintDlgTest : public FilmPrintFixture {
protected:
    void SetUp() override
    {
        FilmPrintFixture::SetUp();
        // The manager and the film are attached before show; the preview shares m_film, so tests
        // read the film's state directly.
        m_dialog.SetPrintManager(m_manager.get());
        m_dialog.preview().SetImageSet(&m_film);
        m_dialog.show();
    }

    void click(int id)
    {
        QAbstractButton *button = m_dialog.button(id);
        // ASSERT here returns only from this helper: a missing button fails the test but the
        // caller goes on.
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Picks the film format button `id` in the chooser that "打印格式" opens.
    void chooseFormat(int id)
    {
        // Queued before click(1114), because that click blocks in the chooser's modal loop until
        // `act` ends it.
        onNextModal<CFilmFormatDlg>([id](CFilmFormatDlg &chooser) { chooser.button(id)->click(); });
        click(1114);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &message : m_messages.messages)
            texts.append(message.text);
        return texts;
    }

    // Declared in the derived class, so it is built after the fixture's manager and film and
    // destroyed before them; it never outlives what it points at.
    CFilmPrintDlg m_dialog{FilmDialogColours()};
};

TEST_F(FilmPrintDlgTest, ShowsItsButtons)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("胶片打印"));
    // Button ids with the caption each must show.
    const std::pair<int, const char *> buttons[] = {{3, "打印设置"},  {1114, "打印格式"}, {1115, "上一页"},
                                                    {1116, "下一页"}, {1117, "删除"},     {1120, "全删"},
                                                    {1119, "打印"},   {1118, "最小化"}};
    for (const auto &[id, caption] : buttons) {
        ASSERT_NE(m_dialog.button(id), nullptr) << id;
        EXPECT_EQ(m_dialog.button(id)->text(), QString::fromUtf8(caption)) << id;
    }
}

TEST_F(FilmPrintDlgTest, PagesThroughTheFilm)
{
    putImagesOnFilm(5);
    click(1116);
    // Five images on a 2 x 2 film: "下一页" moves the first visible image from 0 to 4, a second press
    // stays at 4 as there is no third page, and "上一页" returns to 0.
    EXPECT_EQ(m_film.GetFirstVisible(), 4);
    click(1116);
    EXPECT_EQ(m_film.GetFirstVisible(), 4);
    click(1115);
    EXPECT_EQ(m_film.GetFirstVisible(), 0);
}

TEST_F(FilmPrintDlgTest, AChosenFormatLaysOutTheFilmAndSetsTheDisplayFormatColumnsFirst)
{
    const struct {
        int id;
        int rows;
        int columns;
    } formats[] = {{1047, 2, 3}, {1051, 3, 2}, {1064, 8, 8}, {1045, 1, 1}};
    // Each choice is made over the previous one; the last, 1045, brings the film back to 1 by 1.
    for (const auto &format : formats) {
        chooseFormat(format.id);
        EXPECT_EQ(m_film.GetRows(), format.rows) << format.id;
        EXPECT_EQ(m_film.GetColumns(), format.columns) << format.id;
        EXPECT_EQ(storedPrint().getImageDisplayFormatRows(), unsigned(format.rows)) << format.id;
        EXPECT_EQ(storedPrint().getImageDisplayFormatColumns(), unsigned(format.columns)) << format.id;
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(FilmPrintDlgTest, AllImagesPassesTheAutomaticLayoutOn)
{
    putImagesOnFilm(5);
    chooseFormat(1049);
    // For five images the automatic layout needs at least five places, and the stored print must
    // take the film's resulting grid.
    ASSERT_GT(m_film.GetRows() * m_film.GetColumns(), 4);
    EXPECT_EQ(storedPrint().getImageDisplayFormatRows(), unsigned(m_film.GetRows()));
    EXPECT_EQ(storedPrint().getImageDisplayFormatColumns(), unsigned(m_film.GetColumns()));
}

TEST_F(FilmPrintDlgTest, CancellingTheChooserChangesNothing)
{
    chooseFormat(1046);
    // After 1046 sets 2 by 2, the second chooser is rejected; both the film's rows and the stored
    // columns must stay 2.
    onNextModal<CFilmFormatDlg>([](CFilmFormatDlg &chooser) { chooser.reject(); });
    click(1114);
    EXPECT_EQ(m_film.GetRows(), 2);
    EXPECT_EQ(storedPrint().getImageDisplayFormatColumns(), 2u);
}

TEST_F(FilmPrintDlgTest, DeletingKeepsTheFilmAndTheStoredPrintInStep)
{
    putImagesOnFilm(5);
    // Image 2 is made current first, so "删除" removes one image from the film and one image box
    // from the stored print.
    ASSERT_TRUE(m_film.SelectImage(2, false));
    click(1117);
    EXPECT_EQ(m_film.GetCount(), 4);
    EXPECT_EQ(storedPrint().getNumberOfImages(), 4u);
    click(1120);
    EXPECT_EQ(m_film.GetCount(), 0);
    EXPECT_EQ(storedPrint().getNumberOfImages(), 0u);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(FilmPrintDlgTest, AnImageTheStoredPrintRefusesStaysOnTheFilm)
{
    struct Case {
        const char *name;
        int images;
        bool boxes;
    } cases[] = {{"empty film", 0, false}, {"no image box", 1, false}};
    for (const Case &c : cases) {
        // Each case starts from an empty film and no recorded messages.
        m_film.CloseAll();
        m_messages.messages.clear();
        putImagesOnFilm(c.images, c.boxes);
        click(1117);
        EXPECT_EQ(m_film.GetCount(), c.images) << c.name;
        // Only the refusal message is shown and the film keeps its images.
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("不能从队列中删除此图像")}) << c.name;
    }
}

TEST_F(FilmPrintDlgTest, DeleteAllOnAnEmptyFilmSaysNothing)
{
    click(1120);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(m_film.GetCount(), 0);
}

TEST_F(FilmPrintDlgTest, ClosingAsksAndEmptiesTheFilmOnlyOnYes)
{
    const struct {
        MessageAnswer answer;
        int imagesLeft;
    } answers[] = {{MessageAnswer::No, 3}, {MessageAnswer::Yes, 0}};
    putImagesOnFilm(3);
    for (const auto &c : answers) {
        m_messages.messages.clear();
        // The recording notifier answers the closing question itself, so the answer is set before
        // close.
        m_messages.answer = c.answer;
        // Shown again because the previous pass closed it.
        m_dialog.show();
        m_dialog.close();
        EXPECT_FALSE(m_dialog.isVisible());
        ASSERT_EQ(m_messages.messages.size(), 1u);
        const Message &question = m_messages.messages.front();
        EXPECT_EQ(question.text, QStringLiteral("您想取消打印么"));
        EXPECT_EQ(question.caption, QStringLiteral("警告"));
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        EXPECT_EQ(question.icon, MessageIcon::Warning);
        EXPECT_EQ(question.defaultAnswer, MessageAnswer::No);
        EXPECT_EQ(m_film.GetCount(), c.imagesLeft);
        EXPECT_EQ(storedPrint().getNumberOfImages(), size_t(c.imagesLeft));
    }
}

TEST_F(FilmPrintDlgTest, EscapeHidesWithoutAsking)
{
    putImagesOnFilm(1);
    // Escape hides the dialog without the closing question, so the film keeps its image.
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(m_film.GetCount(), 1);
}

TEST_F(FilmPrintDlgTest, PrintDoesNothing)
{
    putImagesOnFilm(2);
    // "打印" leaves the dialog open, the film and stored print unchanged, and no message.
    click(1119);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_film.GetCount(), 2);
    EXPECT_EQ(storedPrint().getNumberOfImages(), 2u);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(FilmPrintDlgTest, MinimiseAndPrintSettings)
{
    bool settingsShown = false;
    // The settings dialog is accepted from the queued step; settingsShown proves the click opened
    // it.
    onNextModal<CPrintSettingsDlg>([&settingsShown](CPrintSettingsDlg &settings) {
        settingsShown = true;
        settings.accept();
    });
    click(3);
    EXPECT_TRUE(settingsShown);
    click(1118);
    EXPECT_TRUE(m_dialog.windowState() & Qt::WindowMinimized);
}

TEST_F(FilmPrintDlgTest, WithoutAPrintManagerFormatAndDeletingDoNothing)
{
    putImagesOnFilm(2);
    m_dialog.SetPrintManager(nullptr);
    // No chooser step is queued, so 1114 must open nothing; the film keeps two images and the
    // fixture's two rows.
    for (int id : {1114, 1117, 1120})
        click(id);
    EXPECT_EQ(m_film.GetCount(), 2);
    EXPECT_EQ(m_film.GetRows(), 2);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST(PrintFailureReport, ShowsTheTextThenTheReasonUnderTheErrorCaption)
{
    // The notifier is not handed to reportPrintFailure, yet the test expects its message here.
    RecordingNotifier notes;
    reportPrintFailure(PrintResult::success());
    EXPECT_TRUE(notes.messages.empty());
    reportPrintFailure(PrintResult::failure(QStringLiteral("不能选择指定的打印机"), QStringLiteral("Illegal call")));
    ASSERT_EQ(notes.messages.size(), 1u);
    // The text comes first, then a newline, then the reason.
    EXPECT_EQ(notes.messages.front().text, QStringLiteral("不能选择指定的打印机\nIllegal call"));
    EXPECT_EQ(notes.messages.front().caption, QStringLiteral("错误"));
    EXPECT_EQ(notes.messages.front().icon, MessageIcon::Error);
}

} // namespace
