#include "annotate/PickerSamples.h"

#include "annotate/DrawRect.h"
#include "annotate/PatternLine.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int kSampleArrowSize = 4;
constexpr int kSamplePenWidth = 3;

// Image pixels are window pixels: a 512-pixel image centred on (256, 256) at zoom 1.
void useWindowPixels(CCoordMapping &mapping)
{
    mapping.m_fZoom = 1.0f;
    mapping.m_nImageWidth = 512;
    mapping.m_nImageHeight = 512;
    mapping.m_fCenterX = 256.0f;
    mapping.m_fCenterY = 256.0f;
}

} // namespace

void DrawArrowSample(QPainter &painter, const QRect &area, int style)
{
    if (style < CDrawRect::noArrow || style > CDrawRect::ovalArrow)
        return;
    const float middle = float(area.top() + area.height() / 2);
    // A line's bounds hold its end, where the end head sits, in (left, top).
    CDrawRect sample(CFloatRect(float(area.right()), middle, float(area.left()), middle));
    useWindowPixels(sample);
    sample.m_nShape = CDrawRect::arrowLine;
    sample.m_nStartArrow = CDrawRect::noArrow;
    sample.m_nEndArrow = style;
    sample.m_nEndArrowSize = kSampleArrowSize;
    sample.m_bBrush = true; // heads filled, as the picker images show them
    sample.m_logbrush.lbColor = RGB(0, 0, 0);
    sample.Draw(painter, RGB(0, 0, 0), QFont());
}

void DrawLineSample(QPainter &painter, const QRect &area, int style, int unit)
{
    if (style < 0 || style > 10)
        return;
    int pattern[CPatternLine::kMaxEntries];
    const int count = CPatternLine::BuildPattern(pattern, true, unit, style);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(SolidPen(kSamplePenWidth, RGB(0, 0, 0)));
    PainterLineSink sink(painter);
    CPatternLine line(&sink, pattern, count);
    const int middle = (area.top() + area.bottom() + 1) / 2;
    line.MoveTo(area.left(), middle);
    line.LineTo(area.right() + 1, middle);
    painter.restore();
}
