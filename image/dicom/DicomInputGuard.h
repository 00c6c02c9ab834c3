#pragma once
// Checks that run before DCMTK parses or decodes a DICOM file, for inputs that the toolkit release
// we build on cannot survive: sequences nested so deep that its recursive parser runs out of
// stack, and JPEG codestreams on which its JPEG decoder never returns. Both answer false for such
// input, so the caller fails the load instead of crashing or freezing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DcmDataset;
class OpenFile;

// The most sequences one inside another that a file may hold (later toolkit releases stop there too).
constexpr int kMaxDicomSequenceDepth = 64;
// More elements than this in one reading of a file is taken as a memory bomb (real files hold
// tens of thousands at most).
constexpr std::uint64_t kMaxDicomElements = 4'000'000;
// A deflated dataset that inflates past this many bytes is refused.
constexpr std::uint64_t kMaxInflatedDicomBytes = 256ull << 20;

// Walks the file's element structure without recursion and without loading values, as the
// toolkit's file reader will take it apart: preamble and meta header or bare dataset, then the
// dataset in the transfer syntax the meta header names or, where it names none, in the encoding the
// toolkit guesses (every encoding where the named syntax is unclear). Values of defined length,
// pixel data included, are stepped over unread. False when the file cannot be opened, nests
// sequences deeper than kMaxDicomSequenceDepth, holds more than kMaxDicomElements elements or
// inflates past kMaxInflatedDicomBytes. On false, reason (may be nullptr) says why.
bool CheckDicomNesting(const char *path, std::string *reason);
// The same for a file already open, read through its descriptor.
bool CheckDicomNesting(const OpenFile &file, std::string *reason);

// A deflated dataset as the check inflated it, so the toolkit's reading need not inflate it again.
struct InflatedDataset {
    std::uint64_t start = 0;         // file offset where the deflated data begins
    std::vector<std::uint8_t> bytes; // the whole inflated stream once complete, else empty
    bool complete = false;           // the stream came to its proper end within the limits
};

// The same, keeping in inflated (may be nullptr) the dataset of a deflated file that passes.
bool CheckDicomNesting(const OpenFile &file, std::string *reason, InflatedDataset *inflated);
// The same for a file already in memory; never reads outside data[0, size).
bool CheckDicomNesting(const unsigned char *data, std::size_t size, std::string *reason);

// The reason a refused file is given, around the checks' finding (which names the offending
// structure in the toolkit's terms).
std::string UnsafeDicomContent(const std::string &finding);

// Decoded pixel data (all frames) larger than this is refused: the toolkit allocates it whole, so a
// file of a few bytes that claims more would take the machine's memory.
constexpr std::uint64_t kMaxDecodedPixelBytes = 2ull << 30;

// The bytes the image's frames take decoded, as its attributes claim (0 when one of them is
// missing or zero).
std::uint64_t DecodedPixelBytes(DcmDataset &dataset);

// True unless the top-level pixel data cannot hold the image its attributes claim: native pixel
// data shorter than Rows x Columns x samples x Bits Allocated x Number of Frames, encapsulated pixel
// data with fewer fragments than frames, or an image whose decoded frames exceed
// kMaxDecodedPixelBytes. Attributes that are missing or zero pass (the toolkit refuses those itself).
bool CheckPixelDataSize(DcmDataset &dataset, std::string *reason);

// True unless the dataset's original transfer syntax is a JPEG one and its encapsulated pixel
// data (top level or nested) holds a codestream the decoder must not be given: a marker that is
// reserved, TEM (FF01) or out of place, a segment length running past its frame, or a frame
// start that is not a JPEG start of image. Loads fragment values from the file as needed.
bool CheckEncapsulatedJpegFrames(DcmDataset &dataset, std::string *reason);

// Both checks above that need the parsed dataset, for the image load to call before rendering.
bool CheckDicomPixelData(DcmDataset &dataset, std::string *reason);

// The marker walk over one frame's bytes (its fragments joined): true when every codestream in it
// starts with SOI and runs through well-formed segments and scans up to EOI or the end of the data.
bool CheckJpegFrameMarkers(const unsigned char *data, std::size_t size, std::string *reason);
