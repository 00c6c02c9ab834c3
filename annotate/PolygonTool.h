#pragma once
// Tools that build an object point by point over several events: the polygon (clicks or freehand,
// finished by a double click), the angle (three clicks) and the traced region (an outline the view
// traces, finished when the button goes up). The object being drawn is in the cell's lists from
// its first point on; the tool checks it is still there before every use.

#include "annotate/AnnotationTool.h"

class CDrawPoly;

class CPolygonTool : public CAnnotationTool {
public:
    explicit CPolygonTool(CToolContext &context);

    void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;

protected:
    CPolygonTool(CToolContext &context, int shape);

    CDrawPoly *Drawing(const CAnnotationList &objects);
    // Puts a new object into the lists as the sole selection and holds the mouse while it is drawn.
    void Begin(CDrawPoly *object, CAnnotationList &selection, CAnnotationList &objects);
    // Drops a last point left over from a double click or repeated, measures the area from the
    // points in window pixels and hands the view back to the selection tool.
    void Finish(CDrawPoly &object);
    void EndDrawing();
    // Moves the cross cursor and lets the selection tool drag the rubber-band point.
    void TrackRubberBand(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input);
    static void DropLastPoint(CDrawPoly &object);
};

class CAngleTool : public CPolygonTool {
public:
    explicit CAngleTool(CToolContext &context);

    void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
};

class CTraceTool : public CPolygonTool {
public:
    explicit CTraceTool(CToolContext &context);

    // Needs the traced outline in the input; fewer than 2 points do nothing.
    void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
};
