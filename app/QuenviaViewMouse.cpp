// The view's mouse modes: the commands that choose them, and what a press, drag, release or double
// click does in each: hand the event to the annotation tool of the current shape (select and
// annotate), magnify, zoom, pan or change the window. The right button always drags the window.
#include "app/QuenviaView.h"

#include "annotate/DrawObj.h"
#include "annotate/ui/TextInputDlg.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageGrid.h"
#include "image/display/ImageSet.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Cursors of the drag modes.
constexpr Qt::CursorShape kWindowCursor = Qt::SizeAllCursor;
constexpr Qt::CursorShape kZoomCursor = Qt::SizeHorCursor;
constexpr Qt::CursorShape kPanCursor = Qt::ClosedHandCursor;
// While the magnifier is on the pointer is hidden: the magnifier shows where it is.
constexpr Qt::CursorShape kMagnifierCursor = Qt::BlankCursor;

// A zoom drag past this zoom repaints the thumbnails too when the button goes up.
constexpr float kZoomRepaintsThumbnails = 2.5f;
// The traced outline holds at most a third of the bitmap's pixels.
constexpr int kTracedPointsDivisor = 3;

CPoint pointOf(const QMouseEvent &event)
{
    const QPoint at = event.position().toPoint();
    return CPoint(at.x(), at.y());
}

// The mouse flags the tools know, from the buttons held and the keys down.
unsigned mouseFlags(const QMouseEvent &event)
{
    unsigned flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

void CQuenviaView::attachAnnotationTools()
{
    setMouseTracking(true);
    // Right clicks come as button events, so the menu can wait for the release as the window drag needs.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_tools.SetHost(this);
    CDrawObj::SetRepaintHandler([this] { update(); });
}

void CQuenviaView::detachAnnotationTools()
{
    CancelAnnotationTools();
    m_tools.SetHost(nullptr);
    CDrawObj::SetRepaintHandler(nullptr);
}

void CQuenviaView::registerMouseCommands()
{
    const auto imageAndStill = [this] { return hasImage() && notPlaying(); };
    onCommand(Cmd::ModeSelect, [this] { setModeAndShape(ModeSelect, CAnnotationTool::selectShape); });
    onUpdate(Cmd::ModeSelect, [this, imageAndStill](CmdUI &ui) {
        ui.Enable(imageAndStill());
        ui.SetCheck(m_nMouseMode == ModeSelect ||
                    (m_nMouseMode == ModeAnnotate && m_tools.m_nShape == CAnnotationTool::selectShape));
    });
    modeCommand(Cmd::ModePan, ModePan, imageAndStill);
    modeCommand(Cmd::ModeWindowLevel, ModeWindow,
                [this, imageAndStill] { return imageAndStill() && imageSet().IsMonochrome(); });
    modeCommand(Cmd::ModeMagnifier, ModeMagnifier, imageAndStill);
    modeCommand(Cmd::ModeCtValue, ModeCtValue, imageAndStill);
    // Zoom is always enabled and never checked.
    onCommand(Cmd::ModeZoom, [this] { setModeAndShape(ModeZoom, m_tools.m_nShape); });
    onUpdate(Cmd::ModeZoom, [](CmdUI &) {});

    const std::pair<int, int> shapes[] = {{Cmd::DrawLine, CAnnotationTool::lineShape},
                                          {Cmd::DrawRectangle, CAnnotationTool::rectangleShape},
                                          {Cmd::DrawRoundRectangle, CAnnotationTool::roundRectangleShape},
                                          {Cmd::DrawEllipse, CAnnotationTool::ellipseShape},
                                          {Cmd::DrawPolygon, CAnnotationTool::polygonShape},
                                          {Cmd::DrawAngle, CAnnotationTool::angleShape},
                                          {Cmd::DrawArrow, CAnnotationTool::arrowShape},
                                          {Cmd::DrawText, CAnnotationTool::textShape}};
    for (const auto &[id, shape] : shapes)
        shapeCommand(id, shape);

    const auto annotationsShown = [this] { return imageSet().GetGrid().GetShowAnnotations(); };
    onCommand(Cmd::DeleteAnnotations, [this] {
        CancelAnnotationTools();
        imageSet().DeleteAnnotations(false);
        Redraw(true, false);
    });
    onUpdate(Cmd::DeleteAnnotations, [this, annotationsShown](CmdUI &ui) {
        ui.Enable(imageSet().GetAnnotationCount(true) > 0 && annotationsShown());
    });
    onCommand(Cmd::DeleteAllAnnotations, [this] {
        CancelAnnotationTools();
        imageSet().DeleteAnnotations(true);
        Redraw(true, false);
    });
    onUpdate(Cmd::DeleteAllAnnotations, [this, annotationsShown](CmdUI &ui) {
        ui.Enable(imageSet().GetAnnotationCount(false) > 0 && annotationsShown());
    });
}

void CQuenviaView::modeCommand(int id, int mode, const std::function<bool()> &enabled)
{
    onCommand(id, [this, mode] { setModeAndShape(mode, m_tools.m_nShape); });
    onUpdate(id, [this, mode, enabled](CmdUI &ui) {
        ui.Enable(enabled());
        ui.SetCheck(m_nMouseMode == mode);
    });
}

void CQuenviaView::shapeCommand(int id, int shape)
{
    onCommand(id, [this, shape] { setModeAndShape(ModeAnnotate, shape); });
    onUpdate(id, [this, shape](CmdUI &ui) {
        ui.Enable(hasImage() && notPlaying() && imageSet().GetGrid().GetShowAnnotations());
        ui.SetCheck(m_nMouseMode == ModeAnnotate && m_tools.m_nShape == shape);
    });
}

void CQuenviaView::setModeAndShape(int mode, int shape)
{
    CancelAnnotationTools();
    m_nMouseMode = mode;
    m_tools.m_nShape = shape;
}

CImageCell *CQuenviaView::currentCell() const
{
    return imageSet().GetCell(imageSet().GetCurrentIndex());
}

void CQuenviaView::CancelAnnotationTools()
{
    // The lists of the cell the tools worked on, while the grid still holds it; otherwise the cell
    // is gone and the tools only forget what they held.
    CImageGrid &grid = imageSet().GetGrid();
    CImageCell *cell = m_pToolCell ? grid.GetAt(grid.IndexOf(m_pToolCell)) : nullptr;
    if (cell)
        m_tools.CancelAll(&cell->GetSelection(), &cell->GetObjects());
    else
        m_tools.CancelAll(nullptr, nullptr);
    m_pToolCell = nullptr;
    update();
}

void CQuenviaView::RepaintRect(const CRect &rect)
{
    update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

bool CQuenviaView::AskText(QString &text, QFont &font)
{
    return RunTextInputDialog(text, font);
}

void CQuenviaView::handToTool(ToolHandler handler, const QMouseEvent &event, const CFloatPoint *traced, int tracedCount)
{
    CAnnotationTool *tool = m_tools.GetTool(m_tools.m_nShape);
    CImageCell *cell = currentCell();
    if (!tool || !cell)
        return;
    // Work left half-way on a cell that is no longer current ends before the tools move on.
    if (m_pToolCell && m_pToolCell != cell)
        CancelAnnotationTools();
    m_pToolCell = cell;

    int width = 0;
    int height = 0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float zoom = 1.0f;
    imageSet().GetMapping(&width, &height, &centerX, &centerY, &zoom);
    m_tools.SetCellMapping(zoom, width, height, centerX, centerY, imageSet().GetRowSpacing(),
                           imageSet().GetColumnSpacing());
    (tool->*handler)(cell->GetSelection(), cell->GetObjects(),
                     MouseInput{mouseFlags(event), pointOf(event), traced, tracedCount});
}

void CQuenviaView::traceAndHandToTool(const QMouseEvent &event)
{
    CAnnotationTool *tool = m_tools.GetTool(CAnnotationTool::traceShape);
    if (!tool || !currentCell())
        return;
    int width = 0;
    int height = 0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float zoom = 1.0f;
    imageSet().GetMapping(&width, &height, &centerX, &centerY, &zoom);
    const qint64 capacity = qint64(width) * height / kTracedPointsDivisor;
    if (capacity <= 0)
        return;
    // The outline starts at the pressed bitmap pixel, worked out with this cell's mapping.
    m_tools.SetCellMapping(zoom, width, height, centerX, centerY, imageSet().GetRowSpacing(),
                           imageSet().GetColumnSpacing());
    CPoint pixel = pointOf(event);
    tool->ScreenToImage(pixel);
    std::vector<CFloatPoint> outline(std::size_t(std::min<qint64>(capacity, INT_MAX)));
    const int count = imageSet().TraceRegion(pixel.x, pixel.y, outline.data(), int(outline.size()));
    if (count <= 2)
        return;
    handToTool(&CAnnotationTool::OnLButtonDown, event, outline.data(), count);
}

void CQuenviaView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(*event);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(pointOf(*event));
    else
        QWidget::mousePressEvent(event);
}

void CQuenviaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp(*event);
    } else if (event->button() == Qt::RightButton) {
        // The right drag's cursor goes with the button; the menu follows a click, not a drag.
        unsetCursor();
        OnContextMenu(event->globalPosition().toPoint());
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}

void CQuenviaView::mouseMoveEvent(QMouseEvent *event)
{
    OnMouseMove(*event);
}

void CQuenviaView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click comes as this event alone; it is not a press again.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(*event);
    else
        QWidget::mouseDoubleClickEvent(event);
}

bool CQuenviaView::selectClickedCell(const QMouseEvent &event)
{
    const CPoint point = pointOf(event);
    const int hit = imageSet().HitTest(CRect(0, 0, width(), height()), point.x, point.y, false);
    if (event.modifiers() & Qt::ControlModifier) {
        if (hit < 0)
            return true;
        // Ctrl+click adds the cell to the selection and makes it current; nothing else happens.
        const bool otherCell = hit != imageSet().GetCurrentIndex();
        if (otherCell)
            CancelAnnotationTools();
        if (imageSet().SelectImage(hit, true) && otherCell)
            UpdateWindowLevelBar();
        update();
        return false;
    }
    if (hit < 0 || hit == imageSet().GetCurrentIndex())
        return true;
    CancelAnnotationTools();
    if (!imageSet().SelectImage(hit, false))
        return false;
    UpdateWindowLevelBar();
    update();
    return true;
}

void CQuenviaView::OnLButtonDown(const QMouseEvent &event)
{
    if (!selectClickedCell(event))
        return;
    const CPoint point = pointOf(event);
    m_magnifier.point = point;
    if (toolsInMouseMode()) {
        if (m_tools.m_nShape == CAnnotationTool::traceShape)
            traceAndHandToTool(event);
        else
            handToTool(&CAnnotationTool::OnLButtonDown, event);
    } else if (m_nMouseMode == ModeMagnifier) {
        startMagnifier(point);
    }
}

void CQuenviaView::OnLButtonUp(const QMouseEvent &event)
{
    if (m_magnifier.on)
        endMagnifier();
    if (toolsInMouseMode()) {
        handToTool(&CAnnotationTool::OnLButtonUp, event);
        update();
    } else if (m_nMouseMode == ModeZoom || m_nMouseMode == ModePan || m_nMouseMode == ModeWindow) {
        unsetCursor();
        int width = 0;
        int height = 0;
        float centerX = 0.0f;
        float centerY = 0.0f;
        float zoom = 1.0f;
        imageSet().GetMapping(&width, &height, &centerX, &centerY, &zoom);
        if (m_nMouseMode == ModeZoom && hasImage() && zoom > kZoomRepaintsThumbnails)
            Redraw(true, true);
    }
}

void CQuenviaView::OnMouseMove(const QMouseEvent &event)
{
    const CPoint point = pointOf(event);
    if (toolsInMouseMode())
        handToTool(&CAnnotationTool::OnMouseMove, event);
    if (event.buttons() & Qt::LeftButton) {
        switch (m_nMouseMode) {
        case ModeMagnifier:
            moveMagnifier(point);
            break;
        case ModeZoom:
            setCursor(kZoomCursor);
            imageSet().Zoom(float(point.x - m_magnifier.point.x));
            update();
            break;
        case ModePan:
            setCursor(kPanCursor);
            imageSet().Pan(point.x - m_magnifier.point.x, point.y - m_magnifier.point.y);
            update();
            break;
        case ModeWindow:
            setCursor(kWindowCursor);
            if (!adjustWindow(point))
                return;
            break;
        default:
            break;
        }
    }
    if (event.buttons() & Qt::RightButton) {
        setCursor(kWindowCursor);
        if (m_nMouseMode != ModeWindow)
            setModeAndShape(ModeWindow, m_tools.m_nShape);
        if (!adjustWindow(point))
            return;
    }
    // The magnifier keeps the point it was last moved to inside the cell.
    if (!m_magnifier.on)
        m_magnifier.point = point;
}

void CQuenviaView::OnLButtonDblClk(const QMouseEvent &event)
{
    if (m_tools.m_nShape != CAnnotationTool::polygonShape) {
        CancelAnnotationTools();
        OnSingleImageToggle();
    }
    if (toolsInMouseMode())
        handToTool(&CAnnotationTool::OnLButtonDblClk, event);
}

void CQuenviaView::OnRButtonDown(const CPoint &point)
{
    // Back to selecting, with the select tool too, so a left click after it selects rather than
    // drawing the last shape again; a half-drawn shape ends here and a running cine timer goes on.
    setModeAndShape(ModeSelect, CAnnotationTool::selectShape);
    // The window drag starts here, wherever the last move was seen.
    if (!m_magnifier.on)
        m_magnifier.point = point;
}

void CQuenviaView::OnContextMenu(const QPoint &globalPos)
{
    if (m_nMouseMode == ModeWindow)
        return;
    CMainFrame *frame = CMainFrame::mainFrame();
    if (frame && frame->commands().contextMenu())
        frame->commands().contextMenu()->popup(globalPos);
}

bool CQuenviaView::adjustWindow(const CPoint &point)
{
    double center = 0.0;
    double width = 0.0;
    // Without a current image there is no window to start from.
    if (!imageSet().GetWindow(&center, &width))
        return true;
    const double newWidth = width + (point.x - m_magnifier.point.x);
    const double newCenter = center + (point.y - m_magnifier.point.y);
    if (newWidth <= 1.0)
        return false;
    SetWindowLevel(newCenter, newWidth);
    // The window went to the selected cells alone, unless it goes to all.
    if (m_bApplyAll) {
        update();
        return true;
    }
    for (int i = 0; i < imageSet().GetSelectedCount(); ++i)
        updateCell(imageSet().GetGrid().GetSelectedAt(i));
    return true;
}

void CQuenviaView::startMagnifier(const CPoint &point)
{
    if (!hasImage())
        return;
    m_magnifier.on = true;
    setCursor(kMagnifierCursor);
    moveMagnifier(point);
}

void CQuenviaView::moveMagnifier(const CPoint &point)
{
    if (!m_magnifier.on)
        return;
    // The pointer cannot be held inside the cell here, so the magnifier's point is.
    const CRect cell = imageSet().GetCurrentCellRect();
    CPoint inside = point;
    if (!cell.IsRectEmpty()) {
        inside.x = std::clamp(point.x, cell.left, cell.right - 1);
        inside.y = std::clamp(point.y, cell.top, cell.bottom - 1);
    }
    m_magnifier.point = inside;
    setCursor(kMagnifierCursor);
    update();
}

void CQuenviaView::endMagnifier()
{
    m_magnifier.on = false;
    unsetCursor();
    update();
}

bool CQuenviaView::event(QEvent *event)
{
    // Escape ends a shape being drawn before it can reach the frame's full-screen key.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        m_tools.IsCaptured()) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CQuenviaView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    CancelAnnotationTools();
}

void CQuenviaView::focusOutEvent(QFocusEvent *event)
{
    // A drag that loses the keyboard to another window gives back the pointer it hid or changed.
    if (m_magnifier.on)
        endMagnifier();
    else if (!toolsInMouseMode())
        unsetCursor();
    QWidget::focusOutEvent(event);
}

void CQuenviaView::paintAnnotationNet(QPainter &painter) const
{
    CRect net;
    if (!m_tools.GetNetRect(net))
        return;
    // A focus rectangle: dots that show on dark and light pixels alike.
    const QRect rect(net.left, net.top, net.Width() - 1, net.Height() - 1);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawRect(rect);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(rect);
}
