/*
 * The constructor registers a handler for the announcement message on the window. Each message
 * reads the shared block's text, splits it on '|' and passes every decoded path to the open
 * callback in order. Paths are decoded with fileNameFromBytes, so names that are not UTF-8 keep
 * their bytes.
 */
#include "platform/ImageAnnouncement.h"

#include "platform/FileNames.h"
#include "platform/Notifier.h"
#include "platform/SharedBlock.h"

QStringList parseAnnouncedPaths(const QByteArray &text)
{
    QStringList paths;
    for (const QByteArray &piece : text.split('|')) {
        // "a|b||" gives a and b.
        if (!piece.isEmpty())
            paths.append(fileNameFromBytes(piece));
    }
    return paths;
}

CImageComingReceiver::CImageComingReceiver(WindowMessageServer &window, OpenPath openPath, const QString &blockName)
    : m_openPath(std::move(openPath)), m_blockName(blockName)
{
    // The handler holds this receiver's address, so the receiver must outlive the handler's
    // registration on the window.
    window.setHandler(kImageComingMessage, [this] { receiveAnnouncement(); });
}

void CImageComingReceiver::receiveAnnouncement()
{
    // The archive program waits for our answer: what opening the files has to say comes after it.
    const DeferredNotices afterTheAnswer;
    const std::optional<QByteArray> text = readSharedBlockText(m_blockName);
    if (!text) {
        // A failure is reported only when a callback is set and the block is held by another user;
        // any other unreadable block is ignored silently.
        if (m_reportFailure && sharedBlockTakenByAnotherUser(m_blockName))
            m_reportFailure(
                QStringLiteral("共享内存 %1 被其他用户占用，新到的图像无法接收。\n请让管理员删除 /dev/shm%2。")
                    .arg(m_blockName, QString::fromUtf8(sharedBlockObjectName(m_blockName))));
        return;
    }
    for (const QString &path : parseAnnouncedPaths(*text))
        m_openPath(path);
}
