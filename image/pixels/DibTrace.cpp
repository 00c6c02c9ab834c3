// Outline of the region around a seed pixel of an 8-bit CDib, for the traced-region annotation.

#include "image/geometry/FloatGeometry.h"
#include "image/pixels/Dib.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A pixel belongs to the outline when it differs from the seed by this much or more.
constexpr int kEdgeContrast = 50;

// Neighbour steps in image coordinates (y downward), clockwise from up-left.
constexpr CPoint kSteps[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
constexpr int kUp = 1;

class EdgeTest {
public:
    EdgeTest(const std::uint8_t *bits, int width, int height, int stride, int seedX, int seedY)
        : m_bits(bits), m_width(width), m_height(height), m_stride(stride), m_seed(valueAt(seedX, seedY))
    {
    }

    // Pixels outside the bitmap are never edge pixels, so the trace never leaves it.
    bool isEdge(CPoint p) const
    {
        if (p.x < 0 || p.x >= m_width || p.y < 0 || p.y >= m_height)
            return false;
        return std::abs(valueAt(p.x, p.y) - m_seed) >= kEdgeContrast;
    }

private:
    int valueAt(int x, int y) const { return m_bits[std::size_t(m_height - 1 - y) * m_stride + x]; }

    const std::uint8_t *m_bits;
    int m_width;
    int m_height;
    int m_stride;
    int m_seed;
};

} // namespace

int CDib::TraceRegion(int x, int y, CFloatPoint *pOutline, int nMaxPoints) const
{
    if (!m_pBits || m_nBitCount != 8 || !pOutline || nMaxPoints < 1)
        return 0;
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight)
        return 0;
    const EdgeTest edge(m_pBits.get(), m_nWidth, m_nHeight, GetStride(), x, y);

    CPoint start(x, y);
    while (start.y < m_nHeight && !edge.isEdge(start))
        ++start.y;
    if (start.y == m_nHeight)
        return 0;

    // Each step depends only on the point and the direction, so after 8 x width x height steps
    // without reaching the start the walk is going round a loop that never will.
    const long long stepLimit = 8LL * m_nWidth * m_nHeight;
    const int capacity = int(std::min<long long>(nMaxPoints, stepLimit + 1));

    int count = 0;
    pOutline[count++] = CFloatPoint(float(start.x), float(start.y));
    CPoint current = start;
    // The search starts from the region pixel just above the start point, so the walk keeps the
    // region on one side; starting up-left can step straight onto background and circle there.
    int direction = kUp;
    while (count < capacity) {
        int turns = 0;
        while (!edge.isEdge(current + kSteps[direction])) {
            direction = (direction + 1) % 8;
            if (++turns == 8)
                return count; // an isolated pixel: no neighbour to follow
        }
        current = current + kSteps[direction];
        pOutline[count++] = CFloatPoint(float(current.x), float(current.y));
        if (current == start)
            break;
        direction = (direction + 6) % 8;
    }
    return count;
}
