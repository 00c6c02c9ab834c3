#include "image/DicomInputGuard.h"

#include "image/DicomByteSource.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

// The walk mirrors how the toolkit's parser decides what is a sequence, and errs towards seeing one
// where the parser might: every element of undefined length, every SQ, and every implicit-VR or UN
// value that starts with an item tag. Counting more nesting than the parser builds is safe;
// counting less is not. Since the walk cannot know which transfer syntax the parser will settle
// on (meta header, detection, fallback to a bare dataset), it walks each candidate and takes the
// deepest.

namespace {

constexpr std::uint32_t kUndefinedLength = 0xFFFFFFFFu;
constexpr std::uint64_t kOpenEnd = UINT64_MAX;
constexpr std::uint16_t kItemGroup = 0xFFFE;
constexpr std::uint16_t kItem = 0xE000;
constexpr std::uint16_t kItemDelimiter = 0xE00D;
constexpr std::uint16_t kSequenceDelimiter = 0xE0DD;
constexpr std::uint16_t kMetaGroup = 0x0002;
constexpr std::size_t kPreambleSize = 128;
constexpr char kDeflatedUid[] = "1.2.840.10008.1.2.1.99";

enum class Encoding { ExplicitLittle, ImplicitLittle, ExplicitBig };

enum class ValueKind { Short, Long, Sequence, Unknown };

// How the value length of an explicit VR is stored, and whether the VR is UN-like.
ValueKind ClassifyVr(const std::uint8_t vr[2])
{
    static const char* const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SV", "UC", "UR", "UT", "UV"};
    static const char* const kShort[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FD", "FL", "IS", "LO",
                                         "LT", "PN", "SH", "SL", "SS", "ST", "TM", "UI", "UL", "US"};
    if (vr[0] == 'S' && vr[1] == 'Q')
        return ValueKind::Sequence;
    if (vr[0] == 'U' && vr[1] == 'N')
        return ValueKind::Unknown;
    for (const char* name : kLong)
        if (vr[0] == name[0] && vr[1] == name[1])
            return ValueKind::Long;
    for (const char* name : kShort)
        if (vr[0] == name[0] && vr[1] == name[1])
            return ValueKind::Short;
    // A VR the parser does not know: two capital letters are read like UN (a 4-byte length, and
    // undefined-length content in implicit little endian), anything else with a 2-byte length.
    const bool capitals = vr[0] >= 'A' && vr[0] <= 'Z' && vr[1] >= 'A' && vr[1] <= 'Z';
    return capitals ? ValueKind::Unknown : ValueKind::Short;
}

std::uint16_t Read16(const std::uint8_t* p, Encoding e)
{
    return e == Encoding::ExplicitBig ? std::uint16_t(p[0] << 8 | p[1]) : std::uint16_t(p[1] << 8 | p[0]);
}

std::uint32_t Read32(const std::uint8_t* p, Encoding e)
{
    if (e == Encoding::ExplicitBig)
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

struct Frame {
    enum Kind { Item, Sequence, PixelSequence } kind;
    std::uint64_t end;  // kOpenEnd for undefined length
    Encoding encoding;
};

// What one walk found. Only the meta walk fills the last three.
struct WalkResult {
    bool withinLimits = true;
    std::string reason;
    std::uint64_t metaEnd = 0;          // offset of the first top-level element outside group 0002
    std::uint64_t groupLengthEnd = 0;   // end of the meta header per (0002,0000); 0 when absent
    std::string transferSyntax;         // (0002,0010), trailing padding removed
};

class NestingWalk {
public:
    // streamed: the toolkit reads the data as a stream (deflated) and allocates each value at its
    // stated length before it finds out whether the data holds that much.
    NestingWalk(ByteSource& source, Encoding encoding, bool metaOnly, bool streamed = false)
        : m_source(source), m_metaOnly(metaOnly), m_streamed(streamed), m_stack{{Frame::Item, kOpenEnd, encoding}}
    {
    }

    WalkResult Run()
    {
        while (m_result.withinLimits && Step()) {
        }
        return m_result;
    }

private:
    // One element, item or delimiter; false when the walk is over.
    bool Step()
    {
        CloseFinishedFrames();
        const std::uint64_t start = m_source.Position();
        std::uint8_t tag[4];
        if (m_source.Read(tag, 4) != 4)
            return false;
        const Encoding encoding = m_stack.back().encoding;
        const std::uint16_t group = Read16(tag, encoding);
        const std::uint16_t element = Read16(tag + 2, encoding);
        if (m_metaOnly && m_stack.size() == 1 && group != kMetaGroup) {
            m_result.metaEnd = start;
            return false;
        }
        if (++m_elements > kMaxDicomElements)
            return Fail("more than " + std::to_string(kMaxDicomElements) + " elements");
        if (group == kItemGroup)
            return ItemOrDelimiter(element);
        return DataElement(group, element);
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
        const Frame& frame = m_stack.back();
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
        ValueKind kind = ValueKind::Long;  // implicit VR: 4-byte length, type from the dictionary
        std::uint32_t length;
        if (encoding == Encoding::ImplicitLittle) {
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
        const bool metaValueOfInterest = element == 0x0000 || element == 0x0010;
        if (m_metaOnly && m_stack.size() == 1 && group == kMetaGroup && metaValueOfInterest &&
            length != kUndefinedLength && kind != ValueKind::Sequence)
            return MetaValue(element, length);

        const bool implicitOrUnknown = encoding == Encoding::ImplicitLittle || kind == ValueKind::Unknown;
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

    bool MetaValue(std::uint16_t element, std::uint32_t length)
    {
        if (element == 0x0000 && length == 4) {
            std::uint8_t bytes[4];
            if (m_source.Read(bytes, 4) != 4)
                return false;
            m_result.groupLengthEnd = m_source.Position() + Read32(bytes, Encoding::ExplicitLittle);
            return true;
        }
        if (element == 0x0010 && length <= 64) {
            char uid[64];
            if (m_source.Read(reinterpret_cast<std::uint8_t*>(uid), length) != length)
                return false;
            std::string text(uid, length);
            while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
                text.pop_back();
            m_result.transferSyntax = text;
            return true;
        }
        return m_source.Skip(length);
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

    bool ReadLength32(std::uint32_t& length)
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

    ByteSource& m_source;
    bool m_metaOnly;
    bool m_streamed;
    std::vector<Frame> m_stack;
    int m_depth = 0;
    std::uint64_t m_elements = 0;
    WalkResult m_result;
};

using SourceOpener = std::function<std::unique_ptr<ByteSource>(std::uint64_t start)>;

bool Refuse(std::string* reason, const std::string& why)
{
    if (reason)
        *reason = why;
    return false;
}

bool HasPreamble(const SourceOpener& open)
{
    std::uint8_t head[kPreambleSize + 4];
    auto source = open(0);
    return source->Read(head, sizeof head) == sizeof head && std::memcmp(head + kPreambleSize, "DICM", 4) == 0;
}

// Walks every reading the toolkit may make of the input; false with a reason when one of them
// crosses a limit.
bool CheckAllReadings(const SourceOpener& open, std::string* reason)
{
    std::vector<std::uint64_t> metaStarts{0};
    if (HasPreamble(open))
        metaStarts.push_back(kPreambleSize + 4);

    std::set<std::tuple<std::uint64_t, bool>> datasetStarts;  // offset, deflated
    for (std::uint64_t metaStart : metaStarts) {
        for (Encoding metaEncoding : {Encoding::ExplicitLittle, Encoding::ImplicitLittle}) {
            auto source = open(metaStart);
            const WalkResult meta = NestingWalk(*source, metaEncoding, true).Run();
            if (!meta.withinLimits)
                return Refuse(reason, "meta header: " + meta.reason);
            const bool deflated = meta.transferSyntax == kDeflatedUid;
            datasetStarts.insert({meta.metaEnd ? meta.metaEnd : metaStart, deflated});
            if (meta.groupLengthEnd > metaStart)
                datasetStarts.insert({meta.groupLengthEnd, deflated});
        }
    }

    for (const auto& [start, deflated] : datasetStarts) {
        if (deflated) {
            for (bool zlibHeader : {false, true}) {
                InflatingByteSource source(open(start), zlibHeader, kMaxInflatedDicomBytes);
                const WalkResult walk = NestingWalk(source, Encoding::ExplicitLittle, false, true).Run();
                if (source.Overflowed())
                    return Refuse(reason, "deflated dataset inflates past " +
                                              std::to_string(kMaxInflatedDicomBytes >> 20) + " MiB");
                if (!walk.withinLimits)
                    return Refuse(reason, "deflated dataset: " + walk.reason);
            }
        }
        for (Encoding encoding : {Encoding::ExplicitLittle, Encoding::ImplicitLittle, Encoding::ExplicitBig}) {
            auto source = open(start);
            const WalkResult walk = NestingWalk(*source, encoding, false).Run();
            if (!walk.withinLimits)
                return Refuse(reason, walk.reason);
        }
    }
    return true;
}

} // namespace

bool CheckDicomNesting(const char* path, std::string* reason)
{
    if (!path || !FileByteSource(path, 0).IsOpen())
        return Refuse(reason, "cannot open the file");
    const std::string file(path);
    return CheckAllReadings([&file](std::uint64_t start) { return std::make_unique<FileByteSource>(file.c_str(), start); },
                            reason);
}

bool CheckDicomNesting(const unsigned char* data, std::size_t size, std::string* reason)
{
    if (!data && size > 0)
        return Refuse(reason, "no data");
    return CheckAllReadings([data, size](std::uint64_t start) {
        return std::make_unique<MemoryByteSource>(data, size, std::size_t(std::min<std::uint64_t>(start, size)));
    }, reason);
}
