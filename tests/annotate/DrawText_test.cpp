/*
 * Tests for the text annotation object. They cover its defaults, how it counts lines and measures
 * them with Qt font metrics, how its box grows to fit the text, hit testing by shape, drawing in a
 * passed colour, the repaint hook, cloning and the property-editor hook. Every object comes from
 * makeText, which fixes zoom 1 and a 14-pixel font, so expected widths can be taken straight from
 * QFontMetrics. The static repaint and editor handlers are set inside a test and reset to nullptr
 * before it ends.
 */
#include "annotate/DrawText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// At zoom 1, sizes in image units equal sizes in pixels, which is what lets the box tests add
// plain pixel margins.
void identityView(CCoordMapping &m)
{
    m.m_fZoom = 1.0f;
    m.m_fCenterX = 256.0f;
    m.m_fCenterY = 256.0f;
}

QFont testFont()
{
    // A pixel size rather than a point size keeps the metrics the same on any screen DPI.
    QFont font;
    font.setPixelSize(14);
    return font;
}

// The default 5 by 5 box is smaller than any text box, so growth in RecalcTextBox can be seen.
std::unique_ptr<CDrawText> makeText(const QString &text, const CFloatRect &box = CFloatRect(10, 10, 15, 15))
{
    auto obj = std::make_unique<CDrawText>(box);
    identityView(*obj);
    obj->m_font = testFont();
    obj->m_text = text;
    return obj;
}

TEST(DrawText, InitialValues)
{
    const auto obj = std::make_unique<CDrawText>(CFloatRect(1, 2, 6, 7));
    // A text object reports the rectangle shape and no handles, and its kind is DrawText, not
    // DrawRect.
    EXPECT_EQ(obj->m_nShape, CDrawRect::rectangle);
    EXPECT_TRUE(obj->m_text.isEmpty());
    EXPECT_EQ(obj->m_nSecondStyle, 0);
    EXPECT_EQ(obj->m_nKindCopy, 1);
    EXPECT_EQ(obj->m_crTextColour, RGB(0, 255, 0));
    EXPECT_EQ(obj->HandleCount(), 0);
    EXPECT_FALSE(obj->IsKindOf(DrawClass::DrawRect));
    EXPECT_TRUE(obj->IsKindOf(DrawClass::DrawText));
}

TEST(DrawText, LinesAndWidth)
{
    const QFontMetrics metrics(testFont());
    // Lines are split on "\r\n", and the width is the largest horizontalAdvance of any line.
    const auto three = makeText(QStringLiteral("a\r\nbb\r\nc"));
    EXPECT_EQ(three->LineCount(), 3);
    EXPECT_EQ(three->GetTextWidth(), metrics.horizontalAdvance(QStringLiteral("bb")));
    EXPECT_EQ(three->GetLineHeight(), metrics.lineSpacing());

    // The widest line in pixels, not the one with the most characters.
    const auto narrowLong = makeText(QStringLiteral("iiiiii\r\nWWWWW"));
    EXPECT_EQ(narrowLong->GetTextWidth(), std::max(metrics.horizontalAdvance(QStringLiteral("iiiiii")),
                                                   metrics.horizontalAdvance(QStringLiteral("WWWWW"))));
    // Empty text still counts as one line, with width 0.
    EXPECT_EQ(makeText(QString())->LineCount(), 1);
    EXPECT_EQ(makeText(QString())->GetTextWidth(), 0);
}

TEST(DrawText, LongTextsAreKeptWhole)
{
    QString text;
    // 150 lines each ending in "\r\n", plus the 300-character tail, give 151 lines.
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    const QString longLine(300, QLatin1Char('x'));
    text += longLine;
    auto obj = makeText(text);
    EXPECT_EQ(obj->LineCount(), 151);
    EXPECT_EQ(obj->GetTextWidth(), QFontMetrics(testFont()).horizontalAdvance(longLine));
    obj->RecalcTextBox();
    // The box must fit every line, so its height is at least 151 line heights.
    EXPECT_GE(obj->m_position.Height(), float(151 * obj->GetLineHeight()));
    EXPECT_EQ(obj->m_text, text);
}

TEST(DrawText, BoxGrowsToTheTextAndNeverShrinks)
{
    auto obj = makeText(QString());
    obj->RecalcTextBox();
    // Empty text, pen width 1: 2 + 6 pixels wide, one line plus 8 high.
    EXPECT_FLOAT_EQ(obj->m_position.Width(), 8.0f);
    EXPECT_FLOAT_EQ(obj->m_position.Height(), float(obj->GetLineHeight() + 8));

    obj->m_text = QStringLiteral("a much longer text\r\nand a second line");
    obj->RecalcTextBox();
    const CFloatRect grown = obj->m_position;
    // The margin is 8 pixels on each axis: width is the text width plus 8, height is 2 line
    // heights plus 8.
    EXPECT_FLOAT_EQ(grown.Width(), float(obj->GetTextWidth() + 8));
    EXPECT_FLOAT_EQ(grown.Height(), float(2 * obj->GetLineHeight() + 8));

    obj->m_text = QStringLiteral("x");
    // Shorter text leaves the box at its grown size.
    obj->RecalcTextBox();
    EXPECT_EQ(obj->m_position, grown);

    // At zoom 2 the same text needs half the image pixels.
    auto zoomed = makeText(QStringLiteral("a much longer text\r\nand a second line"));
    zoomed->m_fZoom = 2.0f;
    zoomed->RecalcTextBox();
    EXPECT_FLOAT_EQ(zoomed->m_position.Width(), grown.Width() / 2);
}

TEST(DrawText, MirroredBoxGrowsFromItsRightEdge)
{
    // Left 40 is greater than right 35, so the right edge stays fixed and the left edge moves
    // further right.
    auto obj = makeText(QStringLiteral("text"), CFloatRect(40, 10, 35, 15));
    obj->RecalcTextBox();
    EXPECT_FLOAT_EQ(obj->m_position.right, 35.0f);
    EXPECT_GT(obj->m_position.left, 40.0f);
}

TEST(DrawText, HitTestsHaveNoHandles)
{
    auto obj = makeText(QStringLiteral("text"), CFloatRect(10, 10, 50, 30));
    // With selection on, the test expects 0 at the corner, since a text object has no handles; an
    // inside point unselected gives 1.
    EXPECT_EQ(obj->HitTest(10, 10, true), 0);
    EXPECT_EQ(obj->HitTest(20, 20, false), 1);
    EXPECT_EQ(obj->HitTest(60, 20, false), 0);
    EXPECT_TRUE(obj->Intersects(CFloatRect(20, 20, 21, 21)));
    EXPECT_FALSE(obj->Intersects(CFloatRect(60, 20, 61, 21)));
    obj->m_nShape = CDrawRect::ellipse;
    // For an ellipse, the box corner at (10, 10) lies outside the curve, while (30, 20), the
    // centre, lies inside.
    EXPECT_FALSE(obj->Intersects(CFloatRect(10, 10, 11, 11)));
    EXPECT_TRUE(obj->Intersects(CFloatRect(30, 20, 31, 21)));
    // An unknown shape number intersects nothing.
    obj->m_nShape = 7;
    EXPECT_FALSE(obj->Intersects(CFloatRect(30, 20, 31, 21)));
}

// Box of the pixels that are not black.
QRect inkBox(const QImage &image)
{
    // A union of 1 by 1 rects. It stays empty if every pixel is black.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::black))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(DrawText, DrawnCentredInThePassedColour)
{
    auto obj = makeText(QStringLiteral("Hello\r\nWorld"), CFloatRect(10, 10, 150, 90));
    obj->m_crTextColour = RGB(0, 0, 255);
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        obj->Draw(painter, RGB(255, 0, 0), QFont());
    }
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // Box 10..150 by 10..90 has its centre at (80, 50). The tolerances allow for glyph extents.
    EXPECT_NEAR(ink.center().x(), 80, 6);
    EXPECT_NEAR(ink.center().y(), 50, 8);
    bool sawRed = false;
    bool sawBlue = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sawRed = sawRed || c == QColor(255, 0, 0);
            sawBlue = sawBlue || c.blue() > 0;
        }
    EXPECT_TRUE(sawRed);
    // The text is drawn in the colour passed to Draw (red), not in m_crTextColour (blue).
    EXPECT_FALSE(sawBlue);
}

TEST(DrawText, ColourRepaintsAndCloneKeepsText)
{
    int repaints = 0;
    CDrawObj::SetRepaintHandler([&] { ++repaints; });
    auto obj = makeText(QStringLiteral("abc"));
    obj->SetTextColour(RGB(1, 2, 3));
    // SetTextColour fires the repaint handler exactly once.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(obj->m_crTextColour, RGB(1, 2, 3));
    // Resetting stops later tests from calling a lambda that captures the dead local repaints.
    CDrawObj::SetRepaintHandler(nullptr);

    obj->m_nShape = CDrawRect::roundRectangle;
    obj->m_nKindCopy = 1;
    const auto clone = obj->Clone();
    ASSERT_EQ(clone->GetRuntimeClass(), DrawClass::DrawText);
    const auto &copy = static_cast<const CDrawText &>(*clone);
    EXPECT_EQ(copy.m_text, QStringLiteral("abc"));
    EXPECT_EQ(copy.m_nShape, CDrawRect::roundRectangle);
    EXPECT_EQ(copy.m_crTextColour, RGB(0, 255, 0)); // colour and font are not copied
}

TEST(DrawText, EditingRecalculatesTheBox)
{
    auto obj = makeText(QStringLiteral("x"));
    CDrawObj::SetPropertyEditor([](CDrawObj &o) {
        // The stub editor changes the text and returns true, so the edit counts as accepted.
        static_cast<CDrawText &>(o).m_text = QStringLiteral("a wider text than before");
        return true;
    });
    obj->EditProperties();
    CDrawObj::SetPropertyEditor(nullptr);
    // After an accepted edit the box is recalculated to the new text width plus 8.
    EXPECT_FLOAT_EQ(obj->m_position.Width(), float(obj->GetTextWidth() + 8));
}

} // namespace
