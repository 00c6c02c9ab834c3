#pragma once
// Switches our logging categories on and records what they write, for its lifetime.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Every recorded line as "<category>: <text>".
    const QStringList &lines() const { return m_lines; }
    // The recorded lines that contain `text`.
    QStringList linesWith(const QString &text) const { return m_lines.filter(text); }

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QStringList m_lines;
    QtMessageHandler m_previous;
};
