// The values the property sheet loads from each kind of annotation and writes back on OK.
#include "annotate/DrawPoly.h"
#include "annotate/DrawRect.h"
#include "annotate/DrawText.h"
#include "annotate/PropertyValues.h"

#include <gtest/gtest.h>

namespace {

// Different styles and sizes at each end, so loading the start into the end, or the end into the
// start, would show.
void makeArrowLine(CDrawRect &arrow)
{
    arrow.m_nShape = CDrawRect::arrowLine;
    arrow.m_nStartArrow = CDrawRect::diamondArrow;
    arrow.m_nEndArrow = CDrawRect::stealthArrow;
    arrow.m_nStartArrowSize = 6;
    arrow.m_nEndArrowSize = 12;
}

TEST(PropertyValues, CommonValuesComeFromTheObject)
{
    CDrawRect rect(CFloatRect(0, 0, 10, 10));
    rect.m_logpen.lopnWidth = CPoint(3, 3);
    rect.m_logpen.lopnColor = RGB(1, 2, 3);
    rect.m_logbrush.lbColor = RGB(4, 5, 6);
    rect.m_bBrush = true;
    rect.m_nLineStyle = 4;
    rect.m_bRoundPen = true;
    const LineProperties values = LoadLineProperties(rect);
    EXPECT_FALSE(values.transparent);
    EXPECT_EQ(values.lineWidth, 3);
    EXPECT_EQ(values.lineColour, RGB(1, 2, 3));
    EXPECT_EQ(values.fillColour, RGB(4, 5, 6));
    EXPECT_EQ(values.lineStyle, 4);
    EXPECT_TRUE(values.roundPen);
    // The head controls are enabled only for an arrow line.
    EXPECT_FALSE(values.arrowsEnabled);
    // Heads of non-arrow shapes start at "No Arrow".
    EXPECT_EQ(values.startStyle, 0);
    EXPECT_EQ(values.endStyle, 0);

    // With the outline switched off the sheet shows width 0, though lopnWidth still holds 3.
    rect.m_bPen = false;
    EXPECT_EQ(LoadLineProperties(rect).lineWidth, 0);
}

TEST(PropertyValues, ArrowLineShowsAndTakesItsHeads)
{
    CDrawRect arrow(CFloatRect(10, 10, 80, 40));
    makeArrowLine(arrow);
    LineProperties values = LoadLineProperties(arrow);
    EXPECT_TRUE(values.arrowsEnabled);
    EXPECT_EQ(values.startStyle, CDrawRect::diamondArrow);
    EXPECT_EQ(values.endStyle, CDrawRect::stealthArrow);
    EXPECT_EQ(values.startSize, 6);
    EXPECT_EQ(values.endSize, 12);

    values.startStyle = CDrawRect::ovalArrow;
    values.endSize = 0; // would divide by zero when drawn
    values.startSize = 500;
    StoreLineProperties(values, arrow);
    EXPECT_EQ(arrow.m_nStartArrow, CDrawRect::ovalArrow);
    // Stored head sizes are clamped between kMinArrowSize and kMaxArrowSize, so 0 and 500 come
    // back as the two bounds.
    EXPECT_EQ(arrow.m_nEndArrowSize, kMinArrowSize);
    EXPECT_EQ(arrow.m_nStartArrowSize, kMaxArrowSize);
}

TEST(PropertyValues, WidthZeroSwitchesTheOutlineOffAndKeepsTheWidth)
{
    CDrawRect rect(CFloatRect(0, 0, 10, 10));
    rect.m_logpen.lopnWidth = CPoint(5, 5);
    LineProperties values = LoadLineProperties(rect);
    values.lineWidth = 0;
    StoreLineProperties(values, rect);
    // Width 0 clears only m_bPen and keeps the width of 5; a later non-zero width turns the pen
    // back on and sets both x and y.
    EXPECT_FALSE(rect.m_bPen);
    EXPECT_EQ(rect.m_logpen.lopnWidth, CPoint(5, 5));
    values.lineWidth = 7;
    StoreLineProperties(values, rect);
    EXPECT_TRUE(rect.m_bPen);
    EXPECT_EQ(rect.m_logpen.lopnWidth, CPoint(7, 7));
    values.lineWidth = 1000;
    StoreLineProperties(values, rect);
    // Widths above kMaxLineWidth are clamped to it.
    EXPECT_EQ(rect.m_logpen.lopnWidth, CPoint(kMaxLineWidth, kMaxLineWidth));
}

TEST(PropertyValues, TransparentSwitchesTheFillAndKeepsItsColour)
{
    CDrawRect rect(CFloatRect(0, 0, 10, 10));
    rect.m_logbrush.lbColor = RGB(9, 9, 9);
    LineProperties values = LoadLineProperties(rect);
    // A new rectangle loads as transparent because its brush is off, even though a fill colour is
    // set.
    EXPECT_TRUE(values.transparent);
    values.transparent = false;
    values.fillColour = RGB(200, 0, 0);
    StoreLineProperties(values, rect);
    EXPECT_TRUE(rect.m_bBrush);
    EXPECT_EQ(rect.m_logbrush.lbColor, RGB(200, 0, 0));
    values.transparent = true;
    StoreLineProperties(values, rect);
    // Going transparent clears only m_bBrush, so the fill colour is kept for when the fill is
    // switched back on.
    EXPECT_FALSE(rect.m_bBrush);
    EXPECT_EQ(rect.m_logbrush.lbColor, RGB(200, 0, 0));
}

TEST(PropertyValues, PolygonRoundPenIsNeitherShownNorChanged)
{
    CDrawPoly poly(CFloatRect(0, 0, 10, 10));
    poly.m_bRoundPen = true;
    LineProperties values = LoadLineProperties(poly);
    // A polygon loads roundPen and roundPenEdited as false, and storing those values leaves its
    // m_bRoundPen true.
    EXPECT_FALSE(values.roundPen);
    EXPECT_FALSE(values.roundPenEdited);
    EXPECT_FALSE(values.arrowsEnabled);
    StoreLineProperties(values, poly);
    EXPECT_TRUE(poly.m_bRoundPen);
    // An object that is not text gives an empty optional for the text values.
    EXPECT_FALSE(LoadTextProperties(poly).has_value());
}

TEST(PropertyValues, TextKeepsItsFontAndKindUnlessNewOnesAreChosen)
{
    CDrawText text(CFloatRect(0, 0, 10, 10));
    text.m_text = QStringLiteral("one\r\ntwo");
    text.m_nShape = 2;
    text.m_nSecondStyle = 1;
    QFont original = text.m_font;
    // kind is loaded from m_nShape.
    TextProperties values = *LoadTextProperties(text);
    EXPECT_EQ(values.text, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(values.kind, 2);
    EXPECT_EQ(values.secondStyle, 1);

    values.text = QStringLiteral("three");
    values.font.setPixelSize(40); // not chosen through the font dialog: not taken
    values.kind = -1;             // no selection: the kind stays
    values.secondStyle = 3;
    StoreTextProperties(values, text);
    EXPECT_EQ(text.m_text, QStringLiteral("three"));
    // The font is taken only when fontChosen is set, and kind -1 leaves m_nShape as it was; the
    // text and secondStyle are taken either way.
    EXPECT_EQ(text.m_font, original);
    EXPECT_EQ(text.m_nShape, 2);
    EXPECT_EQ(text.m_nSecondStyle, 3);

    values.fontChosen = true;
    values.kind = 1;
    StoreTextProperties(values, text);
    EXPECT_EQ(text.m_font.pixelSize(), 40);
    EXPECT_EQ(text.m_nShape, 1);
    // Storing a kind also copies it into m_nKindCopy.
    EXPECT_EQ(text.m_nKindCopy, 1);
}

} // namespace
