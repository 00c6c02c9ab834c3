/*
 * Turns a list of failed opens into one message text and shows it through notifyError. A single
 * failure gets a singular heading. Several failures get a heading with their count, at most ten
 * listed files and a line counting the rest.
 */
#include "app/OpenFailureReport.h"

#include "platform/Notifier.h"

#include <QStringList>

namespace {

// More lines would not fit a message box on the screen.
constexpr std::size_t kListedFailures = 10;

QString failureLine(const OpenError &failure)
{
    // Two lines per file: the path, then the reason indented four spaces.
    return QStringLiteral("%1\n    %2").arg(failure.path, failure.reason);
}

} // namespace

QString openFailureText(const std::vector<OpenError> &failures)
{
    if (failures.empty())
        return QString();
    if (failures.size() == 1)
        return QStringLiteral("无法打开文件：\n%1").arg(failureLine(failures.front()));
    QStringList lines;
    lines << QStringLiteral("以下 %1 个文件无法打开：").arg(failures.size());
    for (std::size_t i = 0; i < failures.size() && i < kListedFailures; ++i)
        lines << failureLine(failures[i]);
    // For example, 13 failures give a heading of 13, ten listed files and "……另有 3 个文件".
    if (failures.size() > kListedFailures)
        lines << QStringLiteral("……另有 %1 个文件").arg(failures.size() - kListedFailures);
    return lines.join(QLatin1Char('\n'));
}

void reportOpenFailures(const std::vector<OpenError> &failures)
{
    if (!failures.empty())
        notifyError(openFailureText(failures));
}
