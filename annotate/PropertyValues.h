#pragma once
// What the annotation property sheet shows and changes, without the sheet: the values loaded from
// an annotation, the bounds they are held to, and how they are written back on OK.

#include "platform/WinTypes.h"

#include <QFont>
#include <QString>

#include <optional>

class CDrawObj;

// Bounds of the numbers the line page takes. An arrow head needs a size to have a direction.
constexpr int kMaxLineWidth = 100;
constexpr int kMinArrowSize = 1;
constexpr int kMaxArrowSize = 100;

struct LineProperties {
    bool transparent = true;
    int lineWidth = 0;
    int startSize = kMinArrowSize;
    int endSize = kMinArrowSize;
    bool roundPen = false;
    int startStyle = 0;
    int endStyle = 0;
    int lineStyle = 0;
    COLORREF lineColour = 0;
    COLORREF fillColour = 0;
    bool arrowsEnabled = false;  // only an arrow line has heads to edit
    bool roundPenEdited = false; // only rectangles, ellipses and lines keep a round-pen flag
};

struct TextProperties {
    QString text;
    int kind = -1; // -1: nothing chosen, the annotation keeps its own
    int secondStyle = -1;
    QFont font;
    bool fontChosen = false; // only a font the user picked replaces the annotation's
};

// The line page's values for any annotation.
LineProperties LoadLineProperties(const CDrawObj &object);
// Writes them back; a width of 0 switches the outline off and keeps the width it had.
void StoreLineProperties(const LineProperties &values, CDrawObj &object);

// The text page's values; nothing for an annotation other than a text.
std::optional<TextProperties> LoadTextProperties(const CDrawObj &object);
// Writes them into a text annotation; others are left alone. The caller regrows the text box.
void StoreTextProperties(const TextProperties &values, CDrawObj &object);

int ClampLineWidth(int width);
int ClampArrowSize(int size);
