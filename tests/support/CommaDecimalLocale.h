#pragma once
// Runs the process under a locale that writes and reads decimals with a comma (de_DE.UTF-8) for
// its lifetime. The locale is compiled into a temporary folder when the system has not generated
// it, so no root rights are needed.

#include <QTemporaryDir>

#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale &) = delete;
    CommaDecimalLocale &operator=(const CommaDecimalLocale &) = delete;

    // Whether the process now runs under it; why not otherwise.
    bool active() const { return m_active; }
    const std::string &problem() const { return m_problem; }

private:
    bool activate();
    bool compileLocale();

    QTemporaryDir m_folder;
    std::string m_previous;
    std::string m_problem;
    bool m_active = false;
};
