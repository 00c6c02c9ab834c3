/*
 * Steps a line pixel by pixel with an integer error term and cuts it into dashes and gaps from a
 * list of pixel counts, passing each visible piece to a LineSink; PainterLineSink draws those
 * pieces with a QPainter. BuildPattern makes the list for a style, SetPattern stores it, and
 * Restart rewinds it. MoveTo restarts the pattern, while consecutive LineTo calls continue one
 * sequence. Even-numbered entries are drawn and odd ones are skipped.
 */
#include "annotate/PatternLine.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

void PainterLineSink::MoveTo(int x, int y)
{
    m_current = CPoint(x, y);
}

void PainterLineSink::LineTo(int x, int y)
{
    const CPoint target(x, y);
    // A move to the current point draws nothing, so empty dashes leave no dot.
    if (target != m_current) {
        // The painter's flat-capped thin pen leaves out the end pixel as GDI does; wide pens end round.
        m_painter.drawLine(QPoint(m_current.x, m_current.y), QPoint(x, y));
    }
    m_current = target;
}

int CPatternLine::BuildPattern(int *pattern, bool roundPen, int unit, int style)
{
    // Example with unit 4: a square pen gives dash 12, dot 4 and gap 4; a round pen gives dash 8,
    // dot 1 and gap 8, since its round ends already lengthen each piece.
    const int dash = roundPen ? 2 * unit : 3 * unit;
    const int dot = roundPen ? 1 : unit;
    int gap = roundPen ? 2 * unit : unit;
    // Styles of 6 and above, and negative styles after the unsigned cast, get doubled gaps. A
    // negative style falls to the default layout.
    if (unsigned(style) >= 6u)
        gap *= 2;

    int count = 0;
    auto add = [&](int length) { pattern[count++] = length; };
    switch (style) {
    // Style 0 adds no entries, so the line is drawn solid.
    case 0:
        break;
    case 1:
    case 6:
        add(dash);
        add(gap);
        break;
    case 2:
    case 7:
        add(dot);
        add(gap);
        break;
    case 3:
    case 8:
        add(dash);
        add(gap);
        add(dot);
        add(gap);
        break;
    case 4:
    case 9:
        add(dash);
        add(gap);
        for (int i = 0; i < 2; ++i) {
            add(dot);
            add(gap);
        }
        break;
    default:
        add(dash);
        add(gap);
        for (int i = 0; i < 3; ++i) {
            add(dot);
            add(gap);
        }
        break;
    }
    return count;
}

CPatternLine::CPatternLine(LineSink *sink, const int *pattern, int count) : m_sink(sink)
{
    SetPattern(pattern, count);
}

void CPatternLine::SetPattern(const int *pattern, int count)
{
    m_pattern.clear();
    // An entry shorter than one pixel would never run out; it counts as one pixel.
    if (pattern != nullptr) {
        for (int i = 0; i < count; ++i)
            m_pattern.push_back(std::max(pattern[i], 1));
    }
    Restart();
}

void CPatternLine::Restart()
{
    m_index = 0;
    // An empty pattern leaves nothing remaining; LineTo then draws solid without counting.
    m_remaining = m_pattern.empty() ? 0 : m_pattern.front();
}

void CPatternLine::MoveTo(int x, int y)
{
    Restart();
    m_position = CPoint(x, y);
    if (m_sink != nullptr)
        m_sink->MoveTo(x, y);
}

void CPatternLine::AdvanceEntry()
{
    // The index wraps around, so the pattern repeats along the line.
    m_index = (m_index + 1) % int(m_pattern.size());
    m_remaining = m_pattern[size_t(m_index)];
    if (m_sink == nullptr)
        return;
    // A gap begins: the finished dash or dot is drawn. A dash begins: the gap is skipped.
    if (m_index % 2 == 1)
        m_sink->LineTo(m_position.x, m_position.y);
    else
        m_sink->MoveTo(m_position.x, m_position.y);
}

void CPatternLine::LineTo(int x, int y)
{
    if (m_pattern.empty()) {
        if (m_sink != nullptr)
            m_sink->LineTo(x, y);
        m_position = CPoint(x, y);
        return;
    }
    const int dx = x - m_position.x;
    const int dy = y - m_position.y;
    // The axis with the larger change is stepped once per pixel, and the other axis follows
    // through the error term.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    int &major = xMajor ? m_position.x : m_position.y;
    int &minor = xMajor ? m_position.y : m_position.x;
    const int majorDelta = xMajor ? dx : dy;
    const int minorDelta = xMajor ? dy : dx;
    const int steps = std::abs(majorDelta);
    const int minorSteps = std::abs(minorDelta);
    const int majorStep = majorDelta < 0 ? -1 : 1;
    const int minorStep = minorDelta < 0 ? -1 : 1;

    // Starting the error at the full step count and stepping the minor axis when it drops to zero
    // or below spreads the minor steps evenly.
    int err = steps;
    for (int i = 0; i < steps; ++i) {
        err -= minorSteps;
        if (err <= 0) {
            minor += minorStep;
            err += steps;
        }
        major += majorStep;
        // An entry ending on a pixel hands control to AdvanceEntry, which draws the finished dash
        // or jumps over the finished gap.
        if (--m_remaining == 0) {
            AdvanceEntry();
            // At the last pixel, AdvanceEntry has already drawn or skipped up to the end point, so
            // nothing is left to do.
            if (i == steps - 1)
                return;
        }
    }
    // A dash still running at the end is drawn up to the end point. Example: pattern 12, 4 over 20
    // pixels draws 0 to 12, skips to 16, then draws 16 to 20 here.
    if (m_index % 2 == 0 && m_sink != nullptr)
        m_sink->LineTo(m_position.x, m_position.y);
}
