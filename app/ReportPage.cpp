/*
 * Draws the report form: a frame and centred title, then the four patient fields and the examined
 * part stacked down from the top. The diagnosis and symptoms boxes and their labels are stacked up
 * from the bottom. The painter state is saved and restored around the drawing, and the caller's
 * rect is then narrowed to the gap left for the images.
 */
#include "app/ReportPage.h"

#include "image/display/ImageCell.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kTitleHeight = 32;
constexpr int kFieldHeight = 16;

QFont sized(const QFont &font, int pixelHeight)
{
    QFont result = font;
    result.setPixelSize(pixelHeight);
    return result;
}

// Height of a line of `font` with its external leading.
int lineHeight(QPainter &painter, const QFont &font)
{
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // This also leaves `font` set on the painter.
    return metrics.height() + metrics.leading();
}

// Text whose top-left corner (or, with centred, top middle) is at (x, y).
void textAt(QPainter &painter, int x, int y, const QString &text, bool centred = false)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int left = centred ? x - metrics.horizontalAdvance(text) / 2 : x;
    // drawText takes the baseline, so adding the ascent puts the text's top at y.
    painter.drawText(QPoint(left, y + metrics.ascent()), text);
}

void horizontalLine(QPainter &painter, const CRect &rect, int y)
{
    painter.drawLine(QPoint(rect.left, y), QPoint(rect.right - 1, y));
}

// Multi-line text in a box, left and top aligned, without word wrap, clipped to the box.
void textInBox(QPainter &painter, const QRect &box, const QString &text)
{
    if (box.isEmpty())
        return;
    QString lines = text;
    // Line ends typed as CR LF count as one break.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    painter.save();
    // IntersectClip keeps any clip the caller set, and the save and restore undo it afterwards.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, lines);
    painter.restore();
}

} // namespace

QFont reportPrintFont()
{
    return DefaultCellFont();
}

void DrawReportHeader(QPainter &painter, CRect &rect, const ReportTexts &texts, const QFont &printFont)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    // A one-pixel pen on a rect of width w covers w + 1 columns, hence the minus one.
    painter.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));

    const QFont titleFont = sized(printFont, kTitleHeight);
    const QFont fieldFont = sized(printFont, kFieldHeight);
    const int h2 = lineHeight(painter, fieldFont);
    // The title font is measured last, so it is still set when the title is drawn.
    const int h1 = lineHeight(painter, titleFont);
    textAt(painter, (rect.left + rect.right) / 2, rect.top + 4, QStringLiteral("诊断报告单"), true);
    const int line1 = rect.top + h1 + 8;
    horizontalLine(painter, rect, line1);

    painter.setFont(fieldFont);
    const QString fields[] = {QStringLiteral("姓名:") + texts.patientName, QStringLiteral("性别:") + texts.sex,
                              QStringLiteral("年龄:") + texts.age, QStringLiteral("检查日期:") + texts.studyDate};
    const int quarter = rect.Width() / 4;
    for (int k = 0; k < 4; ++k)
        textAt(painter, rect.left + quarter * k + 8, line1 + 4, fields[k]);
    const int line2 = line1 + h2 + 8;
    horizontalLine(painter, rect, line2);

    textAt(painter, rect.left + 8, line2 + 4, QStringLiteral("检查部位:") + texts.bodyPart);
    const int line3 = line2 + h2 + 8;
    horizontalLine(painter, rect, line3);

    const int bottom = rect.bottom - 4;
    // Both boxes hold five field lines. With h2 = 20 and rect.bottom = 1000, the diagnosis box
    // runs from 896 to 995, its label sits at 876 and line4 at 872. The symptoms box then runs
    // from 768 to 867, its label sits at 748 and line5 at 744.
    const int boxHeight = 5 * h2;
    textInBox(painter, QRect(QPoint(rect.left + 20, bottom - boxHeight), QPoint(rect.right - 5, bottom - 1)),
              texts.diagnosis);
    textAt(painter, rect.left + 4, bottom - boxHeight - h2, QStringLiteral("诊断结果:"));
    const int line4 = bottom - boxHeight - h2 - 4;
    horizontalLine(painter, rect, line4);

    textInBox(painter, QRect(QPoint(rect.left + 20, line4 - boxHeight - 4), QPoint(rect.right - 5, line4 - 5)),
              texts.symptoms);
    textAt(painter, rect.left + 4, line4 - boxHeight - 4 - h2, QStringLiteral("病    症:"));
    const int line5 = line4 - boxHeight - 4 - h2 - 4;
    horizontalLine(painter, rect, line5);
    painter.restore();

    // The images get what lies between line3 and line5, 10 units in from each line and each side.
    rect = CRect(rect.left + 10, line3 + 10, rect.right - 10, line5 - 10);
}
