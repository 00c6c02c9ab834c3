// The settings file: reads of the keys the program uses, a write of one key, and a read back.

#include "fuzz/FuzzSupport.h"
#include "platform/PrivateProfile.h"

#include <QFile>
#include <QString>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Each run truncates the file and writes the fuzz bytes as its whole content, so no earlier
    // input carries over.
    const QString path = QString::fromStdString(ScratchFolder() + "/Brisvane.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    // Reads of ints and strings, with nonzero, zero and empty defaults in several sections, parse
    // the malformed file on each path.
    GetPrivateProfileInt("other", "IsStartOtherView", 0, path);
    GetPrivateProfileInt("SYSCOLOR", "VIEW_DEFAULT_BK_COLOR", 9736493, path);
    GetPrivateProfileString("ProductName", "Quenvia", "", path);
    GetPrivateProfileString("reporter", "DatabaseType", "", path);
    GetPrivateProfileInt("Environment", "DisplayRowNum", 1, path);
    // Each write rewrites the damaged file and the read after it parses the result; the second
    // pair uses a non-ASCII value.
    WritePrivateProfileString("Quenvia", "IsApplyAllImage", "1", path);
    GetPrivateProfileInt("Quenvia", "IsApplyAllImage", 0, path);
    WritePrivateProfileString("Environment", "TempDir", QString::fromUtf8("临时/"), path);
    GetPrivateProfileString("Environment", "TempDir", "", path);
    return 0;
}
