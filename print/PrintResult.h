#pragma once
// What a film print setting came to: success, or the text the user is shown and the reason the
// toolkit (or our own check) gave, for the UI to report.

#include <QString>

#include <utility>

class PrintResult {
public:
    static PrintResult success() { return PrintResult(); }
    static PrintResult failure(QString text, QString reason)
    {
        PrintResult result;
        result.m_ok = false;
        result.m_text = std::move(text);
        result.m_reason = std::move(reason);
        return result;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // The message for the user; empty on success.
    const QString &text() const { return m_text; }
    // Why it failed, in the toolkit's words where it gave any.
    const QString &reason() const { return m_reason; }

private:
    PrintResult() = default;

    bool m_ok = true;
    QString m_text;
    QString m_reason;
};
