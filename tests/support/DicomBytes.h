#pragma once
// DICOM files assembled byte by byte, for inputs a toolkit would refuse to write: sequences nested
// thousands deep, lengths that lie, broken encapsulated pixel data.

#include <QString>

#include <cstdint>
#include <string>

enum class DicomEncoding { ExplicitLittle, ImplicitLittle, ExplicitBig, ImplicitBig };

// An element stream in one encoding. Sequences and items opened without a length are closed with
// delimiters.
class DicomBytes {
public:
    explicit DicomBytes(DicomEncoding encoding = DicomEncoding::ExplicitLittle) : m_encoding(encoding) {}

    // vr is ignored in implicit VR; the value is padded to an even length with a space (NUL for UI
    // and OB). ElementWithLength writes the value as given after the given length.
    DicomBytes &Element(std::uint16_t group, std::uint16_t element, const char *vr, const std::string &value);
    DicomBytes &ElementWithLength(std::uint16_t group, std::uint16_t element, const char *vr, std::uint32_t length,
                                  const std::string &value);
    DicomBytes &UnsignedShort(std::uint16_t group, std::uint16_t element, std::uint16_t value);
    DicomBytes &OpenSequence(std::uint16_t group, std::uint16_t element, const char *vr = "SQ");
    DicomBytes &OpenItem();
    DicomBytes &DefinedItem(const std::string &content);
    DicomBytes &CloseItem();
    DicomBytes &CloseSequence();
    // Encapsulated pixel data: an empty offset table, the given fragments, the delimiter.
    DicomBytes &EncapsulatedPixelData(const std::string &fragments);
    // One fragment item for EncapsulatedPixelData (padded to an even length with NUL).
    static std::string Fragment(const std::string &bytes);
    DicomBytes &Raw(const std::string &bytes);

    const std::string &Bytes() const { return m_bytes; }

private:
    bool BigEndian() const;
    void Tag(std::uint16_t group, std::uint16_t element);
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);

    DicomEncoding m_encoding;
    std::string m_bytes;
};

// Sequences nested `depth` deep in one element stream, each of undefined or of defined length.
std::string NestedSequences(DicomEncoding encoding, int depth, bool definedLength);

// The 128-byte preamble, "DICM" and a meta header naming the transfer syntax, then the dataset.
std::string FileWithMetaHeader(const std::string &transferSyntaxUid, const std::string &dataset);

// A minimal 8-bit monochrome image dataset header (no pixel data) of rows x columns, with a
// Number of Frames element when frames is not empty.
std::string ImageHeader(DicomEncoding encoding, std::uint16_t rows, std::uint16_t columns,
                        const std::string &frames = std::string());

// Writes bytes to path; fails the current test when it cannot.
void WriteBytes(const QString &path, const std::string &bytes);

// An 8-bit image file of rows x columns whose pixel data is a hole: the file takes a few blocks on
// disk whatever size it claims.
void WriteSparseImageFile(const QString &path, std::uint16_t rows, std::uint16_t columns);
