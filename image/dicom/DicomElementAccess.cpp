// Reading and inserting single DICOM elements, and the attribute readers built on them.

#include "image/dicom/DicomImage.h"

#include "image/dicom/ImageLog.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcstack.h>

namespace {

// A failed look-up is logged with the element's name; a missing element is no failure.
void LogLookupFailure(const OFCondition &status, const DcmTagKey &tag)
{
    if (status.good() || status == EC_TagNotFound)
        return;
    // getTagName looks the tag up in the data dictionary, so the log names the element.
    qCWarning(lcImage) << "cannot read element" << DcmTag(tag).getTagName() << ":" << status.text();
}

// Always answers false, so each failure path can return its result directly.
bool LogInsertFailure(const DcmTagKey &tag, const char *why)
{
    qCWarning(lcImage) << "cannot insert element" << DcmTag(tag).getTagName() << ":" << why;
    return false;
}

// Value `position` of a decimal element, read without regard to the user's locale; 0 when missing.
float ReadDecimal(DcmItem &item, const DcmTagKey &tag, unsigned long position)
{
    Float64 value = 0.0;
    const OFCondition status = item.findAndGetFloat64(tag, value, position);
    LogLookupFailure(status, tag);
    return status.good() ? static_cast<float>(value) : 0.0f;
}

// The first value of an integer element, read as its value representation stores it.
OFCondition ReadFirstInteger(DcmElement &element, int &value)
{
    // The status stays EC_IllegalCall for any other value representation, such as DS or a string
    // type, so FindInteger then answers 0 and logs the failure.
    OFCondition status = EC_IllegalCall;
    switch (element.ident()) {
    case EVR_IS:
    case EVR_SL: {
        Sint32 v = 0;
        status = element.getSint32(v, 0);
        if (status.good())
            value = static_cast<int>(v);
        break;
    }
    case EVR_SS: {
        Sint16 v = 0;
        status = element.getSint16(v, 0);
        if (status.good())
            value = v;
        break;
    }
    case EVR_UL:
    case EVR_up: {
        Uint32 v = 0;
        status = element.getUint32(v, 0);
        if (status.good())
            value = static_cast<int>(v);
        break;
    }
    case EVR_US:
    // xs stands for US or SS; it is read here as unsigned 16 bits.
    case EVR_xs: {
        Uint16 v = 0;
        status = element.getUint16(v, 0);
        if (status.good())
            value = v;
        break;
    }
    default:
        break;
    }
    return status;
}

DcmDataset *DatasetOf(DcmFileFormat *fileFormat)
{
    return fileFormat != nullptr ? fileFormat->getDataset() : nullptr;
}

} // namespace

OFString CDicomImage::FindString(DcmItem *pItem, const DcmTagKey &tag, bool bSearchIntoSub)
{
    OFString value;
    if (pItem == nullptr)
        return value;
    // Gets every value joined with backslashes; bSearchIntoSub lets the search descend into
    // sequence items.
    const OFCondition status = pItem->findAndGetOFStringArray(tag, value, bSearchIntoSub);
    LogLookupFailure(status, tag);
    return status.good() ? value : OFString();
}

int CDicomImage::FindInteger(DcmItem *pItem, const DcmTagKey &tag, bool bSearchIntoSub)
{
    if (pItem == nullptr)
        return 0;
    DcmStack stack;
    // Searching into a stack yields the found object itself, so its kind can be checked before a
    // value is read.
    OFCondition status = pItem->search(tag, stack, ESM_fromHere, bSearchIntoSub);
    int value = 0;
    if (status.good()) {
        DcmObject *found = stack.top();
        // A sequence or item holds no single value and is refused here.
        if (found != nullptr && found->isLeaf())
            status = ReadFirstInteger(*static_cast<DcmElement *>(found), value);
        else
            status = EC_IllegalCall;
    }
    LogLookupFailure(status, tag);
    // 0 stands alike for a missing element, an unreadable one and a stored zero.
    return status.good() ? value : 0;
}

bool CDicomImage::InsertElement(DcmItem *pItem, const DcmTagKey &tag, const OFString &value, bool bReplace)
{
    if (pItem == nullptr)
        return LogInsertFailure(tag, "no item");
    // The new element is owned here until the item accepts it, and is deleted on each failure
    // after this.
    DcmElement *element = DcmItem::newDicomElement(tag);
    if (element == nullptr)
        return LogInsertFailure(tag, "no such element");
    // An empty value inserts the element without a value.
    if (!value.empty() && element->putOFStringArray(value).bad()) {
        delete element;
        return LogInsertFailure(tag, "value not accepted");
    }
    // With bReplace false, an element already present under the tag makes insertion fail.
    if (pItem->insert(element, bReplace).bad()) {
        delete element;
        return LogInsertFailure(tag, "not accepted by the item");
    }
    return true;
}

int CDicomImage::GetSamplesPerPixel()
{
    DcmDataset *dataset = DatasetOf(m_pFileFormat.get());
    // Only the low byte is kept: 3 stays 3, while 259 would become 3.
    return dataset != nullptr ? (FindInteger(dataset, DCM_SamplesPerPixel, false) & 0xFF) : 0;
}

float CDicomImage::GetRowSpacing()
{
    DcmDataset *dataset = DatasetOf(m_pFileFormat.get());
    // The first PixelSpacing value is the row spacing.
    return dataset != nullptr ? ReadDecimal(*dataset, DCM_PixelSpacing, 0) : 0.0f;
}

float CDicomImage::GetColumnSpacing()
{
    DcmDataset *dataset = DatasetOf(m_pFileFormat.get());
    if (dataset == nullptr)
        return 0.0f;
    // A single value stands for both directions.
    Float64 second = 0.0;
    // The probe calls findAndGetFloat64 directly, so a one-value spacing logs nothing. Example:
    // 0.7\0.5 answers 0.5, and 0.6 alone answers 0.6.
    const bool bothGiven = dataset->findAndGetFloat64(DCM_PixelSpacing, second, 1).good();
    return ReadDecimal(*dataset, DCM_PixelSpacing, bothGiven ? 1 : 0);
}
