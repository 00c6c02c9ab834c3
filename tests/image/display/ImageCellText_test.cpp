// The cell's overlay text in the four corners, its caption, and the study date forms they show.
#include "image/display/ImageCell.h"

#include "tests/image/display/CellFixtures.h"
#include "tests/support/DicomFixtures.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <dcmtk/dcmdata/dcdeftag.h>

#include <functional>
#include <optional>
#include <vector>

using namespace celltest;

namespace {

// ---- Study dates ----

struct DateCase {
    // The date as it would be stored in the file.
    const char *stored;
    char separator;
    // The expected result: separators after the year and month only for exactly eight ASCII
    // digits; anything else comes back unchanged.
    const char *shown;
};

class StudyDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(StudyDate, OnlyEightDigitDatesAreSeparated)
{
    const DateCase &c = GetParam();
    // Full-width digits, dotted or dashed dates and any length other than eight are all returned
    // unchanged.
    EXPECT_EQ(FormatStudyDate(QString::fromUtf8(c.stored), QLatin1Char(c.separator)), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Forms, StudyDate,
                         ::testing::Values(DateCase{"20240102", '.', "2024.01.02"},
                                           DateCase{"20240102", '-', "2024-01-02"},
                                           DateCase{"2024.01.02", '.', "2024.01.02"}, // already dotted
                                           DateCase{"2024.01.02", '-', "2024.01.02"}, DateCase{"", '.', ""},
                                           DateCase{"2024", '.', "2024"}, // short: as it is
                                           DateCase{"2024010", '.', "2024010"}, DateCase{"202401021", '.', "202401021"},
                                           DateCase{"2024-01-02", '.', "2024-01-02"},
                                           DateCase{"2024ab02", '-', "2024ab02"},
                                           DateCase{"１２３４５６７８", '.', "１２３４５６７８"})); // full-width digits

// ---- Overlay lines ----

class ImageCellTextTest : public ::testing::Test {
protected:
    // A 6 x 4 image with the window 2048 / 4096 and the given attributes.
    LoadedImage dicomWith(const std::vector<std::pair<DcmTagKey, std::string>> &attributes,
                          std::optional<std::string> patientName = std::nullopt)
    {
        DicomFixture f;
        f.columns = 6;
        f.rows = 4;
        f.windowCenter = "2048";
        f.windowWidth = "4096";
        f.patientName = std::move(patientName);
        // UTF-8 character set, so the Chinese name and institution are decoded as written.
        f.specificCharacterSet = "ISO_IR 192";
        f.extraElements = attributes;
        // files numbers each fixture, so several images made in one test do not overwrite each
        // other in the shared directory.
        return loadDicomFixture(dir, f, QStringLiteral("overlay%1.dcm").arg(++files));
    }

    LoadedImage fullyDescribed()
    {
        // Sets every attribute that feeds a corner line, so all eleven lines appear.
        return dicomWith({{DCM_PatientID, "1234"},
                          {DCM_StudyDate, "20240102"},
                          {DCM_InstitutionName, "总医院"},
                          {DCM_InstanceNumber, "7"},
                          {DCM_SeriesNumber, "3"},
                          {DCM_Manufacturer, "ACME"},
                          {DCM_SliceThickness, "2.5"}},
                         "王^小明");
    }

    QTemporaryDir dir;
    int files = 0;
};

struct Expected {
    QString text;
    CPoint anchor;
    // Whether the text is right-aligned to the anchor rather than starting at it.
    bool right;
    // Whether the text sits above the anchor, for the bottom corners.
    bool bottom;
};

void expectLines(const std::vector<OverlayLine> &lines, const std::vector<Expected> &expected)
{
    // The size is checked with ASSERT first, so the indexing below stays within both vectors.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].anchor, expected[i].anchor);
        EXPECT_EQ(lines[i].alignRight, expected[i].right);
        EXPECT_EQ(lines[i].alignBottom, expected[i].bottom);
    }
}

// Top corners grow downward by the spacing and the bottom-left corner grows upward. The two window
// lines are anchored 100 pixels in from the right and bottom edges and sit 20 apart whatever the
// spacing. Thickness is shown with two decimals.
TEST_F(ImageCellTextTest, AFullyDescribedImageShowsElevenLinesInTheirCorners)
{
    LoadedImage image = fullyDescribed();
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    // Cell (0, 0, 400, 300), lines 15 apart: x0 = 2, y0 = 2, xr = 398, yb = 298.
    expectLines(cell.GetOverlayLines(CRect(0, 0, 400, 300), 15),
                {{QStringLiteral("姓名: 王^小明"), {2, 2}, false, false},
                 {QStringLiteral("编号: 1234"), {2, 17}, false, false},
                 {QStringLiteral("日期: 2024.01.02"), {2, 32}, false, false},
                 {QStringLiteral("图像类型: 总医院"), {398, 2}, true, false},
                 {QStringLiteral("宽: 6  高: 4"), {398, 17}, true, false},
                 {QStringLiteral("图像号: 7"), {398, 32}, true, false},
                 {QStringLiteral("系列号: 3"), {2, 298}, false, true},
                 {QStringLiteral("厂商: ACME"), {2, 283}, false, true},
                 {QStringLiteral("窗宽: 4096"), {298, 198}, false, true},
                 {QStringLiteral("窗位:2048"), {298, 218}, false, true},
                 {QStringLiteral("层厚: 2.50mm"), {398, 298}, true, true}});
}

TEST_F(ImageCellTextTest, MissingAttributesLeaveTheirLinesOutButNotTheSizeWindowAndThickness)
{
    LoadedImage image = dicomWith({});
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    // With the rectangle shifted to (10, 20), the anchors shift with it. The size line keeps its
    // second-row place at 37 although the institution line above it is gone. A missing thickness
    // shows as 0.00mm.
    expectLines(cell.GetOverlayLines(CRect(10, 20, 410, 320), 15),
                {{QStringLiteral("宽: 6  高: 4"), {408, 37}, true, false},
                 {QStringLiteral("窗宽: 4096"), {308, 218}, false, true},
                 {QStringLiteral("窗位:2048"), {308, 238}, false, true},
                 {QStringLiteral("层厚: 0.00mm"), {408, 318}, true, true}});
}

struct LineCase {
    const char *name;
    DcmTagKey tag;
    std::string stored;
    // An empty value means the test expects no thickness line at all.
    QString shown; // empty: no such line
};

class OverlayValue : public ImageCellTextTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(OverlayValue, ShowsTheStoredValueSafely)
{
    const LineCase &c = GetParam();
    LoadedImage image = dicomWith({{c.tag, c.stored}});
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    QStringList texts;
    for (const OverlayLine &line : cell.GetOverlayLines(CRect(0, 0, 400, 300), 15))
        texts << line.text;
    // Checks that a negative thickness leaves the thickness line out, although a missing one shows
    // 0.00mm.
    if (c.shown.isEmpty()) {
        for (const QString &t : texts)
            EXPECT_FALSE(t.startsWith(QStringLiteral("层厚"))) << t.toStdString();
    } else {
        EXPECT_TRUE(texts.contains(c.shown)) << texts.join(QLatin1Char('|')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, OverlayValue,
    ::testing::Values(LineCase{"ShortDate", DCM_StudyDate, "2024", QStringLiteral("日期: 2024")},
                      LineCase{"DottedDate", DCM_StudyDate, "2024.01.02", QStringLiteral("日期: 2024.01.02")},
                      LineCase{"OneDigitDate", DCM_StudyDate, "2", QStringLiteral("日期: 2")},
                      LineCase{"Thickness", DCM_SliceThickness, "10", QStringLiteral("层厚: 10.00mm")},
                      LineCase{"NegativeThickness", DCM_SliceThickness, "-1.5", QString()}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

TEST_F(ImageCellTextTest, AColourImageShowsTheWindowLabelsWithoutValues)
{
    DicomFixture f;
    f.photometric = "RGB";
    f.columns = 4;
    f.rows = 4;
    LoadedImage colour = loadDicomFixture(dir, f, QStringLiteral("colour.dcm"));
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(colour.image.get(), colour.info.get(), -1));
    QStringList texts;
    for (const OverlayLine &line : cell.GetOverlayLines(CRect(0, 0, 400, 300), 15))
        texts << line.text;
    // The labels keep their trailing text, including the width label's space, but no numbers
    // follow for a colour image.
    EXPECT_TRUE(texts.contains(QStringLiteral("窗宽: ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("窗位:")));
}

TEST_F(ImageCellTextTest, NoOverlayForBitmapFilesOrWhileThePatientTextIsHidden)
{
    LoadedImage bmp = loadBmp(dir, 4, 4);
    CImageCell bitmapCell;
    ASSERT_TRUE(bitmapCell.Attach(bmp.image.get(), bmp.info.get(), -1));
    // An image loaded from a BMP file yields no overlay lines.
    EXPECT_TRUE(bitmapCell.GetOverlayLines(CRect(0, 0, 400, 300), 15).empty());

    LoadedImage image = fullyDescribed();
    CImageCell hidden;
    ASSERT_TRUE(hidden.Attach(image.image.get(), image.info.get(), -1));
    hidden.SetShowPatientText(false);
    EXPECT_TRUE(hidden.GetOverlayLines(CRect(0, 0, 400, 300), 15).empty());
}

// ---- Overlay pixels ----

// Draws the cell into a 400 x 300 screen with the picture panned away and red overlay text.
QImage drawnOverlay(CImageCell &cell)
{
    // Red text, so the isRedText checks pick out overlay pixels only.
    cell.SetPatientInfoStyle(RGB(255, 0, 0), DefaultCellFont());
    QImage screen = blankScreen(400, 300);
    EXPECT_TRUE(drawCell(cell, screen, CRect(0, 0, 400, 300)));
    // The pan moves the picture far off the 400-pixel screen, so the redrawn screen shows only the
    // text.
    cell.Pan(-5000, 0);
    EXPECT_TRUE(drawCell(cell, screen, CRect(0, 0, 400, 300)));
    return screen;
}

TEST_F(ImageCellTextTest, TheTextLandsInTheFourCornersAndNowhereElse)
{
    LoadedImage image = fullyDescribed();
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    const QImage screen = drawnOverlay(cell);
    // L is the font's line spacing on this screen, used to size each corner's region.
    const int L = QFontMetrics(DefaultCellFont(), &screen).lineSpacing();

    EXPECT_GT(countPixels(screen, QRect(0, 0, 150, 3 * L + 2), isRedText), 0);   // name, ID, date
    EXPECT_GT(countPixels(screen, QRect(250, 0, 150, 3 * L + 2), isRedText), 0); // institution, size, number
    EXPECT_GT(countPixels(screen, QRect(0, 300 - 2 * L - 2, 150, 2 * L + 2), isRedText), 0); // series, maker
    EXPECT_GT(countPixels(screen, QRect(300, 300 - L - 2, 100, L + 2), isRedText), 0);       // thickness
    EXPECT_GT(countPixels(screen, QRect(298, 198 - L, 100, 20 + L), isRedText), 0);          // window lines
    // The middle band and the edges beyond the two-pixel margin stay clear.
    EXPECT_EQ(countPixels(screen, QRect(0, 3 * L + 3, 290, 300 - 5 * L - 8), isRedText), 0);
    EXPECT_EQ(countPixels(screen, QRect(0, 0, 400, 2), isRedText), 0);
    EXPECT_EQ(countPixels(screen, QRect(0, 0, 2, 300), isRedText), 0);
    EXPECT_EQ(countPixels(screen, QRect(398, 0, 2, 300), isRedText), 0);
}

TEST_F(ImageCellTextTest, ALineLeftOutKeepsTheOthersInTheirPlaces)
{
    LoadedImage image = dicomWith({{DCM_PatientID, "1234"}});
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    const QImage screen = drawnOverlay(cell);
    const int L = QFontMetrics(DefaultCellFont(), &screen).lineSpacing();
    // The name is missing, so the top line is empty.
    EXPECT_EQ(countPixels(screen, QRect(0, 0, 150, L + 2), isRedText), 0); // no name
    // The ID is still drawn on the second line rather than moving up.
    EXPECT_GT(countPixels(screen, QRect(0, L + 2, 150, L), isRedText), 0); // the ID on the second line
}

TEST_F(ImageCellTextTest, HiddenPatientTextDrawsNoTextPixel)
{
    LoadedImage image = fullyDescribed();
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    cell.SetShowPatientText(false);
    const QImage screen = drawnOverlay(cell);
    EXPECT_EQ(countPixels(screen, screen.rect(), isRedText), 0);
}

// The overlay text alone, red, in rect on a 400 x 300 screen.
QImage overlayText(CImageCell &cell, const CRect &rect)
{
    QImage screen = blankScreen(400, 300);
    QPainter painter(&screen);
    // false selects the style colour; the white-mode test passes true.
    EXPECT_TRUE(cell.DrawOverlayText(painter, rect, false));
    return screen;
}

// A change to what the overlay shows, made after the cell has drawn it once.
struct TextChange {
    const char *name;
    // rect is passed by reference so that a change can also alter the rectangle used for the
    // second draw.
    std::function<void(CImageCell &cell, CRect &rect, LoadedImage &other)> apply;
};

class OverlayTextChange : public ImageCellTextTest, public ::testing::WithParamInterface<TextChange> {};

TEST_P(OverlayTextChange, IsDrawnAsACellMadeAfterItDrawsIt)
{
    LoadedImage image = fullyDescribed();
    LoadedImage other = dicomWith({{DCM_PatientID, "5678"}}, "李^四");
    CRect rect(0, 0, 400, 300);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    cell.SetPatientInfoStyle(RGB(255, 0, 0), DefaultCellFont());
    const QImage before = overlayText(cell, rect);
    // The cell has drawn once before the change, so anything it keeps from that draw must follow
    // the change.
    GetParam().apply(cell, rect, other);
    const QImage after = overlayText(cell, rect);

    CImageCell fresh;
    // A cell built from the same image, info and style after the change is the reference the
    // changed cell must match.
    ASSERT_TRUE(fresh.Attach(cell.GetImage(), cell.GetInfo(), -1));
    fresh.SetPatientInfoStyle(cell.GetPatientTextColour(), cell.GetPatientTextFont());
    // Checks that the change really alters the picture, so the comparison that follows is not
    // trivially true.
    EXPECT_TRUE(after != before);
    EXPECT_TRUE(after == overlayText(fresh, rect));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OverlayTextChange,
    ::testing::Values(TextChange{"Window", [](CImageCell &cell, CRect &,
                                              LoadedImage &) { ASSERT_TRUE(cell.SetWindow(300.0, 700.0)); }},
                      TextChange{"Font",
                                 [](CImageCell &cell, CRect &, LoadedImage &) {
                                     QFont larger = DefaultCellFont();
                                     larger.setPixelSize(16);
                                     cell.SetPatientInfoStyle(RGB(255, 0, 0), larger);
                                 }},
                      TextChange{"Colour",
                                 [](CImageCell &cell, CRect &, LoadedImage &) {
                                     cell.SetPatientInfoStyle(RGB(0, 200, 255), cell.GetPatientTextFont());
                                 }},
                      TextChange{"Image",
                                 [](CImageCell &cell, CRect &, LoadedImage &other) {
                                     ASSERT_TRUE(cell.Attach(other.image.get(), other.info.get(), -1));
                                 }},
                      TextChange{"CellSize",
                                 [](CImageCell &, CRect &rect, LoadedImage &) { rect = CRect(0, 0, 360, 260); }}),
    [](const ::testing::TestParamInfo<TextChange> &info) { return std::string(info.param.name); });

TEST_F(ImageCellTextTest, TheWhiteModeDrawsWhiteWhateverTheStyle)
{
    LoadedImage image = fullyDescribed();
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    cell.SetPatientInfoStyle(RGB(255, 0, 0), DefaultCellFont());
    QImage screen = blankScreen(400, 300);
    // A black background, so white text can be told from the background.
    screen.fill(Qt::black);
    QPainter painter(&screen);
    EXPECT_TRUE(cell.DrawOverlayText(painter, CRect(0, 0, 400, 300), true));
    painter.end();
    EXPECT_EQ(countPixels(screen, screen.rect(), isRedText), 0);
    // White passes the red and blue thresholds, while the style's red would fail the blue one.
    EXPECT_GT(countPixels(screen, QRect(0, 0, 150, 40), [](QRgb p) { return qRed(p) > 200 && qBlue(p) > 200; }), 0);
}

TEST(CellFont, ChineseLabelsAreDrawnWithACjkFont)
{
    const QFont font = DefaultCellFont();
    // The test expects the WenQuanYi Micro Hei family by name, so a substituted fallback font
    // fails here.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("WenQuanYi Micro Hei"));
    const QFontMetrics metrics(font);
    // Every character used in the overlay labels must have a glyph in the font.
    for (const QChar c : QStringLiteral("姓名编号日期图像类型宽高系列号厂商窗位层厚"))
        EXPECT_TRUE(metrics.inFont(c)) << c.unicode();

    // Boxes for missing glyphs all look alike; real glyphs differ.
    auto glyph = [&font](const QString &text) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(2, 18, text);
        return image;
    };
    // Two missing-glyph boxes would render identically, so different images show that real glyphs
    // are drawn.
    EXPECT_NE(glyph(QStringLiteral("姓")), glyph(QStringLiteral("名")));
}

// ---- Caption ----

struct CaptionCase {
    const char *name;
    std::vector<std::pair<DcmTagKey, std::string>> attributes;
    std::optional<std::string> patientName;
    // Date, ID, institution and name, each followed by " ," except the last. An eight-digit date
    // is dashed, and empty fields leave only their separators.
    QString caption;
};

class Caption : public ImageCellTextTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, JoinsDateIdInstitutionAndName)
{
    const CaptionCase &c = GetParam();
    LoadedImage image = dicomWith(c.attributes, c.patientName);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(image.image.get(), image.info.get(), -1));
    // The caption is preset to "old" to show that GetCaption overwrites rather than appends.
    QString caption = QStringLiteral("old");
    cell.GetCaption(caption);
    EXPECT_EQ(caption, c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Caption,
    ::testing::Values(CaptionCase{"NoInstitution",
                                  {{DCM_StudyDate, "20240102"}, {DCM_PatientID, "ID7"}},
                                  "Li^Lei",
                                  QStringLiteral("2024-01-02 ,ID7 , ,Li^Lei")},
                      CaptionCase{"DottedDate",
                                  {{DCM_StudyDate, "2024.01.02"}, {DCM_InstitutionName, "总医院"}},
                                  std::nullopt,
                                  QStringLiteral("2024.01.02 , ,总医院 ,")},
                      CaptionCase{"ShortDate", {{DCM_StudyDate, "2024"}}, std::nullopt, QStringLiteral("2024 , , ,")},
                      CaptionCase{"Nothing", {}, std::nullopt, QStringLiteral(" , , ,")}),
    [](const ::testing::TestParamInfo<CaptionCase> &info) { return std::string(info.param.name); });

TEST_F(ImageCellTextTest, ABitmapFileHasAnEmptyCaption)
{
    LoadedImage bmp = loadBmp(dir, 4, 4);
    CImageCell cell;
    ASSERT_TRUE(cell.Attach(bmp.image.get(), bmp.info.get(), -1));
    QString caption = QStringLiteral("old");
    cell.GetCaption(caption);
    EXPECT_TRUE(caption.isEmpty());

    CImageCell empty;
    // An unattached cell also clears whatever the caption held.
    empty.GetCaption(caption);
    EXPECT_TRUE(caption.isEmpty());
}

} // namespace
