#pragma once
// Newly stored images announced by the archive program on the same desktop: it writes their
// full paths, separated by "|", into the shared block "DcmImage" and sends "WM_IMAGECOMING" to
// the workstation's window, waiting until every path has been opened.

#include "platform/WindowMessages.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

inline constexpr char kImageBlockName[] = "DcmImage";
inline constexpr char kImageComingMessage[] = "WM_IMAGECOMING";

// The paths of a "|"-separated 8-bit path text, in order. Empty pieces (between two separators,
// or after a trailing one) are no paths and are skipped; an empty text gives none.
QStringList parseAnnouncedPaths(const QByteArray& text);

// The workstation's side: listens as its window and opens every announced path.
class CImageComingReceiver {
public:
    using OpenPath = std::function<void(const QString& path)>;

    // `openPath` opens one announced file (the document's open); the paths come from the shared
    // block `blockName`.
    explicit CImageComingReceiver(OpenPath openPath, const QString& blockName = QString::fromLatin1(kImageBlockName));

    // Listens as the window `windowName` (the program's name, by which the archive program finds
    // it); false when another live window of ours already does.
    bool listen(const QString& windowName);
    void close() { m_server.close(); }

    // Reads the block and opens its paths in order; nothing when there is no usable block.
    void receiveAnnouncement();

    WindowMessageServer& server() { return m_server; }

private:
    OpenPath m_openPath;
    QString m_blockName;
    WindowMessageServer m_server;
};
