#include "image/dicom/DicomInputGuard.h"

#include "image/dicom/DicomByteSource.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcistrmz.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

// The walk mirrors how the toolkit's parser decides what is a sequence, and errs towards seeing one
// where the parser might: every element of undefined length, every SQ, and every implicit-VR or UN
// value that starts with an item tag. Counting more nesting than the parser builds is safe;
// counting less is not. The file is walked the way the toolkit's file reader (DcmFileFormat in
// auto-detect mode) takes it apart: the preamble decides where the meta header starts, the first
// bytes there decide its encoding, its group length or its group numbers decide where it ends, and
// the transfer syntax it names decides the dataset's encoding (guessed from the dataset's first
// bytes when it names none the toolkit knows). Where the named syntax is not plain enough to be sure
// how the toolkit reads it, every encoding is walked.

namespace {

constexpr std::uint32_t kUndefinedLength = 0xFFFFFFFFu;
constexpr std::uint64_t kOpenEnd = UINT64_MAX;
constexpr std::uint16_t kItemGroup = 0xFFFE;
constexpr std::uint16_t kItem = 0xE000;
constexpr std::uint16_t kItemDelimiter = 0xE00D;
constexpr std::uint16_t kSequenceDelimiter = 0xE0DD;
constexpr std::uint16_t kMetaGroup = 0x0002;
constexpr std::size_t kPreambleSize = 128;
// A deflated dataset is kept for the toolkit's reading up to this size; the toolkit inflates a larger
// one again rather than holding it twice while it parses.
constexpr std::uint64_t kMaxKeptInflatedBytes = 64ull << 20;

enum class Encoding { ExplicitLittle, ImplicitLittle, ExplicitBig, ImplicitBig };

bool IsBigEndian(Encoding e)
{
    return e == Encoding::ExplicitBig || e == Encoding::ImplicitBig;
}

bool IsImplicit(Encoding e)
{
    return e == Encoding::ImplicitLittle || e == Encoding::ImplicitBig;
}

enum class ValueKind { Short, Long, Sequence, Unknown };

// How the value length of an explicit VR is stored, and whether the VR is UN-like.
ValueKind ClassifyVr(const std::uint8_t vr[2])
{
    static const char *const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SV", "UC", "UR", "UT", "UV"};
    static const char *const kShort[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FD", "FL", "IS", "LO",
                                         "LT", "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"};
    if (vr[0] == 'S' && vr[1] == 'Q')
        return ValueKind::Sequence;
    if (vr[0] == 'U' && vr[1] == 'N')
        return ValueKind::Unknown;
    for (const char *name : kLong)
        if (vr[0] == name[0] && vr[1] == name[1])
            return ValueKind::Long;
    for (const char *name : kShort)
        if (vr[0] == name[0] && vr[1] == name[1])
            return ValueKind::Short;
    // A VR the parser does not know: two capital letters are read like UN (a 4-byte length, and
    // undefined-length content in implicit little endian), anything else with a 2-byte length.
    const bool capitals = vr[0] >= 'A' && vr[0] <= 'Z' && vr[1] >= 'A' && vr[1] <= 'Z';
    return capitals ? ValueKind::Unknown : ValueKind::Short;
}

std::uint16_t Read16(const std::uint8_t *p, Encoding e)
{
    return IsBigEndian(e) ? std::uint16_t(p[0] << 8 | p[1]) : std::uint16_t(p[1] << 8 | p[0]);
}

std::uint32_t Read32(const std::uint8_t *p, Encoding e)
{
    if (IsBigEndian(e))
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

struct Frame {
    enum Kind { Item, Sequence, PixelSequence } kind;
    std::uint64_t end; // kOpenEnd for undefined length
    Encoding encoding;
};

// What the meta header names as the dataset's transfer syntax. Unclear: a value, or a meta header,
// the toolkit might read otherwise than the walk (nested items, two values, padding it rewrites).
struct TransferSyntaxClaim {
    enum Kind { None, Named, Unclear } kind = None;
    std::string uid;
};

// What one walk found. Only the meta header walk fills the last three.
struct WalkResult {
    bool withinLimits = true;
    std::string reason;
    bool datasetFollows = false;    // the meta header ended before the data did
    std::uint64_t datasetStart = 0; // where the toolkit goes on with the dataset
    TransferSyntaxClaim transferSyntax;
};

enum class WalkMode { Dataset, MetaHeader };

// Whether a top-level tag belongs to the meta header by the toolkit's test: group 0002 in either
// byte order.
bool IsMetaGroupTag(const std::uint8_t tag[2])
{
    return (tag[0] == 0x02 && tag[1] == 0x00) || (tag[0] == 0x00 && tag[1] == 0x02);
}

// The UID the toolkit compares a transfer syntax value by: white space removed when it corrects
// input (its default), cut at the first NUL. Empty when the value holds anything but digits and dots.
std::string PlainUid(std::string value)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    if (dcmEnableAutomaticInputDataCorrection.get())
        value.erase(std::remove_if(value.begin(), value.end(), space), value.end());
    value = value.substr(0, value.find('\0'));
    const auto uidCharacter = [](char c) { return c == '.' || (c >= '0' && c <= '9'); };
    return std::all_of(value.begin(), value.end(), uidCharacter) ? value : std::string();
}

class NestingWalk {
public:
    // streamed: the toolkit reads the data as a stream (deflated) and allocates each value at its
    // stated length before it finds out whether the data holds that much.
    NestingWalk(ByteSource &source, Encoding encoding, WalkMode mode, bool streamed = false)
        : m_source(source), m_mode(mode), m_streamed(streamed), m_stack{{Frame::Item, kOpenEnd, encoding}}
    {
    }

    WalkResult Run()
    {
        while (m_result.withinLimits && Step()) {
        }
        if (m_mode == WalkMode::MetaHeader)
            m_result.transferSyntax = Claim();
        return m_result;
    }

private:
    // One element, item or delimiter; false when the walk is over.
    bool Step()
    {
        CloseFinishedFrames();
        const std::uint64_t start = m_source.Position();
        const bool metaTopLevel = m_mode == WalkMode::MetaHeader && m_stack.size() == 1;
        // The toolkit reads the meta header up to its group length, or without one while group 0002 goes on.
        if (metaTopLevel && m_metaLengthDefined && start >= m_metaEnd)
            return EndMetaHeader(start);
        std::uint8_t tag[4];
        if (m_source.Read(tag, 4) != 4)
            return false;
        if (metaTopLevel && m_metaElements > 0 && !m_metaLengthDefined && !IsMetaGroupTag(tag))
            return EndMetaHeader(start);
        if (metaTopLevel)
            ++m_metaElements;
        if (++m_elements > kMaxDicomElements)
            return Fail("more than " + std::to_string(kMaxDicomElements) + " elements");
        const Encoding encoding = m_stack.back().encoding;
        const std::uint16_t group = Read16(tag, encoding);
        const std::uint16_t element = Read16(tag + 2, encoding);
        if (group == kItemGroup)
            return ItemOrDelimiter(element);
        return DataElement(group, element);
    }

    bool EndMetaHeader(std::uint64_t start)
    {
        m_result.datasetFollows = true;
        m_result.datasetStart = start;
        return false;
    }

    TransferSyntaxClaim Claim() const
    {
        if (m_metaNested || m_transferSyntaxValues > 1 || (m_transferSyntaxValues == 1 && m_transferSyntax.empty()))
            return {TransferSyntaxClaim::Unclear, {}};
        if (m_transferSyntaxValues == 0)
            return {};
        return {TransferSyntaxClaim::Named, m_transferSyntax};
    }

    void CloseFinishedFrames()
    {
        while (m_stack.size() > 1 && m_stack.back().end != kOpenEnd && m_source.Position() >= m_stack.back().end)
            Pop();
    }

    bool ItemOrDelimiter(std::uint16_t element)
    {
        std::uint32_t length;
        if (!ReadLength32(length))
            return false;
        const Frame &frame = m_stack.back();
        switch (element) {
        case kItem:
            if (frame.kind == Frame::PixelSequence)
                return length != kUndefinedLength && SkipValue(length);
            return Push(Frame::Item, length, frame.encoding);
        case kItemDelimiter:
            if (frame.kind == Frame::Item && frame.end == kOpenEnd && m_stack.size() > 1)
                Pop();
            return true;
        case kSequenceDelimiter:
            // Inside an item this is malformed; staying nested is the safe reading of it.
            if (frame.kind != Frame::Item && frame.end == kOpenEnd)
                Pop();
            return true;
        default:
            return length == kUndefinedLength || SkipValue(length);
        }
    }

    bool DataElement(std::uint16_t group, std::uint16_t element)
    {
        const Encoding encoding = m_stack.back().encoding;
        ValueKind kind = ValueKind::Long; // implicit VR: 4-byte length, type from the dictionary
        std::uint32_t length;
        if (IsImplicit(encoding)) {
            if (!ReadLength32(length))
                return false;
        } else {
            std::uint8_t vr[2];
            if (m_source.Read(vr, 2) != 2)
                return false;
            kind = ClassifyVr(vr);
            if (kind == ValueKind::Short) {
                std::uint8_t bytes[2];
                if (m_source.Read(bytes, 2) != 2)
                    return false;
                length = Read16(bytes, encoding);
            } else if (!m_source.Skip(2) || !ReadLength32(length)) {
                return false;
            }
        }
        if (m_mode == WalkMode::MetaHeader && m_stack.size() == 1 && group == kMetaGroup &&
            length != kUndefinedLength && kind != ValueKind::Sequence) {
            if (element == 0x0000 && m_metaElements == 1)
                return GroupLength(length);
            if (element == 0x0010)
                return TransferSyntaxValue(length);
        }

        const bool implicitOrUnknown = IsImplicit(encoding) || kind == ValueKind::Unknown;
        // UN content is implicit little endian whatever the file's encoding.
        const Encoding contentEncoding = kind == ValueKind::Unknown ? Encoding::ImplicitLittle : encoding;
        if (length == kUndefinedLength) {
            const bool pixelData = group == 0x7FE0 && element == 0x0010;
            return Push(pixelData ? Frame::PixelSequence : Frame::Sequence, length, contentEncoding);
        }
        if (kind == ValueKind::Sequence)
            return Push(Frame::Sequence, length, encoding);
        if (implicitOrUnknown && length >= 8)
            return ValueThatMayBeSequence(length, contentEncoding);
        return SkipValue(length);
    }

    // An implicit-VR or UN value is a sequence to the parser when the dictionary says so; any such
    // value that starts with an item is counted as one.
    bool ValueThatMayBeSequence(std::uint32_t length, Encoding contentEncoding)
    {
        std::uint8_t head[8];
        if (m_source.Read(head, 8) != 8)
            return false;
        if (Read16(head, contentEncoding) != kItemGroup || Read16(head + 2, contentEncoding) != kItem)
            return SkipValue(length - 8);
        const std::uint64_t end = m_source.Position() - 8 + length;
        m_stack.push_back({Frame::Sequence, end, contentEncoding});
        return NoteDepth() && Push(Frame::Item, Read32(head + 4, contentEncoding), contentEncoding);
    }

    // The first element of the meta header, when it is (0002,0000): the meta header ends that many
    // bytes after it, read in the meta header's own encoding.
    bool GroupLength(std::uint32_t length)
    {
        if (length < 4 || dcmIgnoreFileMetaInformationGroupLength.get())
            return SkipValue(length);
        std::uint8_t bytes[4];
        if (m_source.Read(bytes, 4) != 4)
            return false;
        m_metaEnd = m_source.Position() - 4 + length + Read32(bytes, m_stack.back().encoding);
        m_metaLengthDefined = true;
        return SkipValue(length - 4);
    }

    bool TransferSyntaxValue(std::uint32_t length)
    {
        ++m_transferSyntaxValues;
        if (length > 64)
            return SkipValue(length);
        char uid[64];
        if (m_source.Read(reinterpret_cast<std::uint8_t *>(uid), length) != length)
            return false;
        m_transferSyntax = PlainUid(std::string(uid, length));
        return true;
    }

    // False at the end of the data; in streamed data a value cut off there is refused, since the
    // toolkit would first allocate all of its stated length.
    bool SkipValue(std::uint32_t length)
    {
        if (m_source.Skip(length))
            return true;
        if (m_streamed)
            Fail("a value of " + std::to_string(length) + " bytes runs past the end of the deflated data");
        return false;
    }

    bool ReadLength32(std::uint32_t &length)
    {
        std::uint8_t bytes[4];
        if (m_source.Read(bytes, 4) != 4)
            return false;
        length = Read32(bytes, m_stack.back().encoding);
        return true;
    }

    bool Push(Frame::Kind kind, std::uint32_t length, Encoding encoding)
    {
        const std::uint64_t end = length == kUndefinedLength ? kOpenEnd : m_source.Position() + length;
        m_stack.push_back({kind, end, encoding});
        m_metaNested = m_metaNested || m_mode == WalkMode::MetaHeader;
        return kind != Frame::Sequence || NoteDepth();
    }

    bool NoteDepth()
    {
        if (++m_depth > kMaxDicomSequenceDepth)
            return Fail("sequences nested more than " + std::to_string(kMaxDicomSequenceDepth) + " deep");
        return true;
    }

    void Pop()
    {
        if (m_stack.back().kind == Frame::Sequence)
            --m_depth;
        m_stack.pop_back();
    }

    bool Fail(std::string reason)
    {
        m_result.withinLimits = false;
        m_result.reason = std::move(reason);
        return false;
    }

    ByteSource &m_source;
    WalkMode m_mode;
    bool m_streamed;
    std::vector<Frame> m_stack;
    int m_depth = 0;
    std::uint64_t m_elements = 0;
    WalkResult m_result;
    // The meta header walk only.
    std::uint64_t m_metaElements = 0; // top-level elements read
    bool m_metaLengthDefined = false;
    std::uint64_t m_metaEnd = 0;
    bool m_metaNested = false;
    int m_transferSyntaxValues = 0;
    std::string m_transferSyntax;
};

using SourceOpener = std::function<std::unique_ptr<ByteSource>(std::uint64_t start)>;

bool Refuse(std::string *reason, const std::string &why)
{
    if (reason)
        *reason = why;
    return false;
}

bool HasPreamble(const SourceOpener &open)
{
    std::uint8_t head[kPreambleSize + 4];
    auto source = open(0);
    return source->Read(head, sizeof head) == sizeof head && std::memcmp(head + kPreambleSize, "DICM", 4) == 0;
}

bool StartsWithMetaGroup(const SourceOpener &open, std::uint64_t start)
{
    std::uint8_t tag[2];
    return open(start)->Read(tag, 2) == 2 && IsMetaGroupTag(tag);
}

// The toolkit's own guess of a stream's encoding from its first six bytes, as it makes it for the
// meta header and for a dataset whose transfer syntax no meta header names.
class EncodingGuess : private DcmItem {
public:
    static E_TransferSyntax At(const SourceOpener &open, std::uint64_t start)
    {
        std::uint8_t head[6];
        if (open(start)->Read(head, sizeof head) != sizeof head)
            return EXS_LittleEndianExplicit; // the toolkit's answer for fewer bytes
        DcmInputBufferStream stream;
        stream.setBuffer(head, sizeof head);
        stream.setEos();
        return EncodingGuess().checkTransferSyntax(stream);
    }
};

Encoding EncodingOf(const DcmXfer &xfer)
{
    if (xfer.isExplicitVR())
        return xfer.isBigEndian() ? Encoding::ExplicitBig : Encoding::ExplicitLittle;
    return xfer.isBigEndian() ? Encoding::ImplicitBig : Encoding::ImplicitLittle;
}

// The transfer syntaxes whose dataset the toolkit reads by its own guess when asked to detect one.
bool IsPlainTransferSyntax(E_TransferSyntax xfer)
{
    return xfer == EXS_LittleEndianImplicit || xfer == EXS_LittleEndianExplicit || xfer == EXS_BigEndianExplicit ||
           xfer == EXS_BigEndianImplicit;
}

struct DatasetReading {
    Encoding encoding;
    bool deflated;
};

// How the toolkit reads the dataset that starts at `start` under what the meta header named; every
// reading when that is unclear.
std::vector<DatasetReading> DatasetReadings(const TransferSyntaxClaim &claim, const SourceOpener &open,
                                            std::uint64_t start)
{
    if (claim.kind == TransferSyntaxClaim::Unclear)
        return {{Encoding::ExplicitLittle, false},
                {Encoding::ImplicitLittle, false},
                {Encoding::ExplicitBig, false},
                {Encoding::ImplicitBig, false},
                {Encoding::ExplicitLittle, true}};
    E_TransferSyntax xfer = EXS_Unknown;
    if (claim.kind == TransferSyntaxClaim::Named)
        xfer = DcmXfer(claim.uid.c_str()).getXfer();
    if (xfer == EXS_Unknown || (dcmAutoDetectDatasetXfer.get() && IsPlainTransferSyntax(xfer)))
        xfer = EncodingGuess::At(open, start);
    const DcmXfer named(xfer);
    return {{EncodingOf(named), named.getStreamCompression() != ESC_none}};
}

bool WalkDataset(const SourceOpener &open, std::uint64_t start, const DatasetReading &reading, std::string *reason,
                 InflatedDataset *inflated)
{
    if (!reading.deflated) {
        auto source = open(start);
        const WalkResult walk = NestingWalk(*source, reading.encoding, WalkMode::Dataset).Run();
        return walk.withinLimits || Refuse(reason, walk.reason);
    }
    std::vector<std::uint8_t> kept;
    InflatingByteSource source(open(start), dcmZlibExpectRFC1950Encoding.get(), kMaxInflatedDicomBytes,
                               inflated ? &kept : nullptr, kMaxKeptInflatedBytes);
    const WalkResult walk = NestingWalk(source, reading.encoding, WalkMode::Dataset, true).Run();
    if (source.Overflowed())
        return Refuse(reason,
                      "deflated dataset inflates past " + std::to_string(kMaxInflatedDicomBytes >> 20) + " MiB");
    if (!walk.withinLimits)
        return Refuse(reason, "deflated dataset: " + walk.reason);
    // A stream cut off or damaged is left to the toolkit's own inflating, which reports it; so is
    // one too large to keep.
    if (inflated && source.KeptWhole()) {
        inflated->start = start;
        inflated->bytes = std::move(kept);
        inflated->complete = true;
    }
    return true;
}

// Walks the input the way the toolkit's file reader will read it; false with a reason when that
// reading crosses a limit.
bool CheckToolkitReading(const SourceOpener &open, std::string *reason, InflatedDataset *inflated = nullptr)
{
    // A preamble moves the meta header (and, without one, the dataset) behind it.
    const std::uint64_t metaStart = HasPreamble(open) ? kPreambleSize + 4 : 0;
    std::uint64_t datasetStart = metaStart;
    TransferSyntaxClaim claim;
    if (StartsWithMetaGroup(open, metaStart)) {
        auto source = open(metaStart);
        const Encoding metaEncoding = EncodingOf(DcmXfer(EncodingGuess::At(open, metaStart)));
        const WalkResult meta = NestingWalk(*source, metaEncoding, WalkMode::MetaHeader).Run();
        if (!meta.withinLimits)
            return Refuse(reason, "meta header: " + meta.reason);
        if (!meta.datasetFollows)
            return true; // the data ends inside the meta header: no dataset is read
        datasetStart = meta.datasetStart;
        claim = meta.transferSyntax;
    }
    for (const DatasetReading &reading : DatasetReadings(claim, open, datasetStart))
        if (!WalkDataset(open, datasetStart, reading, reason, inflated))
            return false;
    return true;
}

} // namespace

bool CheckDicomNesting(const char *path, std::string *reason)
{
    if (!path)
        return Refuse(reason, "cannot open the file");
    const OpenFile file(path);
    return CheckDicomNesting(file, reason);
}

std::string UnsafeDicomContent(const std::string &finding)
{
    return "文件内容超出可安全读取的范围（" + finding + "）";
}

bool CheckDicomNesting(const OpenFile &file, std::string *reason)
{
    return CheckDicomNesting(file, reason, nullptr);
}

bool CheckDicomNesting(const OpenFile &file, std::string *reason, InflatedDataset *inflated)
{
    if (inflated)
        *inflated = InflatedDataset();
    if (!file.IsOpen())
        return Refuse(reason, file.Failure());
    return CheckToolkitReading([&file](std::uint64_t start) { return std::make_unique<FileByteSource>(file, start); },
                               reason, inflated);
}

bool CheckDicomNesting(const unsigned char *data, std::size_t size, std::string *reason)
{
    if (!data && size > 0)
        return Refuse(reason, "no data");
    return CheckToolkitReading(
        [data, size](std::uint64_t start) {
            return std::make_unique<MemoryByteSource>(data, size, std::size_t(std::min<std::uint64_t>(start, size)));
        },
        reason);
}
