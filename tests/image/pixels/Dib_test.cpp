/*
 * Checks CDib end to end: the memory layout that Create gives, the bottom-up row order, how bad
 * sizes are refused with the old bitmap kept, how the colour table is completed, and how the table
 * differs from the palette kept at creation. Most checks go through the DibPixels helpers, which
 * address pixels by row from the top. The drawing tests paint into QImage canvases through
 * QPainter and compare each screen pixel with the colour its source pixel should show. The last
 * suite paints the same bitmap onto an RGB32 target and an RGB888 target and compares the two
 * results.
 */
#include "image/pixels/Dib.h"

#include "tests/image/pixels/DibPixels.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

using namespace dibtest;

namespace {

// Expected layout for one Create call. The stride is the row's byte count rounded up to a multiple
// of 4, and imageSize is stride × height. For example, 5 × 3 at 24 bits is 15 bytes per row,
// padded to 16, so 48 bytes. Indexed depths expect 2^bitCount colours and 24 bits expects none.
struct LayoutCase {
    int width;
    int height;
    int bitCount;
    int stride;
    std::uint32_t imageSize;
    int colours;
};

class DibLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DibLayout, CreateGivesZeroedRowsPaddedToFourBytes)
{
    const LayoutCase c = GetParam();
    const auto ramp = greyRamp();
    CDib dib;
    // The 256-entry ramp is passed with a count of 0, and the 4-bit case still expects 16 colours,
    // so Create takes only as many entries as the depth holds.
    ASSERT_TRUE(dib.Create(c.width, c.height, c.bitCount, c.bitCount == 24 ? nullptr : ramp.data(), 0));
    EXPECT_EQ(dib.GetWidth(), c.width);
    EXPECT_EQ(dib.GetHeight(), c.height);
    EXPECT_EQ(dib.GetBitCount(), c.bitCount);
    EXPECT_EQ(dib.GetStride(), c.stride);
    EXPECT_EQ(dib.GetImageSize(), c.imageSize);
    EXPECT_EQ(dib.GetColorCount(), c.colours);
    // A colour table exists exactly when the depth is indexed.
    EXPECT_EQ(dib.GetColorTable() != nullptr, c.colours > 0);
    EXPECT_EQ(dib.GetPalette().size(), c.colours);
    // Every byte must be zero, including the row padding.
    for (std::uint32_t i = 0; i < dib.GetImageSize(); ++i)
        ASSERT_EQ(dib.GetBits()[i], 0) << "byte " << i;
}

// The last two cases are 1 byte padded to 4 and 8 half-byte pixels filling exactly 4 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, DibLayout,
                         ::testing::Values(LayoutCase{5, 3, 8, 8, 24, 256}, // 5 bytes padded to 8
                                           LayoutCase{5, 3, 24, 16, 48, 0}, // 15 bytes padded to 16
                                           LayoutCase{5, 3, 4, 4, 12, 16},  // 3 bytes padded to 4
                                           LayoutCase{3, 2, 24, 12, 24, 0}, // 9 bytes padded to 12
                                           LayoutCase{4, 2, 24, 12, 24, 0}, // exactly 12
                                           LayoutCase{1, 1, 8, 4, 4, 256}, LayoutCase{8, 1, 4, 4, 4, 16}));

TEST(Dib, BottomRowComesFirstInMemory)
{
    CDib dib;
    // makeIndexed writes through rowFromTop, so the top picture row lands in the second memory
    // row, starting at byte 4.
    makeIndexed(dib, 8, {{1, 2, 3}, {4, 5, 6}});
    // Stride 4: the bottom image row (4 5 6) is memory row 0.
    const std::uint8_t *bits = dib.GetBits();
    EXPECT_EQ(bits[0], 4);
    EXPECT_EQ(bits[2], 6);
    EXPECT_EQ(bits[4], 1);
    EXPECT_EQ(bits[6], 3);
}

TEST(Dib, CreateRefusesWhatItCannotHold)
{
    const auto ramp = greyRamp();
    struct Bad {
        int width, height, bitCount;
    };
    // These are depths the class does not take, zero or negative sizes, and sizes whose byte
    // counts overflow. INT_MAX × 3 bytes does not fit an int, and 65536 × 65536 × 3 is larger than
    // the 32-bit image size.
    const Bad cases[] = {{5, 3, 16}, {5, 3, 32},  {5, 3, 1},   {5, 3, 0},        {0, 3, 8},
                         {5, 0, 8},  {-4, 3, 24}, {5, -1, 24}, {INT_MAX, 2, 24}, {1 << 16, 1 << 16, 24}};
    for (const Bad &bad : cases) {
        CDib dib;
        ASSERT_TRUE(dib.Create(3, 2, 8, ramp.data(), 0));
        // This marker shows that a refused Create neither frees, reallocates nor clears the old
        // bits.
        dib.GetBits()[0] = 77;
        EXPECT_FALSE(dib.Create(bad.width, bad.height, bad.bitCount, ramp.data(), 0))
            << bad.width << "x" << bad.height << "x" << bad.bitCount;
        // The bitmap it had is untouched.
        EXPECT_EQ(dib.GetWidth(), 3);
        EXPECT_EQ(dib.GetBitCount(), 8);
        EXPECT_EQ(dib.GetBits()[0], 77);
    }
}

TEST(Dib, ColourTableIsAlwaysFullLength)
{
    // Entries are blue 10+i, green 20+i, red 30+i, so entry 3 is (13, 23, 33).
    std::vector<RGBQUAD> four(4);
    for (int i = 0; i < 4; ++i)
        four[i] = RGBQUAD{std::uint8_t(10 + i), std::uint8_t(20 + i), std::uint8_t(30 + i), 0};

    CDib shortTable;
    ASSERT_TRUE(shortTable.Create(2, 2, 8, four.data(), 4));
    ASSERT_EQ(shortTable.GetColorCount(), 256);
    EXPECT_EQ(tableEntry(shortTable, 3), Bgr(13, 23, 33));
    EXPECT_EQ(tableEntry(shortTable, 4), Bgr(0, 0, 0)); // completed with black
    EXPECT_EQ(tableEntry(shortTable, 255), Bgr(0, 0, 0));
    // The palette holds QRgb values with red first, so the same entry reads qRgb(33, 23, 13).
    EXPECT_EQ(shortTable.GetPalette()[3], qRgb(33, 23, 13));

    CDib noTable;
    // Without a table, 8 bits gets a grey ramp where entry i is grey i.
    ASSERT_TRUE(noTable.Create(2, 2, 8, nullptr, 0));
    EXPECT_EQ(tableEntry(noTable, 0), Bgr(0, 0, 0));
    EXPECT_EQ(tableEntry(noTable, 200), Bgr(200, 200, 200));

    CDib noTable4;
    // With 4 bits the ramp steps by 17, so entry 1 is 17 and entry 15 is 255.
    ASSERT_TRUE(noTable4.Create(2, 2, 4, nullptr, 0));
    EXPECT_EQ(tableEntry(noTable4, 15), Bgr(255, 255, 255));
    EXPECT_EQ(tableEntry(noTable4, 1), Bgr(17, 17, 17));
}

TEST(Dib, TwentyFourBitsDropTheTableAndPaletteOfAnEarlierBitmap)
{
    const auto ramp = greyRamp();
    CDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 8, ramp.data(), 0));
    // Re-creating the bitmap at 24 bits must release the earlier table and palette.
    ASSERT_TRUE(dib.Create(3, 2, 24, nullptr, 0));
    EXPECT_EQ(dib.GetColorTable(), nullptr);
    EXPECT_EQ(dib.GetColorCount(), 0);
    EXPECT_FALSE(dib.HasPalette());
}

TEST(Dib, PaletteKeepsTheColoursOfCreation)
{
    const auto ramp = greyRamp();
    CDib dib;
    ASSERT_TRUE(dib.Create(3, 2, 8, ramp.data(), 0));
    // Negative rewrites the colour table, so entry 0 turns white, while the palette keeps the
    // black of creation.
    ASSERT_TRUE(dib.Negative());
    EXPECT_EQ(tableEntry(dib, 0), Bgr(255, 255, 255));
    EXPECT_EQ(dib.GetPalette()[0], qRgb(0, 0, 0));

    // CreatePalette refuses a null table and the 24-bit depth. Rebuilding it from the current
    // table brings the palette in line.
    EXPECT_FALSE(dib.CreatePalette(nullptr, 8));
    EXPECT_FALSE(dib.CreatePalette(ramp.data(), 24));
    ASSERT_TRUE(dib.CreatePalette(dib.GetColorTable(), 8));
    EXPECT_EQ(dib.GetPalette()[0], qRgb(255, 255, 255));
}

TEST(Dib, FreeEmptiesEverything)
{
    const auto ramp = greyRamp();
    CDib dib;
    ASSERT_TRUE(dib.Create(5, 3, 8, ramp.data(), 0));
    dib.Free();
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_EQ(dib.GetColorTable(), nullptr);
    EXPECT_FALSE(dib.HasPalette());
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.GetBitCount(), 0);
    EXPECT_EQ(dib.GetImageSize(), 0u);
}

// Drawing target: a black canvas with white-free colours so a misplaced pixel shows.
QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The QPainter lives only for this call, so painting ends before the caller reads the target. The
// tests expect Draw to return the number of source rows drawn.
int drawOnto(QImage &target, const CDib &dib, QRect dest, QRect source)
{
    QPainter painter(&target);
    return dib.Draw(painter, dest.x(), dest.y(), dest.width(), dest.height(), source.x(), source.y(), source.width(),
                    source.height());
}

// A 3x2 picture at each depth, with the colour every pixel should show.
struct DrawCase {
    const char *name;
    int bitCount;
};

class DibDraw : public ::testing::TestWithParam<DrawCase> {
protected:
    void SetUp() override
    {
        // 24-bit pixels each get their own BGR value. Indexed pixels get indices 1 to 6 (1 + x +
        // 3y), which still fit 4 bits, and they map through a table of distinct colours.
        const int bitCount = GetParam().bitCount;
        if (bitCount == 24) {
            ASSERT_TRUE(m_dib.Create(3, 2, 24, nullptr, 0));
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    setBgr(m_dib, x, y, Bgr(10 + x, 100 + 40 * y, 200 + x + 3 * y));
        } else {
            std::vector<RGBQUAD> table(1 << bitCount);
            for (int i = 0; i < int(table.size()); ++i)
                table[i] = RGBQUAD{std::uint8_t(10 + i), std::uint8_t(100 + 10 * i), std::uint8_t(250 - i), 0};
            ASSERT_TRUE(m_dib.Create(3, 2, bitCount, table.data(), 0));
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    setIndex(m_dib, x, y, 1 + x + 3 * y);
        }
    }

    // This turns the stored BGR value, or the table entry of the pixel's index, into a red-first
    // QRgb.
    QRgb expected(int x, int y)
    {
        if (GetParam().bitCount == 24) {
            const auto [b, g, r] = bgrAt(m_dib, x, y);
            return qRgb(r, g, b);
        }
        const auto [b, g, r] = tableEntry(m_dib, index(m_dib, x, y));
        return qRgb(r, g, b);
    }

    CDib m_dib;
};

TEST_P(DibDraw, OneToOneDrawsThePictureUpright)
{
    QImage target = canvas(12, 10);
    // The picture goes at (5, 7) one to one, and both source rows are reported drawn.
    EXPECT_EQ(drawOnto(target, m_dib, QRect(5, 7, 3, 2), QRect(0, 0, 3, 2)), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(target.pixel(5 + x, 7 + y), expected(x, y)) << x << "," << y;
    // These are the pixels just left of, right of, above and below the drawn block, which must
    // stay black.
    EXPECT_EQ(target.pixel(4, 7), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(5, 6), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(5, 9), qRgb(0, 0, 0));
}

TEST_P(DibDraw, StretchingRepeatsPixelsWithoutBlending)
{
    QImage target = canvas(9, 6);
    // A scale of 3 on each axis turns each source pixel into a 3 × 3 block. For example, target
    // (7, 4) shows source (2, 1).
    EXPECT_EQ(drawOnto(target, m_dib, QRect(0, 0, 9, 6), QRect(0, 0, 3, 2)), 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(target.pixel(x, y), expected(x / 3, y / 3)) << x << "," << y;
}

TEST_P(DibDraw, SourceRectangleCountsRowsFromTheTop)
{
    QImage target = canvas(2, 1);
    // Source row 1 is counted from the top, so it is the second picture row (memory row 0). Only
    // that one row is drawn.
    EXPECT_EQ(drawOnto(target, m_dib, QRect(0, 0, 2, 1), QRect(1, 1, 2, 1)), 1);
    EXPECT_EQ(target.pixel(0, 0), expected(1, 1));
    EXPECT_EQ(target.pixel(1, 0), expected(2, 1));
}

INSTANTIATE_TEST_SUITE_P(Depths, DibDraw,
                         ::testing::Values(DrawCase{"bits4", 4}, DrawCase{"bits8", 8}, DrawCase{"bits24", 24}),
                         [](const auto &info) { return std::string(info.param.name); });

// 4 columns by 40 rows, each row's grey level its row number from the top.
void makeRowRamp(CDib &dib)
{
    // Each index matches a grey-ramp entry, so a pixel's grey level gives its source row from the
    // top.
    Rows rows(40, std::vector<int>(4));
    for (int y = 0; y < 40; ++y)
        rows[y].assign(4, y);
    makeIndexed(dib, 8, rows);
}

TEST(DibDrawRows, SourceTopTenHeightTwentyDrawsRowsTenToTwentyNine)
{
    CDib dib;
    makeRowRamp(dib);
    QImage target = canvas(4, 20);
    // Target row y should show source row 10 + y, and all 20 rows count as drawn.
    EXPECT_EQ(drawOnto(target, dib, QRect(0, 0, 4, 20), QRect(0, 10, 4, 20)), 20);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(target.pixel(2, y), qRgb(10 + y, 10 + y, 10 + y)) << y;
}

TEST(DibDrawRows, SourcePastTheBitmapIsClippedKeepingTheScale)
{
    CDib dib;
    makeRowRamp(dib);
    QImage target = canvas(4, 20);
    // Rows 30 to 49 asked for, 30 to 39 exist: they fill the top half of the destination.
    EXPECT_EQ(drawOnto(target, dib, QRect(0, 0, 4, 20), QRect(0, 30, 4, 20)), 10);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(target.pixel(1, y), qRgb(30 + y, 30 + y, 30 + y)) << y;
    // The rows that have no source stay black instead of being stretched to fill the space.
    for (int y = 10; y < 20; ++y)
        EXPECT_EQ(target.pixel(1, y), qRgb(0, 0, 0)) << y;
}

TEST(DibDrawRows, NothingToDrawAnswersZero)
{
    CDib dib;
    QImage target = canvas(4, 4);
    // A CDib with no bits draws nothing.
    EXPECT_EQ(drawOnto(target, dib, QRect(0, 0, 4, 4), QRect(0, 0, 4, 4)), 0); // no bits

    makeRowRamp(dib);
    const QRect dest(0, 0, 4, 4);
    // These are a zero-width source, a source starting below the 40-row bitmap, a source wholly
    // left of column 0, and a zero-width destination.
    EXPECT_EQ(drawOnto(target, dib, dest, QRect(0, 0, 0, 4)), 0);
    EXPECT_EQ(drawOnto(target, dib, dest, QRect(0, 50, 4, 4)), 0);
    EXPECT_EQ(drawOnto(target, dib, dest, QRect(-8, 0, 4, 4)), 0);
    EXPECT_EQ(drawOnto(target, dib, QRect(0, 0, 0, 4), QRect(0, 0, 4, 4)), 0);
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(DibDrawRows, DrawingShowsTheCurrentColourTable)
{
    CDib dib;
    makeRowRamp(dib);
    ASSERT_TRUE(dib.Negative());
    QImage target = canvas(4, 40);
    drawOnto(target, dib, QRect(0, 0, 4, 40), QRect(0, 0, 4, 40));
    // Drawing uses the current colour table, not the palette kept at creation. Index 0 shows 255
    // and index 39 shows 255 − 39 = 216.
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(0, 39), qRgb(216, 216, 216));
}

} // namespace

// Drawing onto a 32-bit image writes the rows directly; any other target goes through Qt. Both must
// put the same source pixel on every screen pixel, at any scale, offset and clip.
struct DirectCase {
    const char *name;
    QRect dest;
    QRect source;
    QPoint offset; // painter translation
    QRect clip;    // empty: none
    // When true, the comparison allows up to 2% of the target pixels to differ.
    bool unevenStretch = false;
};

class DibDrawDirect : public ::testing::TestWithParam<std::tuple<DirectCase, int>> {};

TEST_P(DibDrawDirect, PutsThePixelsQtWouldPut)
{
    const auto &[c, bitCount] = GetParam();
    CDib dib;
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7), 0};
    // 37 × 23 gives padded rows at both depths: 37 bytes rounds up to 40, and 111 bytes rounds up
    // to 112.
    ASSERT_TRUE(dib.Create(37, 23, bitCount, bitCount == 8 ? table.data() : nullptr, 0));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            // Neighbouring pixels get different indices. The 24-bit values peak at 216, 198 and
            // 174, so the casts never wrap.
            if (bitCount == 8)
                setIndex(dib, x, y, (x * 11 + y * 5) % 256);
            else
                setBgr(dib, x, y, Bgr(x * 6, y * 9, (x + y) * 3));
        }
    // The same translation, clip and Draw call are made for each target format. Both results are
    // converted to RGB32 so they can be compared pixel by pixel.
    const auto draw = [&](QImage::Format format) {
        QImage target(120, 90, format);
        target.fill(Qt::black);
        QPainter painter(&target);
        painter.translate(c.offset);
        if (!c.clip.isEmpty())
            painter.setClipRect(c.clip);
        dib.Draw(painter, c.dest.x(), c.dest.y(), c.dest.width(), c.dest.height(), c.source.x(), c.source.y(),
                 c.source.width(), c.source.height());
        // Painting is ended before the target is read and converted.
        painter.end();
        return target.convertToFormat(QImage::Format_RGB32);
    };
    // Where a pixel centre falls next to a source pixel edge, Qt's fixed-point stepping may pick the
    // neighbour: a stretch by an uneven factor is allowed those few single-pixel differences.
    const QImage direct = draw(QImage::Format_RGB32);
    const QImage qt = draw(QImage::Format_RGB888);
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            differing += direct.pixel(x, y) != qt.pixel(x, y) ? 1 : 0;
    // For the 120 × 90 target the uneven allowance is 10800 / 50 = 216 pixels. Every other case
    // must match exactly.
    EXPECT_LE(differing, c.unevenStretch ? direct.width() * direct.height() / 50 : 0);
}

// Enlarged is exactly 3×, OddStretch uses 97/30 and 71/17, and Reduced shrinks to 20 × 13.
// Translated shifts part of the picture above the top, and PastTheEdge reaches x = 171 and y =
// 119, beyond the 120 × 90 target.
const DirectCase kDirectCases[] = {
    {"OneToOne", QRect(3, 4, 37, 23), QRect(0, 0, 37, 23), QPoint(0, 0), QRect()},
    {"Enlarged", QRect(0, 0, 111, 69), QRect(0, 0, 37, 23), QPoint(0, 0), QRect()},
    {"OddStretch", QRect(5, 2, 97, 71), QRect(2, 3, 30, 17), QPoint(0, 0), QRect(), true},
    {"Reduced", QRect(1, 1, 20, 13), QRect(0, 0, 37, 23), QPoint(0, 0), QRect()},
    {"Translated", QRect(0, 0, 74, 46), QRect(0, 0, 37, 23), QPoint(7, -3), QRect()},
    {"Clipped", QRect(0, 0, 111, 69), QRect(0, 0, 37, 23), QPoint(2, 2), QRect(10, 8, 40, 30)},
    {"PastTheEdge", QRect(60, 50, 111, 69), QRect(0, 0, 37, 23), QPoint(0, 0), QRect()},
};

INSTANTIATE_TEST_SUITE_P(Cases, DibDrawDirect,
                         ::testing::Combine(::testing::ValuesIn(kDirectCases), ::testing::Values(8, 24)),
                         [](const auto &info) {
                             // Names come out as, for example, "Clipped_bits24".
                             return std::string(std::get<0>(info.param).name) + "_bits" +
                                    std::to_string(std::get<1>(info.param));
                         });
