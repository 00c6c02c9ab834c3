// The view's painting through its back buffer and the printed report page.
#include "annotate/DrawText.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "tests/support/DicomFixtures.h"
#include "tests/support/TestData.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Expected colours: black for the empty page interior, and the light grey expected at the corner
// pixel, where the view draws its bump edge.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kEdgeLight = qRgb(227, 227, 227);

// Pixels that are neither black nor white nor the bump edge's greys: what image content leaves.
int countImagePixels(const QImage &picture, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Any grey from 21 to 234 counts as content. For example, the edge colour kEdgeLight
            // has qGray 227 and would count, so callers keep the area inset from the border, as
            // the empty-page test does with 5 px.
            const int grey = qGray(p);
            if (grey > 20 && grey < 235)
                ++count;
        }
    return count;
}

// Runs an external program and returns its standard output. If the program does not finish within
// 60 seconds or exits non-zero, it records a non-fatal failure and returns an empty string, so
// later contains checks fail instead of the test stopping.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ViewTest : public ::testing::Test {
protected:
    // Every test in this fixture paints into a 400 by 300 widget, and the pixel rectangles below
    // assume this size.
    void SetUp() override { view.resize(400, 300); }

    // Opens four images, alternating two sample files, and sets an explicit 2 by 2 layout so that
    // one page shows all four.
    void openFour()
    {
        for (const char *name : {"CT_small.dcm", "MR_small.dcm", "CT_small.dcm", "MR_small.dcm"})
            ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QString::fromLatin1(name))));
        int rows = 2;
        int columns = 2;
        doc.GetImageSet().SetLayout(rows, columns);
    }

    // Sends the printer's output to a PDF file so that tests can read the printed page back with
    // pdftotext and pdftoppm.
    void usePdf(QPrinter &printer, const QString &path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }

    // doc is declared before view because the view is built with the document's address, and
    // members are built in declaration order.
    CQuenviaDoc doc;
    CQuenviaView view{&doc};
    QTemporaryDir dir;
};

// Checks the defaults a freshly built view reports, including that building a view makes it the
// document's active view.
TEST_F(ViewTest, StartsWithTheDocumentedState)
{
    EXPECT_EQ(view.framesPerSecond(), 24);
    EXPECT_EQ(view.mouseMode(), CQuenviaView::ModeSelect);
    EXPECT_EQ(view.cineMode(), CQuenviaView::CineUndecided);
    EXPECT_EQ(view.playDirection(), 1);
    EXPECT_FLOAT_EQ(view.magnifierFactor(), 2.0f);
    EXPECT_EQ(view.magnifierSize(), CSize(200, 200));
    EXPECT_FALSE(view.magnifierOn());
    EXPECT_FALSE(view.ctValue().has_value());
    EXPECT_EQ(view.displayCount(), 1);
    EXPECT_TRUE(view.reportTexts().patientName.isEmpty());
    EXPECT_EQ(doc.GetActiveView(), &view);
    EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent)); // never erased before a paint
}

// Values outside their ranges are pulled in: a display count of 0 becomes 1, and a 0 by 100000
// magnifier becomes 20 by 2000. applyToAll passes through unchanged.
TEST(ViewSettingsTest, OutOfRangeValuesAreBroughtIntoRange)
{
    CQuenviaDoc doc;
    ViewSettings settings;
    settings.displayCount = 0; // a missing or zero Display_Num counts as one display
    settings.magnifierSize = CSize(0, 100000);
    settings.applyToAll = true;
    CQuenviaView view(&doc, settings);
    EXPECT_EQ(view.displayCount(), 1);
    EXPECT_EQ(view.magnifierSize(), CSize(20, 2000));
    EXPECT_TRUE(view.applyToAll());
}

// With no images, the corner pixel is the edge grey and the centre is black. The inset area holds
// no content pixels, and no palette is selected.
TEST_F(ViewTest, EmptySetPaintsBackgroundAndBumpEdgeOnly)
{
    const QImage page = view.grab().toImage();
    ASSERT_EQ(page.size(), QSize(400, 300));
    EXPECT_EQ(page.pixel(0, 0), kEdgeLight);
    EXPECT_EQ(page.pixel(200, 150), kBlack);
    EXPECT_EQ(countImagePixels(page, QRect(5, 5, 390, 290)), 0);
    EXPECT_EQ(view.SelectImagePalette(false), nullptr);
}

// The widget's grab must match the off-screen page pixel for pixel; both are converted to RGB32 so
// format differences do not count. In 400 by 300 at 2 by 2, each quadrant is 200 by 150. Each
// checked rectangle is its quadrant inset by 10 px and must hold more than 500 content pixels.
TEST_F(ViewTest, PaintShowsThePageComposedOffScreen)
{
    openFour();
    const QImage page = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(page, view.pagePicture().convertToFormat(QImage::Format_RGB32));
    // Each of the four cells shows its image.
    for (const QRect &cell :
         {QRect(10, 10, 180, 130), QRect(210, 10, 180, 130), QRect(10, 160, 180, 130), QRect(210, 160, 180, 130)})
        EXPECT_GT(countImagePixels(page, cell), 500) << cell.x() << "," << cell.y();
}

// Switching the magnifier on at the last mouse point changes the page. Switching it off must give
// back exactly the picture from before.
TEST_F(ViewTest, MagnifierIsDrawnOverThePageWhileOn)
{
    ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
    const QImage without = view.pagePicture().copy();
    view.setLastMousePoint(CPoint(200, 150));
    view.setMagnifierOn(true);
    EXPECT_NE(view.pagePicture(), without);
    view.setMagnifierOn(false);
    EXPECT_EQ(view.pagePicture(), without);
}

// Fills every report field, prints to PDF, then reads the text layer with pdftotext -layout. The
// title, each label joined to its value, both diagnosis lines and the symptoms must appear. The
// diagnosis uses a CRLF break, and no carriage return may reach the printed text.
TEST_F(ViewTest, PrintedReportHoldsTheFormTextsAndTheImages)
{
    openFour();
    ReportTexts &texts = view.reportTexts();
    texts.patientName = QStringLiteral("张三");
    texts.sex = QStringLiteral("男");
    texts.age = QStringLiteral("45");
    texts.studyDate = QStringLiteral("2004-01-19");
    texts.bodyPart = QStringLiteral("胸部");
    texts.diagnosis = QStringLiteral("未见异常\r\n建议复查");
    texts.symptoms = QStringLiteral("咳嗽");
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, pdf);

    view.PrintReport(printer);

    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char *expected : {"诊断报告单", "姓名:张三", "性别:男", "年龄:45", "检查日期:2004-01-19",
                                 "检查部位:胸部", "诊断结果:", "未见异常", "建议复查", "咳嗽"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));

    // The image area in the middle of the page is not blank.
    const QString stem = dir.filePath(QStringLiteral("page"));
    // Renders the single page as a PNG at 40 dpi, written to the stem with .png appended.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    const QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // The box spans from a fifth of the width over three fifths, and from three tenths of the
    // height over a third. For example, on a 300 by 400 render it starts at 60, 120 and is 180 by
    // 133, so more than 2394 of its pixels must be content.
    const QRect middle(page.width() / 5, page.height() * 3 / 10, page.width() * 3 / 5, page.height() / 3);
    EXPECT_GT(countImagePixels(page, middle), middle.width() * middle.height() / 10);
    // The print rectangle is the printable page in 1/96 inch.
    EXPECT_NEAR(view.printRect().width(), printer.width() * 96.0 / printer.logicalDpiX(), 1.0);
}

// Height in points of each word `word` on the printed page, read from the PDF's word boxes.
QList<double> printedWordHeights(const QString &pdf, const QString &word)
{
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // pdftotext -bbox writes one word element per word with its box. The pattern relies on the
    // attribute order yMin, xMax, yMax and captures yMin, yMax and the word; the height is yMax
    // minus yMin in points.
    const QRegularExpression box(QStringLiteral(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<double> heights;
    for (auto match = box.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(3) == word)
            heights.append(found.captured(2).toDouble() - found.captured(1).toDouble());
    }
    return heights;
}

// Adds a 12-point text annotation to the image, then prints. The annotation word and the cm ruler
// labels must each be found on the page, and every occurrence must stay under 40 points high.
TEST_F(ViewTest, PrintedTextAnnotationsAndRulerLabelsKeepTheirScreenSize)
{
    ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
    CImageCell *cell = doc.GetImageSet().GetCell(0);
    auto *text = new CDrawText(CFloatRect(10, 10, 60, 30));
    QFont font;
    font.setPointSize(12);
    text->m_font = font;
    text->m_text = QStringLiteral("LESION");
    cell->GetObjects().push_back(text);
    const QString pdf = dir.filePath(QStringLiteral("annotated.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, pdf);

    view.PrintReport(printer);

    // A page is some 840 points high; on screen these texts are a few dozen pixels at most, and so
    // a few dozen points on the page (1 pixel = 1/96 inch), not a tenth of the page or more.
    constexpr double kLargestHeight = 40.0;
    for (const char *word : {"LESION", "cm"}) {
        const QList<double> heights = printedWordHeights(pdf, QString::fromLatin1(word));
        ASSERT_FALSE(heights.isEmpty()) << word;
        for (double height : heights)
            EXPECT_LT(height, kLargestHeight) << word;
    }
}

// With no report texts entered, the page still carries each label, with nothing after it.
TEST_F(ViewTest, TextsNeverEnteredPrintAsTheLabelsAlone)
{
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, pdf);
    view.PrintReport(printer);
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char *label : {"姓名:", "性别:", "年龄:", "检查日期:", "检查部位:", "诊断结果:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
}

// The current image, zoom and pan are changed first, so that printing disturbing any of them would
// show as a changed screen page.
TEST_F(ViewTest, PrintingLeavesTheScreenPageAsItWas)
{
    openFour();
    doc.GetImageSet().SelectImage(1, false);
    doc.GetImageSet().Zoom(50.0f);
    doc.GetImageSet().Pan(7, -5);
    const QImage before = view.pagePicture().copy();
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, dir.filePath(QStringLiteral("again.pdf")));
    view.PrintReport(printer);
    EXPECT_EQ(view.pagePicture(), before);
}

// Accepts (or, for a preview, inspects and closes) the modal dialog the command opens.
template <typename Dialog, typename Action> void whenModalOpens(Action action)
{
    // The zero-delay timer fires only once an event loop runs, which here is the modal dialog's
    // own loop started by the command, so the dialog is then the active modal widget. An ASSERT
    // inside the lambda returns only from the lambda.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

// The view's own printer is pointed at a PDF file before the command runs. Accepting the dialog
// makes the command print the report into that file.
TEST_F(ViewTest, PrintCommandPrintsThroughThePrintDialog)
{
    const QString pdf = dir.filePath(QStringLiteral("command.pdf"));
    usePdf(view.printer(), pdf);
    whenModalOpens<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
    ASSERT_TRUE(view.runCommand(Cmd::FilePrint));
    EXPECT_TRUE(
        runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("诊断报告单")));
}

// Rejecting the dialog still counts as handling the command, but no PDF file may be written.
TEST_F(ViewTest, CancelledPrintDialogPrintsNothing)
{
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    usePdf(view.printer(), pdf);
    whenModalOpens<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    ASSERT_TRUE(view.runCommand(Cmd::FilePrint));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The preview widget is found inside the dialog and refreshed before its page count is read, then
// the dialog is rejected so the command can return. pages starts at -1, so the test fails if the
// lambda never ran.
TEST_F(ViewTest, PrintPreviewShowsOnePage)
{
    openFour();
    usePdf(view.printer(), dir.filePath(QStringLiteral("preview.pdf")));
    int pages = -1;
    whenModalOpens<QPrintPreviewDialog>([&pages](QPrintPreviewDialog *dialog) {
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();
        pages = preview->pageCount();
        dialog->reject();
    });
    ASSERT_TRUE(view.runCommand(Cmd::FilePrintPreview));
    EXPECT_EQ(pages, 1);
}

// Any catalog entry the view handles must be marked as handled by the view, and likewise for the
// document. Ids handled by neither are not checked.
TEST_F(ViewTest, TheCatalogNamesTheViewAndTheDocumentForTheCommandsTheyServe)
{
    for (const CommandInfo &info : commandCatalog()) {
        if (view.handlesCommand(info.id)) {
            EXPECT_EQ(info.handledBy, HandledBy::View) << info.id;
        }
        if (doc.handlesCommand(info.id)) {
            EXPECT_EQ(info.handledBy, HandledBy::Document) << info.id;
        }
    }
}

} // namespace

// A cine step redraws the current cell alone; the picture must be the one a full composition of the
// page gives, also when something else changes the page before it is painted.
class ViewStepTest : public ViewTest {
protected:
    // Writes a 64 by 64, three-frame fixture and opens it as the second of four images in a 2 by 2
    // layout. It then selects that image so cine steps move through its frames. The final
    // pagePicture call composes the page once before any step is taken.
    void openWithTwoFrames()
    {
        DicomFixture frames;
        frames.rows = 64;
        frames.columns = 64;
        frames.frames = 3;
        frames.maximum = 200; // the ramp moves far enough from frame to frame to show
        frames.pixelSpacing = "0.5\\0.5";
        frames.patientName = "Zhang^San";
        const QString path = dir.filePath(QStringLiteral("frames.dcm"));
        ASSERT_TRUE(writeDicomFixture(path, frames));
        ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        for (const char *name : {"MR_small.dcm", "CT_small.dcm"})
            ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QString::fromLatin1(name))));
        int rows = 2;
        int columns = 2;
        doc.GetImageSet().SetLayout(rows, columns);
        ASSERT_TRUE(doc.GetImageSet().SelectImage(1, false));
        view.pagePicture();
    }
    // Marks the whole view for repainting, then reads the page. This full composition is the
    // reference that a cine step's redraw must match.
    QImage fullPicture()
    {
        view.update();
        return view.pagePicture();
    }
};

// Over three frames the steps go 0 to 1, 2, back to 1, then to the last and the first, so each one
// must change the page. Each stepped page, and the one after the timer tick, must equal a full
// repaint.
TEST_F(ViewStepTest, CineStepsShowWhatAFullPaintShows)
{
    openWithTwoFrames();
    for (const int id : {Cmd::CineNext, Cmd::CineNext, Cmd::CinePrevious, Cmd::CineLast, Cmd::CineFirst}) {
        SCOPED_TRACE(id);
        const QImage before = view.pagePicture().copy();
        view.runCommand(id);
        const QImage stepped = view.pagePicture().copy();
        EXPECT_NE(stepped, before);
        EXPECT_EQ(stepped, fullPicture());
    }
    view.OnTimer();
    const QImage stepped = view.pagePicture().copy();
    EXPECT_EQ(stepped, fullPicture());
}

// Each change is applied right after a cine step, before any paint, and the page must still equal
// a full repaint. After each case the magnifier, the size and the study are reset, so the next
// case reopens from the same starting point.
TEST_F(ViewStepTest, AChangeToThePageAfterAStepIsPaintedInFull)
{
    struct Change {
        const char *name;
        std::function<void(CQuenviaView &)> apply;
    };
    const Change changes[] = {
        {"next image", [](CQuenviaView &v) { v.runCommand(Cmd::ImageNext); }},
        {"patient text", [](CQuenviaView &v) { v.runCommand(Cmd::ViewPatientInfo); }},
        {"layout", [](CQuenviaView &v) { v.OnSetLayout(1, 2); }},
        {"resize", [](CQuenviaView &v) { v.resize(360, 280); }},
        {"magnifier", [](CQuenviaView &v) { v.setMagnifierOn(true); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        openWithTwoFrames();
        view.runCommand(Cmd::CineNext);
        change.apply(view);
        const QImage painted = view.pagePicture().copy();
        EXPECT_EQ(painted, fullPicture());
        view.setMagnifierOn(false);
        view.resize(400, 300);
        view.runCommand(Cmd::CloseStudy);
    }
}
