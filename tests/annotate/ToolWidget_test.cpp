// The whole event path on a real widget: QTest mouse and key events reach a small view that holds
// a real image cell (a real CT slice with its pixel spacing), translates them into tool calls the
// way the image view does, paints the cell and the net, and asks for texts in the real dialog.

#include "annotate/DrawPoly.h"
#include "annotate/DrawText.h"
#include "annotate/SelectionTool.h"
#include "annotate/ToolContext.h"
#include "annotate/ui/TextInputDlg.h"
#include "image/display/ImageCell.h"
#include "image/formats/ImageFile.h"
#include "tests/support/TestData.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A widget that is both the image view and the tools' host. Qt mouse and key events arrive here,
// are turned into tool calls on the current shape's tool, and the tools call back through the
// CToolHost overrides to repaint, set cursors or ask for text in the real dialog.
class CellCanvas : public QWidget, public CToolHost {
public:
    explicit CellCanvas(const QString &path)
    {
        // The fixture asserts zoom 2 and centre 127 for the 128 x 128 slice at this size, and
        // Window's 2 x - 1 rests on that, so changing the size breaks every point the tests send.
        resize(254, 254);
        // Without tracking, Qt sends moves only while a button is held; the polygon and angle
        // tests move with no button down to show the rubber band.
        setMouseTracking(true);
        // Lets the widget take keyboard focus, which the Escape test needs.
        setFocusPolicy(Qt::StrongFocus);
        // Open takes a char path, so the name is converted with the local file-name encoding.
        m_file.Open(QFile::encodeName(path).constData());
        m_cell.Attach(m_file.GetImage(), m_file.GetInfo(), -1);
        // Tools report repaints, cursors and text requests to this widget until the destructor
        // detaches it.
        m_tools.SetHost(this);
        // The handler captures this, so the destructor must clear it before the widget is gone.
        CDrawObj::SetRepaintHandler([this] { update(); });
    }
    ~CellCanvas() override
    {
        // Unfinished tool work is cancelled while the host is still set; only then are the host
        // and the repaint handler detached, so nothing calls into a destroyed widget.
        m_tools.CancelAll(&m_cell.GetSelection(), &m_cell.GetObjects());
        m_tools.SetHost(nullptr);
        CDrawObj::SetRepaintHandler(nullptr);
    }

    CImageCell &Cell() { return m_cell; }
    CToolContext &Tools() { return m_tools; }

    void Repaint() override { update(); }
    // CRect keeps right and bottom edges, while QRect wants a width and height.
    void RepaintRect(const CRect &rect) override { update(QRect(rect.left, rect.top, rect.Width(), rect.Height())); }
    void SetCursor(Qt::CursorShape shape) override { setCursor(shape); }
    void SetFreehandCursor() override { setCursor(Qt::CrossCursor); }
    // Opens the real modal dialog; tests answer it with answerTextDialog, queued before the click
    // that opens it.
    bool AskText(QString &text, QFont &font) override { return RunTextInputDialog(text, font); }

protected:
    // Paints the whole cell, then the net as a white dotted outline while one is being dragged.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const CRect all(0, 0, width(), height());
        m_cell.Draw(painter, &all, false, false);
        CRect net;
        // Returns false once no net is being dragged, as the net test checks after the release.
        if (m_tools.GetNetRect(net)) {
            painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
            // A 1-pixel pen outlines width + 1 by height + 1 pixels, so one is taken off to keep
            // the outline inside the net.
            painter.drawRect(net.left, net.top, net.Width() - 1, net.Height() - 1);
        }
    }
    void mousePressEvent(QMouseEvent *event) override { HandOff(&CAnnotationTool::OnLButtonDown, event); }
    void mouseReleaseEvent(QMouseEvent *event) override { HandOff(&CAnnotationTool::OnLButtonUp, event); }
    void mouseMoveEvent(QMouseEvent *event) override { HandOff(&CAnnotationTool::OnMouseMove, event); }
    // The second press of a double click comes as this event alone; it is not a press again.
    void mouseDoubleClickEvent(QMouseEvent *event) override { HandOff(&CAnnotationTool::OnLButtonDblClk, event); }
    // Keys other than Escape go to QWidget. Escape drops whatever the tools hold half-drawn,
    // returns to the selection tool and repaints.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Escape)
            return QWidget::keyPressEvent(event);
        m_tools.CancelAll(&m_cell.GetSelection(), &m_cell.GetObjects());
        m_tools.m_nShape = CAnnotationTool::selectShape;
        update();
    }

private:
    using Handler = void (CAnnotationTool::*)(CAnnotationList &, CAnnotationList &, const MouseInput &);

    // Maps Qt buttons and modifiers to the MK_ flags the tools read. On a release Qt leaves the
    // released button out of buttons(), so OnLButtonUp sees no MK_LBUTTON; a shift press gives
    // MK_LBUTTON | MK_SHIFT.
    static unsigned FlagsOf(const QMouseEvent *event)
    {
        unsigned flags = 0;
        if (event->buttons() & Qt::LeftButton)
            flags |= MK_LBUTTON;
        if (event->buttons() & Qt::RightButton)
            flags |= MK_RBUTTON;
        if (event->modifiers() & Qt::ShiftModifier)
            flags |= MK_SHIFT;
        if (event->modifiers() & Qt::ControlModifier)
            flags |= MK_CONTROL;
        return flags;
    }

    // Events are dropped while no tool exists for the shape or no bitmap is loaded.
    void HandOff(Handler handler, QMouseEvent *event)
    {
        CAnnotationTool *tool = m_tools.GetTool(m_tools.m_nShape);
        const CDib *dib = m_cell.GetDib();
        if (!tool || !dib)
            return;
        // The mapping is set again on every event, so zoom, centre and spacing changes in the cell
        // reach the tool before it converts the window point.
        m_tools.SetCellMapping(m_cell.GetZoom(), dib->GetWidth(), dib->GetHeight(), m_cell.GetCenterX(),
                               m_cell.GetCenterY(), m_cell.GetRowSpacing(), m_cell.GetColumnSpacing());
        // position() is fractional; toPoint rounds to the nearest window pixel.
        const QPoint at = event->position().toPoint();
        (tool->*handler)(m_cell.GetSelection(), m_cell.GetObjects(),
                         MouseInput{FlagsOf(event), CPoint(at.x(), at.y())});
    }

    CImageFile m_file;
    CImageCell m_cell;
    CToolContext m_tools;
};

// Each test gets a fresh canvas on the same CT slice, shown and exposed, so grab and paint work.
class ToolWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas = std::make_unique<CellCanvas>(pydicomFile(QStringLiteral("CT_small.dcm")));
        canvas->show();
        // Painting and grab only work once the window has been exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        // The 128 x 128 slice fills the 254 x 254 cell: two window pixels per image pixel, image
        // pixel centres at odd window pixels (see Window).
        ASSERT_FLOAT_EQ(canvas->Cell().GetZoom(), 2.0f);
        ASSERT_FLOAT_EQ(canvas->Cell().GetCenterX(), 127.0f);
        ASSERT_FLOAT_EQ(canvas->Cell().GetCenterY(), 127.0f);
        // Row spacing is kept for comparing measured areas in millimetres.
        spacing = canvas->Cell().GetRowSpacing();
        ASSERT_GT(spacing, 0.0f);
    }
    // Destroying the canvas runs its cancel-and-detach before the next test.
    void TearDown() override { canvas.reset(); }

    CAnnotationList &Objects() { return canvas->Cell().GetObjects(); }
    CAnnotationList &Selection() { return canvas->Cell().GetSelection(); }
    // The caller checks the list size first; std::advance past the end is undefined.
    CDrawObj *Object(size_t index)
    {
        auto it = Objects().begin();
        std::advance(it, index);
        return AsDrawObj(*it);
    }

    // The window point of image point (x, y): 2 x - 1 across and down.
    static QPoint Window(int x, int y) { return QPoint(2 * x - 1, 2 * y - 1); }

    // Mouse events at image points.
    void Press(int x, int y, Qt::KeyboardModifiers keys = {})
    {
        // For example, image point (30, 30) is window point (59, 59).
        QTest::mousePress(canvas.get(), Qt::LeftButton, keys, Window(x, y));
    }
    void MoveTo(int x, int y) { QTest::mouseMove(canvas.get(), Window(x, y)); }
    void Release(int x, int y, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, keys, Window(x, y));
    }
    void ClickAt(int x, int y, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(canvas.get(), Qt::LeftButton, keys, Window(x, y));
    }
    // Mirrors a real double click: a full click, then the double-click event that stands for the
    // second press, then its release.
    void DoubleClickAt(int x, int y)
    {
        ClickAt(x, y);
        QTest::mouseDClick(canvas.get(), Qt::LeftButton, {}, Window(x, y));
        Release(x, y);
    }
    void DragWithMouse(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers keys = {})
    {
        Press(x0, y0, keys);
        MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
        MoveTo(x1, y1);
        Release(x1, y1, keys);
    }
    // Whether the painted view shows the selection colour (red) near image point (x, y).
    bool RedNear(int x, int y)
    {
        // grab runs paintEvent, so the shot shows the cell, its annotations and any net.
        const QImage shot = canvas->grab().toImage();
        const QPoint at = Window(x, y);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = shot.pixelColor(at.x() + dx, at.y() + dy);
                // Each of the 3 x 3 window pixels around the point is tested, with loose
                // thresholds to allow for blended edges.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        }
        return false;
    }

    std::unique_ptr<CellCanvas> canvas;
    float spacing = 0.0f;
};

TEST_F(ToolWidget, RectangleDrawnWithTheMouseIsMeasuredInMillimetres)
{
    canvas->Tools().m_nShape = CAnnotationTool::rectangleShape;
    // A drag of 20 x 15 image pixels.
    DragWithMouse(30, 30, 50, 45);

    ASSERT_EQ(Objects().size(), 1u);
    auto *rect = dynamic_cast<CDrawRect *>(Object(0));
    ASSERT_NE(rect, nullptr);
    // The expected rectangle holds the release point (50, 45) in its first pair and the press
    // point (30, 30) in its second.
    EXPECT_EQ(rect->m_position, CFloatRect(50, 45, 30, 30));
    EXPECT_TRUE(rect->m_bSpacingKnown);
    EXPECT_NEAR(rect->m_fArea, 20.0f * 15.0f * spacing * canvas->Cell().GetColumnSpacing(), 0.01f);
    // Unlike the polygon tool, the rectangle tool stays current after one shape.
    EXPECT_EQ(canvas->Tools().m_nShape, CAnnotationTool::rectangleShape);
    // Its bottom edge is painted in the selection colour between the handle boxes (the label sits
    // over the top edge).
    EXPECT_TRUE(RedNear(35, 45));
}

TEST_F(ToolWidget, NetDraggedWithTheMouseSelectsWhatLiesInside)
{
    canvas->Tools().m_nShape = CAnnotationTool::ellipseShape;
    DragWithMouse(10, 10, 30, 25);
    canvas->Tools().m_nShape = CAnnotationTool::lineShape;
    DragWithMouse(75, 75, 100, 110);
    ASSERT_EQ(Objects().size(), 2u);

    canvas->Tools().m_nShape = CAnnotationTool::selectShape;
    // Window(5, 5) and Window(50, 50) are (9, 9) and (99, 99): the net's corners below. The
    // ellipse lies inside it; the line, reaching (100, 110), does not.
    Press(5, 5);
    MoveTo(20, 20);
    MoveTo(50, 50);
    CRect net;
    ASSERT_TRUE(canvas->Tools().GetNetRect(net));
    EXPECT_EQ(net, CRect(9, 9, 99, 99));
    Release(50, 50);
    ASSERT_EQ(Selection().size(), 1u);
    EXPECT_EQ(AsDrawObj(Selection().front()), Object(0));
    EXPECT_FALSE(canvas->Tools().GetNetRect(net));

    // Shift-click adds the line; a plain drag on it then moves both.
    ClickAt(88, 93);
    EXPECT_EQ(Selection().size(), 1u);
    // Clicking the line alone left one object selected; shift on the ellipse at (20, 17) adds it.
    ClickAt(20, 17, Qt::ShiftModifier);
    EXPECT_EQ(Selection().size(), 2u);
    // The drag moves both by (5, 10): the ellipse (30, 25, 10, 10) becomes (35, 35, 15, 20) and
    // the line (100, 110, 75, 75) becomes (105, 120, 80, 85).
    DragWithMouse(88, 93, 93, 103);
    EXPECT_EQ(Object(0)->m_position, CFloatRect(35, 35, 15, 20));
    EXPECT_EQ(Object(1)->m_position, CFloatRect(105, 120, 80, 85));
}

TEST_F(ToolWidget, PolygonClickedAndDoubleClickedWithTheMouse)
{
    canvas->Tools().m_nShape = CAnnotationTool::polygonShape;
    for (const QPoint &p : {QPoint(20, 20), QPoint(60, 20), QPoint(60, 50)}) {
        // Each move before a click lets the tool follow the pointer with no button down, as a
        // user's hand does.
        MoveTo(p.x(), p.y());
        ClickAt(p.x(), p.y());
    }
    MoveTo(20, 50);
    // The double click adds the fourth corner and ends the polygon.
    DoubleClickAt(20, 50);

    ASSERT_EQ(Objects().size(), 1u);
    auto *polygon = dynamic_cast<CDrawPoly *>(Object(0));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_points, (std::vector<CFloatPoint>{{20, 20}, {60, 20}, {60, 50}, {20, 50}}));
    // About 40 x 30 image pixels of the slice's spacing.
    const float pixelArea = spacing * canvas->Cell().GetColumnSpacing();
    // 40 x 30 = 1200 image pixels, with 100 pixels of slack.
    EXPECT_NEAR(polygon->m_fArea, 1200.0f * pixelArea, 100.0f * pixelArea);
    EXPECT_FLOAT_EQ(g_fLastMeasurement, polygon->m_fArea);
    // Ending the polygon returns to the selection tool and releases the capture.
    EXPECT_EQ(canvas->Tools().m_nShape, CAnnotationTool::selectShape);
    EXPECT_FALSE(canvas->Tools().IsCaptured());
}

TEST_F(ToolWidget, EscapeDropsAHalfDrawnAngle)
{
    canvas->Tools().m_nShape = CAnnotationTool::angleShape;
    ClickAt(50, 50);
    MoveTo(75, 50);
    ClickAt(75, 50);
    MoveTo(75, 75);
    // The half-drawn angle already sits in the object list, so Escape has to take it out.
    ASSERT_EQ(Objects().size(), 1u);
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    EXPECT_TRUE(Objects().empty());
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(canvas->Tools().IsCaptured());
    EXPECT_EQ(canvas->Tools().m_nShape, CAnnotationTool::selectShape);
}

// Answers the text dialog once it is up: types `text` and presses OK or Cancel. Waits for the
// dialog through the event loop, a bounded number of turns, so a missing dialog fails the test
// instead of leaving it waiting.
void answerTextDialog(const QString &text, bool ok, QString *shownText = nullptr, int turnsLeft = 100)
{
    // The timer fires inside the dialog's own modal loop, which starts during the click that
    // follows, so the answer must be queued before that click.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<CTextInputDlg *>(QApplication::activeModalWidget());
        // No modal dialog yet: try again on a later turn. ASSERT_GT ends the lambda when the turns
        // run out.
        if (!dialog) {
            ASSERT_GT(turnsLeft, 0) << "the text dialog never opened";
            answerTextDialog(text, ok, shownText, turnsLeft - 1);
            return;
        }
        auto *edit = dialog->findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
        if (shownText)
            *shownText = edit->toPlainText();
        // Selecting everything first makes the typed text replace what the dialog showed.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::mouseClick(
            dialog->findChild<QPushButton *>(ok ? QStringLiteral("okButton") : QStringLiteral("cancelButton")),
            Qt::LeftButton);
    });
}

TEST_F(ToolWidget, TextTypedInTheDialogAndEditedByDoubleClick)
{
    canvas->Tools().m_nShape = CAnnotationTool::textShape;
    answerTextDialog(QStringLiteral("left lung"), true);
    // The dialog runs modally inside this click and is closed before ClickAt returns.
    ClickAt(30, 30);
    ASSERT_EQ(Objects().size(), 1u);
    auto *text = dynamic_cast<CDrawText *>(Object(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("left lung"));
    EXPECT_EQ(text->m_position.TopLeft(), CFloatPoint(30, 30));
    // The text tool stays current after placing a text.
    EXPECT_EQ(canvas->Tools().m_nShape, CAnnotationTool::textShape);

    answerTextDialog(QStringLiteral("ignored"), false);
    // Cancel leaves the object list as it was.
    ClickAt(100, 100);
    EXPECT_EQ(Objects().size(), 1u);

    canvas->Tools().m_nShape = CAnnotationTool::selectShape;
    MoveTo(35, 32);
    ClickAt(35, 32);
    QString shown;
    answerTextDialog(QStringLiteral("right lung"), true, &shown);
    // The ClickAt just above stands for the first click, so only the double-click event and its
    // release follow.
    QTest::mouseDClick(canvas.get(), Qt::LeftButton, {}, Window(35, 32));
    Release(35, 32);
    EXPECT_EQ(shown, QStringLiteral("left lung"));
    // The same object is edited in place, so the pointer from the first placement still reads the
    // new text.
    EXPECT_EQ(text->m_text, QStringLiteral("right lung"));
}

} // namespace
