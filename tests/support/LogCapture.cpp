/*
 * While a capture lives, g_capture points at it and record appends messages from quenvia.*
 * categories to its lines; destruction restores the handler that was installed before.
 */
#include "tests/support/LogCapture.h"

#include <QLoggingCategory>

namespace {

LogCapture *g_capture = nullptr;

} // namespace

LogCapture::LogCapture()
{
    g_capture = this;
    m_previous = qInstallMessageHandler(&LogCapture::record);
    QLoggingCategory::setFilterRules(QStringLiteral("quenvia.*=true"));
}

LogCapture::~LogCapture()
{
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(m_previous);
    g_capture = nullptr;
}

void LogCapture::record(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    // Other categories, and anything arriving after destruction, are dropped rather than passed to
    // the previous handler.
    if (g_capture && context.category && QByteArray(context.category).startsWith("quenvia."))
        g_capture->m_lines << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
}
