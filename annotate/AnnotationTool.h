#pragma once
// The mouse tools that turn the view's mouse events into changes of a cell's annotation lists.
// Each view owns a tool context (ToolContext.h) with one tool per shape and the current shape; it
// finds the tool with GetTool, copies the cell's mapping in and calls the tool with the cell's
// selection list first and its object list second. Tools draw nothing themselves: they change the
// lists and their context's state and ask the host (the view) for a repaint; the view paints the
// net in its paint event.

#include "image/geometry/CellAnnotation.h"
#include "image/geometry/CoordMapping.h"
#include "platform/WinTypes.h"

#include <QFont>
#include <QString>
#include <Qt>

#include <vector>

class CDrawObj;
class CToolContext;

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
    CPoint point; // window pixels
    const CFloatPoint *traced = nullptr;
    int tracedCount = 0;
};

// What the tools need of the view that hosts them.
class CToolHost {
public:
    virtual ~CToolHost() = default;
    // Repaints the whole view (the tools changed a list, the net or an object).
    virtual void Repaint() = 0;
    // Repaints a window rectangle where an object was.
    virtual void RepaintRect(const CRect &rect) = 0;
    virtual void SetCursor(Qt::CursorShape shape) = 0;
    // The pencil the polygon tool shows while drawing freehand.
    virtual void SetFreehandCursor() = 0;
    // Runs the text input dialog modally with `text` and `font` to start with; on OK answers true
    // with the typed text (lines joined by CR LF) and the chosen font in them.
    virtual bool AskText(QString &text, QFont &font) = 0;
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

    CAnnotationTool(CToolContext &context, int shape);
    ~CAnnotationTool() override = default;
    CAnnotationTool(const CAnnotationTool &) = delete;
    CAnnotationTool &operator=(const CAnnotationTool &) = delete;

    virtual void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input);
    virtual void OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input);
    virtual void OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input);
    virtual void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input);
    virtual void OnEditProperties(CAnnotationList &selection);
    // Drops this tool's half-made work (see CancelAll): the object being drawn leaves the lists.
    virtual void OnCancel(CAnnotationList *selection, CAnnotationList *objects);

    int Shape() const { return m_nShape; }

protected:
    // The window point as an image point through this tool's mapping.
    CFloatPoint ImagePoint(const CPoint &point) const;
    // A new object gets the cell's mapping, pixel spacing included, so it measures in millimetres
    // when the image gives a spacing.
    void PrepareNewObject(CDrawObj &object) const;

    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const;
    void Repaint() const;
    void RepaintRect(const CRect &rect) const;
    void ShowCursor(Qt::CursorShape shape) const;
    void ShowFreehandCursor() const;
    bool AskText(QString &text, QFont &font) const;
    // Takes `object` out of both lists and deletes it, repainting where it was. Does nothing when it
    // is not in `objects`: it may have gone with its cell, so it is never touched then.
    void DeleteFromLists(CAnnotationList *selection, CAnnotationList &objects, CDrawObj *object);

    // The object this tool is drawing when it is still in `objects`. A drawing that is no longer
    // there (its cell was closed or its objects deleted) is forgotten without being touched.
    CDrawObj *CheckedDrawing(const CAnnotationList &objects);

    CToolContext &m_context;
    CDrawObj *m_pDrawing = nullptr; // object being drawn, in the lists of the cell drawn on

private:
    int m_nShape;
};

// The font of the next text annotation: the default GUI font until the text dialog's font button
// gives another.
extern QFont g_lfText;

// Helpers on a cell's annotation lists.
// The annotation object behind a list entry; null for an entry that is no annotation object.
CDrawObj *AsDrawObj(CCellAnnotation *entry);
bool ListContains(const CAnnotationList &list, const CDrawObj *object);
// The sole entry as an annotation object when the list holds exactly one; else null.
CDrawObj *SoleObject(const CAnnotationList &list);
// Makes `object` the whole selection.
void SelectOnly(CAnnotationList &selection, CDrawObj *object);
