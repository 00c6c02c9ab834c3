#pragma once
// The annotation tools of one view with the state they share: the current shape, the points the
// mouse went down at and last moved to, the capture and the host. Each view owns one, so views
// never share a half-drawn object, a capture or a shape.

#include "annotate/AnnotationTool.h"

#include <memory>
#include <vector>

class CSelectionTool;
struct ToolSet;

class CToolContext {
public:
    CToolContext();
    ~CToolContext();
    CToolContext(const CToolContext &) = delete;
    CToolContext &operator=(const CToolContext &) = delete;

    // The tool of `shape`; null when none.
    CAnnotationTool *GetTool(int shape) const;
    // Every tool, one per shape, in the order the shapes are listed.
    const std::vector<CAnnotationTool *> &Tools() const { return m_tools; }
    CSelectionTool &SelectionTool() const;

    // Copies the current cell's mapping into every tool: zoom, bitmap size, the bitmap centre on
    // screen and the Pixel Spacing (row spacing first, column spacing second, 0 when unknown).
    void SetCellMapping(float zoom, int imageWidth, int imageHeight, float centerX, float centerY, float rowSpacing,
                        float columnSpacing);

    // The view that repaints, shows cursors and asks for texts; null for none. The view clears it
    // before it goes.
    void SetHost(CToolHost *host) { m_pHost = host; }
    CToolHost *Host() const { return m_pHost; }

    // Ends whatever a tool is half-way through: a shape being dragged or a polygon, angle or
    // traced region being drawn is taken out of the lists and deleted, a net or move ends and the
    // capture is released. `selection` and `objects` are the lists of the cell the tools worked on,
    // or null when that cell is already gone (nothing is then touched). The shape stays as it is.
    // The view calls it before any mode, shape, cell or layout change, a close or a delete.
    void CancelAll(CAnnotationList *selection, CAnnotationList *objects);

    // Whether a tool holds the mouse (from a button-down, or between the clicks of a polygon or
    // angle, until the tool lets it go).
    bool IsCaptured() const { return m_bCaptured; }
    void SetCaptured(bool captured) { m_bCaptured = captured; }

    // The net being dragged, normalised, in window pixels; false while none is shown.
    bool GetNetRect(CRect &rect) const;

    int m_nShape = CAnnotationTool::selectShape;
    CPoint m_ptDown; // where the left button last went down, window pixels
    CPoint m_ptLast; // last mouse position a tool saw

private:
    friend class CAnnotationTool; // each tool adds itself to m_tools as it is made

    bool m_bCaptured = false;
    CToolHost *m_pHost = nullptr;
    std::vector<CAnnotationTool *> m_tools; // made before the tools, which fill it
    std::unique_ptr<ToolSet> m_set;
};
