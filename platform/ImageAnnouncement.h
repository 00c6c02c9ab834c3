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
QStringList parseAnnouncedPaths(const QByteArray &text);

// The workstation's side: opens every path announced to its window.
class CImageComingReceiver {
public:
    using OpenPath = std::function<void(const QString &path)>;

    // Takes "WM_IMAGECOMING" on `window` (listening as the program's name, by which the archive
    // program finds it). `openPath` opens one announced file (the document's open); the paths
    // come from the shared block `blockName`.
    CImageComingReceiver(WindowMessageServer &window, OpenPath openPath,
                         const QString &blockName = QString::fromLatin1(kImageBlockName));

    // Reads the block and opens its paths in order; nothing when there is no usable block.
    void receiveAnnouncement();

    // `report` gets what stopped an announcement (a block taken by another user); it runs, like
    // opening the paths, before the archive program has its answer.
    void onFailure(std::function<void(const QString &reason)> report) { m_reportFailure = std::move(report); }

private:
    std::function<void(const QString &reason)> m_reportFailure;
    OpenPath m_openPath;
    QString m_blockName;
};
