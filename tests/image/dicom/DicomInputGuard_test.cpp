// The input guard refuses the two inputs the toolkit cannot survive (sequences nested thousands
// deep, a JPEG frame holding a TEM marker) and lets every real file through.

#include "image/dicom/DicomByteSource.h"
#include "image/dicom/DicomInputGuard.h"
#include "image/files/OpenFile.h"
#include "tests/support/DicomBytes.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcstack.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <zlib.h>

#include <functional>

namespace {

// Transfer syntax UIDs written as the (0002,0010) text of generated meta headers.
constexpr char kImplicitLittle[] = "1.2.840.10008.1.2";
constexpr char kExplicitLittle[] = "1.2.840.10008.1.2.1";
constexpr char kExplicitBig[] = "1.2.840.10008.1.2.2";
// The deflated syntax makes the guard inflate the dataset before it walks it.
constexpr char kDeflated[] = "1.2.840.10008.1.2.1.99";
constexpr char kJpegBaseline[] = "1.2.840.10008.1.2.4.50";

// The frame on which the toolkit's JPEG decoder never returns: SOI, TEM, EOI and two padding bytes.
const std::string kTemFrame("\xFF\xD8\xFF\x01\xFF\xD9\x00\x00", 8);

// The depth at which the toolkit's recursive parser overflows an 8 MB stack.
constexpr int kStackBreakingDepth = 5700;

// Calls the in-memory overload; true means accepted. On refusal the reason is filled, and tests
// search it for a keyword.
bool NestingAccepted(const std::string &bytes, std::string *reason = nullptr)
{
    return CheckDicomNesting(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), reason);
}

// Negative window bits make zlib write raw deflate with no zlib header or checksum, the form the
// deflated transfer syntax stores.
std::string RawDeflate(const std::string &bytes)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // Sizing the output with deflateBound lets one Z_FINISH call finish the stream, which is why
    // Z_STREAM_END is expected; the string is then cut to total_out.
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// ---- nesting ------------------------------------------------------------------------------

struct NestingCase {
    const char *name;
    // Byte order and VR style used for both the image header and the nested sequences.
    DicomEncoding encoding;
    // true gives each sequence and item an explicit length, false gives undefined lengths closed
    // by delimiters.
    bool definedLength;
    bool metaHeader;
};

class DeepNesting : public ::testing::TestWithParam<NestingCase> {
protected:
    // Builds a 4 by 4 image header followed by sequences nested depth deep. Only the explicit
    // encodings are paired with a meta header in the case list, so the UID choice covers just
    // little and big explicit.
    std::string File(int depth) const
    {
        const NestingCase &c = GetParam();
        const std::string dataset = ImageHeader(c.encoding, 4, 4) + NestedSequences(c.encoding, depth, c.definedLength);
        if (!c.metaHeader)
            return dataset;
        return FileWithMetaHeader(c.encoding == DicomEncoding::ExplicitBig ? kExplicitBig : kExplicitLittle, dataset);
    }
};

TEST_P(DeepNesting, StackBreakingDepthIsRefused)
{
    std::string reason;
    // kStackBreakingDepth lies far above the guard's limit, and the refusal must say why with the
    // word "nested".
    EXPECT_FALSE(NestingAccepted(File(kStackBreakingDepth), &reason));
    EXPECT_NE(reason.find("nested"), std::string::npos) << reason;
}

// Exactly kMaxDicomSequenceDepth passes and one level more fails, which pins the boundary for
// every encoding below.
TEST_P(DeepNesting, LimitIsInclusive)
{
    EXPECT_TRUE(NestingAccepted(File(kMaxDicomSequenceDepth)));
    EXPECT_FALSE(NestingAccepted(File(kMaxDicomSequenceDepth + 1)));
}

// Each byte order is tried with defined and undefined lengths, and the bare cases make the guard
// detect the encoding with no meta header to name it.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DeepNesting,
    ::testing::Values(NestingCase{"ExplicitLittleUndefined", DicomEncoding::ExplicitLittle, false, true},
                      NestingCase{"ExplicitLittleDefined", DicomEncoding::ExplicitLittle, true, true},
                      NestingCase{"ExplicitBigUndefined", DicomEncoding::ExplicitBig, false, true},
                      NestingCase{"ExplicitBigDefined", DicomEncoding::ExplicitBig, true, true},
                      NestingCase{"ImplicitBareUndefined", DicomEncoding::ImplicitLittle, false, false},
                      NestingCase{"ImplicitBareDefined", DicomEncoding::ImplicitLittle, true, false},
                      NestingCase{"ImplicitBigBareUndefined", DicomEncoding::ImplicitBig, false, false},
                      NestingCase{"ImplicitBigBareDefined", DicomEncoding::ImplicitBig, true, false},
                      NestingCase{"ExplicitBareUndefined", DicomEncoding::ExplicitLittle, false, false}),
    [](const ::testing::TestParamInfo<NestingCase> &info) { return std::string(info.param.name); });

// Preamble, "DICM" and a meta header written in `encoding` (a little endian one) naming the transfer
// syntax as the bytes given; its group length counts `beyond` bytes past the meta header's end.
std::string MetaHeader(DicomEncoding encoding, const std::string &transferSyntax, std::uint32_t beyond = 0)
{
    // The four meta elements follow the group length in the output; the transfer syntax text goes
    // in unchanged, spaces and all.
    DicomBytes meta(encoding);
    meta.Element(0x0002, 0x0001, "OB", std::string("\0\1", 2))
        .Element(0x0002, 0x0002, "UI", "1.2.840.10008.5.1.4.1.1.7")
        .Element(0x0002, 0x0003, "UI", "1.2.3.4.5.6.7.8")
        .Element(0x0002, 0x0010, "UI", transferSyntax);
    // The group length counts the meta elements after (0002,0000) plus beyond, so a positive
    // beyond pulls the first dataset bytes into the meta group as the toolkit reads it.
    const std::uint32_t n = std::uint32_t(meta.Bytes().size()) + beyond;
    DicomBytes groupLength(encoding);
    // n is written least significant byte first, matching the little-endian encodings this helper
    // is meant for.
    groupLength.Element(0x0002, 0x0000, "UL", std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)});
    // 128 zero bytes of preamble and the "DICM" magic come before the group length.
    return std::string(128, '\0') + "DICM" + groupLength.Bytes() + meta.Bytes();
}

std::string ImplicitImageWith(const std::string &nested)
{
    // A 4 by 4 implicit little-endian image header followed by the given bytes.
    return ImageHeader(DicomEncoding::ImplicitLittle, 4, 4) + nested;
}

// Files the toolkit reads in an encoding other than the plain one of their meta header: the guard
// must walk the reading the toolkit makes.
struct ToolkitReadingCase {
    const char *name;
    // Called twice per case: at depth 3 for the toolkit and at kStackBreakingDepth for the guard.
    std::function<std::string(int depth)> file; // sequences nested depth deep in the reading
    // Compared with getOriginalXfer to prove the case really makes DCMTK switch encodings.
    E_TransferSyntax datasetXfer;               // the toolkit's reading of the dataset
};

class ToolkitReading : public ::testing::TestWithParam<ToolkitReadingCase> {};

// At depth 3 DCMTK reads the file safely; finding Content Sequence proves it built the nested
// sequences in this reading. The guard must then refuse the deep version, so it follows the same
// reading rather than the one the meta header seems to name.
TEST_P(ToolkitReading, NestingTheToolkitBuildsIsRefused)
{
    const ToolkitReadingCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("reading.dcm");
    WriteBytes(path, c.file(3));
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(QFile::encodeName(path).constData()).good());
    EXPECT_EQ(file.getDataset()->getOriginalXfer(), c.datasetXfer);
    DcmStack found;
    EXPECT_TRUE(file.search(DCM_ContentSequence, found).good()) << "the toolkit builds the sequences";

    std::string reason;
    EXPECT_FALSE(NestingAccepted(c.file(kStackBreakingDepth), &reason));
    EXPECT_NE(reason.find("nested"), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolkitReading,
    ::testing::Values(
        ToolkitReadingCase{"BareImplicitBigEndian",
                           [](int depth) {
                               // No meta header, and big-endian implicit VR, which DCMTK detects
                               // from the bytes.
                               return ImageHeader(DicomEncoding::ImplicitBig, 4, 4) +
                                      NestedSequences(DicomEncoding::ImplicitBig, depth, false);
                           },
                           EXS_BigEndianImplicit},
        ToolkitReadingCase{"MetaHeaderInImplicitVr",
                           [](int depth) {
                               // The meta header itself is written in implicit VR.
                               return MetaHeader(DicomEncoding::ImplicitLittle, kImplicitLittle) +
                                      ImplicitImageWith(NestedSequences(DicomEncoding::ImplicitLittle, depth, false));
                           },
                           EXS_LittleEndianImplicit},
        // The toolkit also takes a transfer syntax by its own name for it.
        ToolkitReadingCase{"TransferSyntaxByName",
                           [](int depth) {
                               // The transfer syntax is given by DCMTK's own name for it instead
                               // of a UID.
                               return MetaHeader(DicomEncoding::ExplicitLittle, "Little Endian Implicit") +
                                      ImplicitImageWith(NestedSequences(DicomEncoding::ImplicitLittle, depth, false));
                           },
                           EXS_LittleEndianImplicit},
        // It removes white space from UIDs before it compares them.
        ToolkitReadingCase{"TransferSyntaxWithSpaces",
                           [](int depth) {
                               // Leading and trailing spaces around the implicit little-endian
                               // UID.
                               return MetaHeader(DicomEncoding::ExplicitLittle, " 1.2.840.10008.1.2 ") +
                                      ImplicitImageWith(NestedSequences(DicomEncoding::ImplicitLittle, depth, false));
                           },
                           EXS_LittleEndianImplicit},
        // Elements inside the group length are read with the meta header, in its encoding.
        ToolkitReadingCase{"GroupLengthReachesIntoTheDataset",
                           [](int depth) {
                               // The nested sequences sit inside the meta group length, in
                               // explicit VR; the image header after them is implicit.
                               const std::string nested = NestedSequences(DicomEncoding::ExplicitLittle, depth, false);
                               return MetaHeader(DicomEncoding::ExplicitLittle, kImplicitLittle,
                                                 std::uint32_t(nested.size())) +
                                      nested + ImplicitImageWith("");
                           },
                           EXS_LittleEndianImplicit}),
    [](const ::testing::TestParamInfo<ToolkitReadingCase> &info) { return std::string(info.param.name); });

// The path overload reads the file from disk itself.
TEST(DicomNesting, HazardFileOnDiskIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deep.dcm");
    WriteBytes(path, FileWithMetaHeader(kExplicitLittle, ImageHeader(DicomEncoding::ExplicitLittle, 4, 4) +
                                                             NestedSequences(DicomEncoding::ExplicitLittle,
                                                                             kStackBreakingDepth, false)));
    std::string reason;
    EXPECT_FALSE(CheckDicomNesting(QFile::encodeName(path).constData(), &reason));
    EXPECT_NE(reason.find("nested"), std::string::npos) << reason;
}

TEST(DicomNesting, UnknownVrContentIsReadAsImplicit)
{
    // UN of undefined length holds implicit little endian items, whatever the file's encoding.
    DicomBytes outer(DicomEncoding::ExplicitLittle);
    // One undefined-length UN level in explicit VR wraps kMaxDicomSequenceDepth implicit levels,
    // one over the limit in total. The refusal therefore shows that the guard descends into UN
    // content and counts it as implicit.
    outer.OpenSequence(0x0011, 0x1010, "UN").OpenItem();
    const std::string inner = NestedSequences(DicomEncoding::ImplicitLittle, kMaxDicomSequenceDepth, false);
    DicomBytes closing(DicomEncoding::ExplicitLittle);
    closing.CloseItem().CloseSequence();
    EXPECT_FALSE(NestingAccepted(FileWithMetaHeader(kExplicitLittle, outer.Bytes() + inner + closing.Bytes())));
}

TEST(DicomNesting, NestingInsideTheMetaHeaderIsCounted)
{
    DicomBytes meta;
    meta.Raw(NestedSequences(DicomEncoding::ExplicitLittle, kStackBreakingDepth, false));
    // No meta group length is written, so the walker cannot skip the meta group by length.
    std::string bytes = std::string(128, '\0') + "DICM";
    // (0002,0100) holding the nesting, before any dataset element.
    DicomBytes element;
    // (0002,0100) opens a sequence in the default explicit little encoding, and the deep nesting
    // follows inside it. Refusing it shows nesting is counted before any dataset element.
    element.OpenSequence(0x0002, 0x0100).OpenItem();
    bytes += element.Bytes() + NestedSequences(DicomEncoding::ExplicitLittle, kStackBreakingDepth, false);
    EXPECT_FALSE(NestingAccepted(bytes));
}

TEST(DicomNesting, DeflatedDatasetIsInflatedAndWalked)
{
    const std::string deep = ImageHeader(DicomEncoding::ExplicitLittle, 4, 4) +
                             NestedSequences(DicomEncoding::ExplicitLittle, kStackBreakingDepth, false);
    // The deep dataset is refused only after inflation; the shallow one at depth 3 passes, so
    // inflating alone causes no refusal.
    EXPECT_FALSE(NestingAccepted(FileWithMetaHeader(kDeflated, RawDeflate(deep))));
    const std::string shallow =
        ImageHeader(DicomEncoding::ExplicitLittle, 4, 4) + NestedSequences(DicomEncoding::ExplicitLittle, 3, false);
    EXPECT_TRUE(NestingAccepted(FileWithMetaHeader(kDeflated, RawDeflate(shallow))));
}

// The check on a file on disk, keeping what it inflates.
bool CheckKeepingInflated(const std::string &bytes, InflatedDataset &inflated, std::string *reason = nullptr)
{
    // The file lives only for the call; the results stay in inflated.
    QTemporaryDir dir;
    const QString path = dir.filePath("deflated.dcm");
    WriteBytes(path, bytes);
    const OpenFile file(QFile::encodeName(path).constData());
    return CheckDicomNesting(file, reason, &inflated);
}

// An image header and a value of size bytes that do not compress to nothing.
std::string DatasetWithValue(std::size_t size)
{
    // Byte i is the low byte of (i * 7919) >> 5: i = 1 gives 247 and i = 2 gives 494, kept as 238.
    // This spreads values enough that deflate cannot squeeze them to almost nothing.
    std::string value(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        value[i] = char((i * 7919u) >> 5);
    DicomBytes dataset;
    // Written as private element (0011,1000), OB, after a 4 by 4 image header.
    dataset.Raw(ImageHeader(DicomEncoding::ExplicitLittle, 4, 4)).Element(0x0011, 0x1000, "OB", value);
    return dataset.Bytes();
}

TEST(DicomNesting, DeflatedDatasetIsKeptWholeForTheToolkit)
{
    // Small, and larger than the chunks the check inflates ahead by.
    for (const std::size_t size : {std::size_t(16), std::size_t(300'000)}) {
        const std::string dataset = DatasetWithValue(size);
        const std::string deflated = RawDeflate(dataset);
        const std::string file = FileWithMetaHeader(kDeflated, deflated);
        InflatedDataset inflated;
        // The 300000-byte case makes the kept copy grow over several inflate steps.
        ASSERT_TRUE(CheckKeepingInflated(file, inflated)) << size;
        EXPECT_TRUE(inflated.complete) << size;
        // The deflated stream runs to the end of the file, so its start offset is file size minus
        // deflated size.
        EXPECT_EQ(inflated.start, file.size() - deflated.size()) << size;
        EXPECT_EQ(std::string(inflated.bytes.begin(), inflated.bytes.end()), dataset) << size;
    }
}

// Reads 1000 bytes, skips 150000 and reads the rest, so the tail starts at offset 151000. The
// three keep limits cover whole, partial and none.
TEST(InflatingByteSource, KeepsUpToItsLimitAndReadsOnWithoutKeeping)
{
    const std::string data = DatasetWithValue(300'000);
    const std::string deflated = RawDeflate(data);
    struct Case {
        std::uint64_t keepLimit;
        bool keptWhole;
    };
    // 1 MiB is larger than the 300000-byte value plus its headers, so everything fits. 100000
    // stops part way and 0 keeps nothing; in every case reading goes on unchanged.
    for (const Case c : {Case{1u << 20, true}, Case{100'000, false}, Case{0, false}}) {
        std::vector<std::uint8_t> kept;
        InflatingByteSource source(std::make_unique<MemoryByteSource>(
                                       reinterpret_cast<const std::uint8_t *>(deflated.data()), deflated.size(), 0),
                                   false, 1u << 30, &kept, c.keepLimit);
        std::string head(1000, '\0');
        std::string tail(data.size(), '\0');
        ASSERT_EQ(source.Read(reinterpret_cast<std::uint8_t *>(head.data()), head.size()), head.size());
        ASSERT_TRUE(source.Skip(150'000));
        // Read answers how many bytes it gave, which is less than asked at the end of the stream,
        // so tail is cut to that count.
        tail.resize(source.Read(reinterpret_cast<std::uint8_t *>(tail.data()), tail.size()));
        EXPECT_EQ(head, data.substr(0, 1000)) << c.keepLimit;
        EXPECT_EQ(tail, data.substr(151'000)) << c.keepLimit;
        EXPECT_EQ(source.KeptWhole(), c.keptWhole) << c.keepLimit;
        // The kept buffer never grows past its limit, even when reading goes further.
        EXPECT_LE(kept.size(), c.keepLimit);
        if (c.keptWhole) {
            EXPECT_EQ(std::string(kept.begin(), kept.end()), data);
        }
    }
}

TEST(DicomNesting, PlainDatasetKeepsNothing)
{
    InflatedDataset inflated;
    ASSERT_TRUE(CheckKeepingInflated(FileWithMetaHeader(kExplicitLittle, DatasetWithValue(64)), inflated));
    // A dataset that is not deflated gives nothing to keep, and complete stays false.
    EXPECT_FALSE(inflated.complete);
    EXPECT_TRUE(inflated.bytes.empty());
}

TEST(DicomNesting, DeflateStreamThatDoesNotEndProperlyKeepsNothing)
{
    const std::string dataset = DatasetWithValue(300'000);
    const std::string deflated = RawDeflate(dataset);
    std::string damaged = deflated;
    // Overwriting 64 bytes in the middle with 0xFF corrupts the stream; the other file simply
    // stops half way.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i)
        damaged[i] = char(0xFF);
    const std::string files[] = {FileWithMetaHeader(kDeflated, deflated.substr(0, deflated.size() / 2)),
                                 FileWithMetaHeader(kDeflated, damaged)};
    for (const std::string &file : files) {
        InflatedDataset inflated;
        // Only what was kept matters here, so the result is ignored: a stream that does not end
        // properly leaves no partial bytes.
        CheckKeepingInflated(file, inflated);
        EXPECT_FALSE(inflated.complete);
        EXPECT_TRUE(inflated.bytes.empty());
    }
}

// A raw deflate stream of header followed by count copies of chunk, built by compressing the
// chunk once: after a full flush the compressor starts afresh, so each copy compresses alike.
std::string RepeatedDeflate(const std::string &header, const std::string &chunk, int count)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    auto compress = [&stream](const std::string &in, int flush) {
        // 64 bytes on top of deflateBound leave room for the flush marker that Z_FULL_FLUSH adds.
        std::string out(deflateBound(&stream, uLong(in.size())) + 64, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
        stream.avail_in = uInt(in.size());
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        // avail_out is what remains unused, so the output is cut to the bytes actually produced.
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    // A full flush after the header resets the compressor's history, so the chunk that follows
    // compresses without reference to it.
    std::string out = compress(header, Z_FULL_FLUSH);
    const std::string compressedChunk = compress(chunk, Z_FULL_FLUSH);
    // Compressing the chunk a second time must give the same bytes; only then is pasting copies a
    // valid stream of repeated chunks.
    EXPECT_EQ(compress(chunk, Z_FULL_FLUSH), compressedChunk);
    // The loop adds count - 1 copies and the line after adds one more; count 300 gives 299 + 1 =
    // 300 copies.
    for (int i = 1; i < count; ++i)
        out += compressedChunk;
    // An empty Z_FINISH call writes the final block that ends the stream.
    out += compressedChunk + compress("", Z_FINISH);
    deflateEnd(&stream);
    return out;
}

TEST(DicomNesting, DeflateBombIsRefused)
{
    // One value of 300 MiB of zeros, deflated to a few hundred kilobytes.
    const std::uint32_t mebibyte = 1u << 20;
    DicomBytes header;
    // The element states a 300 MiB length but holds no bytes of its own; the 300 zero chunks after
    // it supply the value.
    header.ElementWithLength(0x0011, 0x1000, "OB", 300 * mebibyte, "");
    const std::string bomb = RepeatedDeflate(header.Bytes(), std::string(mebibyte, '\0'), 300);
    std::string reason;
    EXPECT_FALSE(NestingAccepted(FileWithMetaHeader(kDeflated, bomb), &reason));
    EXPECT_NE(reason.find("inflates past"), std::string::npos) << reason;
    InflatedDataset inflated;
    reason.clear();
    // The on-disk check must refuse for the same reason and keep no inflated bytes.
    EXPECT_FALSE(CheckKeepingInflated(FileWithMetaHeader(kDeflated, bomb), inflated, &reason));
    EXPECT_NE(reason.find("inflates past"), std::string::npos) << reason;
    EXPECT_TRUE(inflated.bytes.empty());
}

TEST(DicomNesting, DeflatedValuePastTheEndIsRefused)
{
    // The toolkit allocates a streamed value at its stated length before reading it.
    DicomBytes dataset;
    dataset.Raw(ImageHeader(DicomEncoding::ExplicitLittle, 4, 4))
        .ElementWithLength(0x0029, 0x1010, "UT", 0x40000000, "x");
    std::string reason;
    EXPECT_FALSE(NestingAccepted(FileWithMetaHeader(kDeflated, RawDeflate(dataset.Bytes())), &reason));
    EXPECT_NE(reason.find("runs past the end"), std::string::npos) << reason;
}

// Each stored file counts as refused if the nesting check fails or, once DCMTK loads it, the pixel
// check fails. The || skips loadFile when the first check refuses, so DCMTK never parses those
// files.
TEST(DicomNesting, KeptFuzzFindingsAreRefused)
{
    const QDir dir(QStringLiteral(QUENVIA_SOURCE_DIR "/fuzz/regressions/dicom"));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        DcmFileFormat file;
        const bool refused =
            !CheckDicomNesting(path.constData(), nullptr) ||
            (file.loadFile(path.constData()).good() && !CheckDicomPixelData(*file.getDataset(), nullptr));
        EXPECT_TRUE(refused) << name.toStdString();
    }
}

TEST(DicomNesting, ElementFloodIsRefused)
{
    // Zero bytes read as empty elements of eight bytes each.
    const std::uint32_t chunk = 1u << 20;
    // (kMaxDicomElements + 1) empty elements need that count times 8 zero bytes; dividing by 1 MiB
    // and adding one rounds up to whole chunks.
    const int chunks = int((kMaxDicomElements + 1) * 8 / chunk + 1);
    std::string reason;
    EXPECT_FALSE(
        NestingAccepted(FileWithMetaHeader(kDeflated, RepeatedDeflate("", std::string(chunk, '\0'), chunks)), &reason));
    EXPECT_NE(reason.find("elements"), std::string::npos) << reason;
}

TEST(DicomNesting, EmptyTruncatedAndMissingInputs)
{
    // Empty input and 131 zero bytes, one short of preamble plus "DICM", are both accepted.
    EXPECT_TRUE(NestingAccepted(""));
    EXPECT_TRUE(NestingAccepted(std::string(131, '\0')));
    // Cut inside an open sequence: the walk stops at the end of the data.
    const std::string deep = NestedSequences(DicomEncoding::ExplicitLittle, 10, false);
    // Every third cut of a ten-deep nesting is accepted, so running out of data is not a refusal.
    for (std::size_t cut = 0; cut < deep.size(); cut += 3)
        EXPECT_TRUE(NestingAccepted(deep.substr(0, cut)));
    std::string reason;
    // A missing file and a null path are refused.
    EXPECT_FALSE(CheckDicomNesting("/nonexistent/file.dcm", &reason));
    EXPECT_FALSE(CheckDicomNesting(static_cast<const char *>(nullptr), &reason));
}

TEST(DicomNesting, EveryRealFileIsAccepted)
{
    // Every .dcm in the pydicom directory must pass with its reason printed if not, and the list
    // must not be empty, so the test cannot pass on an empty directory.
    const QDir dir(pydicomDir());
    const QStringList files = dir.entryList({"*.dcm"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        std::string reason;
        EXPECT_TRUE(CheckDicomNesting(QFile::encodeName(dir.filePath(name)).constData(), &reason))
            << name.toStdString() << ": " << reason;
    }
}

// ---- JPEG markers -------------------------------------------------------------------------

std::string Bytes(std::initializer_list<int> values)
{
    // Each int becomes one byte of the result; callers pass values from 0 to 255.
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

// SOI, a DQT-sized APP0 stand-in, SOF0 for an 8x8 grey image, SOS, scan data, EOI.
std::string MinimalCodestream(const std::string &scanData = Bytes({0x12, 0x34}))
{
    // 35 bytes in all: SOI 2, APP0 6, SOF0 13, SOS 10, scan 2 and EOI 2. The SOF0 length 0x0B
    // counts the length word, 6 bytes of precision, size and component count, and one 3-byte
    // component.
    return Bytes({0xFF, 0xD8}) + Bytes({0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00}) +
           Bytes({0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00}) +
           Bytes({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00}) + scanData + Bytes({0xFF, 0xD9});
}

struct MarkerCase {
    const char *name;
    // Passed whole to CheckJpegFrameMarkers.
    std::string bytes;
    bool accepted;
};

class JpegMarkers : public ::testing::TestWithParam<MarkerCase> {};

// A refused codestream must come with a non-empty reason.
TEST_P(JpegMarkers, WalkAnswers)
{
    const MarkerCase &c = GetParam();
    std::string reason;
    EXPECT_EQ(CheckJpegFrameMarkers(reinterpret_cast<const unsigned char *>(c.bytes.data()), c.bytes.size(), &reason),
              c.accepted)
        << reason;
    if (!c.accepted) {
        EXPECT_FALSE(reason.empty());
    }
}

// CutInsideScan keeps 33 bytes, ending right after the scan data before EOI, and is accepted.
// FrameHeaderTooShortForItsComponents declares 3 components, needing 8 + 3 * 3 = 17 length bytes,
// but states 8. RestartIntervalWrongLength states 5 where the restart interval segment holds 4.
// SegmentLengthBelowTwo states 1, too small for its own length word. BadSecondCodestream shows the
// walk goes on past the first EOI.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegMarkers,
    ::testing::Values(
        MarkerCase{"Minimal", MinimalCodestream(), true},
        MarkerCase{"StuffingRestartsAndFillInScan",
                   MinimalCodestream(Bytes({0xFF, 0x00, 0x01, 0xFF, 0xD0, 0x02, 0xFF, 0xFF, 0xD1})), true},
        MarkerCase{"CutInsideScan", MinimalCodestream().substr(0, 33), true},
        MarkerCase{"PaddingAfterEndOfImage", MinimalCodestream() + Bytes({0x00, 0x00}), true},
        MarkerCase{"TwoCodestreams", MinimalCodestream() + MinimalCodestream(), true},
        MarkerCase{"TemHazard", kTemFrame, false},
        MarkerCase{"TemInsideScan", MinimalCodestream(Bytes({0x12, 0xFF, 0x01, 0x34})), false},
        MarkerCase{"ReservedMarker", Bytes({0xFF, 0xD8, 0xFF, 0x02, 0x00, 0x04, 0x00, 0x00}), false},
        MarkerCase{"StuffedZeroAsMarker", Bytes({0xFF, 0xD8, 0xFF, 0x00}), false},
        MarkerCase{"RestartOutsideScan", Bytes({0xFF, 0xD8, 0xFF, 0xD3, 0xFF, 0xD9}), false},
        MarkerCase{"SecondStartOfImage", Bytes({0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xD9}), false},
        MarkerCase{"ExtensionMarker", Bytes({0xFF, 0xD8, 0xFF, 0xF7, 0x00, 0x02, 0xFF, 0xD9}), false},
        MarkerCase{"SegmentPastTheEnd", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40, 0x00}), false},
        MarkerCase{"SegmentLengthBelowTwo", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}), false},
        MarkerCase{"LengthWordCut", Bytes({0xFF, 0xD8, 0xFF, 0xDB, 0x00}), false},
        MarkerCase{"FrameHeaderTooShortForItsComponents",
                   Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x08, 0x08, 0x00, 0x08, 0x00, 0x08, 0x03, 0xFF, 0xD9}), false},
        MarkerCase{"RestartIntervalWrongLength", Bytes({0xFF, 0xD8, 0xFF, 0xDD, 0x00, 0x05, 0, 0, 0, 0xFF, 0xD9}),
                   false},
        MarkerCase{"BytesBetweenSegments", Bytes({0xFF, 0xD8, 0x12, 0xFF, 0xD9}), false},
        MarkerCase{"NotAStartOfImage", Bytes({0x00, 0xD8, 0xFF, 0xD9}), false},
        MarkerCase{"Empty", std::string(), false},
        MarkerCase{"BadSecondCodestream", MinimalCodestream() + Bytes({0xFF, 0xD8, 0xFF, 0x01}), false}),
    [](const ::testing::TestParamInfo<MarkerCase> &info) { return std::string(info.param.name); });

// A JPEG baseline file written by the toolkit whose one frame consists of the given fragments.
bool WriteJpegFile(const QString &path, const std::vector<std::string> &fragments, const char *frames = "1",
                   const std::string &offsetTable = std::string())
{
    // Builds an 8 by 8, 8-bit monochrome dataset with the frame count given as text, so frames and
    // fragments can be paired differently.
    DcmFileFormat file;
    DcmDataset *data = file.getDataset();
    data->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    data->putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4.5.6.7.8.9");
    data->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    data->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    data->putAndInsertUint16(DCM_Rows, 8);
    data->putAndInsertUint16(DCM_Columns, 8);
    data->putAndInsertUint16(DCM_BitsAllocated, 8);
    data->putAndInsertUint16(DCM_BitsStored, 8);
    data->putAndInsertUint16(DCM_HighBit, 7);
    data->putAndInsertUint16(DCM_PixelRepresentation, 0);
    data->putAndInsertString(DCM_NumberOfFrames, frames);
    // The first item is the basic offset table, empty unless offsetTable is given; each fragment
    // then becomes one item in order.
    auto *sequence = new DcmPixelSequence(DCM_PixelSequenceTag);
    auto *table = new DcmPixelItem(DCM_PixelItemTag);
    table->putUint8Array(reinterpret_cast<const Uint8 *>(offsetTable.data()), Uint32(offsetTable.size()));
    sequence->insert(table);
    for (const std::string &f : fragments) {
        auto *item = new DcmPixelItem(DCM_PixelItemTag);
        item->putUint8Array(reinterpret_cast<const Uint8 *>(f.data()), Uint32(f.size()));
        sequence->insert(item);
    }
    auto *pixels = new DcmPixelData(DCM_PixelData);
    // The fragments are stored as already-encoded JPEG data and no codec runs; the sequence, items
    // and pixel element handed over with new are owned by DCMTK's containers from here on.
    pixels->putOriginalRepresentation(EXS_JPEGProcess1, nullptr, sequence);
    data->insert(pixels);
    return file.saveFile(QFile::encodeName(path).constData(), EXS_JPEGProcess1).good();
}

// EXPECT instead of ASSERT because the function returns a bool; the load uses a 4096-byte read
// length and auto-detected file read mode.
bool JpegFramesAccepted(const QString &path, std::string *reason = nullptr)
{
    DcmFileFormat file;
    EXPECT_TRUE(
        file.loadFile(QFile::encodeName(path).constData(), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).good());
    return CheckEncapsulatedJpegFrames(*file.getDataset(), reason);
}

TEST(EncapsulatedJpeg, TemHazardFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tem.dcm");
    ASSERT_TRUE(WriteJpegFile(path, {kTemFrame}));
    std::string reason;
    EXPECT_FALSE(JpegFramesAccepted(path, &reason));
    // The reason must name the FF01 marker it found.
    EXPECT_NE(reason.find("FF01"), std::string::npos) << reason;
}

TEST(EncapsulatedJpeg, TemHazardAsRawBytesIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tem-bytes.dcm");
    // Written byte by byte instead of through DCMTK, so the fragment layout is exactly as given.
    DicomBytes dataset;
    dataset.Raw(ImageHeader(DicomEncoding::ExplicitLittle, 8, 8))
        .EncapsulatedPixelData(DicomBytes::Fragment(kTemFrame));
    WriteBytes(path, FileWithMetaHeader(kJpegBaseline, dataset.Bytes()));
    EXPECT_FALSE(JpegFramesAccepted(path));
}

TEST(EncapsulatedJpeg, FrameSplitOverFragmentsIsJoined)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("split.dcm");
    const std::string stream = MinimalCodestream();
    // Split at byte 10, the codestream is only valid once both fragments are joined into one
    // frame.
    ASSERT_TRUE(WriteJpegFile(path, {stream.substr(0, 10), stream.substr(10)}));
    EXPECT_TRUE(JpegFramesAccepted(path));
    // A TEM marker in the second fragment of the same frame.
    const std::string bad = stream.substr(0, 2) + Bytes({0xFF, 0x01}) + stream.substr(2);
    ASSERT_TRUE(WriteJpegFile(path, {bad.substr(0, 2), bad.substr(2)}));
    EXPECT_FALSE(JpegFramesAccepted(path));
}

TEST(EncapsulatedJpeg, FrameStartsTheDecoderMayPickMustOpenACodestream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("starts.dcm");
    const std::string stream = MinimalCodestream();
    const std::string tail = Bytes({0xFF, 0x01, 0xFF, 0xD9});
    // As many fragments as frames: each fragment is a frame.
    ASSERT_TRUE(WriteJpegFile(path, {stream, tail}, "2"));
    EXPECT_FALSE(JpegFramesAccepted(path));
    // The offset table names the second fragment (after 8 + size of the first).
    const std::uint32_t second = std::uint32_t(8 + stream.size() + stream.size() % 2);
    // Offsets 0 and 44, little endian, name both fragments as frame starts, though the frame count
    // is 3.
    const std::string table = Bytes({0, 0, 0, 0}) + std::string{char(second), char(second >> 8), 0, 0};
    ASSERT_TRUE(WriteJpegFile(path, {stream, tail}, "3", table));
    EXPECT_FALSE(JpegFramesAccepted(path));
    // A first fragment that starts elsewhere.
    ASSERT_TRUE(WriteJpegFile(path, {tail, stream}, "1"));
    EXPECT_FALSE(JpegFramesAccepted(path));
}

TEST(EncapsulatedJpeg, NonJpegTransferSyntaxesAreNotWalked)
{
    // Native, RLE and JPEG-LS files are accepted without a marker walk.
    for (const char *name : {"CT_small.dcm", "MR_small_RLE.dcm", "MR_small_jpeg_ls_lossless.dcm"}) {
        EXPECT_TRUE(JpegFramesAccepted(pydicomFile(name))) << name;
    }
}

TEST(EncapsulatedJpeg, EveryRealJpegFileIsAccepted)
{
    const QDir dir(pydicomDir());
    int walked = 0;
    for (const QString &name : dir.entryList({"*.dcm"}, QDir::Files)) {
        DcmFileFormat file;
        if (file.loadFile(QFile::encodeName(dir.filePath(name)).constData()).bad())
            continue;
        const E_TransferSyntax xfer = file.getDataset()->getOriginalXfer();
        // Only the DCMTK transfer syntaxes from JPEG process 1 through process 14 SV1 are walked;
        // other files are skipped.
        if (xfer < EXS_JPEGProcess1 || xfer > EXS_JPEGProcess14SV1)
            continue;
        ++walked;
        std::string reason;
        EXPECT_TRUE(CheckEncapsulatedJpegFrames(*file.getDataset(), &reason)) << name.toStdString() << ": " << reason;
    }
    // At least five files must be walked, so the test cannot pass by skipping them all.
    EXPECT_GE(walked, 5);
}

// ---- pixel data size ----------------------------------------------------------------------

struct SizeCase {
    const char *name;
    std::uint16_t rows;
    std::uint16_t columns;
    const char *frames; // Number of Frames text, or "" for none
    std::size_t nativeBytes;
    // -1 writes native pixel data of nativeBytes bytes; 0 or more writes that many minimal
    // codestreams as fragments under the JPEG baseline syntax.
    int fragments; // encapsulated when not negative
    bool accepted;
};

class PixelDataSize : public ::testing::TestWithParam<SizeCase> {};

// The narrow size check and the combined pixel check must give the same answer for every case.
TEST_P(PixelDataSize, ClaimMustFitThePixelData)
{
    const SizeCase &c = GetParam();
    DicomBytes dataset;
    dataset.Raw(ImageHeader(DicomEncoding::ExplicitLittle, c.rows, c.columns, c.frames));
    std::string transferSyntax = kExplicitLittle;
    if (c.fragments < 0) {
        dataset.Element(0x7FE0, 0x0010, "OB", std::string(c.nativeBytes, '\x40'));
    } else {
        std::string fragments;
        for (int i = 0; i < c.fragments; ++i)
            fragments += DicomBytes::Fragment(MinimalCodestream());
        dataset.EncapsulatedPixelData(fragments);
        transferSyntax = kJpegBaseline;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("size.dcm");
    WriteBytes(path, FileWithMetaHeader(transferSyntax, dataset.Bytes()));
    DcmFileFormat file;
    ASSERT_TRUE(file.loadFile(QFile::encodeName(path).constData()).good());
    std::string reason;
    EXPECT_EQ(CheckPixelDataSize(*file.getDataset(), &reason), c.accepted) << reason;
    EXPECT_EQ(CheckDicomPixelData(*file.getDataset(), &reason), c.accepted) << reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelDataSize,
    ::testing::Values(SizeCase{"ExactFit", 8, 8, "", 64, -1, true}, SizeCase{"FramesFit", 8, 8, "3", 192, -1, true},
                      SizeCase{"OneByteShort", 8, 8, "", 62, -1, false},
                      SizeCase{"FramesPastTheData", 8, 8, "4", 192, -1, false},
                      SizeCase{"HundredLargeFramesFromAFewBytes", 4096, 4096, "100", 64, -1, false},
                      SizeCase{"FramesHuge", 8, 8, "2147483647", 64, -1, false},
                      SizeCase{"FramesNegativeCountsAsOne", 8, 8, "-5", 64, -1, true},
                      SizeCase{"DecodedPastTheCap", 65535, 65535, "2", 0, 2, false},
                      SizeCase{"FragmentPerFrame", 8, 8, "2", 0, 2, true},
                      SizeCase{"FewerFragmentsThanFrames", 8, 8, "3", 0, 2, false}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

// Files DCMTK cannot load are skipped; every one it loads must pass the combined pixel check.
TEST(PixelDataSize, EveryRealFileIsAccepted)
{
    const QDir dir(pydicomDir());
    for (const QString &name : dir.entryList({"*.dcm"}, QDir::Files)) {
        DcmFileFormat file;
        if (file.loadFile(QFile::encodeName(dir.filePath(name)).constData()).bad())
            continue;
        std::string reason;
        EXPECT_TRUE(CheckDicomPixelData(*file.getDataset(), &reason)) << name.toStdString() << ": " << reason;
    }
}

} // namespace
