/*
 * Turns film print settings into calls on the DICOM toolkit's print interface. Every setter goes
 * through applySetting, which refuses when there is no interface, then when our own check rejects
 * the value, and only then calls the toolkit. The toolkit's status becomes a PrintResult carrying
 * the user's text and a reason, and each refusal is logged. The checks turn away values the
 * toolkit would store wrongly: over-long strings, several values in one, out-of-range densities
 * and enumerations. The interface comes from a configuration file or from the caller; create gives
 * no manager at all when the interface cannot be built.
 */
#include "print/FilmPrintManager.h"

#include "print/PrintLog.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcvrcs.h>
#include <dcmtk/dcmdata/dcvrlo.h>
#include <dcmtk/dcmdata/dcvrsh.h>
#include <dcmtk/dcmdata/dcvrst.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <QString>

#include <cstring>
#include <new>

namespace {

// The toolkit accepts some values it cannot store faithfully (a density of "70000" wraps around
// in its 16-bit field, an enumerated value out of range is stored as it is, a backslash makes a
// single value several), so such values are refused here before they reach it.

constexpr unsigned long kLargestDensity = 65535;
// The largest value an integer string can hold, which the number of copies is checked against.
constexpr unsigned long kLargestIntegerString = 2147483647;

PrintResult refuse(const char *failureText, const QString &reason)
{
    qCWarning(lcPrint).noquote() << failureText << ":" << reason;
    return PrintResult::failure(QString::fromUtf8(failureText), reason);
}

bool isUnset(const char *value)
{
    // A null or empty value means "unset", and every check below accepts it so the setting can be
    // cleared.
    return value == nullptr || *value == '\0';
}

bool isDensityNumber(const char *value)
{
    const size_t length = std::strlen(value);
    // Capping the length at five digits keeps the number within 99999 before it is compared, so it
    // cannot overflow.
    if (length == 0 || length > 5)
        return false;
    unsigned long number = 0;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] < '0' || value[i] > '9')
            return false;
        number = number * 10 + static_cast<unsigned long>(value[i] - '0');
    }
    // "65535" passes and "70000" fails; "-1" and "+5" fail on their first character, and leading
    // zeros such as "00042" are accepted.
    return number <= kLargestDensity;
}

bool isDensity(const char *value)
{
    return isUnset(value) || isDensityNumber(value);
}

bool isDensityOrShade(const char *value)
{
    // isDensity runs first and covers null, so strcmp never sees a null pointer; the match is
    // case-sensitive, so "black" is refused.
    return isDensity(value) || std::strcmp(value, "BLACK") == 0 || std::strcmp(value, "WHITE") == 0;
}

// The toolkit's value checks leave the length to us: code strings and short strings hold 16
// characters, long strings 64, short texts 1024.
bool fits(const char *value, size_t longest)
{
    // strlen counts bytes, so multibyte UTF-8 characters use up more than one of the allowed
    // characters.
    return std::strlen(value) <= longest;
}

bool isCodeString(const char *value)
{
    // The multiplicity "1" makes the toolkit refuse a backslash that would split the text into
    // several values.
    return isUnset(value) || (fits(value, 16) && DcmCodeString::checkStringValue(value, "1").good());
}

bool isShortString(const char *value)
{
    return isUnset(value) || (fits(value, 16) && DcmShortString::checkStringValue(value, "1").good());
}

bool isLongString(const char *value)
{
    return isUnset(value) || (fits(value, 64) && DcmLongString::checkStringValue(value, "1").good());
}

bool isShortText(const char *value)
{
    // Short text is checked without a multiplicity, so a backslash is allowed here.
    return isUnset(value) || (fits(value, 1024) && DcmShortText::checkStringValue(value).good());
}

bool isPriority(const char *value)
{
    return isUnset(value) || std::strcmp(value, "HIGH") == 0 || std::strcmp(value, "MED") == 0 ||
           std::strcmp(value, "LOW") == 0;
}

const char *const kNoPrintInterface = "no print interface";
const char *const kValueRefused = "value not allowed for this setting";

// Runs `call` on the print interface when there is one and the value passed our checks;
// a refusal carries `failureText` and the reason.
template <typename Call>
PrintResult applySetting(DVInterface *printInterface, bool valueIsValid, const char *failureText, Call call)
{
    // The missing interface is reported before the value check, so a manager without an interface
    // gives the same reason for every setter.
    if (printInterface == nullptr)
        return refuse(failureText, QString::fromLatin1(kNoPrintInterface));
    if (!valueIsValid)
        return refuse(failureText, QString::fromLatin1(kValueRefused));
    const OFCondition status = call(*printInterface);
    if (status == EC_Normal)
        return PrintResult::success();
    // The toolkit's reason is decoded as local 8-bit text.
    return refuse(failureText, QString::fromLocal8Bit(status.text()));
}

std::unique_ptr<DVInterface> buildPrintInterface(const char *configFile)
{
    // Only allocation failure is caught here; any other exception from the toolkit reaches the
    // caller.
    try {
        return std::make_unique<DVInterface>(configFile, OFFalse);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

} // namespace

// May leave the interface null, and every setter then refuses with kNoPrintInterface.
CFilmPrintManager::CFilmPrintManager(const char *configFile) : m_pInterface(buildPrintInterface(configFile)) {}

CFilmPrintManager::CFilmPrintManager(std::unique_ptr<DVInterface> printInterface)
    : m_pInterface(std::move(printInterface))
{
}

CFilmPrintManager::~CFilmPrintManager() = default;

std::unique_ptr<CFilmPrintManager> CFilmPrintManager::create(const char *configFile)
{
    auto manager = std::make_unique<CFilmPrintManager>(configFile);
    // A manager built without an interface is discarded, so callers of create never get one whose
    // setters all fail.
    if (manager->printInterface() == nullptr)
        return nullptr;
    return manager;
}

PrintResult CFilmPrintManager::SelectPrinter(const char *targetId)
{
    // Unlike the text setters, an unset target is refused rather than treated as clearing the
    // setting.
    return applySetting(m_pInterface.get(), !isUnset(targetId), "不能选择指定的打印机",
                        [&](DVInterface &pi) { return pi.setCurrentPrinter(targetId); });
}

PrintResult CFilmPrintManager::SetDisplayFormat(unsigned long columns, unsigned long rows)
{
    // A zero in either count is refused, e.g. (3, 0).
    return applySetting(m_pInterface.get(), columns > 0 && rows > 0, "不能设置图像的显示格式",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setImageDisplayFormat(columns, rows); });
}

PrintResult CFilmPrintManager::SetMagnificationType(const char *value)
{
    return applySetting(m_pInterface.get(), isCodeString(value), "不能设置胶片放大类型",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setMagnificationType(value); });
}

PrintResult CFilmPrintManager::SetSmoothingType(const char *value)
{
    return applySetting(m_pInterface.get(), isCodeString(value), "不能设置平滑类型",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setSmoothingType(value); });
}

PrintResult CFilmPrintManager::SetConfigurationInformation(const char *value)
{
    return applySetting(m_pInterface.get(), isShortText(value), "不能设置图像框的配置信息",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setConfigurationInformation(value); });
}

PrintResult CFilmPrintManager::SetResolutionID(const char *value)
{
    return applySetting(m_pInterface.get(), isCodeString(value), "不能设置分辨率",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setResolutionID(value); });
}

PrintResult CFilmPrintManager::SetBorderDensity(const char *value)
{
    return applySetting(m_pInterface.get(), isDensityOrShade(value), "不能设置边界密度",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setBorderDensity(value); });
}

PrintResult CFilmPrintManager::SetEmptyImageDensity(const char *value)
{
    return applySetting(m_pInterface.get(), isDensityOrShade(value), "不能设置空图像的密度",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setEmtpyImageDensity(value); });
}

PrintResult CFilmPrintManager::SetMaxDensity(const char *value)
{
    return applySetting(m_pInterface.get(), isDensity(value), "不能设置图像的最大密度",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setMaxDensity(value); });
}

PrintResult CFilmPrintManager::SetMinDensity(const char *value)
{
    return applySetting(m_pInterface.get(), isDensity(value), "不能设置图像的最小密度",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setMinDensity(value); });
}

PrintResult CFilmPrintManager::SetFilmOrientation(int orientation)
{
    // The range check follows the toolkit's enumeration from portrait to default, so 0 to 2 pass
    // and 3 is refused.
    return applySetting(m_pInterface.get(), orientation >= DVPSF_portrait && orientation <= DVPSF_default,
                        "不能设置胶片的方向", [&](DVInterface &pi) {
                            return pi.getPrintHandler().setFilmOrientation(
                                static_cast<DVPSFilmOrientation>(orientation));
                        });
}

PrintResult CFilmPrintManager::SetTrim(int trim)
{
    // Passes 0 to 2 and refuses anything else before the cast.
    return applySetting(m_pInterface.get(), trim >= DVPSH_trim_on && trim <= DVPSH_default, "不能设置胶片调整模式",
                        [&](DVInterface &pi) { return pi.getPrintHandler().setTrim(static_cast<DVPSTrimMode>(trim)); });
}

PrintResult CFilmPrintManager::SetDecimateCrop(int behaviour)
{
    // Passes 0 to 3; for example, 4 or -1 is refused.
    return applySetting(m_pInterface.get(), behaviour >= DVPSI_decimate && behaviour <= DVPSI_default,
                        "不能设置胶片切取和分样模式", [&](DVInterface &pi) {
                            return pi.getPrintHandler().setRequestedDecimateCropBehaviour(
                                static_cast<DVPSDecimateCropBehaviour>(behaviour));
                        });
}

PrintResult CFilmPrintManager::SetNumberOfCopies(unsigned long copies)
{
    // Only an upper bound is needed because the value is unsigned; 0 passes and goes to the
    // toolkit.
    return applySetting(m_pInterface.get(), copies <= kLargestIntegerString, "不能设置胶片的打印份数",
                        [&](DVInterface &pi) { return pi.setPrinterNumberOfCopies(copies); });
}

PrintResult CFilmPrintManager::SetFilmDestination(const char *value)
{
    return applySetting(m_pInterface.get(), isCodeString(value), "不能设置打印机的输出胶片的方向",
                        [&](DVInterface &pi) { return pi.setPrinterFilmDestination(value); });
}

PrintResult CFilmPrintManager::SetSessionLabel(const char *value)
{
    return applySetting(m_pInterface.get(), isLongString(value), "不能设置打印机胶片对话的标签",
                        [&](DVInterface &pi) { return pi.setPrinterFilmSessionLabel(value); });
}

PrintResult CFilmPrintManager::SetPriority(const char *value)
{
    return applySetting(m_pInterface.get(), isPriority(value), "不能设置打印优先级",
                        [&](DVInterface &pi) { return pi.setPrinterPriority(value); });
}

PrintResult CFilmPrintManager::SetOwnerID(const char *value)
{
    return applySetting(m_pInterface.get(), isShortString(value), "不能设置打印机的拥有者",
                        [&](DVInterface &pi) { return pi.setPrinterOwnerID(value); });
}

PrintResult CFilmPrintManager::SetPresentationLut(int mode, const char *lutId)
{
    const char *failureText = "不能设置表示查找表";
    // Modes 0, 1 and 3 ignore lutId, and only mode 2 needs a non-empty one.
    switch (mode) {
    case 0:
        return applySetting(m_pInterface.get(), true, failureText, [](DVInterface &pi) {
            return pi.getCurrentPState().setCurrentPresentationLUT(DVPSP_identity);
        });
    case 1:
        return applySetting(m_pInterface.get(), true, failureText, [](DVInterface &pi) {
            return pi.getCurrentPState().setCurrentPresentationLUT(DVPSP_inverse);
        });
    case 2:
        return applySetting(m_pInterface.get(), !isUnset(lutId), failureText,
                            [&](DVInterface &pi) { return pi.selectDisplayPresentationLUT(lutId); });
    case 3:
        return applySetting(m_pInterface.get(), true, failureText, [](DVInterface &pi) {
            return pi.getCurrentPState().setCurrentPresentationLUT(DVPSP_lin_od);
        });
    default:
        // No toolkit call is made, but a missing interface is still reported, so -1 succeeds only
        // when there is an interface.
        if (m_pInterface == nullptr)
            return refuse(failureText, QString::fromLatin1(kNoPrintInterface));
        return PrintResult::success();
    }
}
