/*
 * Builds raw DICOM byte streams for tests. A DicomBytes appends tags, VR and length fields and
 * values in its chosen byte order and VR style, and its chaining methods return the same object,
 * so bytes appear in call order. The caller must pair OpenSequence and OpenItem with CloseItem and
 * CloseSequence itself. Free functions combine these pieces into nested sequences, a file with
 * preamble and meta header, an image header, and a file whose pixel bytes are never written.
 */
#include "tests/support/DicomBytes.h"

#include "tests/support/TempFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {
constexpr std::uint32_t kUndefined = 0xFFFFFFFFu;

// VRs in this list get two reserved bytes and a 32-bit length in explicit VR; every other VR gets
// a 16-bit length. Only the first two characters of vr are compared.
bool HasLongLength(const char *vr)
{
    static const char *const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    for (const char *name : kLong)
        if (std::strncmp(vr, name, 2) == 0)
            return true;
    return false;
}
} // namespace

bool DicomBytes::BigEndian() const
{
    return m_encoding == DicomEncoding::ExplicitBig || m_encoding == DicomEncoding::ImplicitBig;
}

void DicomBytes::U16(std::uint16_t v)
{
    if (BigEndian()) {
        m_bytes += char(v >> 8);
        m_bytes += char(v & 0xFF);
    } else {
        m_bytes += char(v & 0xFF);
        m_bytes += char(v >> 8);
    }
}

void DicomBytes::U32(std::uint32_t v)
{
    // Big endian writes the high half first, so 0x12345678 becomes bytes 12 34 56 78; little
    // endian gives 78 56 34 12.
    if (BigEndian()) {
        U16(std::uint16_t(v >> 16));
        U16(std::uint16_t(v & 0xFFFF));
    } else {
        U16(std::uint16_t(v & 0xFFFF));
        U16(std::uint16_t(v >> 16));
    }
}

void DicomBytes::Tag(std::uint16_t group, std::uint16_t element)
{
    U16(group);
    U16(element);
}

DicomBytes &DicomBytes::ElementWithLength(std::uint16_t group, std::uint16_t element, const char *vr,
                                          std::uint32_t length, const std::string &value)
{
    Tag(group, element);
    if (m_encoding == DicomEncoding::ImplicitLittle || m_encoding == DicomEncoding::ImplicitBig) {
        U32(length);
    } else {
        m_bytes.append(vr, 2);
        if (HasLongLength(vr)) {
            U16(0);
            U32(length);
        } else {
            // A length over 65535 keeps only its low 16 bits here.
            U16(std::uint16_t(length));
        }
    }
    m_bytes += value;
    return *this;
}

DicomBytes &DicomBytes::Element(std::uint16_t group, std::uint16_t element, const char *vr, const std::string &value)
{
    std::string padded = value;
    // An odd value gains one pad byte, so "ABC" as CS is written with length 4 as "ABC ".
    if (padded.size() % 2)
        padded += (std::strncmp(vr, "UI", 2) == 0 || std::strncmp(vr, "OB", 2) == 0) ? '\0' : ' ';
    return ElementWithLength(group, element, vr, std::uint32_t(padded.size()), padded);
}

DicomBytes &DicomBytes::UnsignedShort(std::uint16_t group, std::uint16_t element, std::uint16_t value)
{
    // A scratch stream in the same encoding encodes the value, so its two bytes follow this
    // stream's byte order.
    DicomBytes v(m_encoding);
    v.U16(value);
    return Element(group, element, "US", v.m_bytes);
}

DicomBytes &DicomBytes::OpenSequence(std::uint16_t group, std::uint16_t element, const char *vr)
{
    // An all-ones length is undefined: the sequence ends only at the CloseSequence delimiter.
    return ElementWithLength(group, element, vr, kUndefined, "");
}

DicomBytes &DicomBytes::OpenItem()
{
    Tag(0xFFFE, 0xE000);
    U32(kUndefined);
    return *this;
}

DicomBytes &DicomBytes::DefinedItem(const std::string &content)
{
    Tag(0xFFFE, 0xE000);
    U32(std::uint32_t(content.size()));
    m_bytes += content;
    return *this;
}

DicomBytes &DicomBytes::CloseItem()
{
    Tag(0xFFFE, 0xE00D);
    U32(0);
    return *this;
}

DicomBytes &DicomBytes::CloseSequence()
{
    Tag(0xFFFE, 0xE0DD);
    U32(0);
    return *this;
}

std::string DicomBytes::Fragment(const std::string &bytes)
{
    std::string padded = bytes;
    if (padded.size() % 2)
        padded += '\0';
    return DicomBytes().DefinedItem(padded).Bytes();
}

DicomBytes &DicomBytes::EncapsulatedPixelData(const std::string &fragments)
{
    ElementWithLength(0x7FE0, 0x0010, "OB", kUndefined, "");
    m_bytes += Fragment(""); // empty offset table
    m_bytes += fragments;
    return CloseSequence();
}

DicomBytes &DicomBytes::Raw(const std::string &bytes)
{
    m_bytes += bytes;
    return *this;
}

std::string NestedSequences(DicomEncoding encoding, int depth, bool definedLength)
{
    if (!definedLength) {
        DicomBytes opening(encoding);
        opening.OpenSequence(0x0040, 0xA730).OpenItem();
        DicomBytes closing(encoding);
        closing.CloseItem().CloseSequence();
        std::string out;
        // With undefined lengths all openings come first and all closings after, so depth 2 gives
        // sequence, item, sequence, item, item end, sequence end, item end, sequence end.
        out.reserve(std::size_t(depth) * (opening.Bytes().size() + closing.Bytes().size()));
        for (int i = 0; i < depth; ++i)
            out += opening.Bytes();
        for (int i = 0; i < depth; ++i)
            out += closing.Bytes();
        return out;
    }
    // Defined lengths: built inside out, each level wrapping the one inside it.
    std::string inner;
    // Each pass wraps the previous bytes in an item of that size, then in an SQ element whose
    // length is the item's size, so every outer length includes all levels inside it.
    for (int i = 0; i < depth; ++i) {
        DicomBytes item(encoding);
        item.DefinedItem(inner);
        DicomBytes level(encoding);
        level.ElementWithLength(0x0040, 0xA730, "SQ", std::uint32_t(item.Bytes().size()), item.Bytes());
        inner = level.Bytes();
    }
    return inner;
}

std::string FileWithMetaHeader(const std::string &transferSyntaxUid, const std::string &dataset)
{
    DicomBytes meta;
    meta.Element(0x0002, 0x0001, "OB", std::string("\0\1", 2))
        .Element(0x0002, 0x0002, "UI", "1.2.840.10008.5.1.4.1.1.7")
        .Element(0x0002, 0x0003, "UI", "1.2.3.4.5.6.7.8")
        .Element(0x0002, 0x0010, "UI", transferSyntaxUid);
    DicomBytes groupLength;
    // The group length counts only the meta elements after it, not itself.
    const std::uint32_t n = std::uint32_t(meta.Bytes().size());
    // The length bytes are laid out little-endian by hand because the meta stream is a default,
    // explicit little-endian DicomBytes whatever the dataset's encoding.
    groupLength.Element(0x0002, 0x0000, "UL", std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)});
    return std::string(128, '\0') + "DICM" + groupLength.Bytes() + meta.Bytes() + dataset;
}

std::string ImageHeader(DicomEncoding encoding, std::uint16_t rows, std::uint16_t columns, const std::string &frames)
{
    DicomBytes b(encoding);
    b.Element(0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.7")
        .Element(0x0008, 0x0018, "UI", "1.2.3.4.5.6.7.9")
        .UnsignedShort(0x0028, 0x0002, 1)
        .Element(0x0028, 0x0004, "CS", "MONOCHROME2");
    if (!frames.empty())
        b.Element(0x0028, 0x0008, "IS", frames);
    b.UnsignedShort(0x0028, 0x0010, rows)
        .UnsignedShort(0x0028, 0x0011, columns)
        .UnsignedShort(0x0028, 0x0100, 8)
        .UnsignedShort(0x0028, 0x0101, 8)
        .UnsignedShort(0x0028, 0x0102, 7)
        .UnsignedShort(0x0028, 0x0103, 0);
    return b.Bytes();
}

void WriteBytes(const QString &path, const std::string &bytes)
{
    writeFile(path, QByteArray::fromStdString(bytes));
}

void WriteSparseImageFile(const QString &path, std::uint16_t rows, std::uint16_t columns)
{
    // An odd pixel count gets one pad byte: 3 x 3 gives 9 + 1 = 10 bytes.
    const std::uint32_t pixelBytes = std::uint32_t(rows) * columns + (std::uint32_t(rows) * columns) % 2;
    const std::string head = FileWithMetaHeader(
        "1.2.840.10008.1.2.1", ImageHeader(DicomEncoding::ExplicitLittle, rows, columns) +
                                   DicomBytes().ElementWithLength(0x7FE0, 0x0010, "OB", pixelBytes, "").Bytes());
    WriteBytes(path, head);
    QFile file(path);
    // Growing the file past the written header leaves the pixel bytes as a zero-filled gap instead
    // of writing them.
    ASSERT_TRUE(file.resize(qint64(head.size()) + pixelBytes));
}
