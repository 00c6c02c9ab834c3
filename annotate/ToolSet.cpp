// The tools of every shape, made once in the order the shapes are listed; each adds itself to the
// tool list as it is made.

#include "annotate/PolygonTool.h"
#include "annotate/SelectionTool.h"
#include "annotate/ShapeTool.h"

namespace {

struct ToolSet {
    CSelectionTool select;
    CShapeTool line{CAnnotationTool::lineShape};
    CShapeTool rectangle{CAnnotationTool::rectangleShape};
    CShapeTool roundRectangle{CAnnotationTool::roundRectangleShape};
    CShapeTool ellipse{CAnnotationTool::ellipseShape};
    CShapeTool arrow{CAnnotationTool::arrowShape};
    CPolygonTool polygon;
    CAngleTool angle;
    CTraceTool trace;
    CTextTool text;
};

// Made on first use, once the application (and so its default font) exists.
ToolSet& toolSet()
{
    static ToolSet tools;
    return tools;
}

}  // namespace

void EnsureToolsMade()
{
    toolSet();
}

CSelectionTool& SelectionTool()
{
    return toolSet().select;
}
