/*
 * Provides a drop-down picker: a button that draws its current value beside a down arrow, and a
 * popup grid of cells that opens under it when clicked. The button owns the popup through a
 * QPointer and asks it, through its virtual hooks, for the grid layout, cell values, tips,
 * keyboard steps and drawing. The popup tracks the hot cell, the cell chosen on opening and the
 * current value, and reports each hover and the single end of the selection back to the button.
 * The button turns these reports into its signals and stores the final value.
 */
#include "annotate/ui/PickerButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace {

// Width of the frame drawn around the face, and width of the arrow column at its right.
constexpr int kEdge = 2;
constexpr int kArrowWidth = 16;

// Draws a one-pixel 3D frame: light on the top and left with dark on the bottom and right when
// raised, and the other way round when sunk.
void drawEdge(QPainter &painter, const QRect &rect, bool raised)
{
    const QColor light = QApplication::palette().color(QPalette::Light);
    const QColor dark = QApplication::palette().color(QPalette::Dark);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(raised ? light : dark);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(raised ? dark : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

std::optional<PickerKey> pickerKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return PickerKey::Up;
    case Qt::Key_Down:
        return PickerKey::Down;
    case Qt::Key_Left:
        return PickerKey::Left;
    case Qt::Key_Right:
        return PickerKey::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

// The popup is a top-level Qt::Popup window, so it needs its own screen position, which is taken
// from the owner's bottom-left corner.
CPickerPopup::CPickerPopup(CPickerButton *owner, qint64 initial)
    : QWidget(owner, Qt::Popup), m_owner(owner), m_initial(initial), m_current(initial)
{
    // Deleting on close releases the popup once a selection ends, and the owner's QPointer then
    // becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    m_nChosen = owner->ChosenCell(initial);
    // With no screen known, a 1048576-pixel square stands in as the bounds, so the position is in
    // effect not limited.
    const QRect screen = owner->screen() ? owner->screen()->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    const QPoint below = owner->mapToGlobal(QPoint(0, owner->height()));
    setGeometry(KeepPopupOnScreen(QRect(below, owner->PopupSize()), screen, owner->height()));
}

// Repeating the same cell returns early, so a mouse move inside one cell does not re-report the
// hover.
void CPickerPopup::SetHotCell(int cell)
{
    if (cell == m_nHot)
        return;
    m_nHot = cell;
    update();
    // A cell with no value, such as the colour picker's custom box, keeps m_current and previews
    // the value the popup opened with.
    const std::optional<qint64> value = m_owner->CellValue(cell);
    if (value)
        m_current = *value;
    m_owner->OnPopupHover(value.value_or(m_initial));
}

// closeEvent calls this, and this calls close(), so the m_bEnded guard is what stops the second
// call from reporting the end twice.
void CPickerPopup::EndSelection(bool ok)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    hide();
    // The owner may still refuse an OK; the colour picker does this when its colour dialog is
    // cancelled, and the selection then ends as a cancel.
    if (ok) {
        const std::optional<qint64> confirmed = m_owner->ConfirmedValue(m_nHot, m_current, m_initial);
        if (confirmed)
            m_current = *confirmed;
        else
            ok = false;
    }
    // On cancel the value the popup opened with is restored, which also undoes any value stored
    // while hovering with tracking on.
    if (!ok)
        m_current = m_initial;
    m_owner->OnPopupEnded(m_current, ok);
    close();
}

// Tooltips are per cell. The event is always consumed, so the widget's own tooltip never shows
// over the popup; an empty tip hides any tip already showing.
bool CPickerPopup::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int cell = CellAt(help->pos());
        const QString tip = cell == kNoCell ? QString() : m_owner->CellTip(cell);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, m_owner->CellRect(cell));
        return true;
    }
    return QWidget::event(event);
}

void CPickerPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    for (int cell : m_owner->PopupCells())
        PaintCell(painter, cell);
    drawEdge(painter, rect().adjusted(0, 0, -1, -1), true);
}

// The chosen cell, when it is not hot, gets a light fill and a sunken edge, while the hot cell
// gets a raised edge. save/restore keeps a subclass's pen and brush from leaking into the next
// cell.
void CPickerPopup::PaintCell(QPainter &painter, int cell)
{
    const QRect r = m_owner->CellRect(cell);
    const bool hot = cell == m_nHot;
    const bool chosen = cell == m_nChosen;
    painter.fillRect(r, palette().color(chosen && !hot ? QPalette::Light : QPalette::Button));
    if (hot || chosen)
        drawEdge(painter, r.adjusted(0, 0, -1, -1), hot);
    painter.save();
    m_owner->PaintCellContent(painter, cell, r);
    painter.restore();
}

int CPickerPopup::CellAt(const QPoint &point) const
{
    for (int cell : m_owner->PopupCells())
        if (m_owner->CellRect(cell).contains(point))
            return cell;
    return kNoCell;
}

void CPickerPopup::mouseMoveEvent(QMouseEvent *event)
{
    const int cell = CellAt(event->position().toPoint());
    if (cell != kNoCell)
        SetHotCell(cell);
}

// Releasing inside the popup confirms, and releasing outside it cancels. With no hot cell, the
// base ConfirmedValue keeps the initial value, so an OK then changes nothing.
void CPickerPopup::mouseReleaseEvent(QMouseEvent *event)
{
    EndSelection(rect().contains(event->position().toPoint()));
}

void CPickerPopup::keyPressEvent(QKeyEvent *event)
{
    if (const auto key = pickerKeyOf(event->key())) {
        // Arrow keys move the hot cell by the subclass's rule, starting from kNoCell when no cell
        // is hot yet.
        SetHotCell(m_owner->StepFrom(m_nHot, *key));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        EndSelection(true);
        break;
    case Qt::Key_Escape:
        EndSelection(false);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void CPickerPopup::closeEvent(QCloseEvent *event)
{
    // A click outside or the application losing the focus closes a popup: that cancels.
    EndSelection(false);
    QWidget::closeEvent(event);
}

CPickerButton::CPickerButton(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { OpenPopup(); });
}

QSize CPickerButton::sizeHint() const
{
    return QSize(72, 20);
}

std::optional<qint64> CPickerButton::ConfirmedValue(int, qint64 current, qint64)
{
    return current;
}

// A second click while the popup is open does nothing.
void CPickerButton::OpenPopup()
{
    if (m_popup)
        return;
    m_bActive = true;
    update();
    const qint64 value = Value();
    m_popup = new CPickerPopup(this, value);
    emit dropDown(value);
    // A slot connected to dropDown may destroy the popup; the QPointer is then null and nothing
    // more is done.
    if (!m_popup)
        return;
    m_popup->show();
    m_popup->setFocus();
    if (m_popup->isVisible())
        return;
    // A popup that could not be shown leaves nothing to end the selection: go back to idle.
    m_popup->deleteLater();
    m_popup = nullptr;
    m_bActive = false;
    update();
    emit closeUp(Value());
}

// selectionChanged is emitted on every hover, whether or not tracking stores the value.
void CPickerButton::OnPopupHover(qint64 value)
{
    if (m_bTrackSelection) {
        StoreValue(value);
        update();
    }
    emit selectionChanged(value);
}

// Example: with tracking on, hovering red stores red, so before equals red when red is clicked and
// no second selectionChanged follows selectionEnded.
void CPickerButton::OnPopupEnded(qint64 value, bool ok)
{
    m_bActive = false;
    m_popup = nullptr;
    const qint64 before = Value();
    StoreValue(value);
    update();
    emit closeUp(value);
    if (!ok) {
        emit selectionCancelled(value);
        return;
    }
    emit selectionEnded(value);
    if (value != before)
        emit selectionChanged(value);
}

void CPickerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, palette().color(QPalette::Button));
    drawEdge(painter, frame.adjusted(0, 0, -1, -1), false);

    QStyleOption arrow;
    arrow.initFrom(this);
    // For the 72 by 20 size hint, right is 71, so the arrow starts at x 54, is 16 wide and ends at
    // 69, leaving the 2-pixel edge free.
    arrow.rect = QRect(frame.right() - kEdge - kArrowWidth + 1, kEdge, kArrowWidth, frame.height() - 2 * kEdge);
    if (m_bActive)
        arrow.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);

    // For 72 by 20 this leaves a face 52 by 16 at (2, 2), to the left of the arrow column.
    const QRect area = frame.adjusted(kEdge, kEdge, -kEdge - kArrowWidth, -kEdge);
    painter.save();
    PaintFace(painter, area);
    painter.restore();
    // A subclass can turn off the focus frame when the frame would cross its drawing.
    if (hasFocus() && ShowsFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = area.adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
