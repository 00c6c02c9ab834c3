// The archive program's announcement: the shared block as the receiver reads it, and the path
// list parsed from its text.

#include "fuzz/FuzzSupport.h"
#include "platform/ImageAnnouncement.h"
#include "platform/SharedBlock.h"

#include <QByteArray>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    parseAnnouncedPaths(bytes);

    const QString blockName = QString("FuzzImage%1").arg(::getpid());
    SharedBlockWriter writer(blockName, qint64(size) + 1);
    if (writer.isOpen() && writer.write(bytes))
        if (const std::optional<QByteArray> text = readSharedBlockText(blockName))
            parseAnnouncedPaths(*text);
    return 0;
}
