// The view's mouse modes driven through real mouse events on a shown view holding real CT and MR
// slices: window, zoom and pan drags, the magnifier, cell selection, the single-image double click,
// the context menu, and annotations drawn, selected and deleted through the annotation tools.
#include "annotate/DrawPoly.h"
#include "annotate/DrawText.h"
#include "annotate/SelectionTool.h"
#include "annotate/ui/TextInputDlg.h"
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "image/geometry/CoordMapping.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "tests/support/TestData.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Holds the window centre and width as GetWindow reports them.
struct Window {
    double center = 0.0;
    double width = 0.0;
};

// Runs a document and a bare view with no main frame, except where a test builds one itself. The
// view must be shown and exposed for QTest mouse events, key events and grab to reach it.
class ViewMouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(300, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Each name loads into the same document. A repeated name loads again as a further image, as
    // the four-cell tests rely on. An ASSERT failure returns from this helper only.
    void open(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QString::fromLatin1(name))));
    }
    // SetLayout is followed by a paint, so the cell rectangles are set before middleOf and at read
    // them.
    void layout(int rows, int columns)
    {
        set().SetLayout(rows, columns);
        compose();
    }
    // Paints once, so the cells know where they are on the page.
    void compose() { view.pagePicture(); }

    // Checks that the view owns the command before running it, so a wrong id fails instead of
    // doing nothing.
    void command(int id)
    {
        ASSERT_TRUE(view.handlesCommand(id));
        view.runCommand(id);
    }
    // CmdUI holds enabled, checked and text as optional values that the view's update handler may
    // set. Where a check's default is the opposite of what it expects, an unset field fails.
    // Checks that default to true for enabled pass when it is unset.
    CmdUI state(int id)
    {
        CmdUI ui(id);
        view.runUpdate(ui);
        return ui;
    }

    CImageSet &set() { return doc.GetImageSet(); }
    CImageCell &current() { return *set().GetCell(set().GetCurrentIndex()); }
    Window window()
    {
        Window w;
        set().GetWindow(&w.center, &w.width);
        return w;
    }
    // Only the zoom is kept from the set's mapping. The image size and centre are read and
    // discarded.
    float zoom()
    {
        int width = 0, height = 0;
        float x = 0, y = 0, z = 0;
        set().GetMapping(&width, &height, &x, &y, &z);
        return z;
    }

    // The window point of bitmap pixel (x, y) of the current cell.
    QPoint at(float x, float y)
    {
        // The mapping is filled from the set's current cell, so points are only right for that
        // cell. They depend on a prior paint having placed it. The result is rounded with
        // RoundCoord.
        CCoordMapping mapping;
        set().GetMapping(&mapping.m_nImageWidth, &mapping.m_nImageHeight, &mapping.m_fCenterX, &mapping.m_fCenterY,
                         &mapping.m_fZoom);
        CFloatPoint point(x, y);
        mapping.ImageToScreen(point);
        return QPoint(RoundCoord(point.x), RoundCoord(point.y));
    }
    // The middle of cell `index` on the page.
    QPoint middleOf(int index)
    {
        const CRect &rect = set().GetCell(index)->GetRect();
        // The rectangle edges are averaged with integer division.
        return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    void press(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(&view, button, keys, p);
    }
    void release(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseRelease(&view, button, keys, p);
    }
    void moveTo(QPoint p) { QTest::mouseMove(&view, p); }
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        // Two move events reach the view, halfway and at the end, so handlers see an intermediate
        // step as well as the final point.
        press(from, button);
        moveTo((from + to) / 2);
        moveTo(to);
        release(to, button);
    }
    void click(QPoint p, Qt::KeyboardModifiers keys = {}) { QTest::mouseClick(&view, Qt::LeftButton, keys, p); }
    void doubleClick(QPoint p)
    {
        // The first click is handled in full before the double-click event. In Qt that event
        // stands in for the second press, and the release after it ends that press.
        click(p);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, p);
        release(p);
    }

    // doc is declared before view, so the view is built on a constructed document and destroyed
    // before it.
    CQuenviaDoc doc;
    CQuenviaView view{&doc};
};

TEST_F(ViewMouseTest, RightDragSetsTheWindowFromEveryModeAndStaysInWindowMode)
{
    open({"CT_small.dcm"});
    compose();
    const QPoint start = at(64, 64);
    // Every listed mode, including a drawing shape, must give way to window mode on a right drag.
    for (int mode :
         {Cmd::ModeSelect, Cmd::ModePan, Cmd::ModeZoom, Cmd::ModeMagnifier, Cmd::ModeCtValue, Cmd::DrawLine}) {
        SCOPED_TRACE(mode);
        command(mode);
        const Window before = window();
        // Right widens the window, down raises the level.
        drag(start, start + QPoint(12, 6), Qt::RightButton);
        // One unit per pixel: 12 pixels right add 12 to the width, and 6 down add 6 to the centre.
        EXPECT_DOUBLE_EQ(window().width, before.width + 12);
        EXPECT_DOUBLE_EQ(window().center, before.center + 6);
        EXPECT_EQ(view.mouseMode(), CQuenviaView::ModeWindow);
        EXPECT_TRUE(state(Cmd::ModeWindowLevel).checked().value_or(false));
        // A right drag never creates an annotation, even when DrawLine was the mode.
        EXPECT_EQ(current().GetObjects().size(), 0u);
    }
}

TEST_F(ViewMouseTest, WindowDragStopsBeforeTheWidthReachesOneAndResumesFromTheLastAcceptedPoint)
{
    open({"CT_small.dcm"});
    compose();
    // Centre 100 and width 20. Centre 100 is checked unchanged at 556.
    view.SetWindowLevel(100, 20);
    command(Cmd::ModeWindowLevel);
    const QPoint start = at(64, 64);
    press(start);
    moveTo(start + QPoint(-10, 0));
    // Moving 10 pixels left takes the width from 20 to 10.
    EXPECT_DOUBLE_EQ(window().width, 10);
    moveTo(start + QPoint(-25, 0)); // width -5: refused
    EXPECT_DOUBLE_EQ(window().width, 10);
    moveTo(start + QPoint(-19, 0)); // 1 against the last accepted point: still refused
    EXPECT_DOUBLE_EQ(window().width, 10);
    moveTo(start + QPoint(-5, 0)); // 5 right of the last accepted point
    EXPECT_DOUBLE_EQ(window().width, 15);
    EXPECT_DOUBLE_EQ(window().center, 100);
    release(start + QPoint(-5, 0));
    // The cursor goes back to the arrow on release.
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewMouseTest, WindowDragTellsTheWindowLevelPanel)
{
    open({"CT_small.dcm"});
    compose();
    QSignalSpy panel(&view, &CQuenviaView::windowLevelChanged);
    const Window before = window();
    drag(at(64, 64), at(64, 64) + QPoint(30, -20), Qt::RightButton);
    ASSERT_FALSE(panel.isEmpty());
    // The signal carries centre then width as ints. 20 pixels up lowers the centre by 20, and 30
    // right widens it by 30.
    EXPECT_EQ(panel.last().at(0).toInt(), int(before.center - 20));
    EXPECT_EQ(panel.last().at(1).toInt(), int(before.width + 30));
}

TEST_F(ViewMouseTest, ZoomDragAddsAHundredthPerPixelAndIgnoresStepsLeavingTheRange)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::ModeZoom);
    const float start = zoom();
    const QPoint p = at(64, 64);
    press(p);
    moveTo(p + QPoint(20, 0));
    // 20 pixels right add 20 hundredths, so the zoom rises by 0.2. The horizontal resize cursor
    // shows during the drag.
    EXPECT_NEAR(zoom(), start + 0.2f, 1e-4f);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeHorCursor);
    moveTo(p + QPoint(20, 40)); // vertical moves do not zoom
    EXPECT_NEAR(zoom(), start + 0.2f, 1e-4f);
    // Measured from the last point at +20, this step is -500 pixels, a zoom change of -5.
    moveTo(p + QPoint(-480, 40)); // -5: below 0.125
    EXPECT_NEAR(zoom(), start + 0.2f, 1e-4f);
    moveTo(p + QPoint(-490, 40)); // the refused point still counts as the last one
    // From the refused point at -480, the next step is -10 pixels, which takes off 0.1.
    EXPECT_NEAR(zoom(), start + 0.1f, 1e-4f);
    release(p);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewMouseTest, PanDragMovesTheImageWithThePointer)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::ModePan);
    const float x = current().GetCenterX();
    const float y = current().GetCenterY();
    const QPoint p = at(64, 64);
    press(p);
    moveTo(p + QPoint(15, -7));
    EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);
    // The centre moves by the same amounts as the pointer: 15 right and 7 up.
    EXPECT_FLOAT_EQ(current().GetCenterX(), x + 15);
    EXPECT_FLOAT_EQ(current().GetCenterY(), y - 7);
    // Going back to +5 leaves the centre 5 from where it started. The position follows the
    // pointer's total movement from the press.
    moveTo(p + QPoint(5, -7));
    release(p + QPoint(5, -7));
    // The page is painted again before the centre is read after release.
    compose();
    EXPECT_FLOAT_EQ(current().GetCenterX(), x + 5);
    EXPECT_FLOAT_EQ(current().GetCenterY(), y - 7);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewMouseTest, MagnifierFollowsThePointerInsideTheCellWhileTheButtonIsDown)
{
    open({"CT_small.dcm", "MR_small.dcm"});
    // Two cells give a neighbour to drag into.
    layout(1, 2);
    command(Cmd::ModeMagnifier);
    const CRect cell = set().GetCell(0)->GetRect();
    press(middleOf(0));
    EXPECT_TRUE(view.magnifierOn());
    // The magnifier starts at the press point and hides the cursor.
    EXPECT_EQ(view.lastMousePoint(), CPoint(middleOf(0).x(), middleOf(0).y()));
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    const QImage magnified = view.pagePicture();

    // Past the cell's right edge, into the other cell: the magnifier stays at the edge.
    moveTo(QPoint(cell.right + 40, middleOf(0).y()));
    // The point is clamped to one pixel inside the cell's right edge, so the magnifier never
    // crosses into cell 1.
    EXPECT_EQ(view.lastMousePoint(), CPoint(cell.right - 1, middleOf(0).y()));
    release(QPoint(cell.right + 40, middleOf(0).y()));
    EXPECT_FALSE(view.magnifierOn());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // The page after release differs from the magnified one, so the magnifier picture has been
    // taken away.
    EXPECT_NE(view.pagePicture(), magnified);
    // Dragging over cell 1 did not make it current.
    EXPECT_EQ(set().GetCurrentIndex(), 0);

    // Another window taking the keyboard mid-drag gives the pointer back.
    press(middleOf(0));
    ASSERT_TRUE(view.magnifierOn());
    QFocusEvent focusGone(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // A focus-out event on its own ends the magnifier and restores the cursor.
    QApplication::sendEvent(&view, &focusGone);
    EXPECT_FALSE(view.magnifierOn());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // This release balances the earlier press, so no button is left down for later events.
    release(middleOf(0));
}

TEST_F(ViewMouseTest, CtValueModeLeavesTheImageAloneAndThePaneStaysEmpty)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::ModeCtValue);
    const Window before = window();
    const float z = zoom();
    const float x = current().GetCenterX();
    // A left drag in CT value mode must change neither window, zoom, pan nor annotations.
    drag(at(30, 30), at(90, 100));
    EXPECT_DOUBLE_EQ(window().width, before.width);
    EXPECT_DOUBLE_EQ(window().center, before.center);
    EXPECT_FLOAT_EQ(zoom(), z);
    EXPECT_FLOAT_EQ(current().GetCenterX(), x);
    EXPECT_EQ(current().GetObjects().size(), 0u);
    // The pane text is empty after the drag.
    EXPECT_EQ(state(Cmd::PaneCtValue).text(), QString());
}

TEST_F(ViewMouseTest, ClickMakesACellCurrentAndCtrlClickAddsOneSoAWindowDragChangesBoth)
{
    open({"CT_small.dcm", "CT_small.dcm", "CT_small.dcm", "CT_small.dcm"});
    layout(2, 2);
    QSignalSpy panel(&view, &CQuenviaView::windowLevelChanged);
    click(middleOf(1));
    // A plain click selects that cell alone and makes it current. The window panel is told about
    // it through the signal.
    EXPECT_EQ(set().GetCurrentIndex(), 1);
    EXPECT_EQ(set().GetSelectedCount(), 1);
    EXPECT_FALSE(panel.isEmpty());

    // Ctrl adds the clicked cell to the selection and makes it current.
    click(middleOf(3), Qt::ControlModifier);
    EXPECT_EQ(set().GetCurrentIndex(), 3);
    EXPECT_EQ(set().GetSelectedCount(), 2);

    // `untouched` only receives the centre. The width check is what matters.
    double untouched = 0, width = 0;
    set().GetCell(0)->GetWindow(&untouched, &width);
    const double startWidth = width;
    drag(middleOf(3), middleOf(3) + QPoint(25, 0), Qt::RightButton);
    for (int index : {1, 3}) {
        double center = 0;
        set().GetCell(index)->GetWindow(&center, &width);
        // A 25-pixel drag on cell 3 widens every selected cell, 1 and 3, by 25.
        EXPECT_DOUBLE_EQ(width, startWidth + 25) << index;
    }
    set().GetCell(0)->GetWindow(&untouched, &width);
    // Cell 0 was never selected and keeps its width.
    EXPECT_DOUBLE_EQ(width, startWidth);
}

TEST_F(ViewMouseTest, DoubleClickTogglesOneImageUnlessThePolygonShapeIsCurrent)
{
    open({"CT_small.dcm", "MR_small.dcm", "CT_small.dcm", "MR_small.dcm"});
    layout(2, 2);
    command(Cmd::ModePan);
    // A double click in pan mode shows only the clicked cell, 2, in a 1 by 1 layout.
    doubleClick(middleOf(2));
    EXPECT_EQ(set().GetRows(), 1);
    EXPECT_EQ(set().GetColumns(), 1);
    EXPECT_EQ(set().GetCurrentIndex(), 2);
    // The layout changed, so the page is painted again before middleOf is used.
    compose();
    doubleClick(middleOf(2));
    EXPECT_EQ(set().GetRows(), 2);
    EXPECT_EQ(set().GetColumns(), 2);

    command(Cmd::DrawPolygon);
    // Pan leaves the shape as it was, so the polygon shape stays current. A double click then
    // belongs to the polygon and must not toggle.
    command(Cmd::ModePan);
    compose();
    doubleClick(middleOf(1));
    EXPECT_EQ(set().GetRows(), 2);
    EXPECT_EQ(set().GetColumns(), 2);
}

TEST_F(ViewMouseTest, RightClickShowsTheContextMenuButARightDragDoesNot)
{
    CMainFrame frame;
    open({"CT_small.dcm"});
    compose();
    // The context menu comes from the frame's command table. The frame is built before the
    // document is opened.
    QMenu *menu = frame.commands().contextMenu();
    ASSERT_NE(menu, nullptr);

    command(Cmd::ModePan);
    drag(at(64, 64), at(64, 64) + QPoint(10, 10), Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
    // A right drag ends in window mode and never opens the menu.
    EXPECT_EQ(view.mouseMode(), CQuenviaView::ModeWindow);

    press(at(64, 64), Qt::RightButton);
    // The right press alone switches to select mode. The menu waits for the release.
    EXPECT_EQ(view.mouseMode(), CQuenviaView::ModeSelect);
    EXPECT_FALSE(menu->isVisible());
    release(at(64, 64), Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    // Closing the menu keeps it from staying open into later tests.
    menu->close();
}

// Mode commands: the mode and shape each sets, and the check marks that follow.
TEST_F(ViewMouseTest, ModeCommandsSetModeAndShapeAndCheckThemselves)
{
    struct Case {
        int id;
        int mode;
        int shape; // -1: the shape is left as it was
    };
    // Mode commands sit between shape commands, so every mode row shows that it leaves the shape
    // set by the row before.
    const Case cases[] = {
        {Cmd::DrawLine, CQuenviaView::ModeAnnotate, CAnnotationTool::lineShape},
        {Cmd::ModePan, CQuenviaView::ModePan, -1},
        {Cmd::DrawRectangle, CQuenviaView::ModeAnnotate, CAnnotationTool::rectangleShape},
        {Cmd::DrawRoundRectangle, CQuenviaView::ModeAnnotate, CAnnotationTool::roundRectangleShape},
        {Cmd::ModeZoom, CQuenviaView::ModeZoom, -1},
        {Cmd::DrawEllipse, CQuenviaView::ModeAnnotate, CAnnotationTool::ellipseShape},
        {Cmd::DrawPolygon, CQuenviaView::ModeAnnotate, CAnnotationTool::polygonShape},
        {Cmd::ModeWindowLevel, CQuenviaView::ModeWindow, -1},
        {Cmd::DrawAngle, CQuenviaView::ModeAnnotate, CAnnotationTool::angleShape},
        {Cmd::DrawArrow, CQuenviaView::ModeAnnotate, CAnnotationTool::arrowShape},
        {Cmd::ModeMagnifier, CQuenviaView::ModeMagnifier, -1},
        {Cmd::DrawText, CQuenviaView::ModeAnnotate, CAnnotationTool::textShape},
        {Cmd::ModeCtValue, CQuenviaView::ModeCtValue, -1},
        {Cmd::ModeSelect, CQuenviaView::ModeSelect, CAnnotationTool::selectShape},
    };
    open({"CT_small.dcm"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // shapeBefore records the shape before each command, for rows marked -1.
        const int shapeBefore = view.AnnotationTools().m_nShape;
        command(c.id);
        EXPECT_EQ(view.mouseMode(), c.mode);
        EXPECT_EQ(view.AnnotationTools().m_nShape, c.shape < 0 ? shapeBefore : c.shape);
        EXPECT_TRUE(state(c.id).enabled().value_or(true));
        // Zoom is never checked.
        EXPECT_EQ(state(c.id).checked().value_or(false), c.id != Cmd::ModeZoom);
    }
    // Annotate mode with the selection shape checks Select.
    command(Cmd::DrawLine);
    // The shape is set directly, with the mode left as annotate.
    view.AnnotationTools().m_nShape = CAnnotationTool::selectShape;
    EXPECT_TRUE(state(Cmd::ModeSelect).checked().value_or(false));
    EXPECT_FALSE(state(Cmd::DrawLine).checked().value_or(true));
}

TEST_F(ViewMouseTest, ModeCommandsNeedAnImageAndNoPlaybackAndShapesNeedShownAnnotations)
{
    const int modes[] = {Cmd::ModeSelect,  Cmd::ModePan,  Cmd::ModeWindowLevel, Cmd::ModeMagnifier,
                         Cmd::ModeCtValue, Cmd::DrawLine, Cmd::DrawText};
    // With no image loaded, all seven modes are disabled.
    for (int id : modes)
        EXPECT_FALSE(state(id).enabled().value_or(true)) << id;
    // Zoom is not disabled without an image.
    EXPECT_TRUE(state(Cmd::ModeZoom).enabled().value_or(true));

    open({"CT_small.dcm"});
    for (int id : modes)
        EXPECT_TRUE(state(id).enabled().value_or(true)) << id;
    // Toggling patient information disables drawing shapes but not pan. It is toggled back so
    // playback is tested alone.
    view.OnTogglePatientInfo();
    EXPECT_FALSE(state(Cmd::DrawLine).enabled().value_or(true));
    EXPECT_TRUE(state(Cmd::ModePan).enabled().value_or(true));
    view.OnTogglePatientInfo();

    view.OnCinePlay();
    for (int id : modes)
        EXPECT_FALSE(state(id).enabled().value_or(true)) << id;
    // Stopping playback keeps the timer from running into the rest of the fixture.
    view.OnCineStop();
}

TEST_F(ViewMouseTest, ShapesDrawnWithTheMouseLandInTheCurrentCellAndDeleteRemovesThem)
{
    open({"CT_small.dcm", "CT_small.dcm"});
    layout(1, 2);
    // Making cell 1 current first means `at` maps into cell 1 and the shapes land there.
    click(middleOf(1));
    ASSERT_EQ(set().GetCurrentIndex(), 1);

    command(Cmd::DrawRectangle);
    drag(at(20, 20), at(60, 50));
    command(Cmd::DrawLine);
    drag(at(80, 80), at(110, 100));
    EXPECT_EQ(set().GetCell(0)->GetObjects().size(), 0u);
    ASSERT_EQ(current().GetObjects().size(), 2u);
    // front() is the first object drawn, the rectangle.
    auto *rect = dynamic_cast<CDrawRect *>(AsDrawObj(current().GetObjects().front()));
    ASSERT_NE(rect, nullptr);
    // The mapping of the cell went into the tool: the corners are where the pointer was.
    const CFloatRect &corners = rect->m_position;
    // The tolerance of 1 covers the rounding in `at`.
    EXPECT_NEAR(std::min(corners.left, corners.right), 20, 1);
    EXPECT_NEAR(std::max(corners.left, corners.right), 60, 1);
    EXPECT_NEAR(std::max(corners.top, corners.bottom), 50, 1);
    EXPECT_TRUE(rect->m_bSpacingKnown);

    // A net around the rectangle selects it alone and is painted while it is dragged.
    command(Cmd::ModeSelect);
    // The net from (10, 10) to (70, 65) encloses the rectangle (20 to 60, 20 to 50) but not the
    // line (80 to 110).
    press(at(10, 10));
    moveTo(at(70, 65));
    CRect net;
    ASSERT_TRUE(view.AnnotationTools().GetNetRect(net));
    // grab() shows what is on screen, net included. pagePicture() is the page without it, so
    // differing pixels along the net's top edge show the net was painted.
    const QImage shown = view.grab().toImage();
    const QImage page = view.pagePicture();
    int netPixels = 0;
    for (int x = net.left; x < net.right; ++x)
        netPixels += shown.pixel(x, net.top) != page.pixel(x, net.top);
    EXPECT_GT(netPixels, net.Width() / 3);
    release(at(70, 65));
    EXPECT_FALSE(view.AnnotationTools().GetNetRect(net));
    ASSERT_EQ(current().GetSelection().size(), 1u);
    EXPECT_EQ(AsDrawObj(current().GetSelection().front()), rect);

    EXPECT_TRUE(state(Cmd::DeleteAnnotations).enabled().value_or(false));
    command(Cmd::DeleteAnnotations);
    // Deleting the selection removes only the rectangle and leaves the line.
    EXPECT_EQ(current().GetObjects().size(), 1u);
    // With nothing selected, deleting the selection is disabled, while deleting everything stays
    // enabled.
    EXPECT_FALSE(state(Cmd::DeleteAnnotations).enabled().value_or(true));
    EXPECT_TRUE(state(Cmd::DeleteAllAnnotations).enabled().value_or(false));
    command(Cmd::DeleteAllAnnotations);
    EXPECT_EQ(current().GetObjects().size(), 0u);
    EXPECT_FALSE(state(Cmd::DeleteAllAnnotations).enabled().value_or(true));
}

TEST_F(ViewMouseTest, PolygonDrawnWithClicksEndsWithADoubleClick)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::DrawPolygon);
    click(at(20, 20));
    moveTo(at(60, 20));
    click(at(60, 20));
    moveTo(at(60, 60));
    // The double click adds the last vertex and ends the polygon.
    doubleClick(at(60, 60));
    ASSERT_EQ(current().GetObjects().size(), 1u);
    auto *polygon = dynamic_cast<CDrawPoly *>(AsDrawObj(current().GetObjects().front()));
    ASSERT_NE(polygon, nullptr);
    EXPECT_GE(polygon->m_points.size(), 3u);
    EXPECT_FALSE(view.AnnotationTools().IsCaptured());
    // The double click went to the polygon, so the layout did not toggle.
    EXPECT_EQ(set().GetRows(), 1);
}

// A polygon half drawn is dropped by whatever changes what the tools work on.
TEST_F(ViewMouseTest, HalfDrawnPolygonIsDroppedByEscapeLayoutCellChangeAndClose)
{
    struct Case {
        const char *what;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"escape", [this] { QTest::keyClick(&view, Qt::Key_Escape); }},
        {"layout", [this] { command(Cmd::LayoutFour); }},
        {"mode", [this] { command(Cmd::ModePan); }},
        {"shape", [this] { command(Cmd::DrawLine); }},
        {"other cell", [this] { click(middleOf(1), Qt::ControlModifier); }},
        {"next image", [this] { view.OnNextImage(); }},
        {"right drag", [this] { drag(at(5, 5), at(5, 5) + QPoint(3, 3), Qt::RightButton); }},
        {"right click", [this] { QTest::mouseClick(&view, Qt::RightButton, {}, at(5, 5)); }},
        {"delete", [this] { command(Cmd::DeleteAllAnnotations); }},
    };
    open({"CT_small.dcm", "MR_small.dcm"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every round lays out two cells again, since the layout case changes it. SelectImage
        // makes cell 0 current, so `at` maps into it.
        layout(1, 2);
        set().SelectImage(0, false);
        command(Cmd::DrawPolygon);
        CImageCell *first = set().GetCell(0);
        click(at(20, 20));
        moveTo(at(60, 20));
        click(at(60, 20));
        // The half-drawn polygon is already one of the cell's objects while the tool holds the
        // mouse.
        ASSERT_EQ(first->GetObjects().size(), 1u);
        ASSERT_TRUE(view.AnnotationTools().IsCaptured());

        c.interrupt();
        // Each interruption must remove the unfinished polygon and any selection of it, not keep
        // it.
        EXPECT_EQ(first->GetObjects().size(), 0u);
        EXPECT_EQ(first->GetSelection().size(), 0u);
        EXPECT_FALSE(view.AnnotationTools().IsCaptured());
    }
}

TEST_F(ViewMouseTest, EscapeEndsAShapeBeingDrawnBeforeTheFrameTakesItForFullScreen)
{
    CMainFrame frame;
    frame.setView(&view, &view);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Making the frame active and focusing the view lets keyClick reach the view.
    QApplication::setActiveWindow(&frame);
    view.setFocus();
    open({"CT_small.dcm"});
    compose();

    command(Cmd::DrawPolygon);
    click(at(20, 20));
    moveTo(at(60, 20));
    click(at(60, 20));
    ASSERT_TRUE(view.AnnotationTools().IsCaptured());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.AnnotationTools().IsCaptured());
    EXPECT_EQ(current().GetObjects().size(), 0u);
    // The first Escape was spent ending the polygon, so the frame did not go full screen.
    EXPECT_FALSE(frame.isFullScreenMode());

    // With nothing being drawn the key is the frame's again.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(frame.isFullScreenMode());
    // The frame's hold on the view is cleared and the view is unparented. A QWidget deletes its
    // children, and the view belongs to the fixture, not to this local frame.
    frame.setView(nullptr, nullptr);
    view.setParent(nullptr);
}

TEST_F(ViewMouseTest, ClosingTheCellDrawnOnEndsTheDrawingWithoutTouchingIt)
{
    open({"CT_small.dcm", "MR_small.dcm"});
    compose();
    command(Cmd::DrawAngle);
    click(at(20, 20));
    moveTo(at(40, 30));
    ASSERT_TRUE(view.AnnotationTools().IsCaptured());
    // Closing the image under the unfinished angle ends the drawing.
    doc.OnFileClose();
    EXPECT_FALSE(view.AnnotationTools().IsCaptured());
    compose();
    moveTo(at(50, 50));
    // This click may start a new angle on the remaining image. Closing the study must end that
    // drawing too, and the move after it must not restart one.
    click(at(50, 50));
    view.OnCloseStudy();
    moveTo(QPoint(10, 10));
    EXPECT_EQ(set().GetCount(), 0);
    EXPECT_FALSE(view.AnnotationTools().IsCaptured());
}

TEST_F(ViewMouseTest, TextToolAsksForItsTextInTheDialog)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::DrawText);
    // The answer is scheduled before the click because the click opens the modal text dialog and
    // waits in it.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<CTextInputDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(QStringLiteral("textEdit")), QStringLiteral("left lung"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    click(at(30, 30));
    ASSERT_EQ(current().GetObjects().size(), 1u);
    auto *text = dynamic_cast<CDrawText *>(AsDrawObj(current().GetObjects().front()));
    ASSERT_NE(text, nullptr);
    // The text typed in the dialog becomes the object's text.
    EXPECT_EQ(text->m_text, QStringLiteral("left lung"));
}

TEST_F(ViewMouseTest, HalfDrawnAngleInSelectModeIsDroppedByARightClick)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::DrawAngle);
    // setMouseMode changes only the mode, so the angle shape stays current while select mode is
    // on.
    view.setMouseMode(CQuenviaView::ModeSelect);
    click(at(20, 20));
    moveTo(at(40, 30));
    ASSERT_TRUE(view.AnnotationTools().IsCaptured());
    QTest::mouseClick(&view, Qt::RightButton, {}, at(5, 5));
    EXPECT_FALSE(view.AnnotationTools().IsCaptured());
    EXPECT_EQ(current().GetObjects().size(), 0u);
}

TEST_F(ViewMouseTest, AfterARightClickALeftClickSelectsInsteadOfPlacingAnotherText)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::DrawText);
    int dialogs = 0;
    // Each call schedules one answer, which counts the dialogs it finds. With no modal dialog open
    // it returns without counting, so an unused answer does no harm.
    const auto answerOnce = [&dialogs] {
        QTimer::singleShot(0, [&dialogs] {
            auto *dialog = qobject_cast<CTextInputDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++dialogs;
            QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(QStringLiteral("textEdit")), QStringLiteral("apex"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        });
    };
    answerOnce();
    click(at(30, 30));
    ASSERT_EQ(dialogs, 1);
    ASSERT_EQ(current().GetObjects().size(), 1u);

    QTest::mouseClick(&view, Qt::RightButton, {}, at(90, 90));
    // The right click switched to select mode, so the text tool is no longer checked.
    EXPECT_TRUE(state(Cmd::ModeSelect).checked().value_or(false));
    EXPECT_FALSE(state(Cmd::DrawText).checked().value_or(false));
    answerOnce();
    click(at(90, 90));
    click(at(100, 100));
    // Processing events lets the second scheduled answer run. It finds no dialog, which the count
    // of 1 confirms.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(current().GetObjects().size(), 1u);
}

TEST_F(ViewMouseTest, StopStillEndsPlaybackAfterARightClickDuringIt)
{
    open({"CT_small.dcm", "MR_small.dcm"});
    compose();
    command(Cmd::CinePlay);
    ASSERT_TRUE(view.isCineTimerActive());
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(150, 150));
    // A right click during playback does not stop it, and Stop stays enabled.
    ASSERT_TRUE(view.isCineTimerActive());
    EXPECT_TRUE(state(Cmd::CineStop).enabled().value_or(false));
    command(Cmd::CineStop);
    EXPECT_FALSE(view.isCineTimerActive());
    EXPECT_FALSE(state(Cmd::CineStop).enabled().value_or(true));
}

TEST_F(ViewMouseTest, PressWithTheTraceShapeOutlinesTheRegionUnderThePointer)
{
    open({"CT_small.dcm"});
    compose();
    command(Cmd::ModeSelect);
    view.AnnotationTools().m_nShape = CAnnotationTool::traceShape;
    // Pixel (60, 60) lies in a region of the slice with a closed outline around it.
    std::vector<CFloatPoint> outline(128 * 128 / 3);
    ASSERT_GT(set().TraceRegion(60, 60, outline.data(), int(outline.size())), 2);
    // 60.5 is the centre of pixel 60, so rounding in `at` lands on that pixel.
    press(at(60.5f, 60.5f));
    release(at(60.5f, 60.5f));
    ASSERT_EQ(current().GetObjects().size(), 1u);
    auto *region = dynamic_cast<CDrawPoly *>(AsDrawObj(current().GetObjects().front()));
    ASSERT_NE(region, nullptr);
    EXPECT_GT(region->m_points.size(), 2u);
}

TEST_F(ViewMouseTest, ImageSizePaneFollowsTheZoom)
{
    // With no image, the pane shows zero sizes and a zoom of 1.000.
    EXPECT_EQ(state(Cmd::PaneImageSize).text(), QStringLiteral("图像尺寸：0 * 0 * 0，放大比例：1.000"));
    open({"CT_small.dcm"});
    compose();
    command(Cmd::ModeZoom);
    // A 7-pixel zoom drag gives a zoom off 1.000, so the pane text must follow it.
    drag(at(64, 64), at(64, 64) + QPoint(7, 0));
    int width = 0, height = 0, bits = 0;
    set().GetImageInfo(&width, &height, &bits);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(state(Cmd::PaneImageSize).text(),
              QString::asprintf("图像尺寸：128 * 128 * %d，放大比例：%5.3f", bits, double(zoom())));
    EXPECT_TRUE(state(Cmd::PaneImageSize).enabled().value_or(false));
}

} // namespace

// A drag step redraws only the cells the window went to; the picture must be the one a full
// composition of the page gives, overlay text with the new window values included.
TEST_F(ViewMouseTest, WindowDragStepsShowWhatAFullPaintShows)
{
    // Cells 1 and 3 are selected and 3 is current, so each step redraws only two of the four
    // cells.
    open({"CT_small.dcm", "MR_small.dcm", "CT_small.dcm", "MR_small.dcm"});
    layout(2, 2);
    click(middleOf(1));
    click(middleOf(3), Qt::ControlModifier);
    compose();
    press(middleOf(3), Qt::RightButton);
    // Each step is measured from the press point, not from the step before.
    for (const QPoint step : {QPoint(20, 5), QPoint(-7, 0), QPoint(33, -12)}) {
        SCOPED_TRACE(step.x());
        // copy() detaches the picture, so the next paint cannot change it.
        const QImage before = view.pagePicture().copy();
        moveTo(middleOf(3) + step);
        const QImage stepped = view.pagePicture().copy();
        view.update();
        // The step changed the picture, and after a full update the page must be the same picture.
        EXPECT_NE(stepped, before);
        EXPECT_EQ(stepped, view.pagePicture());
    }
    release(middleOf(3), Qt::RightButton);
}

TEST_F(ViewMouseTest, WindowDragAppliedToAllCellsShowsWhatAFullPaintShows)
{
    open({"CT_small.dcm", "MR_small.dcm", "CT_small.dcm", "MR_small.dcm"});
    layout(2, 2);
    // With apply-to-all on, the drag changes every cell, not only the selected ones.
    view.setApplyToAll(true);
    compose();
    const QImage before = view.pagePicture().copy();
    // One drag with two move steps changes all four cells. The full paint after update must match
    // it.
    drag(middleOf(0), middleOf(0) + QPoint(30, 10), Qt::RightButton);
    const QImage stepped = view.pagePicture().copy();
    view.update();
    EXPECT_NE(stepped, before);
    EXPECT_EQ(stepped, view.pagePicture());
}
