#include "image/dicom/DicomInfo.h"

#include "image/dicom/DicomFileRead.h"
#include "image/dicom/DicomInputGuard.h"

#include <QStringDecoder>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcspchrs.h>
#include <dcmtk/dcmdata/dcstack.h>
#include <dcmtk/ofstd/ofstd.h>

namespace {

// Values longer than this stay in the file until they are asked for.
constexpr Uint32 kMaxReadLength = 4096;

// Files that name no character set and are not UTF-8 come from Chinese-language systems.
const char *const kUndeclaredCharset = "GBK";
const char *const kUtf8Charset = "ISO_IR 192";

std::unique_ptr<DcmFileFormat> ReadDicomFile(const char *path)
{
    auto fileFormat = std::make_unique<DcmFileFormat>();
    if (!ReadCheckedDicomFile(path, *fileFormat, EGL_withoutGL, kMaxReadLength, nullptr))
        return nullptr;
    return fileFormat;
}

// Every top-level element of the dataset but Pixel Data, values not yet read included (they are
// read from the file when asked for); nullptr when memory runs out.
std::unique_ptr<DcmDataset> CopyWithoutPixelData(DcmDataset &dataset)
{
    try {
        auto copy = std::make_unique<DcmDataset>();
        for (unsigned long i = 0; i < dataset.card(); ++i) {
            DcmElement *element = dataset.getElement(i);
            if (element->getTag() == DCM_PixelData)
                continue;
            if (copy->insert(static_cast<DcmElement *>(element->clone())).bad())
                return nullptr;
        }
        return copy;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

bool IsValidUtf8(const OFString &text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(text.c_str(), qsizetype(text.length())));
    return !decoder.hasError();
}

// Whether any text value that a character set governs, nested ones included, is not UTF-8.
bool HasNonUtf8Text(DcmDataset &dataset)
{
    DcmStack stack;
    while (dataset.nextObject(stack, OFTrue).good()) {
        DcmObject *object = stack.top();
        if (!object->isLeaf() || !object->isAffectedBySpecificCharacterSet())
            continue;
        OFString value;
        if (static_cast<DcmElement *>(object)->getOFStringArray(value, OFFalse).good() && !IsValidUtf8(value))
            return true;
    }
    return false;
}

// The character set of the file's text: its Specific Character Set, else GBK when some text is not
// UTF-8; empty when the text needs no conversion.
OFString SourceCharset(DcmDataset &dataset)
{
    OFString charset;
    dataset.findAndGetOFStringArray(DCM_SpecificCharacterSet, charset);
    if (charset.empty() && HasNonUtf8Text(dataset))
        charset = kUndeclaredCharset;
    return charset;
}

// Converts the whole dataset from its declared set (sets named inside sequence items included) or
// from `source` when it declares none; false when any value or the set itself cannot be converted,
// which may leave values half converted.
bool ConvertWholeDataset(DcmDataset &dataset, const OFString &source)
{
    if (dataset.tagExistsWithValue(DCM_SpecificCharacterSet))
        return dataset.convertToUTF8().good();
    return dataset.convertCharacterSet(source, kUtf8Charset, 0, OFTrue).good();
}

// Converts value by value, keeping as stored the values (or, for a set the converter lacks, the
// whole dataset) that cannot be converted.
void ConvertEachValue(DcmDataset &dataset, const OFString &source)
{
    DcmSpecificCharacterSet converter;
    if (converter.selectCharacterSet(source, kUtf8Charset).bad())
        return;
    DcmStack stack;
    while (dataset.nextObject(stack, OFTrue).good()) {
        DcmObject *object = stack.top();
        if (object->isLeaf() && object->isAffectedBySpecificCharacterSet())
            object->convertCharacterSet(converter);
    }
}

} // namespace

CDicomInfo::CDicomInfo() = default;

CDicomInfo::~CDicomInfo() = default;

bool CDicomInfo::Load(const char *pszPath)
{
    if (!pszPath)
        return false;
    const std::unique_ptr<DcmFileFormat> fileFormat = ReadDicomFile(pszPath);
    return fileFormat && Load(*fileFormat->getDataset(), pszPath);
}

bool CDicomInfo::Load(DcmDataset &dataset, const char *pszPath)
{
    if (!pszPath)
        return false;
    std::unique_ptr<DcmDataset> header = CopyWithoutPixelData(dataset);
    if (!header)
        return false;
    const OFString source = SourceCharset(*header);
    if (!source.empty() && !ConvertWholeDataset(*header, source)) {
        // One bad value must not cost the others: start again from the stored values.
        header = CopyWithoutPixelData(dataset);
        if (!header)
            return false;
        ConvertEachValue(*header, source);
    }
    m_eTransferSyntax = dataset.getOriginalXfer();
    m_pDataset = std::move(header);
    m_firstValues.clear();
    m_strPath = pszPath;
    return true;
}

bool CDicomInfo::GetString(unsigned long nTag, QString &strValue, unsigned long nPos)
{
    if (!m_pDataset)
        return false;
    const DcmTagKey tag(Uint16((nTag >> 16) & 0xFFFF), Uint16(nTag & 0xFFFF));
    OFString value;
    if (m_pDataset->findAndGetOFString(tag, value, nPos, OFFalse).bad())
        return false;
    strValue = QString::fromUtf8(value.c_str(), qsizetype(value.length()));
    return true;
}

QString CDicomInfo::GetFirstValue(unsigned long nTag)
{
    const auto known = m_firstValues.find(nTag);
    if (known != m_firstValues.end())
        return known->second;
    QString value;
    GetString(nTag, value, 0);
    m_firstValues.emplace(nTag, value);
    return value;
}

QString CDicomInfo::GetPatientName()
{
    return GetFirstValue(0x00100010);
}

QString CDicomInfo::GetPatientID()
{
    return GetFirstValue(0x00100020);
}

QString CDicomInfo::GetStudyDate()
{
    return GetFirstValue(0x00080020);
}

QString CDicomInfo::GetSeriesNumber()
{
    return GetFirstValue(0x00200011);
}

QString CDicomInfo::GetImageNumber()
{
    return GetFirstValue(0x00200013);
}

QString CDicomInfo::GetInstitutionName()
{
    return GetFirstValue(0x00080080);
}

QString CDicomInfo::GetManufacturer()
{
    return GetFirstValue(0x00080070);
}

float CDicomInfo::GetSliceThickness()
{
    // Locale-independent: the program runs under the user's locale, DICOM numbers use a dot.
    const QString text = GetFirstValue(0x00180050);
    return text.isEmpty() ? 0.0f : float(OFStandard::atof(text.toUtf8().constData()));
}
