#pragma once
// The selection tool: selects by click, Shift-click and net, moves the selection, drags a handle of
// a sole selected object, edits a sole selected text on a double click, and measures what was sized.
// The drawing tools hand it their new object to size while the mouse drags.

#include "annotate/AnnotationTool.h"

class CSelectionTool : public CAnnotationTool {
public:
    enum Mode { none = 0, net = 1, move = 2, size = 3 };

    explicit CSelectionTool(CToolContext &context);

    void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnEditProperties(CAnnotationList &selection) override;
    void OnCancel(CAnnotationList *selection, CAnnotationList *objects) override;

    // The net being dragged, normalised, in window pixels; false while none is shown. The view
    // draws it as a focus rectangle in its paint event.
    bool GetNetRect(CRect &rect) const;

    // Lets the mouse drag handle `handle` of the sole selected object from `point` on.
    void StartSizing(int handle, const CPoint &point);

    // Measures the sole sized object with this tool's mapping: a rectangle kind its area or length,
    // a polygon or traced region its area from its points in image pixels (also kept as the last
    // measurement). Texts and angles are left alone.
    void MeasureSized(const CAnnotationList &selection);

    int m_nMode = none;
    int m_nDragHandle = 0; // 1-based handle dragged in size mode
    CPoint m_ptLastMove;   // previous position while moving or sizing

private:
    void ClickObjects(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input);
    void DragSelection(CAnnotationList &selection, const CFloatPoint &to);
    void SelectInsideNet(CAnnotationList &selection, CAnnotationList &objects);
    void ShowNet(const CPoint &from, const CPoint &to);
    void HideNet();

    bool m_bNetShown = false;
    CRect m_rcNet;
};
