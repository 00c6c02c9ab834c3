/*
 * The process id keeps concurrent test programs apart; the atomic counter keeps calls within one
 * process apart.
 */
#include "tests/support/UniqueName.h"

#include <atomic>

#include <unistd.h>

QString uniqueName(const QString &prefix)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2-%3").arg(prefix).arg(getpid()).arg(++counter);
}
