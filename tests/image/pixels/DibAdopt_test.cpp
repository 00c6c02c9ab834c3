// A bitmap taking over rows rendered elsewhere: the same memory, no copy, and refusals that leave
// both the bitmap and the caller's rows alone.
#include "image/pixels/Dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// Allocates height rows, each StrideOf(width, bitCount) bytes long, and sets every byte, padding
// included, to fill.
std::unique_ptr<std::uint8_t[]> rows(int width, int height, int bitCount, std::uint8_t fill)
{
    // The stride is widened to size_t before the multiply, so the product is computed in size_t.
    const std::size_t size = std::size_t(CDib::StrideOf(width, bitCount)) * height;
    std::unique_ptr<std::uint8_t[]> bits(new std::uint8_t[size]);
    std::fill(bits.get(), bits.get() + size, fill);
    return bits;
}

TEST(DibAdopt, TakesTheRowsOverWithoutCopying)
{
    // Five 8-bit pixels take a stride of 8 bytes, so the expected image size is 8 x 3 = 24.
    auto bits = rows(5, 3, 8, 7);
    const std::uint8_t *memory = bits.get();
    CDib dib;
    ASSERT_TRUE(dib.Adopt(std::move(bits), 5, 3, 8, nullptr, 0));
    // The moved-from pointer is empty, so the bitmap now owns the rows. The matching address on
    // the next check shows nothing was copied.
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(dib.GetBits(), memory);
    EXPECT_EQ(dib.GetWidth(), 5);
    EXPECT_EQ(dib.GetHeight(), 3);
    EXPECT_EQ(dib.GetImageSize(), 8u * 3u);
    // Without a table: a grey ramp and its palette, as Create makes them.
    EXPECT_EQ(dib.GetColorTable()[200].rgbGreen, 200);
    EXPECT_EQ(dib.GetPalette().size(), 256);
}

TEST(DibAdopt, CopiesTheGivenColourTable)
{
    // Entry i holds blue 255 - i and red i, so entry 10 must read blue 245 and red 10.
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = RGBQUAD{std::uint8_t(255 - i), 0, std::uint8_t(i), 0};
    CDib dib;
    ASSERT_TRUE(dib.Adopt(rows(4, 4, 8, 0), 4, 4, 8, table, 0));
    EXPECT_EQ(dib.GetColorTable()[10].rgbBlue, 245);
    EXPECT_EQ(dib.GetColorTable()[10].rgbRed, 10);
    // A different address from the caller's array shows the bitmap keeps its own copy of the
    // table.
    EXPECT_NE(dib.GetColorTable(), table);

    CDib colour;
    ASSERT_TRUE(colour.Adopt(rows(4, 4, 24, 0), 4, 4, 24, nullptr, 0));
    EXPECT_EQ(colour.GetColorTable(), nullptr);
}

// One refused Adopt call: the size and depth claimed, and whether the rows offered are null.
struct Refusal {
    const char *name;
    int width;
    int height;
    int bitCount;
    bool nullBits;
};

class DibAdoptRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(DibAdoptRefuses, KeepsTheBitmapAndLeavesTheRowsToTheCaller)
{
    const Refusal &r = GetParam();
    CDib dib;
    // Starts from a valid 2 x 2 bitmap, so a refusal can be seen to leave that state as it was.
    ASSERT_TRUE(dib.Create(2, 2, 8, nullptr, 0));
    const std::uint8_t *before = dib.GetBits();
    // The rows offered are always 4 x 4 at 24 bits. Only the claimed width, height and depth
    // differ between cases.
    auto bits = r.nullBits ? nullptr : rows(4, 4, 24, 1);
    const std::uint8_t *offered = bits.get();

    EXPECT_FALSE(dib.Adopt(std::move(bits), r.width, r.height, r.bitCount, nullptr, 0));
    // After a refusal the caller's pointer still holds the rows it offered, so ownership stays
    // with the caller.
    EXPECT_EQ(bits.get(), offered);
    EXPECT_EQ(dib.GetBits(), before);
    EXPECT_EQ(dib.GetWidth(), 2);
}

// TooLarge asks for rows of 3 x 2^20 bytes, 2^12 of them: 3 x 2^32 bytes, more than 32 bits can
// count. Sixteen bits per pixel is refused as a depth.
INSTANTIATE_TEST_SUITE_P(Cases, DibAdoptRefuses,
                         ::testing::Values(Refusal{"NoRows", 4, 4, 24, true}, Refusal{"ZeroWidth", 0, 4, 24, false},
                                           Refusal{"NegativeHeight", 4, -1, 24, false},
                                           Refusal{"SixteenBits", 4, 4, 16, false},
                                           Refusal{"TooLarge", 1 << 20, 1 << 12, 24, false}),
                         [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace
