/*
 * Tests CCoordMapping, which converts between screen and image coordinates from a zoom, the image
 * size and a screen centre. The cases fit image = (screen - centre) / zoom + size / 2 and its
 * inverse, applied to float points, integer points (truncated toward zero) and rectangles corner
 * by corner; a zoom that is zero, negative or NaN maps as 1. Further tests cover the default
 * fields, SetPixelSpacing's row-then-column order and its known flag, CopyMappingFrom, and the
 * RoundCoord and TruncCoord helpers.
 */
#include "image/geometry/CoordMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets the public fields directly, leaving spacing at its defaults.
CCoordMapping mapping(float zoom, int width, int height, float centreX, float centreY)
{
    CCoordMapping m;
    m.m_fZoom = zoom;
    m.m_nImageWidth = width;
    m.m_nImageHeight = height;
    m.m_fCenterX = centreX;
    m.m_fCenterY = centreY;
    return m;
}

TEST(CoordMapping, Defaults)
{
    const CCoordMapping m;
    EXPECT_FLOAT_EQ(m.m_fZoom, 1.0f);
    EXPECT_EQ(m.m_nImageWidth, 512);
    EXPECT_EQ(m.m_nImageHeight, 512);
    EXPECT_FLOAT_EQ(m.m_fCenterX, 0.0f);
    EXPECT_FLOAT_EQ(m.m_fCenterY, 0.0f);
    EXPECT_FLOAT_EQ(m.m_fSpacingX, 1.0f);
    EXPECT_FLOAT_EQ(m.m_fSpacingY, 1.0f);
    EXPECT_FALSE(m.m_bSpacingKnown);
}

struct MappingCase {
    const char *name;
    float zoom;
    int width;
    int height;
    float centreX;
    float centreY;
    CFloatPoint screen;
    CFloatPoint image;
};

class MappingCases : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MappingCases, BothWaysAndBack)
{
    const MappingCase &c = GetParam();
    const CCoordMapping m = mapping(c.zoom, c.width, c.height, c.centreX, c.centreY);

    CFloatPoint p = c.screen;
    // For example ZoomTwoCorner: x = (-212 - 300) / 2 + 512 / 2 = 0, and y = (-312 - 200) / 2 +
    // 256 = 0.
    m.ScreenToImage(p);
    EXPECT_FLOAT_EQ(p.x, c.image.x);
    EXPECT_FLOAT_EQ(p.y, c.image.y);
    m.ImageToScreen(p);
    // The round trip goes through float division and multiplication, so it is compared within
    // 1e-3, not exactly.
    EXPECT_NEAR(p.x, c.screen.x, 1e-3);
    EXPECT_NEAR(p.y, c.screen.y, 1e-3);

    CFloatPoint q = c.image;
    m.ImageToScreen(q);
    EXPECT_FLOAT_EQ(q.x, c.screen.x);
    EXPECT_FLOAT_EQ(q.y, c.screen.y);

    // A rectangle converts corner by corner, left and right as x, top and bottom as y.
    CFloatRect r(c.screen.x, c.screen.y, c.screen.x + 10 * c.zoom, c.screen.y + 20 * c.zoom);
    m.ScreenToImage(r);
    EXPECT_NEAR(r.left, c.image.x, 1e-3);
    EXPECT_NEAR(r.top, c.image.y, 1e-3);
    EXPECT_NEAR(r.Width(), 10.0f, 1e-3);
    EXPECT_NEAR(r.Height(), 20.0f, 1e-3);
    m.ImageToScreen(r);
    EXPECT_NEAR(r.left, c.screen.x, 1e-3);
    EXPECT_NEAR(r.bottom, c.screen.y + 20 * c.zoom, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    CoordMapping, MappingCases,
    ::testing::Values(MappingCase{"NewMappingOrigin", 1.0f, 512, 512, 0, 0, {0, 0}, {256, 256}},
                      MappingCase{"ZoomTwoCorner", 2.0f, 512, 512, 300, 200, {-212, -312}, {0, 0}},
                      MappingCase{"ZoomTwoCentre", 2.0f, 512, 512, 300, 200, {300, 200}, {256, 256}},
                      MappingCase{"QuarterZoom", 0.25f, 800, 600, 100, 100, {0, 25}, {0, 0}},
                      MappingCase{"FourTimesNonSquare", 4.0f, 256, 128, 400, 300, {404, 298}, {129, 63.5f}},
                      MappingCase{"Fractions", 1.5f, 100, 60, 75.5f, 45.25f, {3.5f, 5.5f}, {2, 3.5f}}),
    [](const auto &info) { return std::string(info.param.name); });

struct IntegerCase {
    const char *name;
    float zoom;
    float centre;
    CPoint screen;
    CPoint image;
};

class IntegerPointCases : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerPointCases, TruncatedTowardZero)
{
    const IntegerCase &c = GetParam();
    const CCoordMapping m = mapping(c.zoom, 512, 512, c.centre, c.centre);
    CPoint p = c.screen;
    m.ScreenToImage(p);
    // Integer points take the same formula, then drop the fraction toward zero, so -1.5 gives -1
    // and -0.5 gives 0, not the floor.
    EXPECT_EQ(p, c.image);
}

INSTANTIATE_TEST_SUITE_P(CoordMapping, IntegerPointCases,
                         ::testing::Values(IntegerCase{"ThirdsTruncated", 3.0f, 0, {10, 10}, {259, 259}}, // 259.33
                                           IntegerCase{"AlmostNextPixel", 2.0f, 0, {-510, -510}, {1, 1}}, // 1.0
                                           IntegerCase{
                                               "NegativeTowardZero", 2.0f, 0, {-515, -513}, {-1, 0}}), // -1.5, -0.5
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CoordMapping, UnusableZoomMapsAsOne)
{
    for (float zoom : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        CCoordMapping m = mapping(zoom, 512, 512, 0, 0);
        CFloatPoint p(0, 0);
        m.ScreenToImage(p);
        EXPECT_TRUE(std::isfinite(p.x));
        // With zoom taken as 1: (0 - 0) / 1 + 256 = 256, finite even for NaN.
        EXPECT_FLOAT_EQ(p.x, 256.0f);
        CPoint q(10, 10);
        m.ScreenToImage(q);
        EXPECT_EQ(q, CPoint(266, 266));
    }
}

TEST(CoordMapping, PixelSpacingRowFirstColumnSecond)
{
    CCoordMapping m;
    m.SetPixelSpacing(0.5f, 0.25f); // row spacing (vertical), column spacing (horizontal)
    EXPECT_FLOAT_EQ(m.m_fSpacingY, 0.5f);
    EXPECT_FLOAT_EQ(m.m_fSpacingX, 0.25f);
    EXPECT_TRUE(m.m_bSpacingKnown);

    // Zero spacing is stored as given but marks the spacing unknown.
    m.SetPixelSpacing(0.0f, 0.0f); // an image without Pixel Spacing
    EXPECT_FLOAT_EQ(m.m_fSpacingY, 0.0f);
    EXPECT_FLOAT_EQ(m.m_fSpacingX, 0.0f);
    EXPECT_FALSE(m.m_bSpacingKnown);

    // One NaN value is enough to mark the spacing unknown.
    m.SetPixelSpacing(0.5f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(m.m_bSpacingKnown);
}

TEST(CoordMapping, CopyMappingTakesEveryField)
{
    CCoordMapping from = mapping(2.5f, 640, 480, 12.0f, 34.0f);
    from.SetPixelSpacing(0.7f, 0.3f);
    CCoordMapping to;
    to.CopyMappingFrom(from);
    CFloatPoint a(5, 6), b(5, 6);
    // Equal screen results for the same image point show zoom, size and centre were all copied.
    EXPECT_EQ(from.ImageToScreen(a), to.ImageToScreen(b));
    EXPECT_FLOAT_EQ(to.m_fSpacingY, 0.7f);
    EXPECT_FLOAT_EQ(to.m_fSpacingX, 0.3f);
    EXPECT_TRUE(to.m_bSpacingKnown);
}

struct RoundCase {
    float value;
    int rounded;
    int truncated;
};

TEST(CoordRounding, AddHalfThenTruncateTowardZero)
{
    const RoundCase cases[] = {
        {2.4f, 2, 2},
        {2.5f, 3, 2},
        {2.6f, 3, 2},
        {-0.4f, 0, 0},
        {-0.6f, 0, 0},
        {-1.2f, 0, -1},
        {-1.7f, -1, -1},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {1e20f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {-1e20f, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
    };
    for (const RoundCase &c : cases) {
        // RoundCoord adds 0.5 then truncates toward zero, so -1.2 becomes -0.7 and then 0, while
        // -1.7 becomes -1.2 and then -1.
        EXPECT_EQ(RoundCoord(c.value), c.rounded) << c.value;
        // NaN maps to 0, and values beyond the int range clamp to its limits in both helpers.
        EXPECT_EQ(TruncCoord(c.value), c.truncated) << c.value;
    }
}

} // namespace
