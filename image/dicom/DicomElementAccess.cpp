// Reading and inserting single DICOM elements, and the attribute readers built on them.

#include "image/dicom/DicomImage.h"

#include "platform/Notifier.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcstack.h>

#include <cstdlib>

namespace {

const char* const kLookupFailedCaption = "没有找到此数据元素";
const char* const kInsertFailedCaption = "失败";

// A failed look-up names the element; a missing one is not worth a message.
void ReportLookupFailure(const OFCondition& status, const DcmTagKey& tag)
{
    if (status.good() || status == EC_TagNotFound)
        return;
    notifyError(QString::fromUtf8(DcmTag(tag).getTagName()), QString::fromUtf8(kLookupFailedCaption));
}

bool ReportInsertFailure(const char* text)
{
    notifyError(QString::fromUtf8(text), QString::fromUtf8(kInsertFailedCaption));
    return false;
}

// The first value of an integer element, read as its value representation stores it.
OFCondition ReadFirstInteger(DcmElement& element, int& value)
{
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

DcmDataset* DatasetOf(DcmFileFormat* fileFormat)
{
    return fileFormat != nullptr ? fileFormat->getDataset() : nullptr;
}

}  // namespace

OFString CDicomImage::FindString(DcmItem* pItem, const DcmTagKey& tag, bool bSearchIntoSub)
{
    OFString value;
    if (pItem == nullptr)
        return value;
    const OFCondition status = pItem->findAndGetOFStringArray(tag, value, bSearchIntoSub);
    ReportLookupFailure(status, tag);
    return status.good() ? value : OFString();
}

int CDicomImage::FindInteger(DcmItem* pItem, const DcmTagKey& tag, bool bSearchIntoSub)
{
    if (pItem == nullptr)
        return 0;
    DcmStack stack;
    OFCondition status = pItem->search(tag, stack, ESM_fromHere, bSearchIntoSub);
    int value = 0;
    if (status.good()) {
        DcmObject* found = stack.top();
        if (found != nullptr && found->isLeaf())
            status = ReadFirstInteger(*static_cast<DcmElement*>(found), value);
        else
            status = EC_IllegalCall;
    }
    ReportLookupFailure(status, tag);
    return status.good() ? value : 0;
}

bool CDicomImage::InsertElement(DcmItem* pItem, const DcmTagKey& tag, const OFString& value, bool bReplace)
{
    if (pItem == nullptr)
        return ReportInsertFailure("插入字符串失败");
    DcmElement* element = DcmItem::newDicomElement(tag);
    if (element == nullptr)
        return ReportInsertFailure("新建数据元素失败");
    if (!value.empty() && element->putOFStringArray(value).bad()) {
        delete element;
        return ReportInsertFailure("不能插入字符串");
    }
    if (pItem->insert(element, bReplace).bad()) {
        delete element;
        return ReportInsertFailure("不能插入此数据元素");
    }
    return true;
}

int CDicomImage::GetSamplesPerPixel()
{
    DcmDataset* dataset = DatasetOf(m_pFileFormat.get());
    return dataset != nullptr ? (FindInteger(dataset, DCM_SamplesPerPixel, false) & 0xFF) : 0;
}

float CDicomImage::GetRowSpacing()
{
    DcmDataset* dataset = DatasetOf(m_pFileFormat.get());
    if (dataset == nullptr)
        return 0.0f;
    const OFString spacing = FindString(dataset, DCM_PixelSpacing, false);
    return static_cast<float>(std::atof(spacing.substr(0, spacing.find('\\')).c_str()));
}

float CDicomImage::GetColumnSpacing()
{
    DcmDataset* dataset = DatasetOf(m_pFileFormat.get());
    if (dataset == nullptr)
        return 0.0f;
    const OFString spacing = FindString(dataset, DCM_PixelSpacing, false);
    const size_t separator = spacing.find('\\');
    const OFString second = separator == OFString_npos ? spacing : spacing.substr(separator + 1);
    return static_cast<float>(std::atof(second.c_str()));
}
