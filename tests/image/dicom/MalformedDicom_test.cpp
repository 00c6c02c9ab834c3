// Damaged DICOM files answer a clear false from the header reader and the image load, or load and
// render every frame; never a crash, an over-read (the sanitizer build checks), a hang or a huge
// allocation. The files are assembled byte by byte: the toolkit would refuse to write most of them.
// Frame counts that promise more than the pixel data holds are in DicomLoadHazard_test.

#include "image/dicom/DicomCodecs.h"
#include "image/dicom/DicomImage.h"
#include "image/dicom/DicomInfo.h"
#include "tests/support/DicomBytes.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr char kExplicitLittle[] = "1.2.840.10008.1.2.1";
constexpr char kRle[] = "1.2.840.10008.1.2.5";
constexpr char kJpegBaseline[] = "1.2.840.10008.1.2.4.50";
constexpr char kJpegLsLossless[] = "1.2.840.10008.1.2.4.80";

// Frames rendered per loaded file: enough to reach every path, few enough to stay quick.
constexpr unsigned long kFramesRendered = 4;

// Encodes a 16-bit value as two bytes, low byte first, as explicit little endian stores it; for
// example 0x1234 gives 0x34 then 0x12.
std::string U16(std::uint16_t v)
{
    return std::string{char(v & 0xFF), char(v >> 8)};
}

std::string U32(std::uint32_t v)
{
    // Low half first, so 0x00010002 gives the bytes 02 00 01 00.
    return U16(std::uint16_t(v & 0xFFFF)) + U16(std::uint16_t(v >> 16));
}

// Each int becomes one char, so callers keep every value within 0 to 255; JpegLs splits rows and
// columns into high and low bytes for this reason.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

using Tag = std::pair<std::uint16_t, std::uint16_t>;
// One element's value: its value representation and its bytes, exactly as written into the
// dataset.
struct Value {
    std::string vr;
    std::string bytes; // as stored; an empty vr removes the element
};
using Elements = std::map<Tag, Value>;

// An unsigned short element of one value, two bytes long.
Value Us(std::uint16_t v)
{
    return {"US", U16(v)};
}
Value Text(const char *vr, const std::string &text)
{
    return {vr, text};
}
// Written over a tag through With, this makes Dataset skip the element, so the element is left out
// of the file.
const Value kRemoved{"", ""};

// An 8 x 8 8-bit monochrome image with 64 bytes of native pixel data.
Elements GoodImage()
{
    // Keyed by (group, element), so std::map keeps the elements in ascending tag order; the 64
    // pixel bytes are exactly 8 rows times 8 columns times one byte.
    return {{{0x0008, 0x0016}, Text("UI", "1.2.840.10008.5.1.4.1.1.7")},
            {{0x0008, 0x0018}, Text("UI", "1.2.3.4.5.6.7.9")},
            {{0x0028, 0x0002}, Us(1)},
            {{0x0028, 0x0004}, Text("CS", "MONOCHROME2")},
            {{0x0028, 0x0010}, Us(8)},
            {{0x0028, 0x0011}, Us(8)},
            {{0x0028, 0x0100}, Us(8)},
            {{0x0028, 0x0101}, Us(8)},
            {{0x0028, 0x0102}, Us(7)},
            {{0x0028, 0x0103}, Us(0)},
            {{0x7FE0, 0x0010}, {"OB", std::string(64, '\x40')}}};
}

// The elements in tag order; pixel data given as raw bytes (encapsulated) goes last as it is.
std::string Dataset(const Elements &elements, const std::string &encapsulatedPixelData = std::string())
{
    // The pair keys compare group first, then element, so this loop writes the elements in the
    // ascending order a dataset needs.
    DicomBytes out;
    for (const auto &[tag, value] : elements)
        if (!value.vr.empty())
            out.Element(tag.first, tag.second, value.vr.c_str(), value.bytes);
    // Encapsulated pixel data is appended after all the elements; it is only correct while no
    // element has a tag above the pixel data's.
    return out.Bytes() + encapsulatedPixelData;
}

// Takes the elements by value and overwrites or inserts each change; if a tag appears twice in the
// changes, the later one wins.
Elements With(Elements elements, std::initializer_list<std::pair<Tag, Value>> changes)
{
    for (const auto &[tag, value] : changes)
        elements[tag] = value;
    return elements;
}

// A complete explicit little endian file: the good image with the changes applied, under a file
// meta header.
std::string NativeFile(std::initializer_list<std::pair<Tag, Value>> changes)
{
    return FileWithMetaHeader(kExplicitLittle, Dataset(With(GoodImage(), changes)));
}

std::string EncapsulatedFile(const char *transferSyntax, const std::vector<std::string> &fragments,
                             std::initializer_list<std::pair<Tag, Value>> changes = {})
{
    // Removes the native pixel data, so the encapsulated pixel data appended by Dataset is the
    // only pixel data element.
    Elements elements = With(GoodImage(), changes);
    elements[{0x7FE0, 0x0010}] = kRemoved;
    // Each fragment becomes one item; an empty list yields encapsulated pixel data with no
    // fragment items at all, which is the RleNoFragment case.
    std::string items;
    for (const std::string &f : fragments)
        items += DicomBytes::Fragment(f);
    DicomBytes pixels;
    pixels.EncapsulatedPixelData(items);
    return FileWithMetaHeader(transferSyntax, Dataset(elements, pixels.Bytes()));
}

// An RLE fragment: the 64-byte header (segment count, 15 offsets) and the segments' bytes.
std::string RleFragment(std::uint32_t segments, std::vector<std::uint32_t> offsets, const std::string &data)
{
    // Pads missing offsets with zeros and drops any beyond 15. The header is then 4 + 15 * 4 = 64
    // bytes, so an offset of 64 points at the first byte of data.
    offsets.resize(15, 0);
    std::string header = U32(segments);
    for (std::uint32_t o : offsets)
        header += U32(o);
    return header + data;
}

// A JPEG-LS codestream: SOI, SOF55 (precision, rows, columns, components), an optional LSE
// preset segment, SOS (components, NEAR, interleave), the scan bytes, EOI.
std::string JpegLs(int precision, int rows, int columns, int components, int nearLossless, int interleave,
                   const std::string &preset = std::string(), const std::string &scan = std::string(32, '\x55'))
{
    // The SOF55 marker and its length of 8 + 3 per component, for example 11 for one component;
    // rows and columns are split into high and low bytes, so 4096 gives 0x10, 0x00.
    std::string sof = Bytes({0xFF, 0xF7}) + Bytes({0, 8 + 3 * components, precision, rows >> 8, rows & 0xFF,
                                                   columns >> 8, columns & 0xFF, components});
    // Per component: its id, sampling factors 0x11, and table 0.
    for (int c = 1; c <= components; ++c)
        sof += Bytes({c, 0x11, 0});
    // The SOS marker, its length of 6 + 2 per component, and the component count.
    std::string sos = Bytes({0xFF, 0xDA, 0, 6 + 2 * components, components});
    for (int c = 1; c <= components; ++c)
        sos += Bytes({c, 0});
    // NEAR and the interleave mode as given, then a zero byte.
    sos += Bytes({nearLossless, interleave, 0});
    // The preset segment, if any, sits between the frame header and the scan header.
    return Bytes({0xFF, 0xD8}) + sof + preset + sos + scan + Bytes({0xFF, 0xD9});
}

// The first frame's codestream of a real JPEG file.
std::string FirstJpegFrame(const char *name)
{
    // Returns an empty string if any step fails, from loading the file to reading the fragment's
    // bytes.
    DcmFileFormat file;
    if (file.loadFile(QFile::encodeName(pydicomFile(name)).constData()).bad())
        return std::string();
    DcmElement *element = nullptr;
    if (file.getDataset()->findAndGetElement(DCM_PixelData, element).bad())
        return std::string();
    auto *pixels = static_cast<DcmPixelData *>(element);
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter *parameter = nullptr;
    // The representation the pixel data was read in; asking for this same representation returns
    // the fragments as stored in the file.
    pixels->getOriginalRepresentationKey(xfer, parameter);
    DcmPixelSequence *sequence = nullptr;
    DcmPixelItem *item = nullptr;
    Uint8 *data = nullptr;
    // Item 0 of a pixel sequence is the offset table, so item 1 is the first fragment. A frame
    // that spans several fragments yields only its first part.
    if (pixels->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence ||
        sequence->getItem(item, 1).bad() || item->getUint8Array(data).bad())
        return std::string();
    // Copies the fragment's bytes; the length is the item's value length.
    return std::string(reinterpret_cast<const char *>(data), item->getLength());
}

// The name becomes the test's name, so it must be unique and made of letters, digits and
// underscores only.
struct MalformedCase {
    std::string name;
    std::string bytes;
};

// Called once when the suite is instantiated. Every file is built up front, including the reads of
// the real JPEG files.
std::vector<MalformedCase> Cases()
{
    // Worked sizes: ValueLengthFarPastTheEnd declares 0x7FFFFFF0 bytes but only 4 follow.
    // PixelDataShorterThanTheImage needs 64 * 64 = 4096 bytes and holds 100.
    // PixelDataShortForItsFrames promises 10 frames of 64 bytes, 640 bytes in all, and holds 64.
    // RleSegmentsMoreThanTheImageHas gives three segments for a one-sample 8-bit image, which
    // needs one.
    std::vector<MalformedCase> cases{
        // Lengths.
        {"ValueLengthFarPastTheEnd",
         FileWithMetaHeader(kExplicitLittle,
                            Dataset(GoodImage()) +
                                DicomBytes().ElementWithLength(0x0029, 0x1010, "UT", 0x7FFFFFF0, "abcd").Bytes())},
        {"PixelDataLengthPastTheEnd",
         FileWithMetaHeader(
             kExplicitLittle,
             Dataset(With(GoodImage(), {{{0x7FE0, 0x0010}, kRemoved}})) +
                 DicomBytes().ElementWithLength(0x7FE0, 0x0010, "OB", 0x10000000, std::string(64, 'x')).Bytes())},
        {"PixelDataShorterThanTheImage", NativeFile({{{0x0028, 0x0010}, Us(64)},
                                                     {{0x0028, 0x0011}, Us(64)},
                                                     {{0x7FE0, 0x0010}, {"OB", std::string(100, 'x')}}})},
        {"PixelDataEmpty", NativeFile({{{0x7FE0, 0x0010}, {"OB", ""}}})},
        {"PixelDataShortForItsFrames", NativeFile({{{0x0028, 0x0008}, Text("IS", "10")}})},
        // Bit layout.
        {"HighBitEqualsBitsAllocated", NativeFile({{{0x0028, 0x0102}, Us(8)}})},
        {"HighBitFarAboveBitsAllocated", NativeFile({{{0x0028, 0x0102}, Us(200)}})},
        {"BitsStoredAboveBitsAllocated", NativeFile({{{0x0028, 0x0101}, Us(16)}})},
        {"BitsStoredZero", NativeFile({{{0x0028, 0x0101}, Us(0)}})},
        {"HighBitBelowBitsStored", NativeFile({{{0x0028, 0x0101}, Us(8)}, {{0x0028, 0x0102}, Us(3)}})},
        // Sizes.
        {"RowsZero", NativeFile({{{0x0028, 0x0010}, Us(0)}})},
        {"FramesNegative", NativeFile({{{0x0028, 0x0008}, Text("IS", "-1")}})},
        {"FramesNotANumber", NativeFile({{{0x0028, 0x0008}, Text("IS", "abc")}})},
        // Samples and colour model.
        {"SamplesZero", NativeFile({{{0x0028, 0x0002}, Us(0)}})},
        {"SamplesThreeButMonochrome", NativeFile({{{0x0028, 0x0002}, Us(3)}})},
        {"SamplesTwoHundred", NativeFile({{{0x0028, 0x0002}, Us(200)}})},
        {"RgbWithOneSample", NativeFile({{{0x0028, 0x0004}, Text("CS", "RGB")}})},
        {"RgbWithPlanarConfigurationFive",
         NativeFile({{{0x0028, 0x0002}, Us(3)}, {{0x0028, 0x0004}, Text("CS", "RGB")}, {{0x0028, 0x0006}, Us(5)}})},
        {"PixelRepresentationTwo", NativeFile({{{0x0028, 0x0103}, Us(2)}})},
        {"PhotometricUnknown", NativeFile({{{0x0028, 0x0004}, Text("CS", "HSV")}})},
        // Palette colour.
        {"PaletteDescriptorCountAboveItsData", NativeFile({{{0x0028, 0x0004}, Text("CS", "PALETTE COLOR")},
                                                           {{0x0028, 0x1101}, {"US", U16(256) + U16(0) + U16(16)}},
                                                           {{0x0028, 0x1102}, {"US", U16(256) + U16(0) + U16(16)}},
                                                           {{0x0028, 0x1103}, {"US", U16(256) + U16(0) + U16(16)}},
                                                           {{0x0028, 0x1201}, {"OW", std::string(10, 'r')}},
                                                           {{0x0028, 0x1202}, {"OW", std::string(10, 'g')}},
                                                           {{0x0028, 0x1203}, {"OW", std::string(10, 'b')}}})},
        {"PaletteDescriptorZeroMeansMoreThanItsData", NativeFile({{{0x0028, 0x0004}, Text("CS", "PALETTE COLOR")},
                                                                  {{0x0028, 0x1101}, {"US", U16(0) + U16(0) + U16(16)}},
                                                                  {{0x0028, 0x1102}, {"US", U16(0) + U16(0) + U16(16)}},
                                                                  {{0x0028, 0x1103}, {"US", U16(0) + U16(0) + U16(16)}},
                                                                  {{0x0028, 0x1201}, {"OW", std::string(20, 'r')}},
                                                                  {{0x0028, 0x1202}, {"OW", std::string(20, 'g')}},
                                                                  {{0x0028, 0x1203}, {"OW", std::string(20, 'b')}}})},
        {"PaletteFirstEntryHugeAndBitsOdd", NativeFile({{{0x0028, 0x0004}, Text("CS", "PALETTE COLOR")},
                                                        {{0x0028, 0x1101}, {"US", U16(4) + U16(65535) + U16(3)}},
                                                        {{0x0028, 0x1102}, {"US", U16(4) + U16(65535) + U16(3)}},
                                                        {{0x0028, 0x1103}, {"US", U16(4) + U16(65535) + U16(3)}},
                                                        {{0x0028, 0x1201}, {"OW", std::string(8, 'r')}},
                                                        {{0x0028, 0x1202}, {"OW", std::string(8, 'g')}},
                                                        {{0x0028, 0x1203}, {"OW", std::string(8, 'b')}}})},
        {"PaletteWithoutData", NativeFile({{{0x0028, 0x0004}, Text("CS", "PALETTE COLOR")}})},
        // Overlays.
        {"OverlayLargerThanTheImage", NativeFile({{{0x6000, 0x0010}, Us(4096)},
                                                  {{0x6000, 0x0011}, Us(4096)},
                                                  {{0x6000, 0x0040}, Text("CS", "G")},
                                                  {{0x6000, 0x0050}, {"SS", U16(1) + U16(1)}},
                                                  {{0x6000, 0x0100}, Us(1)},
                                                  {{0x6000, 0x0102}, Us(0)},
                                                  {{0x6000, 0x3000}, {"OW", std::string(8, '\xFF')}}})},
        {"OverlayOriginFarOutside", NativeFile({{{0x6000, 0x0010}, Us(8)},
                                                {{0x6000, 0x0011}, Us(8)},
                                                {{0x6000, 0x0040}, Text("CS", "G")},
                                                {{0x6000, 0x0050}, {"SS", U16(std::uint16_t(-30000)) + U16(30000)}},
                                                {{0x6000, 0x0100}, Us(1)},
                                                {{0x6000, 0x0102}, Us(0)},
                                                {{0x6000, 0x3000}, {"OW", std::string(8, '\xFF')}}})},
        {"OverlayInPixelDataAboveItsBits", NativeFile({{{0x6000, 0x0010}, Us(8)},
                                                       {{0x6000, 0x0011}, Us(8)},
                                                       {{0x6000, 0x0040}, Text("CS", "G")},
                                                       {{0x6000, 0x0050}, {"SS", U16(1) + U16(1)}},
                                                       {{0x6000, 0x0100}, Us(16)},
                                                       {{0x6000, 0x0102}, Us(15)}})},
        {"OverlayFramesPastItsData", NativeFile({{{0x6000, 0x0010}, Us(8)},
                                                 {{0x6000, 0x0011}, Us(8)},
                                                 {{0x6000, 0x0040}, Text("CS", "G")},
                                                 {{0x6000, 0x0050}, {"SS", U16(1) + U16(1)}},
                                                 {{0x6000, 0x0100}, Us(1)},
                                                 {{0x6000, 0x0102}, Us(0)},
                                                 {{0x6000, 0x0015}, Text("IS", "1000")},
                                                 {{0x6000, 0x3000}, {"OW", std::string(8, '\xFF')}}})},
        // Lookup tables and windows.
        {"WindowTextsThatAreNoNumbers",
         NativeFile({{{0x0028, 0x1050}, Text("DS", "abc")}, {{0x0028, 0x1051}, Text("DS", "1e400")}})},
        {"WindowWidthNegative",
         NativeFile({{{0x0028, 0x1050}, Text("DS", "nan")}, {{0x0028, 0x1051}, Text("DS", "-5")}})},
        {"RescaleSlopeZeroAndHuge",
         NativeFile({{{0x0028, 0x1052}, Text("DS", "nan")}, {{0x0028, 0x1053}, Text("DS", "1e308")}})},
        {"ModalityLutDescriptorAboveItsData",
         FileWithMetaHeader(kExplicitLittle, Dataset(With(GoodImage(), {{{0x7FE0, 0x0010}, kRemoved}})) +
                                                 DicomBytes()
                                                     .OpenSequence(0x0028, 0x3000)
                                                     .OpenItem()
                                                     .Element(0x0028, 0x3002, "US", U16(4096) + U16(0) + U16(16))
                                                     .Element(0x0028, 0x3006, "OW", std::string(4, 'l'))
                                                     .CloseItem()
                                                     .CloseSequence()
                                                     .Element(0x7FE0, 0x0010, "OB", std::string(64, '\x40'))
                                                     .Bytes())},
        {"VoiLutDescriptorAboveItsData",
         FileWithMetaHeader(kExplicitLittle, Dataset(With(GoodImage(), {{{0x7FE0, 0x0010}, kRemoved}})) +
                                                 DicomBytes()
                                                     .OpenSequence(0x0028, 0x3010)
                                                     .OpenItem()
                                                     .Element(0x0028, 0x3002, "US", U16(0) + U16(65535) + U16(16))
                                                     .Element(0x0028, 0x3006, "OW", std::string(6, 'l'))
                                                     .CloseItem()
                                                     .CloseSequence()
                                                     .Element(0x7FE0, 0x0010, "OB", std::string(64, '\x40'))
                                                     .Bytes())},
        // RLE.
        {"RleNoSegments", EncapsulatedFile(kRle, {RleFragment(0, {}, std::string(64, '\0'))})},
        {"RleSixteenSegments", EncapsulatedFile(kRle, {RleFragment(16, {64, 70, 80}, std::string(64, '\0'))})},
        {"RleSegmentPastTheFragment", EncapsulatedFile(kRle, {RleFragment(1, {1000}, std::string(16, '\0'))})},
        {"RleSegmentInsideTheHeader", EncapsulatedFile(kRle, {RleFragment(1, {4}, std::string(16, '\0'))})},
        {"RleSegmentsOutOfOrder", EncapsulatedFile(kRle, {RleFragment(2, {100, 64}, std::string(64, '\0'))})},
        {"RleSegmentsMoreThanTheImageHas",
         EncapsulatedFile(kRle, {RleFragment(3, {64, 70, 76}, std::string(20, '\0'))})},
        {"RleLiteralRunPastTheImage",
         EncapsulatedFile(kRle, {RleFragment(1, {64},
                                             std::string(1, '\x7F') + std::string(128, 'a') + std::string(1, '\x7F') +
                                                 std::string(128, 'b'))})},
        {"RleRepeatRunPastTheImage",
         EncapsulatedFile(kRle, {RleFragment(1, {64}, std::string(20, '\x81') + std::string(1, 'c'))})},
        {"RleNoFragment", EncapsulatedFile(kRle, {})},
        // JPEG-LS.
        {"JpegLsZeroColumns", EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 8, 0, 1, 0, 0)})},
        {"JpegLsPrecisionOne", EncapsulatedFile(kJpegLsLossless, {JpegLs(1, 8, 8, 1, 0, 0)})},
        {"JpegLsPrecisionSeventeen", EncapsulatedFile(kJpegLsLossless, {JpegLs(17, 8, 8, 1, 0, 0)})},
        {"JpegLsNearFarAboveItsRange", EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 8, 8, 1, 255, 0)})},
        {"JpegLsInterleaveModeThree", EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 8, 8, 1, 0, 3)})},
        {"JpegLsThreeComponentsForMonochrome", EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 8, 8, 3, 0, 2)})},
        {"JpegLsLargerThanTheDataset", EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 4096, 4096, 1, 0, 0)})},
        {"JpegLsPresetsOutOfOrder",
         EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 8, 8, 1, 0, 0,
                                                   Bytes({0xFF, 0xF8, 0, 13, 1, 0, 0, 0, 200, 0, 100, 0, 50, 0, 0}))})},
        {"JpegLsScanCut", EncapsulatedFile(kJpegLsLossless, {JpegLs(8, 8, 8, 1, 0, 0).substr(0, 30)})},
        // JPEG.
        {"JpegFrameOfAnotherSizeAndColour", EncapsulatedFile(kJpegBaseline, {FirstJpegFrame("SC_rgb_jpeg_dcmtk.dcm")})},
        {"JpegTwelveBitFrameInAnEightBitImage", EncapsulatedFile(kJpegBaseline, {FirstJpegFrame("JPGExtended.dcm")})},
        {"JpegFrameCut", EncapsulatedFile(kJpegBaseline, {FirstJpegFrame("JPEG-lossy.dcm").substr(0, 700)},
                                          {{{0x0028, 0x0010}, Us(1024)},
                                           {{0x0028, 0x0011}, Us(256)},
                                           {{0x0028, 0x0100}, Us(16)},
                                           {{0x0028, 0x0101}, Us(12)},
                                           {{0x0028, 0x0102}, Us(11)}})},
    };
    // Every width sets bits allocated and bits stored alike, covering zero, sub-byte, odd, wide
    // and oversized values; each case is named after its width, for example BitsAllocated12.
    for (int bits : {0, 1, 7, 12, 24, 32, 40, 64, 255}) {
        // The high bit is bits - 1, for example 11 for 12 bits. It is clamped at 0, so the
        // zero-bit case gets high bit 0 and does not wrap to 65535.
        const std::uint16_t high = std::uint16_t(std::max(bits - 1, 0));
        cases.push_back(
            {"BitsAllocated" + std::to_string(bits), NativeFile({{{0x0028, 0x0100}, Us(std::uint16_t(bits))},
                                                                 {{0x0028, 0x0101}, Us(std::uint16_t(bits))},
                                                                 {{0x0028, 0x0102}, Us(high)}})});
    }
    return cases;
}

// Found by argument-dependent lookup; gtest prints only the case name in its messages, not the
// file's bytes.
void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each test gets its own temporary directory, removed with the fixture.
class MalformedDicom : public ::testing::TestWithParam<MalformedCase> {
protected:
    // Runs once, before the suite's first test, so the encapsulated cases reach their decoders.
    static void SetUpTestSuite() { RegisterDicomCodecs(); }
    QTemporaryDir m_dir;
};

// Loads the file with the header reader and the image class; a loaded image renders frames.
void OpenAndRender(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // The header reader is tried on its own first. Its accessors run only after a successful load,
    // and their results are ignored: the only check is that reading them does not crash.
    CDicomInfo info;
    if (info.Load(name.constData())) {
        info.GetPatientName();
        info.GetSliceThickness();
    }
    CDicomImage image;
    // A failed load passes only if it also leaves the image marked invalid.
    if (!image.Load(name.constData())) {
        EXPECT_FALSE(image.IsValid());
        return;
    }
    // Monochrome frames are asked for at 8 bits, all others at 24.
    const int depth = image.IsMonochrome() ? 8 : 24;
    EXPECT_GT(image.GetWidth(), 0);
    EXPECT_GT(image.GetHeight(), 0);
    // A loaded image must render at least its default frame; loading and then failing to render
    // counts as a failure.
    EXPECT_TRUE(image.GetFrameBits(image.GetDefaultFrame(), depth)) << "loaded but renders no frame";
    // Renders at most kFramesRendered frames. A file claiming 10 frames renders frames 0 to 3, and
    // a frame count of 0 renders none here.
    for (unsigned long frame = 0; frame < std::min(image.GetFrameCount(), kFramesRendered); ++frame)
        image.GetFrameBits(frame, depth);
}

TEST_P(MalformedDicom, FailsOrRenders)
{
    // Guards against a case whose builder produced no bytes at all.
    ASSERT_FALSE(GetParam().bytes.empty());
    const QString path = m_dir.filePath("malformed.dcm");
    // Every case writes to the same file name within its own temporary directory.
    WriteBytes(path, GetParam().bytes);
    OpenAndRender(path);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedDicom, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MalformedCase> &info) { return info.param.name; });

// Real files of every encoding cut short at many places.
class TruncatedDicom : public ::testing::TestWithParam<const char *> {
protected:
    // Registered once before this suite's first test, as for MalformedDicom.
    static void SetUpTestSuite() { RegisterDicomCodecs(); }
    QTemporaryDir m_dir;
};

TEST_P(TruncatedDicom, EveryCutFailsOrRenders)
{
    // Reads a file from the test data by name; the test stops if it cannot be opened.
    QFile source(pydicomFile(GetParam()));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    const QString path = m_dir.filePath("cut.dcm");
    std::vector<qsizetype> cuts;
    // Every 7th byte of the first 400, or of the whole file if it is shorter: 0, 7 and so on up to
    // 399, 58 cuts. Cut 0 writes an empty file.
    for (qsizetype cut = 0; cut < std::min<qsizetype>(whole.size(), 400); cut += 7)
        cuts.push_back(cut); // inside the preamble, meta header and first elements
    // 39 evenly spaced cuts, for example 100, 200 up to 3900 for a 4000-byte file. For small files
    // some cuts repeat earlier ones, which only runs them twice.
    for (int step = 1; step < 40; ++step)
        cuts.push_back(whole.size() * step / 40);
    // Drops only the last byte, the cut closest to a whole file.
    cuts.push_back(whole.size() - 1);
    for (qsizetype cut : cuts) {
        // Labels any failure inside this iteration with the cut it came from.
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // Overwrites the same path with the first `cut` bytes of the file.
        WriteBytes(path, std::string(whole.constData(), std::size_t(cut)));
        OpenAndRender(path);
    }
}

// Real files covering implicit and explicit syntaxes, big endian, a file without meta header, RLE,
// JPEG, JPEG-LS, deflate and sequences.
INSTANTIATE_TEST_SUITE_P(Corpus, TruncatedDicom,
                         ::testing::Values("CT_small.dcm", "MR_small_implicit.dcm", "MR_small_bigendian.dcm",
                                           "ExplVR_LitEndNoMeta.dcm", "MR_small_RLE.dcm", "SC_rgb_rle_2frame.dcm",
                                           "JPEG-lossy.dcm", "SC_rgb_jpeg_dcmtk.dcm", "MR_small_jpeg_ls_lossless.dcm",
                                           "image_dfl.dcm", "rtdose.dcm", "nested_priv_SQ.dcm"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             // Keeps the text before the first dot and turns every character other
                             // than letters and digits into an underscore, as gtest names require.
                             // For example, JPEG-lossy.dcm becomes JPEG_lossy.
                             name = name.substr(0, name.find('.'));
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
