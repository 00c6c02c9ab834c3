#pragma once
// The mouse tools that turn the view's mouse events into changes of a cell's annotation lists.
// There is one tool per shape; the view keeps the current shape in s_nShape, finds its tool with
// GetTool, copies the cell's mapping in and calls the tool with the cell's selection list first and
// its object list second. Tools draw nothing themselves: they change the lists and the shared state
// and ask the host (the view) for a repaint; the view paints the net in its paint event.

#include "image/geometry/CellAnnotation.h"
#include "image/geometry/CoordMapping.h"
#include "platform/WinTypes.h"

#include <QFont>
#include <QString>
#include <Qt>

#include <vector>

class CDrawObj;

// Mouse flags of a button or move event, valued as the window system's.
enum MouseFlag : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
};

// One mouse event as the tools see it. The traced outline (image pixels) is given only to the trace
// tool's button-down.
struct MouseInput {
    unsigned flags = 0;
    CPoint point;  // window pixels
    const CFloatPoint* traced = nullptr;
    int tracedCount = 0;
};

// What the tools need of the view that hosts them.
class CToolHost {
public:
    virtual ~CToolHost() = default;
    // Repaints the whole view (the tools changed a list, the net or an object).
    virtual void Repaint() = 0;
    // Repaints a window rectangle where an object was.
    virtual void RepaintRect(const CRect& rect) = 0;
    virtual void SetCursor(Qt::CursorShape shape) = 0;
    // The pencil the polygon tool shows while drawing freehand.
    virtual void SetFreehandCursor() = 0;
    // Runs the text input dialog modally with `text` and `font` to start with; on OK answers true
    // with the typed text (lines joined by CR LF) and the chosen font in them.
    virtual bool AskText(QString& text, QFont& font) = 0;
};

class CAnnotationTool : public CCoordMapping {
public:
    enum Shape {
        selectShape = 0,
        lineShape = 1,
        rectangleShape = 2,
        roundRectangleShape = 3,
        ellipseShape = 4,
        polygonShape = 5,
        angleShape = 6,
        traceShape = 7,
        arrowShape = 8,
        textShape = 9,
    };

    explicit CAnnotationTool(int shape);
    ~CAnnotationTool() override;
    CAnnotationTool(const CAnnotationTool&) = delete;
    CAnnotationTool& operator=(const CAnnotationTool&) = delete;

    // The first tool made for `shape`; null when none.
    static CAnnotationTool* GetTool(int shape);
    // Every tool, in the order they were made.
    static const std::vector<CAnnotationTool*>& Tools();

    // Copies the current cell's mapping into every tool: zoom, bitmap size, the bitmap centre on
    // screen and the Pixel Spacing (row spacing first, column spacing second, 0 when unknown).
    static void SetCellMapping(float zoom, int imageWidth, int imageHeight, float centerX, float centerY,
                               float rowSpacing, float columnSpacing);

    // The view that repaints, shows cursors and asks for texts; null for none. The view clears it
    // before it goes.
    static void SetHost(CToolHost* host);

    // Ends whatever a tool is half-way through: a shape being dragged or a polygon, angle or
    // traced region being drawn is taken out of the lists and deleted, a net or move ends and the
    // capture is released. `selection` and `objects` are the lists of the cell the tools worked on,
    // or null when that cell is already gone (nothing is then touched). The shape stays as it is.
    // The view calls it before any mode, shape, cell or layout change, a close or a delete.
    static void CancelAll(CAnnotationList* selection, CAnnotationList* objects);

    // Whether a tool holds the mouse (from a button-down, or between the clicks of a polygon or
    // angle, until the tool lets it go).
    static bool IsCaptured() { return s_bCaptured; }

    virtual void OnLButtonDown(CAnnotationList& selection, CAnnotationList& objects, const MouseInput& input);
    virtual void OnLButtonDblClk(CAnnotationList& selection, CAnnotationList& objects, const MouseInput& input);
    virtual void OnLButtonUp(CAnnotationList& selection, CAnnotationList& objects, const MouseInput& input);
    virtual void OnMouseMove(CAnnotationList& selection, CAnnotationList& objects, const MouseInput& input);
    virtual void OnEditProperties(CAnnotationList& selection);
    // Drops this tool's half-made work (see CancelAll): the object being drawn leaves the lists.
    virtual void OnCancel(CAnnotationList* selection, CAnnotationList* objects);

    int Shape() const { return m_nShape; }

    static inline int s_nShape = selectShape;
    static inline CPoint s_ptDown;  // where the left button last went down, window pixels
    static inline CPoint s_ptLast;  // last mouse position a tool saw

protected:
    // The window point as an image point through this tool's mapping.
    CFloatPoint ImagePoint(const CPoint& point) const;
    // A new object gets the cell's mapping, pixel spacing included, so it measures in millimetres
    // when the image gives a spacing.
    void PrepareNewObject(CDrawObj& object) const;

    static void SetCapture() { s_bCaptured = true; }
    static void ReleaseCapture() { s_bCaptured = false; }
    static void Repaint();
    static void RepaintRect(const CRect& rect);
    static void ShowCursor(Qt::CursorShape shape);
    static void ShowFreehandCursor();
    static bool AskText(QString& text, QFont& font);
    // Takes `object` out of both lists and deletes it, repainting where it was. Does nothing when it
    // is not in `objects`: it may have gone with its cell, so it is never touched then.
    static void DeleteFromLists(CAnnotationList* selection, CAnnotationList& objects, CDrawObj* object);

    // The object this tool is drawing when it is still in `objects`. A drawing that is no longer
    // there (its cell was closed or its objects deleted) is forgotten without being touched.
    CDrawObj* CheckedDrawing(const CAnnotationList& objects);

    CDrawObj* m_pDrawing = nullptr;  // object being drawn, in the lists of the cell drawn on

private:
    static inline bool s_bCaptured = false;
    static inline CToolHost* s_pHost = nullptr;

    int m_nShape;
};

// The font of the next text annotation: the default GUI font until the text dialog's font button
// gives another.
extern QFont g_lfText;

// Helpers on a cell's annotation lists.
// The annotation object behind a list entry; null for an entry that is no annotation object.
CDrawObj* AsDrawObj(CCellAnnotation* entry);
bool ListContains(const CAnnotationList& list, const CDrawObj* object);
// The sole entry as an annotation object when the list holds exactly one; else null.
CDrawObj* SoleObject(const CAnnotationList& list);
// Makes `object` the whole selection.
void SelectOnly(CAnnotationList& selection, CDrawObj* object);
