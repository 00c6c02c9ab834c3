/*
 * Turns mouse events into point-list annotations. Each click fixes the trailing point and appends
 * a new rubber-band point just right of it, and the selection tool is told to size the newest
 * point so later moves drag it after the cursor. The object is fetched again on every event
 * through Drawing; EndDrawing clears it and switches the context back to the selection tool
 * whether the object was finished, closed or deleted. The angle and trace tools reuse Begin,
 * Finish, DropLastPoint and TrackRubberBand but replace the click handling.
 */
#include "annotate/PolygonTool.h"

#include "annotate/DrawPoly.h"
#include "annotate/DrawRect.h"
#include "annotate/SelectionTool.h"
#include "annotate/ToolContext.h"

namespace {

// The point a click adds after itself: it follows the mouse until the next click fixes it.
CFloatPoint rubberBandPoint(const CFloatPoint &click)
{
    // The 1-unit offset keeps the new point distinct from the click, so Finish can tell a
    // rubber-band point the mouse never moved by comparing with click.x + 1.
    return CFloatPoint(click.x + 1.0f, click.y);
}

CFloatRect pointRect(const CFloatPoint &p)
{
    return CFloatRect(p.x, p.y, p.x, p.y);
}

bool startsAt(const CDrawPoly &object, const CFloatPoint &p)
{
    return !object.m_points.empty() && object.m_points.front() == p;
}

} // namespace

CPolygonTool::CPolygonTool(CToolContext &context) : CAnnotationTool(context, polygonShape) {}

CPolygonTool::CPolygonTool(CToolContext &context, int shape) : CAnnotationTool(context, shape) {}

CDrawPoly *CPolygonTool::Drawing(const CAnnotationList &objects)
{
    // Begin only ever stores CDrawPoly objects here, which is what the static_cast relies on.
    return static_cast<CDrawPoly *>(CheckedDrawing(objects));
}

void CPolygonTool::Begin(CDrawPoly *object, CAnnotationList &selection, CAnnotationList &objects)
{
    SetCapture();
    PrepareNewObject(*object);
    objects.push_back(object);
    SelectOnly(selection, object);
    m_pDrawing = object;
    Repaint();
}

void CPolygonTool::EndDrawing()
{
    m_pDrawing = nullptr;
    m_context.m_nShape = selectShape;
}

void CPolygonTool::DropLastPoint(CDrawPoly &object)
{
    if (object.m_points.empty())
        return;
    object.m_points.pop_back();
    // Bounds are recomputed so they stop covering the removed point.
    object.RecalcBounds();
}

void CPolygonTool::Finish(CDrawPoly &object)
{
    const auto &points = object.m_points;
    // A point dragged back onto the previous one, or a rubber-band point never moved since the
    // last click, is a leftover rather than a vertex.
    if (points.size() > 2) {
        const CFloatPoint &last = points.back();
        const CFloatPoint &before = points[points.size() - 2];
        if (last == before || last == rubberBandPoint(before)) {
            DropLastPoint(object);
            Repaint();
        }
    }
    g_fLastMeasurement = object.MeasureInWindow(*this);
    EndDrawing();
}

void CPolygonTool::TrackRubberBand(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    ShowCursor(Qt::CrossCursor);
    m_context.SelectionTool().OnMouseMove(selection, objects, input);
}

void CPolygonTool::OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    CAnnotationTool::OnLButtonDown(selection, objects, input);
    const CFloatPoint p = ImagePoint(input.point);
    CDrawPoly *polygon = Drawing(objects);
    // The first click creates the object, resets the measurement and adds the clicked point, then
    // falls through to append the rubber-band point.
    if (!polygon) {
        polygon = new CDrawPoly(pointRect(p));
        Begin(polygon, selection, objects);
        g_fLastMeasurement = 0.0f;
        polygon->AddPoint(p);
    } else if (startsAt(*polygon, p)) {
        // Closed on its first point: no area is measured until it is sized.
        ReleaseCapture();
        // The dropped point is the rubber-band point; fewer than two real points make no figure,
        // so the object is deleted instead.
        DropLastPoint(*polygon);
        if (polygon->m_points.size() < 2)
            DeleteFromLists(&selection, objects, polygon);
        else
            Repaint();
        EndDrawing();
        return;
    }
    // The earlier rubber-band point, dragged onto the click, stays as a fixed vertex: after clicks
    // at p and q the points are p, q and one just right of q.
    polygon->AddPoint(rubberBandPoint(p));
    // The point count after adding is the handle number handed to the selection tool.
    m_context.SelectionTool().StartSizing(int(polygon->m_points.size()), input.point);
}

void CPolygonTool::OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    CDrawPoly *polygon = Drawing(objects);
    // With the button held each move appends a point and the newest one becomes the sized handle
    // again.
    if (polygon && (input.flags & MK_LBUTTON)) {
        // Dragging draws freehand: every new position becomes a point.
        polygon->AddPoint(ImagePoint(input.point));
        m_context.SelectionTool().StartSizing(int(polygon->m_points.size()), input.point);
        m_context.m_ptLast = input.point;
        ShowFreehandCursor();
        return;
    }
    TrackRubberBand(selection, objects, input);
}

void CPolygonTool::OnLButtonUp(CAnnotationList &, CAnnotationList &, const MouseInput &)
{
    // The polygon keeps the mouse until it is finished.
}

void CPolygonTool::OnLButtonDblClk(CAnnotationList &, CAnnotationList &objects, const MouseInput &)
{
    CDrawPoly *polygon = Drawing(objects);
    if (!polygon)
        return;
    // Capture is released before Finish, which ends the drawing.
    ReleaseCapture();
    Finish(*polygon);
}

CAngleTool::CAngleTool(CToolContext &context) : CPolygonTool(context, angleShape) {}

// Unlike the polygon tool, this handler does not call the base OnLButtonDown first.
void CAngleTool::OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    const CFloatPoint p = ImagePoint(input.point);
    CDrawPoly *angle = Drawing(objects);
    if (!angle) {
        angle = new CDrawAngle(pointRect(p));
        Begin(angle, selection, objects);
        angle->AddPoint(p);
    } else if (startsAt(*angle, p)) {
        // Clicking the first point again deletes the angle whatever its point count.
        ReleaseCapture();
        DeleteFromLists(&selection, objects, angle);
        EndDrawing();
        return;
    }
    angle->AddPoint(rubberBandPoint(p));
    // The first click leaves 2 points, the second 3, the third 4; after the rubber-band point is
    // dropped the angle keeps its 3 clicks.
    if (angle->m_points.size() == 4) {
        // The third click: its rubber-band point goes and the angle is final.
        m_context.SelectionTool().OnLButtonUp(selection, objects, input);
        DropLastPoint(*angle);
        angle->UpdateMeasurement();
        Repaint();
        EndDrawing();
        return;
    }
    m_context.SelectionTool().StartSizing(int(angle->m_points.size()), input.point);
}

// Double clicks do nothing; only the third click ends an angle.
void CAngleTool::OnLButtonDblClk(CAnnotationList &, CAnnotationList &, const MouseInput &) {}

void CAngleTool::OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    TrackRubberBand(selection, objects, input);
}

CTraceTool::CTraceTool(CToolContext &context) : CPolygonTool(context, traceShape) {}

void CTraceTool::OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    if (!input.traced || input.tracedCount < 2)
        return;
    // A press while a region is still being drawn is ignored.
    if (Drawing(objects))
        return;
    const CFloatPoint p = ImagePoint(input.point);
    auto *region = new CDrawAutoPoly(pointRect(p));
    Begin(region, selection, objects);
    // Moves until the button goes up must not drag a handle left over from an earlier sizing.
    m_context.SelectionTool().m_nMode = CSelectionTool::none;
    // Every fourth point of the outline is close enough and keeps the region light.
    for (int i = 0; i < input.tracedCount; i += 4)
        region->AddPoint(input.traced[i]);
    Repaint();
}

void CTraceTool::OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &)
{
    CDrawPoly *region = Drawing(objects);
    if (!region)
        return;
    ReleaseCapture();
    // Up to 5 traced points keep only index 0, so such a region ends here with one point and is
    // removed.
    if (region->m_points.size() <= 1) {
        // A single point is no region: it would stay in the cell unseen.
        DeleteFromLists(&selection, objects, region);
        EndDrawing();
        return;
    }
    Finish(*region);
}

void CTraceTool::OnLButtonDblClk(CAnnotationList &, CAnnotationList &, const MouseInput &) {}

void CTraceTool::OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input)
{
    TrackRubberBand(selection, objects, input);
}
