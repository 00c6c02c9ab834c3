// The cell's overlay text, caption and text styles.
#include "image/display/ImageCell.h"

#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"
#include "image/geometry/ScreenFont.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <climits>
#include <cmath>

namespace {

// Builds an opaque QColor from the red, green and blue bytes of a COLORREF, so the result always
// has full alpha.
QColor toQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// True only when the first character is an ASCII digit from 0 to 9; an empty string gives false.
bool startsWithDigit(const QString &text)
{
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// A window value as the overlay shows it: truncated toward zero; nothing for a value no int holds.
QString truncatedValue(double value)
{
    // Each bound sits one past the int range, so any value whose truncation fits is kept:
    // -2147483648.7 truncates to INT_MIN and passes. NaN and infinity give an empty string.
    if (!std::isfinite(value) || value <= double(INT_MIN) - 1.0 || value >= double(INT_MAX) + 1.0)
        return QString();
    // Truncation goes toward zero, so 40.9 gives "40" and -40.9 gives "-40".
    return QString::number(static_cast<int>(std::trunc(value)));
}

// Line images are copied only where a pixel of theirs lands on a pixel of the device: a scaled
// painter (a printed page) draws the text itself, so it stays sharp at the printer's resolution.
bool copiesPixelForPixel(const QPainter &painter)
{
    // A rotated, scaled or sheared transform ranks above TxTranslate, and any device other than an
    // image or pixmap (a widget, a printer) is refused, so those painters take drawText.
    const int type = painter.device()->devType();
    return painter.transform().type() <= QTransform::TxTranslate &&
           (type == QInternal::Image || type == QInternal::Pixmap);
}

} // namespace

QString FormatStudyDate(const QString &date, QChar separator)
{
    // Only exactly eight digits are reformatted: "12345678" with '.' becomes "1234.56.78".
    if (date.size() != 8)
        return date;
    for (const QChar c : date) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return date;
    }
    return date.left(4) + separator + date.mid(4, 2) + separator + date.mid(6, 2);
}

QFont DefaultCellFont()
{
    QFont font;
    // The families are tried in order, and the style hint lets any sans-serif stand in when none
    // of them is installed.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC"), QStringLiteral("Droid Sans Fallback")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

QString CImageCell::WindowText(bool bWidth)
{
    double center = 0.0;
    double width = 0.0;
    if (GetWindow(&center, &width) == 0)
        return QString(); // no window (a colour image): the label stands alone
    return truncatedValue(bWidth ? width : center);
}

std::vector<OverlayLine> CImageCell::GetOverlayLines(const CRect &rect, int nLineHeight)
{
    std::vector<OverlayLine> lines;
    if (!IsDicom() || !m_bShowPatientText)
        return lines;
    // Every anchor is inset 2 pixels from rect. For a rect of (0, 0, 512, 512) and L of 15, the
    // left column sits at y 2, 17 and 32, and the bottom lines are anchored at y 510 and 495.
    const int L = nLineHeight;
    const int x0 = rect.left + 2;
    const int y0 = rect.top + 2;
    const int xr = rect.right - 2;
    const int yb = rect.bottom - 2;
    // Positions are fixed per line, so an empty attribute leaves a gap in its corner rather than
    // moving the lines below it up.
    const auto always = [&lines](const QString &text, CPoint anchor, bool right, bool bottom) {
        lines.push_back(OverlayLine{text, anchor, right, bottom});
    };
    const auto whenPresent = [&always](const QString &label, const QString &value, CPoint anchor, bool right,
                                       bool bottom) {
        if (!value.isEmpty())
            always(label + value, anchor, right, bottom);
    };

    whenPresent(QStringLiteral("姓名: "), m_pInfo->GetPatientName(), {x0, y0}, false, false);
    whenPresent(QStringLiteral("编号: "), m_pInfo->GetPatientID(), {x0, y0 + L}, false, false);
    whenPresent(QStringLiteral("日期: "), FormatStudyDate(m_pInfo->GetStudyDate(), QLatin1Char('.')), {x0, y0 + 2 * L},
                false, false);
    whenPresent(QStringLiteral("图像类型: "), m_pInfo->GetInstitutionName(), {xr, y0}, true, false);
    // This line is added even when the image has no DICOM rendering, showing 0 for both sizes.
    always(QStringLiteral("宽: ") + QString::number(GetImageColumns()) + QStringLiteral("  高: ") +
               QString::number(GetImageRows()),
           {xr, y0 + L}, true, false);
    whenPresent(QStringLiteral("图像号: "), m_pInfo->GetImageNumber(), {xr, y0 + 2 * L}, true, false);
    whenPresent(QStringLiteral("系列号: "), m_pInfo->GetSeriesNumber(), {x0, yb}, false, true);
    whenPresent(QStringLiteral("厂商: "), m_pInfo->GetManufacturer(), {x0, yb - L}, false, true);
    // The window lines are anchored by their left end, 100 and 80 pixels in from the bottom-right
    // corner. They are added even when WindowText is empty, so the label then shows alone.
    always(QStringLiteral("窗宽: ") + WindowText(true), {xr - 100, yb - 100}, false, true);
    always(QStringLiteral("窗位:") + WindowText(false), {xr - 100, yb - 80}, false, true);
    // A negative or unreadable thickness does not start with a digit and is left out.
    const QString thickness = QString::asprintf("%.2f", double(m_pInfo->GetSliceThickness()));
    if (startsWithDigit(thickness))
        always(QStringLiteral("层厚: ") + thickness + QStringLiteral("mm"), {xr, yb}, true, true);
    return lines;
}

// A line of text in `colour` on a transparent image, with room for glyphs that reach past the advance,
// the ascent or the descent and for their antialiased edges.
CImageCell::OverlayLineImage CImageCell::DrawLineImage(const QString &text, const QFont &font, const QColor &colour,
                                                       qreal ratio)
{
    const QFontMetrics metrics(font);
    // The bounds are relative to the line's start on its baseline, so their top is normally
    // negative. Drawing at minus left and minus top puts that start inside the image, and
    // bounds.topLeft() is the offset that puts it back.
    const QRect bounds = metrics.boundingRect(text).adjusted(-2, -2, 2, 2);
    // The pixel size is scaled by ratio and the ratio is set on the image, so its logical size
    // matches the bounds while the glyphs are rasterised at the device's full resolution.
    QImage image(bounds.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(-bounds.left(), -bounds.top(), text);
    painter.end();
    return {text, image, bounds.topLeft(), metrics.horizontalAdvance(text)};
}

const CImageCell::OverlayLineImage &CImageCell::LineImage(std::size_t nLine, const QString &text, const QFont &font,
                                                          const QColor &colour, qreal ratio)
{
    // Each cached image has the font, colour and ratio baked into its pixels, so a change to any
    // of them discards every line.
    if (font != m_overlayImageFont || colour != m_overlayImageColour || ratio != m_overlayImageRatio) {
        m_overlayImages.clear();
        m_overlayImageFont = font;
        m_overlayImageColour = colour;
        m_overlayImageRatio = ratio;
    }
    // The cache is indexed by the line's position in the overlay list. A new slot has a null
    // image, so it is always drawn.
    if (m_overlayImages.size() <= nLine)
        m_overlayImages.resize(nLine + 1);
    OverlayLineImage &line = m_overlayImages[nLine];
    if (line.text != text || line.image.isNull())
        line = DrawLineImage(text, font, colour, ratio);
    // The reference points into m_overlayImages and is only valid until a later call clears or
    // resizes that vector.
    return line;
}

bool CImageCell::DrawOverlayText(QPainter &painter, const CRect &rect, bool bWhite)
{
    if (!IsDicom() || !m_bShowPatientText)
        return true;
    const QFont font = PixelSizedFont(m_fontPatientText);
    const QColor colour = toQColor(bWhite ? RGB(255, 255, 255) : m_crPatientText);
    // save and restore give the caller back its font, pen and background mode.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics = painter.fontMetrics();
    const std::vector<OverlayLine> lines = GetOverlayLines(rect, metrics.lineSpacing());
    const bool copyLines = copiesPixelForPixel(painter);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OverlayLine &line = lines[i];
        // A bottom-anchored line ends its descent on the anchor. With an ascent of 11, a descent
        // of 3 and an anchor y of 510, the top is 496 and the baseline 507.
        const int top = line.alignBottom ? line.anchor.y - metrics.descent() - metrics.ascent() : line.anchor.y;
        const int baseline = top + metrics.ascent();
        if (copyLines) {
            const OverlayLineImage &image =
                LineImage(i, line.text, font, colour, painter.device()->devicePixelRatioF());
            // image.width is the same advance the other branch measures, so both paths end a
            // right-aligned line on its anchor.
            const int x = line.alignRight ? line.anchor.x - image.width : line.anchor.x;
            painter.drawImage(QPoint(x, baseline) + image.offset, image.image);
        } else {
            const int x = line.alignRight ? line.anchor.x - metrics.horizontalAdvance(line.text) : line.anchor.x;
            painter.drawText(QPoint(x, baseline), line.text);
        }
    }
    painter.restore();
    return true;
}

void CImageCell::GetCaption(QString &strCaption)
{
    // The string is cleared first, so a file that is not DICOM gives an empty caption.
    strCaption.clear();
    if (!IsDicom())
        return; // the header reader holds no attributes for other files
    const QString separator = QStringLiteral(" ,");
    // Empty fields still keep their separators, which keeps every field at the same position in
    // the comma list.
    strCaption = FormatStudyDate(m_pInfo->GetStudyDate(), QLatin1Char('-')) + separator + m_pInfo->GetPatientID() +
                 separator + m_pInfo->GetInstitutionName() + separator + m_pInfo->GetPatientName();
}

void CImageCell::SetAnnotationStyle(COLORREF crNormal, COLORREF crSelected, const QFont &font)
{
    m_crAnnotation = crNormal;
    m_crSelected = crSelected;
    m_fontAnnotation = font;
}

// The style is only stored. At the next overlay draw, LineImage notices the changed font or colour
// and draws the cached lines again.
void CImageCell::SetPatientInfoStyle(COLORREF crText, const QFont &font)
{
    m_crPatientText = crText;
    m_fontPatientText = font;
}
