/*
 * Implements the colour, arrow-head and line-style pickers on top of CPickerButton. Each one
 * supplies its popup geometry, cell values, tips, key steps and cell drawing from a shared table
 * of samples. The colour picker adds two optional text boxes around its colour grid. One box
 * stands for CLR_DEFAULT; the other opens a colour dialog when confirmed. The arrow and line
 * pickers hold an int style and draw samples through DrawArrowSample and DrawLineSample.
 */
#include "annotate/ui/StylePickers.h"

#include "annotate/DrawSupport.h"
#include "annotate/PickerSamples.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kMargin = 2; // the popups' edge
constexpr int kColourBox = 18;
constexpr int kArrowCell = 30;
constexpr int kLineCellWidth = 85;
constexpr int kLineCellHeight = 20;
constexpr int kPopupLineUnit = 3;
constexpr int kFaceLineUnit = 4;

// Cell ids 0 to count-1, one for each table entry; a count of zero or less gives none.
std::vector<int> cellsUpTo(int count)
{
    std::vector<int> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(i);
    return cells;
}

// CLR_DEFAULT has no colour of its own, so it is shown in the button face colour.
QColor colourOrFace(COLORREF colour, const QPalette &palette)
{
    return colour == CLR_DEFAULT ? palette.color(QPalette::Button) : ColourOf(colour);
}

} // namespace

CColourPicker::CColourPicker(QWidget *parent)
    : CPickerButton(parent), m_strDefaultText(QStringLiteral("Automatic")),
      m_strCustomText(QStringLiteral("More Colours..."))
{
}

void CColourPicker::SetColour(COLORREF colour)
{
    m_crColour = colour;
    update();
}

// Width is the wider of the two texts plus 4. Height is the font height plus 10; for example, a
// 13-pixel font gives 23.
QSize CColourPicker::TextBoxSize() const
{
    const QFontMetrics metrics(font());
    const int width = std::max(metrics.horizontalAdvance(m_strDefaultText), metrics.horizontalAdvance(m_strCustomText));
    return QSize(width + 2 * kMargin, metrics.height() + 4 * kMargin + 2);
}

// With a 23-pixel text box, the grid starts at 2 + 23 + 4 + 2 = 31, two pixels below the default
// box, which ends at 29.
int CColourPicker::GridTop() const
{
    return kMargin + (m_strDefaultText.isEmpty() ? 0 : TextBoxSize().height() + 2 * kMargin + kMargin);
}

QSize CColourPicker::PopupSize() const
{
    // Rounds up, so a partial last row still counts; for example, 40 colours in 8 columns give 5
    // rows, 148 by 94, plus 29 in height for each text box shown.
    const int rows = (kColourCount + kColourColumns - 1) / kColourColumns;
    int width = kColourColumns * kColourBox + 2 * kMargin;
    int height = rows * kColourBox + 2 * kMargin;
    const QSize box = TextBoxSize();
    if (!m_strDefaultText.isEmpty() || !m_strCustomText.isEmpty())
        width = std::max(width, box.width());
    if (!m_strDefaultText.isEmpty())
        height += box.height() + 3 * kMargin;
    if (!m_strCustomText.isEmpty())
        height += box.height() + 3 * kMargin;
    return QSize(width, height);
}

std::vector<int> CColourPicker::PopupCells() const
{
    std::vector<int> cells = cellsUpTo(kColourCount);
    if (!m_strDefaultText.isEmpty())
        cells.push_back(kDefaultBox);
    if (!m_strCustomText.isEmpty())
        cells.push_back(kCustomBox);
    return cells;
}

QRect CColourPicker::CellRect(int cell) const
{
    const QSize popup = PopupSize();
    const int boxHeight = TextBoxSize().height();
    if (cell == kDefaultBox)
        return QRect(kMargin, kMargin, popup.width() - 2 * kMargin, boxHeight + 2 * kMargin);
    if (cell == kCustomBox)
        return QRect(kMargin, popup.height() - boxHeight - 3 * kMargin, popup.width() - 2 * kMargin,
                     boxHeight + kMargin);
    // Grid cells run left to right and then down; with 8 columns, cell 9 is in column 1 of row 1.
    return QRect(kMargin + (cell % kColourColumns) * kColourBox, GridTop() + (cell / kColourColumns) * kColourBox,
                 kColourBox, kColourBox);
}

QString CColourPicker::CellTip(int cell) const
{
    return cell >= 0 && cell < kColourCount ? QString::fromLatin1(kColourTable[cell].name) : QString();
}

int CColourPicker::ChosenCell(qint64 initial) const
{
    return ChosenColourCell(COLORREF(initial), !m_strDefaultText.isEmpty(), !m_strCustomText.isEmpty());
}

// The custom box has no value of its own, so hovering it leaves the current value alone; its value
// only comes from ConfirmedValue.
std::optional<qint64> CColourPicker::CellValue(int cell) const
{
    if (cell == kDefaultBox)
        return qint64(CLR_DEFAULT);
    if (cell >= 0 && cell < kColourCount)
        return qint64(kColourTable[cell].colour);
    return std::nullopt;
}

int CColourPicker::StepFrom(int hot, PickerKey key) const
{
    return ColourGridStep(hot, key, !m_strDefaultText.isEmpty(), !m_strCustomText.isEmpty());
}

void CColourPicker::PaintCellContent(QPainter &painter, int cell, const QRect &rect) const
{
    painter.setPen(palette().color(QPalette::Dark));
    if (cell >= 0 && cell < kColourCount) {
        painter.setBrush(ColourOf(kColourTable[cell].colour));
        // The swatch is inset a little more on the right and bottom to leave room for the cell's
        // one-pixel edge.
        painter.drawRect(rect.adjusted(kMargin + 1, kMargin + 1, -kMargin - 2, -kMargin - 2));
        return;
    }
    const QString &text = cell == kDefaultBox ? m_strDefaultText : m_strCustomText;
    if (cell == kDefaultBox) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(2 * kMargin + 1, 2 * kMargin + 1, -2 * kMargin - 2, -2 * kMargin - 2));
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter, text);
}

// Only the custom box needs more than the hovered value. The dialog starts from the colour the
// popup opened with, and cancelling it turns the OK into a cancel.
std::optional<qint64> CColourPicker::ConfirmedValue(int hot, qint64 current, qint64 initial)
{
    if (hot != kCustomBox)
        return current;
    QColorDialog dialog(colourOrFace(COLORREF(initial), palette()), this);
    dialog.setObjectName(QStringLiteral("moreColours"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    // Only red, green and blue are packed, so any alpha chosen in the dialog is dropped.
    return qint64(RGB(chosen.red(), chosen.green(), chosen.blue()));
}

void CColourPicker::PaintFace(QPainter &painter, const QRect &area) const
{
    // A disabled picker shows a blank face instead of its colour.
    const QColor swatch = isEnabled() ? colourOrFace(m_crColour, palette()) : palette().color(QPalette::Button);
    painter.fillRect(area, swatch);
}

CArrowPicker::CArrowPicker(QWidget *parent) : CPickerButton(parent) {}

// For example, six styles in three columns give 2 rows, so the popup is 94 by 64.
QSize CArrowPicker::PopupSize() const
{
    const int rows = (kArrowStyleCount + kArrowColumns - 1) / kArrowColumns;
    return QSize(kArrowColumns * kArrowCell + 2 * kMargin, rows * kArrowCell + 2 * kMargin);
}

std::vector<int> CArrowPicker::PopupCells() const
{
    return cellsUpTo(kArrowStyleCount);
}

QRect CArrowPicker::CellRect(int cell) const
{
    return QRect(kMargin + (cell % kArrowColumns) * kArrowCell, kMargin + (cell / kArrowColumns) * kArrowCell,
                 kArrowCell, kArrowCell);
}

QString CArrowPicker::CellTip(int cell) const
{
    return QString::fromLatin1(kArrowStyleTable[cell].name);
}

int CArrowPicker::ChosenCell(qint64 initial) const
{
    return ChosenStyleCell(int(initial), kArrowStyleCount);
}

std::optional<qint64> CArrowPicker::CellValue(int cell) const
{
    return kArrowStyleTable[cell].style;
}

int CArrowPicker::StepFrom(int hot, PickerKey key) const
{
    return GridStep(hot, key, kArrowStyleCount, kArrowColumns);
}

void CArrowPicker::PaintCellContent(QPainter &painter, int cell, const QRect &rect) const
{
    DrawArrowSample(painter, rect.adjusted(4, 4, -4, -4), kArrowStyleTable[cell].style);
}

void CArrowPicker::PaintFace(QPainter &painter, const QRect &area) const
{
    // The 15-pixel side insets keep the arrow sample away from the face's ends.
    DrawArrowSample(painter, area.adjusted(15, 0, -15, 0), m_nStyle);
}

CLinePicker::CLinePicker(QWidget *parent) : CPickerButton(parent) {}

QSize CLinePicker::PopupSize() const
{
    // One 85-pixel column of 20-pixel rows; nine styles, for example, give a popup 89 by 184.
    return QSize(kLineCellWidth + 2 * kMargin, kLineStyleCount * kLineCellHeight + 2 * kMargin);
}

std::vector<int> CLinePicker::PopupCells() const
{
    return cellsUpTo(kLineStyleCount);
}

QRect CLinePicker::CellRect(int cell) const
{
    return QRect(kMargin, kMargin + cell * kLineCellHeight, kLineCellWidth, kLineCellHeight);
}

QString CLinePicker::CellTip(int cell) const
{
    return QString::fromLatin1(kLineStyleTable[cell].name);
}

int CLinePicker::ChosenCell(qint64 initial) const
{
    return ChosenStyleCell(int(initial), kLineStyleCount);
}

std::optional<qint64> CLinePicker::CellValue(int cell) const
{
    return kLineStyleTable[cell].style;
}

int CLinePicker::StepFrom(int hot, PickerKey key) const
{
    // One column: only Up and Down move.
    if (key == PickerKey::Left || key == PickerKey::Right)
        return hot;
    return GridStep(hot, key, kLineStyleCount, 1);
}

void CLinePicker::PaintCellContent(QPainter &painter, int cell, const QRect &rect) const
{
    DrawLineSample(painter, rect.adjusted(4, 4, -4, -4), kLineStyleTable[cell].style, kPopupLineUnit);
}

void CLinePicker::PaintFace(QPainter &painter, const QRect &area) const
{
    // The face is filled first because the line sample is drawn over it, not inside a cell frame.
    painter.fillRect(area, palette().color(QPalette::Button));
    DrawLineSample(painter, area.adjusted(2, 0, -2, 0), m_nStyle, kFaceLineUnit);
}
