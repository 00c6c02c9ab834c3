/*
 * Shows a failed PrintResult as an error box, with its reason on a second line when it has one.
 */
#include "print/ui/PrintFailureReport.h"

#include "platform/Notifier.h"
#include "print/PrintResult.h"

void reportPrintFailure(const PrintResult &result)
{
    if (result.ok())
        return;
    QString text = result.text();
    // An empty reason adds no blank line.
    if (!result.reason().isEmpty())
        text += QStringLiteral("\n") + result.reason();
    notifyError(text, QStringLiteral("错误"));
}
