/*
 * Writes DicomFixture descriptions to disk through DCMTK. writeDicomFixture registers the codecs
 * once, fills a dataset with identifying and optional text attributes, then image attributes and
 * synthetic pixels. It compresses the pixels when the transfer syntax is encapsulated and saves
 * either a full file or a bare dataset. Each step runs only while the previous status is good, so
 * the first DCMTK error is the one reported as a test failure.
 */
#include "tests/support/DicomFixtures.h"

#include "image/dicom/DicomCodecs.h"

#include <gtest/gtest.h>

#include <QFile>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpls/djencode.h>

#include <mutex>

namespace {

void RegisterFixtureEncoders()
{
    // call_once registers the codecs a single time, even when many tests, possibly on several
    // threads, write fixtures.
    static std::once_flag registered;
    std::call_once(registered, [] {
        RegisterDicomCodecs();
        DcmRLEEncoderRegistration::registerCodecs();
        DJLSEncoderRegistration::registerCodecs();
    });
}

// Pixel i of frame f on the ramp minimum..maximum, shifted right by f pixels.
int RampValue(const DicomFixture &fixture, unsigned long i, unsigned frame)
{
    const unsigned long count = static_cast<unsigned long>(fixture.rows) * fixture.columns;
    // With fewer than two pixels there is no step to take, and the division by count - 1 below
    // needs at least two.
    if (count < 2)
        return fixture.minimum;
    // Adding count before subtracting keeps the unsigned value from wrapping: with 4 pixels and
    // frame 1, pixel 0 reads position 3, the ramp's maximum.
    const unsigned long position = (i + count - frame % count) % count;
    const double step = static_cast<double>(fixture.maximum - fixture.minimum) / static_cast<double>(count - 1);
    // Rounded to nearest: minimum 0 and maximum 4095 over 64 pixels give a step of 65, so the last
    // pixel is 63 * 65 = 4095.
    return fixture.minimum + static_cast<int>(position * step + 0.5);
}

OFCondition PutMonochromePixels(DcmDataset &dataset, const DicomFixture &fixture)
{
    const unsigned long perFrame = static_cast<unsigned long>(fixture.rows) * fixture.columns;
    const unsigned long total = perFrame * fixture.frames;
    // Eight or fewer stored bits use one byte per sample, matching the 8 bits allocated in
    // PutImage.
    if (fixture.bitsStored <= 8) {
        std::vector<Uint8> pixels(total);
        for (unsigned f = 0; f < fixture.frames; ++f)
            for (unsigned long i = 0; i < perFrame; ++i)
                pixels[f * perFrame + i] = static_cast<Uint8>(RampValue(fixture, i, f));
        return dataset.putAndInsertUint8Array(DCM_PixelData, pixels.data(), total);
    }
    std::vector<Uint16> pixels(total);
    for (unsigned f = 0; f < fixture.frames; ++f)
        for (unsigned long i = 0; i < perFrame; ++i)
            pixels[f * perFrame + i] = static_cast<Uint16>(RampValue(fixture, i, f));
    return dataset.putAndInsertUint16Array(DCM_PixelData, pixels.data(), total);
}

OFCondition PutColourPixels(DcmDataset &dataset, const DicomFixture &fixture)
{
    std::vector<Uint8> pixels;
    pixels.reserve(static_cast<size_t>(fixture.rows) * fixture.columns * 3 * fixture.frames);
    for (unsigned f = 0; f < fixture.frames; ++f)
        for (unsigned r = 0; r < fixture.rows; ++r)
            for (unsigned c = 0; c < fixture.columns; ++c) {
                // Samples are interleaved R, G, B per pixel, as PlanarConfiguration 0 in PutImage
                // declares; values past 255 wrap, so row 16 gives red 0.
                pixels.push_back(static_cast<Uint8>(r * 16));
                pixels.push_back(static_cast<Uint8>(c * 16));
                pixels.push_back(static_cast<Uint8>(f * 32));
            }
    return dataset.putAndInsertUint8Array(DCM_PixelData, pixels.data(), pixels.size());
}

OFCondition PutImage(DcmDataset &dataset, const DicomFixture &fixture)
{
    const bool colour = fixture.photometric == "RGB";
    // RGB always uses 8 stored and allocated bits and ignores bitsStored.
    const unsigned short bitsAllocated = colour || fixture.bitsStored <= 8 ? 8 : 16;
    const unsigned short bitsStored = colour ? 8 : fixture.bitsStored;
    OFCondition status = dataset.putAndInsertUint16(DCM_SamplesPerPixel, colour ? 3 : 1);
    if (status.good())
        status = dataset.putAndInsertString(DCM_PhotometricInterpretation, fixture.photometric.c_str());
    if (status.good() && colour)
        status = dataset.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    if (status.good())
        status = dataset.putAndInsertUint16(DCM_Rows, fixture.rows);
    if (status.good())
        status = dataset.putAndInsertUint16(DCM_Columns, fixture.columns);
    // Number of Frames is written only when frames is not 1.
    if (status.good() && fixture.frames != 1)
        status = dataset.putAndInsertString(DCM_NumberOfFrames, std::to_string(fixture.frames).c_str());
    if (status.good())
        status = dataset.putAndInsertUint16(DCM_BitsAllocated, bitsAllocated);
    if (status.good())
        status = dataset.putAndInsertUint16(DCM_BitsStored, bitsStored);
    if (status.good())
        status = dataset.putAndInsertUint16(DCM_HighBit, bitsStored - 1);
    if (status.good())
        status = dataset.putAndInsertUint16(DCM_PixelRepresentation, fixture.signedPixels ? 1 : 0);
    // With pixelData false, Pixel Data is left out but all image attributes are kept.
    if (status.good() && fixture.pixelData)
        status = colour ? PutColourPixels(dataset, fixture) : PutMonochromePixels(dataset, fixture);
    return status;
}

OFCondition PutOptionalText(DcmDataset &dataset, const DcmTagKey &tag, const std::optional<std::string> &text)
{
    return text ? dataset.putAndInsertString(tag, text->c_str()) : EC_Normal;
}

OFCondition PutAttributes(DcmDataset &dataset, const DicomFixture &fixture)
{
    // Buffer for the generated SOP Instance UID, so each fixture gets a new one.
    char uid[100];
    OFCondition status = dataset.putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    if (status.good())
        status =
            dataset.putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    if (status.good())
        status = PutOptionalText(dataset, DCM_SpecificCharacterSet, fixture.specificCharacterSet);
    if (status.good())
        status = PutOptionalText(dataset, DCM_PatientName, fixture.patientName);
    if (status.good())
        status = PutOptionalText(dataset, DCM_WindowCenter, fixture.windowCenter);
    if (status.good())
        status = PutOptionalText(dataset, DCM_WindowWidth, fixture.windowWidth);
    if (status.good())
        status = PutOptionalText(dataset, DCM_RepresentativeFrameNumber, fixture.representativeFrame);
    if (status.good())
        status = PutOptionalText(dataset, DCM_PixelSpacing, fixture.pixelSpacing);
    // The status test sits inside the loop, so after a failure the remaining extra elements are
    // skipped.
    for (const auto &[tag, text] : fixture.extraElements)
        if (status.good())
            status = dataset.putAndInsertString(tag, text.c_str());
    return status;
}

} // namespace

bool writeDicomFixture(const QString &path, const DicomFixture &fixture)
{
    RegisterFixtureEncoders();
    DcmFileFormat fileFormat;
    DcmDataset &dataset = *fileFormat.getDataset();
    OFCondition status = PutAttributes(dataset, fixture);
    if (status.good())
        status = PutImage(dataset, fixture);
    // Only encapsulated syntaxes are compressed here, with the encoders registered above.
    if (status.good() && DcmXfer(fixture.transferSyntax).isEncapsulated())
        status = dataset.chooseRepresentation(fixture.transferSyntax, nullptr);
    // encodeName converts the path to the file system's byte encoding for DCMTK.
    const std::string file = QFile::encodeName(path).toStdString();
    if (status.good())
        status = fixture.metaHeader ? fileFormat.saveFile(file.c_str(), fixture.transferSyntax)
                                    : dataset.saveFile(file.c_str(), fixture.transferSyntax);
    if (status.bad())
        ADD_FAILURE() << "cannot write DICOM fixture " << file << ": " << status.text();
    return status.good();
}
