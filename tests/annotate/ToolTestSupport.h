#pragma once
// A cell's two annotation lists and a host that records what the tools ask of the view, with
// helpers that feed mouse events to the tool of the current shape the way the view does.

#include "annotate/AnnotationTool.h"
#include "annotate/DrawObj.h"
#include "annotate/DrawRect.h"
#include "annotate/SelectionTool.h"
#include "annotate/ToolContext.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

// Records repaints, cursors and the texts asked for; answers the text dialog from a queue.
class RecordingHost : public CToolHost {
public:
    struct Answer {
        QString text;
        QFont font;
    };

    void Repaint() override { ++repaints; }
    void RepaintRect(const CRect &rect) override { repaintRects.push_back(rect); }
    void SetCursor(Qt::CursorShape shape) override { cursor = shape; }
    void SetFreehandCursor() override { freehandCursor = true; }
    bool AskText(QString &text, QFont &font) override
    {
        askedTexts.push_back(text);
        askedFonts.push_back(font);
        if (answers.empty())
            return false;
        const std::optional<Answer> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return false;
        text = answer->text;
        font = answer->font;
        return true;
    }

    int repaints = 0;
    std::vector<CRect> repaintRects;
    std::optional<Qt::CursorShape> cursor;
    bool freehandCursor = false;
    std::vector<QString> askedTexts;
    std::vector<QFont> askedFonts;
    std::deque<std::optional<Answer>> answers; // nullopt answers Cancel
};

// The lists of one cell; owns every object left in them.
struct CellLists {
    CAnnotationList selection;
    CAnnotationList objects;

    CellLists() = default;
    CellLists(const CellLists &) = delete;
    CellLists &operator=(const CellLists &) = delete;
    ~CellLists() { Clear(); }

    void Clear()
    {
        selection.clear();
        while (!objects.empty()) {
            CCellAnnotation *object = objects.front();
            objects.pop_front();
            object->Remove();
        }
    }
    // Adds an object the way a cell holds one: drawn last, with the view's mapping.
    template <class T> T *Add(T *object)
    {
        object->m_fZoom = 1.0f;
        object->m_fCenterX = 256.0f;
        object->m_fCenterY = 256.0f;
        objects.push_back(object);
        return object;
    }
    CDrawObj *Object(size_t index) const
    {
        auto it = objects.begin();
        std::advance(it, index);
        return AsDrawObj(*it);
    }
    // Indexes (in the object list) of the selected objects, in selection order.
    std::vector<int> SelectedIndexes() const
    {
        std::vector<int> indexes;
        for (CCellAnnotation *entry : selection) {
            int i = 0;
            for (CCellAnnotation *object : objects) {
                if (object == entry)
                    indexes.push_back(i);
                ++i;
            }
        }
        return indexes;
    }
};

// A rectangle annotation on image pixels (l, t, r, b).
inline CDrawRect *newRect(float l, float t, float r, float b, int kind = CDrawRect::rectangle)
{
    auto *rect = new CDrawRect(CFloatRect(l, t, r, b));
    rect->m_nShape = kind;
    return rect;
}

// Each test has tools of its own (so none is busy and the shape is the selection) and a view in
// which a window pixel is an image pixel (zoom 1, a 512 x 512 bitmap centred at (256, 256)).
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.SetHost(&host);
        SetSpacing(0.0f, 0.0f);
        g_fLastMeasurement = 0.0f;
    }
    void TearDown() override
    {
        context.CancelAll(&cell.selection, &cell.objects);
        context.SetHost(nullptr);
    }

    void SetSpacing(float rowSpacing, float columnSpacing)
    {
        context.SetCellMapping(1.0f, 512, 512, 256.0f, 256.0f, rowSpacing, columnSpacing);
    }
    CAnnotationTool &Tool() { return *context.GetTool(context.m_nShape); }
    static MouseInput At(int x, int y, unsigned flags = 0) { return MouseInput{flags, CPoint(x, y), nullptr, 0}; }

    void Down(int x, int y, unsigned flags = 0)
    {
        Tool().OnLButtonDown(cell.selection, cell.objects, At(x, y, flags | MK_LBUTTON));
    }
    void Move(int x, int y, unsigned flags = 0) { Tool().OnMouseMove(cell.selection, cell.objects, At(x, y, flags)); }
    void Drag(int x, int y, unsigned flags = 0) { Move(x, y, flags | MK_LBUTTON); }
    void Up(int x, int y, unsigned flags = 0) { Tool().OnLButtonUp(cell.selection, cell.objects, At(x, y, flags)); }
    void DoubleClick(int x, int y) { Tool().OnLButtonDblClk(cell.selection, cell.objects, At(x, y, MK_LBUTTON)); }
    // Press, release: a click without a drag.
    void Click(int x, int y, unsigned flags = 0)
    {
        Down(x, y, flags);
        Up(x, y, flags);
    }
    // Press, move to the end in steps, release.
    void DragFromTo(int x0, int y0, int x1, int y1, unsigned flags = 0)
    {
        Down(x0, y0, flags);
        Drag((x0 + x1) / 2, (y0 + y1) / 2, flags);
        Drag(x1, y1, flags);
        Up(x1, y1, flags);
    }

    RecordingHost host;
    CellLists cell;
    CToolContext context;
};
