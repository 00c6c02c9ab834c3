#pragma once
// A rendered image handed to the companion report program on the same desktop: the path of the
// JPEG file goes into the shared block "ReportImage" (4096 bytes, the path as one NUL-terminated
// 8-bit text) and "WM_REPORT_IMAGECOMING" is sent to the report program's window, found by its
// title. The block is removed as soon as the message has been handled, so the report program reads
// it while it handles the message.

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr char kReportBlockName[] = "ReportImage";
inline constexpr int kReportBlockSize = 4096;
inline constexpr char kReportImageMessage[] = "WM_REPORT_IMAGECOMING";
// What the hand-off file is called: the image's path with this appended.
inline constexpr char kReportFileSuffix[] = ".ZARN";

enum class ReportHandOff {
    Answered,    // the report program handled the message
    NoWindow,    // no report program of ours listens under the title (or the title is empty)
    NoAnswer,    // the report program took the message but did not answer in time
    PathTooLong, // the path does not fit the block with its NUL
    NoBlock,     // the shared block could not be made
    BlockTaken,  // another user holds an object under the block's name
    NoFile,      // the hand-off file could not be written (decided by the caller)
    NoImage,     // there was nothing to hand off (decided by the caller)
};

// Writes `filePath` into the block and sends the message to the window titled `windowTitle`,
// waiting at most `timeoutMs` for it to be handled; the block is gone again on return.
ReportHandOff handReportImageOff(const QString &filePath, const QString &windowTitle, int timeoutMs,
                                 const QString &blockName = QString::fromLatin1(kReportBlockName));

// The report program's side: the path held by the block, or nullopt without a usable block.
std::optional<QString> readReportImagePath(const QString &blockName = QString::fromLatin1(kReportBlockName));
