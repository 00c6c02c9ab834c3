#pragma once
// What an image cell needs of the annotation objects it owns: the mapping it keeps current after
// every change of its view, drawing in window pixels and deletion. The annotation objects (built
// on top of the image engine) implement it, so the engine never depends on them.

#include "image/geometry/CoordMapping.h"
#include "platform/WinTypes.h"

#include <list>

class QFont;
class QPainter;

class CCellAnnotation : public CCoordMapping {
public:
    // Draws in window pixels; `colour` is that of outlines, lines and labels.
    virtual void Draw(QPainter &painter, COLORREF colour, const QFont &labelFont) = 0;
    // Marks the handles of a selected object (state 1 or 2).
    virtual void DrawHandles(QPainter &painter, int state) = 0;
    // Deletes an object made with new that is no longer in any list.
    virtual void Remove() = 0;
};

// A cell's annotation objects in drawing order; the tools add and remove entries directly.
using CAnnotationList = std::list<CCellAnnotation *>;
