// The JPEG half of the input guard: a marker walk over each compressed frame before the toolkit's
// JPEG decoder sees it. The decoder of the toolkit release we build on spins forever on a TEM
// marker (FF01); the walk refuses that and every other marker a well-formed codestream cannot hold.

#include "image/dicom/DicomInputGuard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcstack.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;

bool Refuse(std::string *reason, const std::string &why)
{
    if (reason)
        *reason = why;
    return false;
}

std::string Hex(std::uint8_t marker)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("FF") + digits[marker >> 4] + digits[marker & 15];
}

bool StartsWithSoi(const std::uint8_t *data, std::size_t size)
{
    return size >= 2 && data[0] == 0xFF && data[1] == kSoi;
}

bool IsStartOfFrame(std::uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

class MarkerWalk {
public:
    MarkerWalk(const std::uint8_t *data, std::size_t size, std::string *reason)
        : m_data(data), m_size(size), m_reason(reason)
    {
    }

    bool Run()
    {
        if (!StartsWithSoi(m_data, m_size))
            return Refuse(m_reason, "a frame does not start with a JPEG start of image");
        while (true) {
            m_pos += 2; // SOI
            const Outcome outcome = Segments();
            if (outcome == Outcome::Refused)
                return false;
            if (outcome == Outcome::DataEnded)
                return true; // the decoder ends a cut-off codestream by itself
            while (m_pos < m_size && m_data[m_pos] == 0x00)
                ++m_pos; // padding after EOI
            // Anything after EOI but another codestream is never decoded.
            if (!StartsWithSoi(m_data + m_pos, m_size - m_pos))
                return true;
        }
    }

private:
    enum class Outcome { EndOfImage, DataEnded, Refused };

    Outcome Segments()
    {
        while (true) {
            if (m_pos >= m_size)
                return Outcome::DataEnded;
            if (m_data[m_pos] != 0xFF)
                return Refused("bytes where a JPEG marker belongs");
            while (m_pos < m_size && m_data[m_pos] == 0xFF)
                ++m_pos; // fill bytes
            if (m_pos >= m_size)
                return Outcome::DataEnded;
            const std::uint8_t marker = m_data[m_pos++];
            if (marker == kEoi)
                return Outcome::EndOfImage;
            if (marker <= 0xBF)
                return Refused("reserved or TEM JPEG marker " + Hex(marker));
            if ((marker >= 0xD0 && marker <= kSoi) || marker == 0xC8 || (marker >= 0xF0 && marker <= 0xFD))
                return Refused("JPEG marker " + Hex(marker) + " out of place");
            if (!Segment(marker))
                return Outcome::Refused;
            if (marker == kSos && !EntropyCodedData())
                return Outcome::DataEnded;
        }
    }

    // The segment after `marker`, whose length word is at m_pos.
    bool Segment(std::uint8_t marker)
    {
        if (m_size - m_pos < 2)
            return Refuse(m_reason, "JPEG segment " + Hex(marker) + " cut off");
        const std::size_t length = std::size_t(m_data[m_pos]) << 8 | m_data[m_pos + 1];
        if (length < 2 || length > m_size - m_pos)
            return Refuse(m_reason, "JPEG segment " + Hex(marker) + " runs past the frame");
        const std::uint8_t *body = m_data + m_pos + 2;
        bool sizeFits = true;
        if (IsStartOfFrame(marker))
            sizeFits = length >= 8 && length >= 8 + 3 * std::size_t(body[5]);
        else if (marker == kSos)
            sizeFits = length >= 6 && length >= 6 + 2 * std::size_t(body[0]);
        else if (marker == 0xDD || marker == 0xDC) // DRI, DNL
            sizeFits = length == 4;
        if (!sizeFits)
            return Refuse(m_reason, "JPEG segment " + Hex(marker) + " has a wrong length");
        m_pos += length;
        return true;
    }

    // Skips scan data up to the next marker; false when the data ends inside it.
    bool EntropyCodedData()
    {
        while (m_pos < m_size) {
            const void *ff = std::memchr(m_data + m_pos, 0xFF, m_size - m_pos);
            if (!ff)
                break;
            m_pos = std::size_t(static_cast<const std::uint8_t *>(ff) - m_data);
            if (m_pos + 1 >= m_size)
                break;
            const std::uint8_t next = m_data[m_pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                m_pos += 2; // stuffed byte or restart marker
            else if (next == 0xFF)
                m_pos += 1; // fill before a marker
            else
                return true;
        }
        m_pos = m_size;
        return false;
    }

    Outcome Refused(const std::string &why)
    {
        Refuse(m_reason, why);
        return Outcome::Refused;
    }

    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::string *m_reason;
};

struct Fragment {
    const std::uint8_t *data;
    std::size_t size;
    std::uint64_t offset; // of its item tag, counted from the first fragment's item tag
};

bool IsJpegTransferSyntax(E_TransferSyntax xfer)
{
    return xfer >= EXS_JPEGProcess1 && xfer <= EXS_JPEGProcess14SV1;
}

// The fragments after the offset table; false when one cannot be loaded.
bool CollectFragments(DcmPixelSequence &sequence, std::vector<Fragment> &fragments)
{
    std::uint64_t offset = 0;
    for (unsigned long i = 1; i < sequence.card(); ++i) {
        DcmPixelItem *item = nullptr;
        Uint8 *data = nullptr;
        if (sequence.getItem(item, i).bad() || !item)
            return false;
        const Uint32 length = item->getLength();
        if (length > 0 && (item->getUint8Array(data).bad() || !data))
            return false;
        fragments.push_back({data, length, offset});
        offset += 8 + std::uint64_t(length);
    }
    return true;
}

// Frame starts the decoder may pick: every fragment the offset table names, and every fragment
// when there are as many fragments as frames. Each must open a codestream.
bool CheckFrameStarts(DcmPixelSequence &sequence, const std::vector<Fragment> &fragments, long frameCount,
                      std::string *reason)
{
    if (frameCount > 1 && std::size_t(frameCount) == fragments.size())
        for (const Fragment &f : fragments)
            if (!StartsWithSoi(f.data, f.size))
                return Refuse(reason, "a frame's fragment does not start with a JPEG start of image");

    DcmPixelItem *table = nullptr;
    Uint8 *entries = nullptr;
    if (sequence.getItem(table, 0).bad() || !table || table->getLength() < 4 || table->getUint8Array(entries).bad() ||
        !entries)
        return true;
    for (Uint32 i = 0; i + 4 <= table->getLength(); i += 4) {
        const std::uint64_t offset = std::uint64_t(entries[i]) | std::uint64_t(entries[i + 1]) << 8 |
                                     std::uint64_t(entries[i + 2]) << 16 | std::uint64_t(entries[i + 3]) << 24;
        // Fragment offsets rise, so the one named is found by halving.
        const auto named = std::lower_bound(fragments.begin(), fragments.end(), offset,
                                            [](const Fragment &f, std::uint64_t o) { return f.offset < o; });
        if (named != fragments.end() && named->offset == offset && !StartsWithSoi(named->data, named->size))
            return Refuse(reason, "the offset table names a fragment without a JPEG start of image");
    }
    return true;
}

bool CheckPixelSequence(DcmPixelSequence &sequence, long frameCount, std::string *reason)
{
    std::vector<Fragment> fragments;
    if (!CollectFragments(sequence, fragments))
        return Refuse(reason, "a JPEG fragment cannot be read");
    if (fragments.empty())
        return true;
    if (!CheckFrameStarts(sequence, fragments, frameCount, reason))
        return false;
    // A frame is a fragment that opens a codestream plus the fragments that carry it on.
    std::vector<std::uint8_t> frame;
    for (std::size_t i = 0; i < fragments.size();) {
        if (!StartsWithSoi(fragments[i].data, fragments[i].size))
            return Refuse(reason, "JPEG data before the first start of image");
        frame.assign(fragments[i].data, fragments[i].data + fragments[i].size);
        for (++i; i < fragments.size() && !StartsWithSoi(fragments[i].data, fragments[i].size); ++i)
            frame.insert(frame.end(), fragments[i].data, fragments[i].data + fragments[i].size);
        if (!CheckJpegFrameMarkers(frame.data(), frame.size(), reason))
            return false;
    }
    return true;
}

// Number of Frames of the item holding the pixel data; 1 when absent.
long FrameCountOf(DcmPixelData &pixelData, DcmDataset &dataset)
{
    DcmItem *owner = pixelData.getParentItem();
    Sint32 frames = 1;
    if ((owner ? owner : &dataset)->findAndGetSint32(DCM_NumberOfFrames, frames).bad())
        frames = 1;
    return frames;
}

} // namespace

bool CheckJpegFrameMarkers(const unsigned char *data, std::size_t size, std::string *reason)
{
    return MarkerWalk(data, size, reason).Run();
}

bool CheckEncapsulatedJpegFrames(DcmDataset &dataset, std::string *reason)
{
    DcmStack stack;
    while (dataset.search(DCM_PixelData, stack, ESM_afterStackTop, OFTrue).good()) {
        auto *pixelData = dynamic_cast<DcmPixelData *>(stack.top());
        if (!pixelData)
            continue;
        E_TransferSyntax xfer = EXS_Unknown;
        const DcmRepresentationParameter *parameter = nullptr;
        pixelData->getOriginalRepresentationKey(xfer, parameter);
        if (!IsJpegTransferSyntax(xfer))
            continue;
        DcmPixelSequence *sequence = nullptr;
        if (pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
            continue;
        if (!CheckPixelSequence(*sequence, FrameCountOf(*pixelData, dataset), reason))
            return false;
    }
    return true;
}
