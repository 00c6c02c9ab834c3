#pragma once
// Small DICOM files written with DCMTK for cases the real corpus lacks (no window, odd windows,
// signed pixels, several frames, a chosen transfer syntax, a bare dataset, ...).

#include <QString>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctagkey.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DicomFixture {
    unsigned short rows = 8;
    unsigned short columns = 8;
    unsigned frames = 1;
    std::string photometric = "MONOCHROME2"; // MONOCHROME1, MONOCHROME2 or RGB
    // Monochrome samples: 8 bits allocated when bitsStored is 8 or less, else 16.
    unsigned short bitsStored = 16;
    bool signedPixels = false;
    // Monochrome pixels ramp from minimum (first pixel) to maximum (last pixel) in row order;
    // frame f is the ramp shifted right by f pixels, so frames differ and all hold both ends.
    // RGB pixels are (row * 16, column * 16, frame * 32), truncated to 8 bits.
    int minimum = 0;
    int maximum = 4095;
    bool pixelData = true;

    // Texts as stored (several values separated by backslashes); nullopt leaves the element out.
    std::optional<std::string> windowCenter;
    std::optional<std::string> windowWidth;
    std::optional<std::string> representativeFrame; // Representative Frame Number, counted from 1
    std::optional<std::string> pixelSpacing;
    std::optional<std::string> patientName;
    std::optional<std::string> specificCharacterSet;
    // Further elements as text, put with the dictionary's value representation.
    std::vector<std::pair<DcmTagKey, std::string>> extraElements;

    E_TransferSyntax transferSyntax = EXS_LittleEndianExplicit;
    bool metaHeader = true; // false: a bare dataset without preamble and meta information
};

// Writes the fixture to `path`; on failure adds a test failure naming the reason and answers false.
bool writeDicomFixture(const QString &path, const DicomFixture &fixture);
