#pragma once
// Dashed and dotted lines drawn piece by piece with a solid pen: the walk steps along the line pixel
// by pixel and issues moves and lines so that only the drawn entries of the pattern appear.

#include "platform/WinTypes.h"

#include <vector>

class QPainter;

// Where the pieces go: a current point that MoveTo sets and LineTo draws from. As with GDI, a
// line covers its start pixel and stops short of its end pixel.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};

// Draws the pieces with the painter's current pen.
class PainterLineSink : public LineSink {
public:
    explicit PainterLineSink(QPainter &painter) : m_painter(painter) {}
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    QPainter &m_painter;
    CPoint m_current;
};

class CPatternLine {
public:
    // Most entries a pattern has.
    static constexpr int kMaxEntries = 8;

    // Fills `pattern` (at least kMaxEntries entries) for a line style and unit length in pixels;
    // returns the entry count, 0 for a solid line. Styles 6 and above double the gaps.
    static int BuildPattern(int *pattern, bool roundPen, int unit, int style);

    // Copies the first `count` entries; the sink is not owned.
    CPatternLine(LineSink *sink, const int *pattern, int count);
    void SetPattern(const int *pattern, int count);
    // Restarts the pattern at (x, y).
    void MoveTo(int x, int y);
    // Continues the pattern from the current position to (x, y).
    void LineTo(int x, int y);

private:
    void Restart();
    void AdvanceEntry();

    LineSink *m_sink;
    int m_index = 0;
    int m_remaining = 0;
    std::vector<int> m_pattern; // even entries drawn, odd entries skipped
    CPoint m_position;
};
