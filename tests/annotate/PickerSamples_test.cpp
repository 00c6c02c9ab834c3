// The pickers' samples are drawn by the annotations' own code: an arrow sample is the arrow line
// annotation pixel for pixel, and a line sample follows the dash pattern of its style.
#include "annotate/DrawRect.h"
#include "annotate/PatternLine.h"
#include "annotate/PickerSamples.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// An arrow line as the arrow tool makes it, with its heads filled, drawn at zoom 1.
QImage arrowAnnotation(const QRect &area, int style)
{
    QImage image = blank(40, 30);
    const float middle = float(area.top() + area.height() / 2);
    CDrawRect arrow(CFloatRect(float(area.right()), middle, float(area.left()), middle));
    arrow.m_fCenterX = 256.0f;
    arrow.m_fCenterY = 256.0f;
    arrow.m_nShape = CDrawRect::arrowLine;
    arrow.m_nStartArrow = CDrawRect::noArrow;
    arrow.m_nEndArrow = style;
    arrow.m_nEndArrowSize = 4;
    arrow.m_bBrush = true;
    arrow.m_logbrush.lbColor = RGB(0, 0, 0);
    QPainter painter(&image);
    arrow.Draw(painter, RGB(0, 0, 0), QFont());
    return image;
}

QImage arrowSample(const QRect &area, int style)
{
    QImage image = blank(40, 30);
    QPainter painter(&image);
    DrawArrowSample(painter, area, style);
    return image;
}

int blackPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 0);
    return count;
}

TEST(PickerSamples, ArrowSampleIsTheArrowLineAnnotation)
{
    const QRect area(4, 6, 22, 18);
    for (int style = CDrawRect::noArrow; style <= CDrawRect::ovalArrow; ++style) {
        const QImage sample = arrowSample(area, style);
        EXPECT_EQ(sample, arrowAnnotation(area, style)) << style;
        EXPECT_GT(blackPixels(sample), 10) << style;
    }
    // A head needs room away from the plain line: every style but "No Arrow" adds pixels.
    const int plain = blackPixels(arrowSample(area, CDrawRect::noArrow));
    for (int style = CDrawRect::arrow; style <= CDrawRect::ovalArrow; ++style)
        EXPECT_NE(blackPixels(arrowSample(area, style)), plain) << style;
}

TEST(PickerSamples, ArrowStylesOutsideTheTableDrawNothing)
{
    for (int style : {-1, 6, 100})
        EXPECT_EQ(blackPixels(arrowSample(QRect(4, 6, 22, 18), style)), 0) << style;
}

TEST(PickerSamples, LineSampleFollowsTheRoundPenPattern)
{
    for (int style = 0; style <= 10; ++style) {
        QImage image = blank(80, 9);
        {
            QPainter painter(&image);
            DrawLineSample(painter, QRect(0, 0, 80, 9), style, 4);
        }
        int pattern[CPatternLine::kMaxEntries];
        const int count = CPatternLine::BuildPattern(pattern, true, 4, style);
        // Walk the pattern along the middle row: drawn entries black, skipped ones white (away from
        // the round ends of each piece).
        int x = 0;
        for (int i = 0; x < 78; i = count ? (i + 1) % count : 0) {
            const int length = count ? pattern[i] : 80;
            const bool drawn = i % 2 == 0;
            if (length > 3) {
                const int probe = x + length / 2;
                if (probe < 78) {
                    EXPECT_EQ(image.pixel(probe, 4) == qRgb(0, 0, 0), drawn) << "style " << style << " x " << probe;
                }
            }
            x += length;
        }
    }
    for (int style : {-1, 11}) {
        QImage image = blank(80, 9);
        QPainter painter(&image);
        DrawLineSample(painter, QRect(0, 0, 80, 9), style, 4);
        painter.end();
        EXPECT_EQ(blackPixels(image), 0) << style;
    }
}

} // namespace
