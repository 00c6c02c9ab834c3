/*
 * Tests of the bitmap reader and writer. Each test bitmap is described by a BmpFixture, turned
 * into file bytes by buildBmp, written through TempFiles and loaded into CBmpImage. The image's
 * display rows are then compared pixel by pixel with Qt's reading of the same file. Parameterised
 * suites cover every depth, header size and row order plus mask and short-table variants, with a
 * save-and-reload round trip, and files spoiled in one field each that must be refused without any
 * notifier message. Smaller tests cover failed loads, a frameless image's answers, quiet save
 * failures and JPEG export.
 */
#include "image/formats/BmpImage.h"

#include "platform/Notifier.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// BMP compression codes as written into the info header at offset 30; only these three are used by
// the fixtures and the spoiled cases.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiBitFields = 3;

// What a test bitmap looks like; buildBmp turns it into the bytes of a file.
struct BmpFixture {
    // With width 13 the stored stride at 1, 4, 8, 16, 24 and 32 bits is 4, 8, 16, 28, 40 and 52
    // bytes, so each depth ends its row with padding.
    int width = 13; // odd, so rows need padding at every depth
    int height = 3; // negative: rows stored top row first
    int bitCount = 8;
    // Sizes of 52 and above get the three masks written at 54, and 108 and above get the
    // colour-space field, so header size alone changes the file layout.
    std::uint32_t infoSize = 40; // 40 BITMAPINFOHEADER, 108 V4, 124 V5
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    // Only masks[0] is tested for zero in effectiveMasks, so a fixture sets all three or none.
    std::array<std::uint32_t, 3> masks{}; // red, green, blue; 0: the fixed layout of the bit count
};

// Falls back to 5-5-5 for 16 bits and to 8-8-8 in the low three bytes otherwise; these are the
// layouts the file must be read with when no masks are given.
std::array<std::uint32_t, 3> effectiveMasks(const BmpFixture &f)
{
    if (f.masks[0])
        return f.masks;
    return f.bitCount == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                            : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
}

// Table length in entries: none above 8 bits, colorsUsed when set, else the full 2^bitCount, e.g.
// 16 for a 4-bit file.
int colourCount(const BmpFixture &f)
{
    return f.bitCount > 8 ? 0 : int(f.colorsUsed ? f.colorsUsed : 1u << f.bitCount);
}

// The uint8_t casts wrap the products, giving distinct blue, green, red values per index without a
// range check; the reserved byte stays 0.
RGBQUAD tableEntry(int i)
{
    return RGBQUAD{std::uint8_t(i * 37), std::uint8_t(i * 91 + 50), std::uint8_t(255 - i * 13), 0};
}

// The colour index of pixel (x, y), y counted from the top.
int indexAt(const BmpFixture &f, int x, int y)
{
    // Cycles through the table along x and shifts by two per row, e.g. a 4-bit file with 3 colours
    // gives (5 + 2) % 3 = 1 at (5, 1); colourCount is never 0 here because only depths up to 8
    // call this.
    return (x + 2 * y) % colourCount(f);
}

// Counts trailing zero bits; the loop needs a non-zero mask to end.
int shiftOf(std::uint32_t mask)
{
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    return shift;
}

// A 16- or 32-bit pixel: each channel a level that changes along x and y.
std::uint32_t packedAt(const BmpFixture &f, int x, int y)
{
    // Each channel's value is reduced modulo its mask width, so it always fits its field; with
    // 5-5-5 masks red at (2, 1) is (10 + 11) % 32 = 21, stored as 21 << 10.
    std::uint32_t pixel = 0;
    const auto masks = effectiveMasks(f);
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t maximum = masks[std::size_t(c)] >> shiftOf(masks[std::size_t(c)]);
        pixel |= ((std::uint32_t(x * (5 + c) + y * (11 - c) + 3 * c)) % (maximum + 1))
                 << shiftOf(masks[std::size_t(c)]);
    }
    return pixel;
}

// Writes value little-endian into bytes already present in b; it does not grow the array, so the
// header array is sized to the pixel offset first.
void put(QByteArray &b, int at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((value >> (8 * i)) & 0xFF);
}

// One stored row (image row y from the top) at the fixture's depth.
QByteArray rowBytes(const BmpFixture &f, int y)
{
    // Rows are padded to whole 32-bit words, e.g. 13 pixels at 8 bits take 13 bytes padded to 16.
    const int stride = ((f.width * f.bitCount + 31) / 32) * 4;
    QByteArray row(stride, '\0');
    for (int x = 0; x < f.width; ++x) {
        switch (f.bitCount) {
        case 1:
            // One-bit pixels are packed most significant bit first, so pixel 0 sits in bit 7 of
            // byte 0.
            row[x / 8] = char(row[x / 8] | (indexAt(f, x, y) << (7 - x % 8)));
            break;
        case 4:
            // Even pixels take the high nibble, odd pixels the low one.
            row[x / 2] = char(row[x / 2] | (indexAt(f, x, y) << (x % 2 ? 0 : 4)));
            break;
        case 8:
            row[x] = char(indexAt(f, x, y));
            break;
        case 16:
            put(row, 2 * x, packedAt(f, x, y), 2);
            break;
        case 24:
            // 24-bit rows store blue, green, red; the char casts wrap values above 255.
            row[3 * x] = char(x * 19);           // blue
            row[3 * x + 1] = char(y * 60 + 7);   // green
            row[3 * x + 2] = char((x + y) * 23); // red
            break;
        default:
            // Covers 32 bits; 16 and 32 are the only packed depths the fixtures use.
            put(row, 4 * x, packedAt(f, x, y), 4);
        }
    }
    return row;
}

QByteArray buildBmp(const BmpFixture &f)
{
    const int rows = std::abs(f.height);
    const int colours = colourCount(f);
    // Only a 40-byte header with bit fields has its 12 mask bytes after the header; in V4 and V5
    // headers the masks sit inside the header at 54.
    const int maskBytes = f.compression == kBiBitFields && f.infoSize == 40 ? 12 : 0;
    // Pixel rows start after file header, info header, masks and table; an 8-bit file with a
    // 40-byte header starts its rows at 14 + 40 + 1024 = 1078.
    const int offset = 14 + int(f.infoSize) + maskBytes + 4 * colours;
    const int stride = ((f.width * f.bitCount + 31) / 32) * 4;
    QByteArray b(offset, '\0');
    b[0] = 'B'; // type "BM"
    b[1] = 'M';
    put(b, 2, std::uint32_t(offset + stride * rows), 4); // file size
    put(b, 10, std::uint32_t(offset), 4);                // offset of the pixel rows
    put(b, 14, f.infoSize, 4);                           // info header size
    put(b, 18, std::uint32_t(f.width), 4);               // width
    put(b, 22, std::uint32_t(f.height), 4);              // height, negative for top-down
    put(b, 26, 1, 2);                                    // planes
    put(b, 28, std::uint32_t(f.bitCount), 2);            // bits per pixel
    put(b, 30, f.compression, 4);                        // compression
    put(b, 34, std::uint32_t(stride * rows), 4);         // image size
    // 2835 pixels per metre, written to both resolution fields.
    put(b, 38, 2835, 4);                                 // 72 dpi across
    put(b, 42, 2835, 4);                                 // 72 dpi down
    put(b, 46, f.colorsUsed, 4);                         // colours used
    // Masks are written even for uncompressed files when the header has room, so V4/V5 headers
    // carry the default layout.
    if (f.infoSize >= 52 || maskBytes) {
        const auto masks = effectiveMasks(f);
        put(b, 54, masks[0], 4); // red mask (in the V4/V5 header, or after a 40-byte one)
        put(b, 58, masks[1], 4); // green mask
        put(b, 62, masks[2], 4); // blue mask
    }
    if (f.infoSize >= 108)
        put(b, 70, 0x73524742, 4); // colour space "sRGB"; alpha mask at 66 stays 0
    if (f.infoSize >= 124)
        put(b, 122, 4, 4); // rendering intent: pictures
    for (int i = 0; i < colours; ++i) {
        const RGBQUAD e = tableEntry(i);
        // Table entries are stored blue, green, red, reserved; the reserved byte stays 0 from the
        // array's initial fill.
        const int at = 14 + int(f.infoSize) + maskBytes + 4 * i;
        b[at] = char(e.rgbBlue);
        b[at + 1] = char(e.rgbGreen);
        b[at + 2] = char(e.rgbRed);
    }
    for (int s = 0; s < rows; ++s)
        b.append(rowBytes(f, f.height < 0 ? s : rows - 1 - s));
    return b;
}

// The colour the image shows at (x, y) from the top, read from its display rows.
QRgb shownColour(CBmpImage &image, const FrameBits &bits, int x, int y)
{
    // The display depth follows IsMonochrome: 8-bit indexes into the colour table, or 24-bit
    // blue-green-red triples otherwise.
    const int bitsPerPixel = image.IsMonochrome() ? 8 : 24;
    // Display rows are bottom-up with DIB padding, so row y from the top is row height - 1 - y in
    // the buffer.
    const unsigned char *row =
        bits.get() + std::size_t(image.GetHeight() - 1 - y) * std::size_t(DibStride(image.GetWidth(), bitsPerPixel));
    if (bitsPerPixel == 8) {
        const RGBQUAD &e = image.GetColorTable()[row[x]];
        return qRgb(e.rgbRed, e.rgbGreen, e.rgbBlue);
    }
    return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

// Compares the image with Qt's reading of the same file; masks narrower than 8 bits may round apart.
void expectShownLikeQt(CBmpImage &image, const QString &file, int tolerance)
{
    // Qt's own BMP reader serves as the reference for every pixel of the image.
    const QImage qt(file, "BMP");
    ASSERT_FALSE(qt.isNull()) << "Qt cannot read " << file.toStdString();
    ASSERT_EQ(image.GetWidth(), qt.width());
    ASSERT_EQ(image.GetHeight(), qt.height());
    // Fetches frame bits at the same depth shownColour assumes, so both agree on stride and
    // layout.
    const FrameBits bits = image.GetFrameBits(0, image.IsMonochrome() ? 8 : 24);
    ASSERT_TRUE(bits);
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb ours = shownColour(image, bits, x, y);
            const QRgb theirs = qt.pixel(x, y);
            EXPECT_NEAR(qRed(ours), qRed(theirs), tolerance) << "red at " << x << "," << y;
            EXPECT_NEAR(qGreen(ours), qGreen(theirs), tolerance) << "green at " << x << "," << y;
            EXPECT_NEAR(qBlue(ours), qBlue(theirs), tolerance) << "blue at " << x << "," << y;
        }
}

struct ReadCase {
    std::string label;
    BmpFixture fixture;
};

std::vector<ReadCase> readCases()
{
    // Builds 6 depths by 3 header sizes by 2 row orders, 36 cases, then 5 mask and short-table
    // variants.
    std::vector<ReadCase> cases;
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (std::uint32_t header : {40u, 108u, 124u})
            for (bool topDown : {false, true}) {
                BmpFixture f;
                f.bitCount = bits;
                f.infoSize = header;
                f.height = topDown ? -3 : 3;
                // Labels such as Bits8Header40BottomUp become the test names.
                cases.push_back({"Bits" + std::to_string(bits) + "Header" + std::to_string(header) +
                                     (topDown ? "TopDown" : "BottomUp"),
                                 f});
            }
    BmpFixture f565;
    f565.bitCount = 16;
    // With a 40-byte header this puts the 12 mask bytes after it, so rows start at 66.
    f565.compression = kBiBitFields;
    f565.masks = {0xF800, 0x07E0, 0x001F};
    cases.push_back({"Bits16Masks565AfterHeader", f565});
    BmpFixture v5Masks = f565;
    v5Masks.infoSize = 124;
    v5Masks.height = -3;
    // The same 5-6-5 masks now inside a 124-byte header, with rows stored top first.
    cases.push_back({"Bits16Masks565InV5TopDown", v5Masks});
    BmpFixture swapped;
    swapped.bitCount = 32;
    swapped.compression = kBiBitFields;
    // Red in the low byte and blue in the third, the reverse of the default 32-bit layout.
    swapped.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    cases.push_back({"Bits32SwappedMasks", swapped});
    BmpFixture fewColours;
    fewColours.colorsUsed = 16;
    // A 16-entry table in an 8-bit file: indexes cycle through 0..15 and the table is 64 bytes.
    cases.push_back({"Bits8SixteenColoursUsed", fewColours});
    BmpFixture threeColours;
    threeColours.bitCount = 4;
    threeColours.colorsUsed = 3;
    // Three colours in a 4-bit file, so only indexes 0..2 appear.
    cases.push_back({"Bits4ThreeColoursUsed", threeColours});
    return cases;
}

} // namespace

class BmpReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BmpReading, ShowsWhatQtShowsAndSavesAnEqualFile)
{
    const BmpFixture &f = GetParam().fixture;
    TempFiles files;
    const std::string path = files.write("in.bmp", buildBmp(f));
    CBmpImage image;
    ASSERT_TRUE(image.Load(path.c_str()));
    EXPECT_EQ(image.GetFileName(), OFString(path.c_str()));
    EXPECT_EQ(image.GetWidth(), f.width);
    EXPECT_EQ(image.GetHeight(), std::abs(f.height));
    EXPECT_EQ(image.GetBitCount(), f.bitCount);
    // Every depth up to 8 bits is expected to be shown through a colour table.
    EXPECT_EQ(image.IsMonochrome(), f.bitCount <= 8);
    EXPECT_EQ(image.GetColorTable() != nullptr, f.bitCount <= 8);

    // Qt scales 5- and 6-bit channels by shifting, we to the full 0..255 range.
    const int tolerance = f.bitCount == 16 ? 8 : 0;
    expectShownLikeQt(image, QString::fromStdString(path), tolerance);

    if (f.bitCount <= 8) {
        // Colour indexes come through as stored, row order turned bottom-up.
        const FrameBits bits = image.GetFrameBits(0, 8);
        ASSERT_TRUE(bits);
        const long stride = DibStride(f.width, 8);
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < f.width; ++x)
                ASSERT_EQ(bits[std::size_t((image.GetHeight() - 1 - y) * stride + x)], indexAt(f, x, y));
    }

    const std::string saved = files.path("saved.bmp");
    // Saving frame 0 and loading it back must give the same depth and byte-for-byte the same
    // display rows.
    ASSERT_TRUE(image.SaveFrameAsBmp(saved.c_str(), 0));
    CBmpImage again;
    ASSERT_TRUE(again.Load(saved.c_str()));
    EXPECT_EQ(again.GetBitCount(), f.bitCount);
    // Size of the compared display rows, padded stride times height, at the depth the image is
    // shown at.
    const long size = DibStride(f.width, image.IsMonochrome() ? 8 : 24) * image.GetHeight();
    const FrameBits before = image.GetFrameBits(0, image.IsMonochrome() ? 8 : 24);
    const FrameBits after = again.GetFrameBits(0, image.IsMonochrome() ? 8 : 24);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(0, std::memcmp(before.get(), after.get(), std::size_t(size)));
    expectShownLikeQt(again, QString::fromStdString(saved), tolerance);
}

INSTANTIATE_TEST_SUITE_P(AllDepthsAndHeaders, BmpReading, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<ReadCase> &info) { return info.param.label; });

// Malformed files: each is a good file with one field spoiled, and must be refused.
struct MalformedCase {
    const char *label;
    BmpFixture fixture;
    // Receives the bytes of a good file and damages them in place before they are written.
    std::function<void(QByteArray &)> spoil;
};

namespace {

// Bit-field fixtures get 5-6-5 masks, so the mask cases have masks to spoil.
BmpFixture withBits(int bits, std::uint32_t compression = kBiRgb, std::uint32_t colorsUsed = 0)
{
    BmpFixture f;
    f.bitCount = bits;
    f.compression = compression;
    f.colorsUsed = colorsUsed;
    if (compression == kBiBitFields)
        f.masks = {0xF800, 0x07E0, 0x001F};
    return f;
}

std::vector<MalformedCase> malformedCases()
{
    const BmpFixture eight = withBits(8);
    // Offsets used below: 10 pixel offset, 14 info header size, 18 width, 22 height, 28 bit count,
    // 30 compression, 46 colours used, 54, 58 and 62 the red, green and blue masks.
    return {
        {"Empty", eight, [](QByteArray &b) { b.clear(); }},
        {"ShorterThanFileHeader", eight, [](QByteArray &b) { b.resize(10); }},
        {"NotBM", eight, [](QByteArray &b) { b[0] = 'X'; }},
        {"InfoHeaderCut", eight, [](QByteArray &b) { b.resize(14 + 20); }},
        {"CoreHeader", eight, [](QByteArray &b) { put(b, 14, 12, 4); }},
        {"UnknownHeaderSize", eight, [](QByteArray &b) { put(b, 14, 64, 4); }},
        {"HeaderLargerThanFile", eight,
         [](QByteArray &b) {
             // The header now claims 124 bytes while the file holds only 100.
             put(b, 14, 124, 4);
             b.resize(100);
         }},
        {"WidthZero", eight, [](QByteArray &b) { put(b, 18, 0, 4); }},
        {"WidthNegative", eight, [](QByteArray &b) { put(b, 18, std::uint32_t(-13), 4); }},
        {"WidthHuge", eight, [](QByteArray &b) { put(b, 18, 0x7FFFFFFF, 4); }},
        {"HeightZero", eight, [](QByteArray &b) { put(b, 22, 0, 4); }},
        {"HeightIntMin", eight, [](QByteArray &b) { put(b, 22, std::uint32_t(INT_MIN), 4); }},
        {"HeightHuge", eight, [](QByteArray &b) { put(b, 22, 0x7FFFFFFF, 4); }},
        {"HeightHugeTopDown", eight, [](QByteArray &b) { put(b, 22, std::uint32_t(-0x7FFFFFFF), 4); }},
        {"BitCount2", eight, [](QByteArray &b) { put(b, 28, 2, 2); }},
        {"BitCount0", eight, [](QByteArray &b) { put(b, 28, 0, 2); }},
        {"RunLengthCompressed", eight, [](QByteArray &b) { put(b, 30, kBiRle8, 4); }},
        {"BitFieldsAt24Bits", withBits(24), [](QByteArray &b) { put(b, 30, kBiBitFields, 4); }},
        {"MaskZero", withBits(16, kBiBitFields), [](QByteArray &b) { put(b, 58, 0, 4); }},
        {"MaskNotOneRun", withBits(16, kBiBitFields), [](QByteArray &b) { put(b, 54, 0xF801, 4); }},
        {"MaskPast16Bits", withBits(16, kBiBitFields), [](QByteArray &b) { put(b, 62, 0x1F0000, 4); }},
        {"MasksPastEnd", withBits(16, kBiBitFields), [](QByteArray &b) { b.resize(58); }},
        {"ColoursUsedAboveBits", withBits(4), [](QByteArray &b) { put(b, 46, 17, 4); }},
        {"TablePastEnd", eight, [](QByteArray &b) { b.resize(54 + 100); }},
        {"OffsetPastEnd", eight, [](QByteArray &b) { put(b, 10, std::uint32_t(b.size() + 1), 4); }},
        {"OffsetInsideTable", eight, [](QByteArray &b) { put(b, 10, 54 + 4, 4); }},
        {"OffsetInsideHeader", eight, [](QByteArray &b) { put(b, 10, 20, 4); }},
        {"RowsCut", eight, [](QByteArray &b) { b.chop(1); }},
        {"RowsCut24", withBits(24), [](QByteArray &b) { b.chop(1); }},
        // Colours used 4; the first pixel names colour 4.
        {"IndexPastColoursUsed", withBits(8, kBiRgb, 4), [](QByteArray &b) { b[54 + 16] = 4; }},
        // One colour used; a 1-bit pixel names colour 1.
        {"OneBitIndexPastColours", withBits(1, kBiRgb, 1), [](QByteArray &b) { b[54 + 4] = char(0x80); }},
    };
}

} // namespace

class BmpMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BmpMalformed, IsRefusedQuietly)
{
    TempFiles files;
    CBmpImage control;
    // Loading the unspoilt bytes first shows that the refusal below comes from the spoiled field
    // alone.
    ASSERT_TRUE(control.Load(files.write("good.bmp", buildBmp(GetParam().fixture)).c_str())) << "unspoilt file";
    QByteArray bytes = buildBmp(GetParam().fixture);
    GetParam().spoil(bytes);
    const std::string path = files.write("bad.bmp", bytes);
    RecordingNotifier recorder;
    CBmpImage image;
    EXPECT_FALSE(image.Load(path.c_str()));
    // A refused file leaves no file name, no frame bits and no notifier message behind.
    EXPECT_EQ(image.GetFileName(), OFString());
    EXPECT_FALSE(image.GetFrameBits(0, 8));
    EXPECT_TRUE(recorder.messages.empty());
}

// Each case's label becomes the test name.
INSTANTIATE_TEST_SUITE_P(SpoiltFields, BmpMalformed, ::testing::ValuesIn(malformedCases()),
                         [](const ::testing::TestParamInfo<MalformedCase> &info) {
                             return std::string(info.param.label);
                         });

TEST(BmpImage, PaddingBitsPastTheWidthAreNotColours)
{
    // One colour used and every padding bit set: only the 13 pixels of a row are checked.
    BmpFixture f = withBits(1, kBiRgb, 1);
    QByteArray bytes = buildBmp(f);
    for (int row = 0; row < 3; ++row)
        bytes[54 + 4 + row * 4 + 1] = char(0x07), bytes[54 + 4 + row * 4 + 2] = char(0xFF);
    TempFiles files;
    CBmpImage image;
    EXPECT_TRUE(image.Load(files.write("padded.bmp", bytes).c_str()));
}

TEST(BmpImage, FailedLoadKeepsThePreviousImage)
{
    TempFiles files;
    const std::string good = files.write("good.bmp", buildBmp(withBits(24)));
    QByteArray broken = buildBmp(withBits(24));
    // Removing the last byte cuts the final stored row short.
    broken.chop(1);
    CBmpImage image;
    ASSERT_TRUE(image.Load(good.c_str()));
    EXPECT_FALSE(image.Load(files.write("broken.bmp", broken).c_str()));
    // A missing file must also leave the loaded image in place.
    EXPECT_FALSE(image.Load(files.path("missing.bmp").c_str()));
    EXPECT_EQ(image.GetFileName(), OFString(good.c_str()));
    EXPECT_EQ(image.GetWidth(), 13);
    EXPECT_TRUE(image.GetFrameBits(0, 24));
}

TEST(BmpImage, AnswersOfAFileWithoutFramesOrWindow)
{
    TempFiles files;
    CBmpImage image;
    ASSERT_TRUE(image.Load(files.write("a.bmp", buildBmp(withBits(8))).c_str()));
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetFrameCount(), 1u);
    EXPECT_EQ(image.GetDefaultFrame(), 0u);
    double minimum = -1, maximum = -1, centre = 0, width = 0, a = 0, b = 0, c = 0, d = 0;
    // A bitmap reports a value range of 0..255 and returns 1.
    EXPECT_EQ(image.GetMinMaxValue(&minimum, &maximum, 0), 1);
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(maximum, 255.0);
    EXPECT_FALSE(image.HasWindow());
    EXPECT_FALSE(image.GetStoredWindow(&centre, &width));
    // With no stored window, setting and reading a window both return 0.
    EXPECT_EQ(image.SetWindow(128, 256), 0);
    EXPECT_EQ(image.GetWindow(&centre, &width), 0);
    EXPECT_FALSE(image.GetValueRange(&a, &b, &c, &d));
    EXPECT_TRUE(image.InvertPresentationLut());
    // Frame bits come only at the depth the image is shown at.
    EXPECT_FALSE(image.GetFrameBits(0, 24));
    // The test expects 0 both before and after AddRef.
    EXPECT_EQ(image.Release(), 0u);
    image.AddRef();
    EXPECT_EQ(image.Release(), 0u);
    // After the buffers are freed neither frame bits nor a saved bitmap can be had.
    EXPECT_TRUE(image.FreeBuffers());
    EXPECT_FALSE(image.GetFrameBits(0, 8));
    EXPECT_FALSE(image.SaveFrameAsBmp(files.path("after-free.bmp").c_str(), 0));
}

TEST(BmpImage, SavingFailsQuietlyWhereNoFileCanBeWritten)
{
    TempFiles files;
    RecordingNotifier recorder;
    CBmpImage empty;
    // An image that never loaded has nothing to save.
    EXPECT_FALSE(empty.SaveFrameAsBmp(files.path("never.bmp").c_str(), 0));
    CBmpImage image;
    ASSERT_TRUE(image.Load(files.write("a.bmp", buildBmp(withBits(24))).c_str()));
    // Both writers fail on a missing folder without notifying anyone.
    EXPECT_FALSE(image.SaveFrameAsBmp(files.path("no-such-folder/a.bmp").c_str(), 0));
    EXPECT_FALSE(image.SaveAsJpeg(files.path("no-such-folder/a.jpg").c_str(), 100));
    EXPECT_TRUE(recorder.messages.empty());
}

struct JpegExportCase {
    const char *label;
    BmpFixture fixture;
    bool greyJpeg;
};

class BmpJpegExport : public ::testing::TestWithParam<JpegExportCase> {};

TEST_P(BmpJpegExport, WritesAJpegQtReads)
{
    TempFiles files;
    CBmpImage image;
    ASSERT_TRUE(image.Load(files.write("in.bmp", buildBmp(GetParam().fixture)).c_str()));
    const std::string jpeg = files.path("out.jpg");
    ASSERT_TRUE(image.SaveAsJpeg(jpeg.c_str(), 100));
    const QImage qt(QString::fromStdString(jpeg), "JPEG");
    ASSERT_FALSE(qt.isNull());
    EXPECT_EQ(qt.width(), image.GetWidth());
    EXPECT_EQ(qt.height(), image.GetHeight());
    // None of these fixtures has a grey table, so all must give colour JPEGs.
    EXPECT_EQ(qt.format() == QImage::Format_Grayscale8, GetParam().greyJpeg);
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpJpegExport,
                         ::testing::Values(JpegExportCase{"ColourTable", withBits(8), false},
                                           JpegExportCase{"TrueColour", withBits(24), false},
                                           JpegExportCase{"Packed16", withBits(16), false}),
                         [](const ::testing::TestParamInfo<JpegExportCase> &info) {
                             return std::string(info.param.label);
                         });

TEST(BmpImage, GreyTableExportsAGreyscaleJpeg)
{
    // An 8-bit file whose table is a grey ramp.
    QByteArray bytes = buildBmp(withBits(8));
    // Replaces the 256 table entries, blue, green and red at 54 + 4i, with grey level i.
    for (int i = 0; i < 256; ++i)
        bytes[54 + 4 * i] = bytes[54 + 4 * i + 1] = bytes[54 + 4 * i + 2] = char(i);
    TempFiles files;
    CBmpImage image;
    ASSERT_TRUE(image.Load(files.write("grey.bmp", bytes).c_str()));
    const std::string jpeg = files.path("grey.jpg");
    ASSERT_TRUE(image.SaveAsJpeg(jpeg.c_str(), 90));
    const QImage qt(QString::fromStdString(jpeg), "JPEG");
    // A grey table must export as an 8-bit greyscale JPEG of the same 13 by 3 size.
    EXPECT_EQ(qt.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qt.size(), QSize(13, 3));
}
