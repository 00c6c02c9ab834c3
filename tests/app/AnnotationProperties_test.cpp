// The running program edits an annotation's properties in the property sheet: an arrow drawn
// through the command table is opened by the selection tool's properties operation, and what OK
// changes shows in the view's next paint while Cancel changes nothing.
#include "annotate/AnnotationTool.h"
#include "annotate/DrawRect.h"
#include "annotate/ui/DrawProperty.h"
#include "app/QuenviaApp.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "image/geometry/CoordMapping.h"
#include "platform/FileDialog.h"
#include "platform/Notifier.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "tests/support/TestData.h"
#include "tests/support/UniqueName.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the whole program on the CT slice in a temporary folder that holds its settings, working
// folder and configuration.
class AnnotationPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // Settings are read and written under the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("profile")));
        m_previousFolder = QDir::currentPath();
        // The previous folder is restored in TearDown after the program is gone.
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        // QUENVIA_SOURCE_DIR is a string macro joined to the path literal at compile time.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUENVIA_SOURCE_DIR "/res/Feldrun.cfg"), m_folder.filePath("Feldrun.cfg")));
        m_app = std::make_unique<CQuenviaApp>(m_folder.path() + u'/', uniqueName(QStringLiteral("quenvia-proptest")));
        ASSERT_TRUE(m_app->InitInstance({pydicomFile("CT_small.dcm")}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_app->mainFrame()));
        view()->pagePicture();
    }

    void TearDown() override
    {
        // The program is shut down before it is destroyed, and the working folder is restored only
        // after both.
        m_app->ExitInstance();
        m_app.reset();
        QDir::setCurrent(m_previousFolder);
    }

    CQuenviaView *view() { return m_app->view(); }
    // The cell shown at the image set's current index.
    CImageCell &current()
    {
        CImageSet &set = m_app->document()->GetImageSet();
        return *set.GetCell(set.GetCurrentIndex());
    }
    // The window point of bitmap pixel (x, y) of the current cell.
    QPoint at(float x, float y)
    {
        // Only image size, centre and zoom are filled from the image set before the bitmap point
        // is mapped to the window and rounded.
        CCoordMapping mapping;
        m_app->document()->GetImageSet().GetMapping(&mapping.m_nImageWidth, &mapping.m_nImageHeight,
                                                    &mapping.m_fCenterX, &mapping.m_fCenterY, &mapping.m_fZoom);
        CFloatPoint point(x, y);
        mapping.ImageToScreen(point);
        return QPoint(RoundCoord(point.x), RoundCoord(point.y));
    }

    // An arrow drawn with the mouse after the arrow command, as the user draws one.
    CDrawRect *drawArrow()
    {
        // EXPECT rather than ASSERT, since this helper returns a pointer; callers check it against
        // nullptr.
        EXPECT_TRUE(m_app->mainFrame()->router().execute(Cmd::DrawArrow));
        // A horizontal arrow along bitmap row 64, from x 20 to x 110.
        const QPoint from = at(20, 64), to = at(110, 64);
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view(), (from + to) / 2);
        QTest::mouseMove(view(), to);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
        EXPECT_EQ(current().GetObjects().size(), 1u);
        // Yields nullptr when no object was drawn, so a failed draw ends the test at the caller's
        // ASSERT.
        return current().GetObjects().empty() ? nullptr
                                              : dynamic_cast<CDrawRect *>(AsDrawObj(current().GetObjects().front()));
    }

    // The selection tool's properties operation on the cell's sole annotation, with `answer`
    // run on the sheet it opens.
    void editProperties(std::function<void(QWidget *)> answer)
    {
        bool shown = false;
        // The timer fires inside the sheet's modal loop, while this function is still running, so
        // shown can be taken by reference. ASSERT_NE only leaves the lambda; the EXPECT on shown
        // afterwards fails the test when no sheet opened.
        QTimer::singleShot(0, [&shown, answer] {
            auto *sheet = qobject_cast<CDrawProperty *>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            shown = true;
            answer(sheet);
        });
        // The properties operation is called on the selection tool directly with the cell's object
        // list.
        view()->AnnotationTools().GetTool(CAnnotationTool::selectShape)->OnEditProperties(current().GetObjects());
        EXPECT_TRUE(shown);
    }

    // Pixels of the annotation colour in the band 2 to 6 pixels above the arrow's shaft.
    int pixelsAboveTheShaft(const QImage &page)
    {
        // From x 40 to x 90, inside the arrow's ends, and rows 2 to 6 window pixels above the
        // shaft's row; before widening none of them holds the arrow's colour.
        const QPoint from = at(40, 64), to = at(90, 64);
        int count = 0;
        for (int x = from.x(); x < to.x(); ++x)
            for (int dy = 2; dy <= 6; ++dy)
                count += page.pixel(x, from.y() - dy) == m_annotationPixel;
        return count;
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    RecordingNotifier m_messages;
    ScriptedFileDialog m_fileDialog;
    std::unique_ptr<CQuenviaApp> m_app;
    QRgb m_annotationPixel = 0;
};

TEST_F(AnnotationPropertiesTest, OkWidensTheArrowInTheNextPaint)
{
    CDrawRect *arrow = drawArrow();
    ASSERT_NE(arrow, nullptr);
    const QImage before = view()->pagePicture();
    // The colour on the shaft at (60, 64) is taken as the annotation colour the band is counted
    // in.
    m_annotationPixel = before.pixel(at(60, 64));
    ASSERT_EQ(pixelsAboveTheShaft(before), 0);

    editProperties([](QWidget *sheet) {
        sheet->findChild<QSpinBox *>(QStringLiteral("lineWidth"))->setValue(12);
        sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    // The sheet's width 12 reaches the pen as 12 in both members.
    EXPECT_EQ(arrow->m_logpen.lopnWidth, CPoint(12, 12));
    EXPECT_GT(pixelsAboveTheShaft(view()->pagePicture()), 100);
    // Nothing was reported through the notifier.
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(AnnotationPropertiesTest, CancelLeavesThePictureAsItWas)
{
    CDrawRect *arrow = drawArrow();
    ASSERT_NE(arrow, nullptr);
    const QImage before = view()->pagePicture();
    editProperties([](QWidget *sheet) {
        sheet->findChild<QSpinBox *>(QStringLiteral("lineWidth"))->setValue(12);
        sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(arrow->m_logpen.lopnWidth, CPoint(1, 1));
    // The picture is compared pixel for pixel with the one taken before the sheet opened.
    EXPECT_EQ(view()->pagePicture(), before);
}

} // namespace
