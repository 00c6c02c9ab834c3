/*
 * Tests for building dash patterns and for the walker that turns MoveTo and LineTo calls into
 * dashes sent to a LineSink. BuildPattern fills an array of alternating on and off lengths from a
 * style, a pen kind and a unit. CPatternLine walks each segment along its major axis. It emits
 * LineTo for on stretches and MoveTo to jump over gaps, and keeps its place in the pattern across
 * corners until MoveTo restarts it. RecordingSink checks the calls; PainterLineSink checks real
 * pixels.
 */
#include "annotate/PatternLine.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes every call down as "M x,y" or "L x,y".
class RecordingSink : public LineSink {
public:
    void MoveTo(int x, int y) override { calls.push_back("M" + std::to_string(x) + "," + std::to_string(y)); }
    void LineTo(int x, int y) override { calls.push_back("L" + std::to_string(x) + "," + std::to_string(y)); }
    std::vector<std::string> calls;
};

// One row of the BuildPattern table.
struct BuildCase {
    int style;
    bool roundPen;
    // Entries are multiples of the unit, except round-pen dots, which are 1.
    std::vector<int> expected; // unit 4
};

TEST(PatternLine, BuildPatternTable)
{
    // Style 0 is solid (no entries). Styles 1 and 2 are a dash or a dot with gap 4. Styles 3 to 5
    // add one to three dots. Styles 6 to 9 repeat the set with gap 8. Larger values take the
    // longest form.
    const BuildCase cases[] = {
        {0, false, {}},
        {1, false, {12, 4}},
        {2, false, {4, 4}},
        {3, false, {12, 4, 4, 4}},
        {4, false, {12, 4, 4, 4, 4, 4}},
        {5, false, {12, 4, 4, 4, 4, 4, 4, 4}},
        {6, false, {12, 8}},
        {7, false, {4, 8}},
        {8, false, {12, 8, 4, 8}},
        {9, false, {12, 8, 4, 8, 4, 8}},
        {42, false, {12, 8, 4, 8, 4, 8, 4, 8}},
        {-1, false, {12, 8, 4, 8, 4, 8, 4, 8}}, // compared as unsigned: doubled gaps
        {1, true, {8, 8}},
        {2, true, {1, 8}},
        {7, true, {1, 16}},
    };
    for (const BuildCase &c : cases) {
        // Only the first count entries are compared, so the zero fill just keeps the array
        // defined.
        int pattern[CPatternLine::kMaxEntries] = {};
        const int count = CPatternLine::BuildPattern(pattern, c.roundPen, 4, c.style);
        EXPECT_EQ(std::vector<int>(pattern, pattern + count), c.expected) << "style " << c.style;
    }
}

struct WalkCase {
    const char *name;
    int style;
    bool roundPen;
    std::vector<std::pair<int, int>> lineTos; // after MoveTo(0, 0)
    std::vector<std::string> expected;
};

class WalkCases : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkCases, Calls)
{
    const WalkCase &c = GetParam();
    int pattern[CPatternLine::kMaxEntries];
    const int count = CPatternLine::BuildPattern(pattern, c.roundPen, 4, c.style);
    RecordingSink sink;
    CPatternLine line(&sink, pattern, count);
    line.MoveTo(0, 0);
    for (const auto &p : c.lineTos)
        line.LineTo(p.first, p.second);
    EXPECT_EQ(sink.calls, c.expected);
}

// Example DashTwelveGapFour: draw 0..12, skip to 16, draw to 28, skip to 32, then draw the cut-off
// dash to 40. In ShallowSlope x is the major axis, so the dash ends at x 12, y 12*4/16 = 3. In
// ContinuesAcrossCorner, 8 pixels of the dash fall on the first segment, the other 4 on the
// vertical one, then the gap ends at (8, 8).
INSTANTIATE_TEST_SUITE_P(
    PatternLine, WalkCases,
    ::testing::Values(
        WalkCase{"SolidIsOneLine", 0, false, {{40, 0}}, {"M0,0", "L40,0"}},
        WalkCase{"DashTwelveGapFour", 1, false, {{40, 0}}, {"M0,0", "L12,0", "M16,0", "L28,0", "M32,0", "L40,0"}},
        WalkCase{"RoundPenEightEight", 1, true, {{40, 0}}, {"M0,0", "L8,0", "M16,0", "L24,0", "M32,0", "L40,0"}},
        WalkCase{"RoundPenDots", 2, true, {{20, 0}}, {"M0,0", "L1,0", "M9,0", "L10,0", "M18,0", "L19,0"}},
        WalkCase{"ShorterThanFirstDash", 1, false, {{5, 0}}, {"M0,0", "L5,0"}},
        WalkCase{"EndsWhereGapBegins", 1, false, {{12, 0}}, {"M0,0", "L12,0"}},
        WalkCase{"EndsInsideGap", 1, false, {{14, 0}}, {"M0,0", "L12,0"}},
        WalkCase{"Vertical", 1, false, {{0, -20}}, {"M0,0", "L0,-12", "M0,-16", "L0,-20"}},
        WalkCase{"DiagonalCountsMajorAxis", 1, false, {{20, 20}}, {"M0,0", "L12,12", "M16,16", "L20,20"}},
        WalkCase{"ShallowSlope", 1, false, {{16, 4}}, {"M0,0", "L12,3", "M16,4"}},
        WalkCase{"ContinuesAcrossCorner", 1, false, {{8, 0}, {8, 8}}, {"M0,0", "L8,0", "L8,4", "M8,8"}},
        WalkCase{"ZeroLengthInDash", 1, false, {{0, 0}}, {"M0,0", "L0,0"}},
        WalkCase{"ZeroLengthInGap", 1, false, {{14, 0}, {14, 0}}, {"M0,0", "L12,0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PatternLine, MoveToRestartsThePattern)
{
    int pattern[CPatternLine::kMaxEntries];
    const int count = CPatternLine::BuildPattern(pattern, false, 4, 1);
    RecordingSink sink;
    CPatternLine line(&sink, pattern, count);
    line.MoveTo(0, 0);
    // This segment stops 2 pixels into the first gap.
    line.LineTo(14, 0); // ends in a gap
    line.MoveTo(0, 10);
    // MoveTo puts the pattern back at the start of the dash, so drawing starts at once.
    line.LineTo(5, 10); // starts drawing again at once
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"M0,0", "L12,0", "M0,10", "L5,10"}));
}

TEST(PatternLine, SetPatternReplacesAndBadEntriesCountAsOnePixel)
{
    RecordingSink sink;
    // A null pattern with count 0 draws solid.
    CPatternLine line(&sink, nullptr, 0);
    line.MoveTo(0, 0);
    line.LineTo(3, 0);
    const int broken[] = {0, -5};
    // Entries 0 and -5 act as 1 pixel each: draw 1, skip 1, draw 1.
    line.SetPattern(broken, 2);
    line.MoveTo(0, 0);
    line.LineTo(3, 0);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"M0,0", "L3,0", "M0,0", "L1,0", "M2,0", "L3,0"}));
}

// Pixels of row y that carry the colour.
std::string rowPattern(const QImage &image, int y, int from, int to, QColor colour)
{
    // Gives '#' for pixels exactly equal to the colour and '.' for any others.
    std::string s;
    for (int x = from; x < to; ++x)
        s += image.pixelColor(x, y) == colour ? '#' : '.';
    return s;
}

TEST(PatternLine, PaintedDashesHaveGaps)
{
    QImage image(60, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        // A flat cap keeps dash ends from spreading into the gaps.
        painter.setPen(QPen(Qt::green, 1, Qt::SolidLine, Qt::FlatCap));
        int pattern[CPatternLine::kMaxEntries];
        const int count = CPatternLine::BuildPattern(pattern, false, 4, 1);
        PainterLineSink sink(painter);
        CPatternLine line(&sink, pattern, count);
        line.MoveTo(0, 5);
        line.LineTo(40, 5);
    }
    // Pixels 40 and 41 stay black, so the end point of the last dash is not painted.
    EXPECT_EQ(rowPattern(image, 5, 0, 42, Qt::green), "############....############....########..");
    // The row above stays black, which shows the pen is one pixel wide.
    EXPECT_EQ(rowPattern(image, 4, 0, 42, Qt::green), std::string(42, '.'));
}

} // namespace
