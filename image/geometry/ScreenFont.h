#pragma once
// Text drawn into a cell keeps its size relative to the cell wherever the cell is drawn.

#include <QFont>

// `font` with the pixel size it has on the screen. On a printed page the painter is scaled from
// screen pixels to the page; a point size would be resolved at the printer's resolution and then
// scaled up once more.
QFont PixelSizedFont(const QFont &font);
