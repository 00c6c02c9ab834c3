#pragma once
// Reading a DICOM file with the toolkit from the descriptor the input check walked: the file is
// opened once, so the bytes that were checked are the bytes that are parsed, whatever happens to
// the name meanwhile. Values the toolkit leaves in the file are later read from that same file. A
// deflated dataset is parsed from the bytes the check inflated, so it is inflated once.

#include <dcmtk/dcmdata/dcfilefo.h>

#include <string>

class OpenFile;

// Checks the open file's structure and reads it into `fileFormat` (meta header or not, as the
// toolkit detects). Values longer than `maxReadLength` stay in the file until asked for. False
// with the reason when the check refuses it or the toolkit cannot read it.
bool ReadCheckedDicomFile(const OpenFile &file, DcmFileFormat &fileFormat, E_GrpLenEncoding groupLength,
                          Uint32 maxReadLength, std::string *reason);

// The same for a file named by path; a file that is not a regular file is refused unopened.
bool ReadCheckedDicomFile(const char *path, DcmFileFormat &fileFormat, E_GrpLenEncoding groupLength,
                          Uint32 maxReadLength, std::string *reason);
