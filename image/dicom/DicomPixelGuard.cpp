// The size half of the input guard: pixel data that cannot hold the image its attributes claim is
// refused before the toolkit allocates buffers for every frame the attributes promise.

#include "image/dicom/DicomInputGuard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>

namespace {

bool Refuse(std::string *reason, const std::string &why)
{
    if (reason)
        *reason = why;
    return false;
}

struct ImageShape {
    std::uint64_t rows = 0;
    std::uint64_t columns = 0;
    std::uint64_t samples = 1;
    std::uint64_t bitsAllocated = 0;
    std::uint64_t frames = 1;
    OFString photometric;
};

ImageShape ShapeOf(DcmDataset &dataset)
{
    ImageShape shape;
    Uint16 value = 0;
    if (dataset.findAndGetUint16(DCM_Rows, value).good())
        shape.rows = value;
    if (dataset.findAndGetUint16(DCM_Columns, value).good())
        shape.columns = value;
    if (dataset.findAndGetUint16(DCM_SamplesPerPixel, value).good())
        shape.samples = value;
    if (dataset.findAndGetUint16(DCM_BitsAllocated, value).good())
        shape.bitsAllocated = value;
    Sint32 frames = 1;
    if (dataset.findAndGetSint32(DCM_NumberOfFrames, frames).good() && frames > 1)
        shape.frames = std::uint64_t(frames);
    dataset.findAndGetOFString(DCM_PhotometricInterpretation, shape.photometric);
    return shape;
}

// Bytes of one stored frame; subsampled colour models store fewer samples than they name.
std::uint64_t StoredFrameBytes(const ImageShape &s)
{
    const std::uint64_t pixels = s.rows * s.columns;
    std::uint64_t halfSamples = s.samples * 2; // in halves, for 4:2:0
    if (s.photometric.substr(0, 3) == "YBR" && s.photometric.find("_422") != OFString_npos)
        halfSamples = 4;
    else if (s.photometric.substr(0, 3) == "YBR" && s.photometric.find("_420") != OFString_npos)
        halfSamples = 3;
    return (pixels * halfSamples * s.bitsAllocated / 2 + 7) / 8;
}

std::string Number(std::uint64_t n)
{
    return std::to_string(n);
}

} // namespace

std::uint64_t DecodedPixelBytes(DcmDataset &dataset)
{
    const ImageShape shape = ShapeOf(dataset);
    // Decoded, every sample takes whole bytes whatever the stored layout. Each factor is below 2^32
    // and the product of rows, columns and samples below 2^48: only the frames can overflow it.
    const std::uint64_t frame = shape.rows * shape.columns * shape.samples * ((shape.bitsAllocated + 7) / 8);
    if (frame != 0 && shape.frames > UINT64_MAX / frame)
        return UINT64_MAX;
    return frame * shape.frames;
}

bool CheckPixelDataSize(DcmDataset &dataset, std::string *reason)
{
    DcmElement *element = nullptr;
    if (dataset.findAndGetElement(DCM_PixelData, element).bad() || !element)
        return true;
    auto *pixelData = dynamic_cast<DcmPixelData *>(element);
    const ImageShape shape = ShapeOf(dataset);
    if (!pixelData || shape.rows == 0 || shape.columns == 0 || shape.samples == 0 || shape.bitsAllocated == 0)
        return true;

    // Decoded, every sample takes whole bytes whatever the stored layout.
    const std::uint64_t decodedFrame = shape.rows * shape.columns * shape.samples * ((shape.bitsAllocated + 7) / 8);
    if (decodedFrame * shape.frames > kMaxDecodedPixelBytes)
        return Refuse(reason, Number(shape.frames) + " frames of " + Number(shape.columns) + " x " +
                                  Number(shape.rows) + " pixels are more than the viewer decodes");

    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter *parameter = nullptr;
    pixelData->getOriginalRepresentationKey(xfer, parameter);
    if (DcmXfer(xfer).isEncapsulated()) {
        DcmPixelSequence *sequence = nullptr;
        if (pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
            return true;
        const std::uint64_t fragments = sequence->card() > 0 ? sequence->card() - 1 : 0;
        if (fragments < shape.frames)
            return Refuse(reason, Number(shape.frames) + " frames claimed, but the pixel data holds " +
                                      Number(fragments) + " fragments");
        return true;
    }
    const std::uint64_t needed = StoredFrameBytes(shape) * shape.frames;
    if (pixelData->getLength() < needed)
        return Refuse(reason, "pixel data holds " + Number(pixelData->getLength()) + " bytes, the image needs " +
                                  Number(needed));
    return true;
}

bool CheckDicomPixelData(DcmDataset &dataset, std::string *reason)
{
    return CheckPixelDataSize(dataset, reason) && CheckEncapsulatedJpegFrames(dataset, reason);
}
