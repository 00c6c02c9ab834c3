#pragma once
// The toolkit's codecs for compressed DICOM pixel data.

// Registers the JPEG decoders and encoder, the JPEG-LS decoder and the RLE decoder once per process;
// later calls do nothing. Safe to call from several threads.
void RegisterDicomCodecs();
