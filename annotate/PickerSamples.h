#pragma once
// The samples the arrow-style and line-style pickers show, drawn by the code that draws the
// annotations, so a sample looks exactly like the line it sets.

class QPainter;
class QRect;

// A black line across `area`'s middle ending at its right in the head of `style`, drawn as an arrow
// line annotation of width 1 with heads of size 4 would be; nothing for a style outside 0..5.
void DrawArrowSample(QPainter &painter, const QRect &area, int style);

// A black line 3 pixels wide across `area`'s middle in the round-pen dash pattern of `style` with a
// unit of `unit` pixels; nothing for a style outside 0..10.
void DrawLineSample(QPainter &painter, const QRect &area, int style, int unit);
