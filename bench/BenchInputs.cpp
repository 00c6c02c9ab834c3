/*
 * Writes the benchmark's DICOM inputs into a temporary folder and keeps a record of each one.
 * Write first makes the six single-frame files, with the encoders registered only for that step,
 * and then the 8-bit cine run. It appends a BenchFile per file, so Files lists them in that order.
 * Every file gets its tags from PutHeader, its pixels from PhantomFrame and is written by Save,
 * which compresses in memory for encapsulated syntaxes first. The 512 and 2048 phantoms stay in
 * members so StoredPixels can return the values the raw files were written from.
 */
#include "bench/BenchInputs.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>

#include <algorithm>
#include <memory>

namespace {

// The cine run is 200 frames of 512 x 512 one-byte samples, 52,428,800 pixel bytes in all.
constexpr int kCineFrames = 200;
constexpr int kCineSize = 512;

// What the header says about one image; the pixels come separately.
struct ImageHeader {
    // The defaults describe the 512 x 512 12-bit CT slice; the radiograph and cine headers
    // override some of them.
    int size = 512;
    int frames = 1;
    int bitsStored = 12;
    const char *modality = "CT";
    const char *sopClass = UID_CTImageStorage;
    const char *windowCenter = "40";
    const char *windowWidth = "400";
    bool ctRescale = true; // stored value = Hounsfield units + 1024
};

// One frame of a CT-like phantom in 12-bit stored values: air around an elliptic body with a
// gentle gradient, two bony discs and a few units of noise. `shift` moves the body sideways, so the
// frames of a cine run differ.
std::vector<std::uint16_t> PhantomFrame(int size, int shift)
{
    std::vector<std::uint16_t> pixels(std::size_t(size) * size);
    // Seeding by shift makes each frame reproducible: the same shift always gives the same noise,
    // so cine frames 0, 64, 128 and 192 come out identical.
    std::uint32_t seed = 12345u + std::uint32_t(shift);
    const double middle = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Normalised body coordinates: on a 512 side the semi-axes are 0.42 x 512 = 215.04
            // pixels across and 0.35 x 512 = 179.2 down, centred at 256 + shift.
            const double bx = (x - middle - shift) / (size * 0.42);
            const double by = (y - middle) / (size * 0.35);
            double value = 24.0; // air
            if (bx * bx + by * by <= 1.0) {
                // Body values rise from 1064 at the top to just under 1144 at the bottom; with the
                // CT rescale, 1064 reads as 40 units and the air's 24 as -1000.
                value = 1064.0 + 80.0 * y / size;
                // The left disc has radius 0.06 x size and value 2200, the lower right one radius
                // 0.05 x size and value 1800; the left one is tested first.
                const double lx = (x - middle * 0.7 - shift) / (size * 0.06);
                const double ly = (y - middle) / (size * 0.06);
                const double rx = (x - middle * 1.3 - shift) / (size * 0.05);
                const double ry = (y - middle * 1.1) / (size * 0.05);
                if (lx * lx + ly * ly <= 1.0)
                    value = 2200.0;
                else if (rx * rx + ry * ry <= 1.0)
                    value = 1800.0;
            }
            // This is one linear congruential step per pixel; the top eight bits modulo 41, less
            // 20, give noise from -20 to 20.
            seed = seed * 1664525u + 1013904223u;
            const int noise = int((seed >> 24) % 41) - 20;
            // Clamping to 0..4095 keeps every sample within the 12 stored bits.
            pixels[std::size_t(y) * size + x] = std::uint16_t(std::clamp(int(value) + noise, 0, 4095));
        }
    }
    return pixels;
}

void PutHeader(DcmDataset &dataset, const ImageHeader &header)
{
    // One buffer is reused for the three generated UIDs, and each is put into the dataset before
    // the next is generated.
    char uid[100];
    dataset.putAndInsertString(DCM_SOPClassUID, header.sopClass);
    dataset.putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    dataset.putAndInsertString(DCM_StudyInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT));
    dataset.putAndInsertString(DCM_SeriesInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT));
    dataset.putAndInsertString(DCM_Modality, header.modality);
    dataset.putAndInsertString(DCM_PatientName, "Phantom^Bench");
    dataset.putAndInsertString(DCM_PatientID, "BENCH0001");
    dataset.putAndInsertString(DCM_StudyDate, "20240315");
    dataset.putAndInsertString(DCM_InstitutionName, "Bench Hospital");
    dataset.putAndInsertString(DCM_Manufacturer, "Bench");
    dataset.putAndInsertString(DCM_SeriesNumber, "1");
    dataset.putAndInsertString(DCM_InstanceNumber, "1");
    dataset.putAndInsertString(DCM_SliceThickness, "1.25");
    dataset.putAndInsertString(DCM_PixelSpacing, "0.5\\0.5");
    dataset.putAndInsertUint16(DCM_SamplesPerPixel, 1);
    dataset.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    dataset.putAndInsertUint16(DCM_Rows, Uint16(header.size));
    dataset.putAndInsertUint16(DCM_Columns, Uint16(header.size));
    // Allocation follows the stored depth: 12 stored bits take 16-bit words with high bit 11, and
    // 8 stored bits take single bytes with high bit 7.
    dataset.putAndInsertUint16(DCM_BitsAllocated, header.bitsStored > 8 ? 16 : 8);
    dataset.putAndInsertUint16(DCM_BitsStored, Uint16(header.bitsStored));
    dataset.putAndInsertUint16(DCM_HighBit, Uint16(header.bitsStored - 1));
    // Pixel representation 0 marks the samples as unsigned, matching the uint16 and uint8 vectors
    // written.
    dataset.putAndInsertUint16(DCM_PixelRepresentation, 0);
    // Number of frames is written only for multi-frame images, so the single-frame files carry
    // none.
    if (header.frames > 1)
        dataset.putAndInsertString(DCM_NumberOfFrames, std::to_string(header.frames).c_str());
    // Intercept -1024 and slope 1 undo the +1024 offset of the stored values, so stored 1064 shows
    // as 40 units.
    if (header.ctRescale) {
        dataset.putAndInsertString(DCM_RescaleIntercept, "-1024");
        dataset.putAndInsertString(DCM_RescaleSlope, "1");
    }
    dataset.putAndInsertString(DCM_WindowCenter, header.windowCenter);
    dataset.putAndInsertString(DCM_WindowWidth, header.windowWidth);
}

// Saves the dataset in `xfer`, compressing it first when the syntax is encapsulated.
bool Save(DcmFileFormat &file, const std::string &path, E_TransferSyntax xfer,
          const DcmRepresentationParameter *parameter, std::string &error)
{
    DcmDataset &dataset = *file.getDataset();
    // Deflated little endian is not encapsulated, so it skips this step and the deflate is left to
    // the save. JPEG, JPEG-LS and RLE are converted in memory first, which needs their encoders
    // registered.
    if (DcmXfer(xfer).isEncapsulated()) {
        const OFCondition compressed = dataset.chooseRepresentation(xfer, parameter);
        // A good condition is not enough, because the dataset must also be able to write that
        // syntax. The message carries the condition's text even when the condition itself was
        // good.
        if (compressed.bad() || !dataset.canWriteXfer(xfer)) {
            error = std::string("cannot compress ") + path + " as " + DcmXfer(xfer).getXferName() + ": " +
                    compressed.text();
            return false;
        }
    }
    const OFCondition saved = file.saveFile(path.c_str(), xfer);
    if (saved.bad()) {
        error = "cannot write " + path + ": " + saved.text();
        return false;
    }
    return true;
}

// Puts the header and the 16-bit words into a fresh file and saves it; pixels.size() counts words,
// 262,144 for 512 x 512.
bool WriteSixteenBit(const std::string &path, const ImageHeader &header, const std::vector<std::uint16_t> &pixels,
                     E_TransferSyntax xfer, const DcmRepresentationParameter *parameter, std::string &error)
{
    DcmFileFormat file;
    PutHeader(*file.getDataset(), header);
    file.getDataset()->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
    return Save(file, path, xfer, parameter, error);
}

// The encoders are wanted only while the inputs are written.
struct EncoderRegistration {
    // Registering in the constructor and cleaning up in reverse order in the destructor ties the
    // encoders to one scope; WriteSingleFrames holds one for its whole loop.
    EncoderRegistration()
    {
        DJEncoderRegistration::registerCodecs();
        DJLSEncoderRegistration::registerCodecs();
        DcmRLEEncoderRegistration::registerCodecs();
    }
    ~EncoderRegistration()
    {
        DcmRLEEncoderRegistration::cleanup();
        DJLSEncoderRegistration::cleanup();
        DJEncoderRegistration::cleanup();
    }
};

} // namespace

// The default CT header makes the slice 512 x 512, 12-bit and uncompressed; only the body's
// sideways shift varies between calls.
bool WriteCtSlice(const std::string &path, int shift, std::string &error)
{
    const ImageHeader ct;
    return WriteSixteenBit(path, ct, PhantomFrame(ct.size, shift), EXS_LittleEndianExplicit, nullptr, error);
}

std::uint64_t BenchFile::PixelBytes() const
{
    // Widening each factor to 64 bits before multiplying keeps products exact, e.g. the cine's 512
    // x 512 x 200 x 1 = 52,428,800.
    return std::uint64_t(size) * std::uint64_t(size) * std::uint64_t(frames) * std::uint64_t(bytesPerSample);
}

std::string BenchInputs::PathOf(const std::string &key) const
{
    // Each key maps to key.dcm inside the temporary folder, so raw_512 becomes raw_512.dcm there.
    return m_dir.filePath(QString::fromStdString(key) + ".dcm").toStdString();
}

bool BenchInputs::Write(std::string &error)
{
    // Without a temporary folder there is nothing to write into, and the files list is left
    // untouched.
    if (!m_dir.isValid()) {
        error = "cannot make a temporary folder: " + m_dir.errorString().toStdString();
        return false;
    }
    // Clearing first keeps a second Write from appending duplicates; the && runs WriteCine only
    // after every single-frame file succeeded.
    m_files.clear();
    return WriteSingleFrames(error) && WriteCine(error);
}

bool BenchInputs::WriteSingleFrames(std::string &error)
{
    const EncoderRegistration encoders;
    // Both phantoms are kept in members so StoredPixels can return the values the raw files were
    // written from.
    m_pixels512 = PhantomFrame(512, 0);
    m_pixels2048 = PhantomFrame(2048, 0);
    ImageHeader ct;
    // The 2048 image is a radiograph with no rescale and a window of 1500/3000 over the 12-bit
    // range.
    ImageHeader radiograph;
    radiograph.size = 2048;
    radiograph.modality = "DX";
    radiograph.sopClass = UID_DigitalXRayImageStorageForPresentation;
    radiograph.windowCenter = "1500";
    radiograph.windowWidth = "3000";
    radiograph.ctRescale = false;

    // These are the codec parameters for the two JPEG variants; RLE and the uncompressed syntaxes
    // take none. Variant holds references to these and to the headers, which outlive the loop.
    const DJ_RPLossless jpegLossless;
    const DJLSRepresentationParameter jpegLsLossless;
    struct Variant {
        const char *key;
        const char *label;
        const ImageHeader &header;
        E_TransferSyntax xfer;
        const DcmRepresentationParameter *parameter;
    };
    const Variant variants[] = {
        {"raw_512", "raw 512x512", ct, EXS_LittleEndianExplicit, nullptr},
        {"raw_2048", "raw 2048x2048", radiograph, EXS_LittleEndianExplicit, nullptr},
        {"jpeg_lossless_512", "JPEG lossless 512x512", ct, EXS_JPEGProcess14SV1, &jpegLossless},
        {"jpeg_ls_512", "JPEG-LS 512x512", ct, EXS_JPEGLSLossless, &jpegLsLossless},
        {"rle_512", "RLE 512x512", ct, EXS_RLELossless, nullptr},
        {"deflate_512", "deflate 512x512", ct, EXS_DeflatedLittleEndianExplicit, nullptr},
    };
    for (const Variant &variant : variants) {
        // Only raw_2048 uses the radiograph header, so every other variant takes the 512 phantom.
        const std::vector<std::uint16_t> &pixels = variant.header.size == 512 ? m_pixels512 : m_pixels2048;
        // Each single-frame file is recorded with one frame and two bytes per sample, whatever its
        // compression.
        BenchFile file{variant.key, variant.label, PathOf(variant.key), variant.header.size, 1, 2};
        if (!WriteSixteenBit(file.path, variant.header, pixels, variant.xfer, variant.parameter, error))
            return false;
        // A file is recorded only after it has been written; on a failure the function returns at
        // once and the earlier entries stay.
        m_files.push_back(file);
    }
    return true;
}

// An 8-bit angiography run: every frame the phantom shifted by one more pixel, scaled to 8 bits.
bool BenchInputs::WriteCine(std::string &error)
{
    ImageHeader header;
    header.size = kCineSize;
    header.frames = kCineFrames;
    // Eight stored bits go with a window of 128/256, spanning the whole byte range.
    header.bitsStored = 8;
    header.modality = "XA";
    header.sopClass = UID_XRayAngiographicImageStorage;
    header.windowCenter = "128";
    header.windowWidth = "256";
    header.ctRescale = false;

    std::vector<std::uint8_t> pixels;
    // One contiguous buffer holds all frames in order, and its 52,428,800 bytes are reserved up
    // front.
    pixels.reserve(std::size_t(kCineSize) * kCineSize * kCineFrames);
    for (int frame = 0; frame < kCineFrames; ++frame) {
        // Shift frame % 64 walks the body from 0 to 63 pixels and starts over at frame 64.
        // Dropping the low four bits maps 0..4095 onto 0..255, so stored 1104 becomes 69.
        for (const std::uint16_t value : PhantomFrame(kCineSize, frame % 64))
            pixels.push_back(std::uint8_t(value >> 4));
    }

    // No encoders are registered here because the run is saved uncompressed.
    DcmFileFormat dicom;
    PutHeader(*dicom.getDataset(), header);
    dicom.getDataset()->putAndInsertUint8Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
    // The run is recorded with one byte per sample, so PixelBytes gives its 8-bit size.
    BenchFile file{"xa_200x512", "XA 200 frames 512x512", PathOf("xa_200x512"), kCineSize, kCineFrames, 1};
    if (!Save(dicom, file.path, EXS_LittleEndianExplicit, nullptr, error))
        return false;
    m_files.push_back(file);
    return true;
}

const BenchFile &BenchInputs::Find(const std::string &key) const
{
    const auto found =
        std::find_if(m_files.begin(), m_files.end(), [&key](const BenchFile &file) { return file.key == key; });
    // An unknown key falls back to the first file written.
    return found != m_files.end() ? *found : m_files.front();
}

const std::vector<std::uint16_t> &BenchInputs::StoredPixels(int size) const
{
    // A static empty vector keeps the returned reference valid for any other size.
    static const std::vector<std::uint16_t> none;
    if (size == 512)
        return m_pixels512;
    if (size == 2048)
        return m_pixels2048;
    return none;
}
