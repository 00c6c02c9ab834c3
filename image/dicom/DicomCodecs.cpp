/*
 * Lets the toolkit decode JPEG, JPEG-LS and RLE pixel data and encode JPEG by registering those
 * codecs a single time.
 */
#include "image/dicom/DicomCodecs.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <mutex>

void RegisterDicomCodecs()
{
    static std::once_flag registered;
    // call_once makes concurrent first callers wait until registration finishes.
    std::call_once(registered, [] {
        DJDecoderRegistration::registerCodecs();
        DJEncoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
    });
}
