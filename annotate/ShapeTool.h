#pragma once
// Tools that place one object per press: the shape tool drags lines, rectangles, rounded
// rectangles, ellipses and arrow lines; the text tool asks for a text and places it.

#include "annotate/AnnotationTool.h"

class CShapeTool : public CAnnotationTool {
public:
    // Shape 1 line, 2 rectangle, 3 rounded rectangle, 4 ellipse, 8 arrow line.
    CShapeTool(CToolContext &context, int shape);

    void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
};

class CTextTool : public CShapeTool {
public:
    explicit CTextTool(CToolContext &context);

    void OnLButtonDown(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonDblClk(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnLButtonUp(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
    void OnMouseMove(CAnnotationList &selection, CAnnotationList &objects, const MouseInput &input) override;
};
