/*
 * Carries out both sides of the image hand-off. The sender writes the NUL-terminated path into a
 * SharedBlockWriter, sends the message and turns each outcome into a ReportHandOff value; the
 * writer unlinks the block when the function returns. The reader turns the block's text back into
 * a path.
 */
#include "platform/ReportHandOff.h"

#include "platform/FileNames.h"
#include "platform/SharedBlock.h"
#include "platform/WindowMessages.h"

ReportHandOff handReportImageOff(const QString &filePath, const QString &windowTitle, int timeoutMs,
                                 const QString &blockName)
{
    // Example: a 4095-byte path plus its NUL is 4096 bytes and fits; one byte more gives
    // PathTooLong.
    const QByteArray text = fileNameToBytes(filePath) + '\0';
    if (text.size() > kReportBlockSize)
        return ReportHandOff::PathTooLong;
    SharedBlockWriter block(blockName, kReportBlockSize);
    if (!block.write(text))
        return sharedBlockTakenByAnotherUser(blockName) ? ReportHandOff::BlockTaken : ReportHandOff::NoBlock;
    // An empty title names no window.
    if (windowTitle.isEmpty())
        return ReportHandOff::NoWindow;
    switch (sendWindowMessage(windowTitle, kReportImageMessage, timeoutMs)) {
    case SendResult::Answered:
        return ReportHandOff::Answered;
    case SendResult::NoWindow:
        return ReportHandOff::NoWindow;
    case SendResult::NoAnswer:
        break;
    }
    return ReportHandOff::NoAnswer;
}

std::optional<QString> readReportImagePath(const QString &blockName)
{
    const std::optional<QByteArray> text = readSharedBlockText(blockName, kReportBlockSize);
    // A block whose first byte is NUL yields an empty text and so no path.
    if (!text || text->isEmpty())
        return std::nullopt;
    return fileNameFromBytes(*text);
}
