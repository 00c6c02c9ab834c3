#pragma once
// The header reader of one opened file: patient, study, series and image attributes for the
// overlay text and the caption. Text comes out as Unicode: values are converted from the file's
// Specific Character Set when read; a file that names none and is not valid UTF-8 is read as GBK.

#include <QString>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/ofstd/ofstring.h>

#include <memory>
#include <unordered_map>

class DcmDataset;

class CDicomInfo {
public:
    CDicomInfo();
    virtual ~CDicomInfo();
    CDicomInfo(const CDicomInfo &) = delete;
    CDicomInfo &operator=(const CDicomInfo &) = delete;

    // Reads a file with a meta header or a bare dataset; false, keeping the previous copy, when neither reads.
    bool Load(const char *pszPath);
    // Takes the attributes of a dataset already read from pszPath (left unchanged): every top-level
    // element but Pixel Data is copied, so the file is neither read nor parsed again.
    bool Load(DcmDataset &dataset, const char *pszPath);

    // Value nPos of the element nTag (group * 65536 + element) of the top-level dataset; false,
    // leaving strValue alone, when it is missing or nothing is loaded.
    bool GetString(unsigned long nTag, QString &strValue, unsigned long nPos);

    // The first value of the attribute, or "" when it is missing. Call only when IsDicom().
    QString GetPatientName();
    QString GetPatientID();
    QString GetStudyDate();
    QString GetSeriesNumber();
    QString GetImageNumber();
    QString GetInstitutionName();
    QString GetManufacturer();
    // Slice Thickness in millimetres; 0 when missing.
    float GetSliceThickness();

    void SetIsDicom(bool bIsDicom) { m_bIsDicom = bIsDicom; }
    bool IsDicom() const { return m_bIsDicom; }
    // The path of the last successful load.
    const OFString &GetPath() const { return m_strPath; }
    // The transfer syntax the dataset was stored in; unknown before a load.
    E_TransferSyntax GetTransferSyntax() const { return m_eTransferSyntax; }

private:
    QString GetFirstValue(unsigned long nTag);

    E_TransferSyntax m_eTransferSyntax = EXS_Unknown;
    std::unique_ptr<DcmDataset> m_pDataset;
    // First values already looked up: the overlay asks for the same few on every paint.
    std::unordered_map<unsigned long, QString> m_firstValues;
    OFString m_strPath;
    bool m_bIsDicom = true;
};
