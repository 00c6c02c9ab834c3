#include "platform/ImageAnnouncement.h"

#include "platform/Notifier.h"
#include "platform/SharedBlock.h"

#include <QFile>

QStringList parseAnnouncedPaths(const QByteArray& text)
{
    QStringList paths;
    for (const QByteArray& piece : text.split('|')) {
        if (!piece.isEmpty())
            paths.append(QFile::decodeName(piece));
    }
    return paths;
}

CImageComingReceiver::CImageComingReceiver(WindowMessageServer& window, OpenPath openPath, const QString& blockName)
    : m_openPath(std::move(openPath)), m_blockName(blockName)
{
    window.setHandler(kImageComingMessage, [this] { receiveAnnouncement(); });
}

void CImageComingReceiver::receiveAnnouncement()
{
    const std::optional<QByteArray> text = readSharedBlockText(m_blockName);
    if (!text)
        return;
    // The archive program waits for our answer: what opening the files has to say comes after it.
    const DeferredNotices afterTheAnswer;
    for (const QString& path : parseAnnouncedPaths(*text))
        m_openPath(path);
}
