/*
 * Switches the C locale to one whose decimal point is a comma and restores the previous one on
 * destruction. The constructor first tries the installed locale; failing that, it compiles one
 * with localedef into the temporary folder, points LOCPATH at it and tries again.
 */
#include "tests/support/CommaDecimalLocale.h"

#include <QProcess>

#include <clocale>
#include <cstdlib>

namespace {

const char *const kLocaleName = "de_DE.UTF-8";

} // namespace

CommaDecimalLocale::CommaDecimalLocale()
{
    if (const char *current = std::setlocale(LC_ALL, nullptr))
        m_previous = current;
    // activate succeeds only when localeconv really reports a comma, so a locale that loads but
    // formats with a dot leaves m_active false.
    m_active = activate() || (compileLocale() && activate());
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_ALL, m_previous.empty() ? "C" : m_previous.c_str());
    unsetenv("LOCPATH");
}

bool CommaDecimalLocale::activate()
{
    if (!std::setlocale(LC_ALL, kLocaleName))
        return false;
    const std::lconv *numbers = std::localeconv();
    return numbers && numbers->decimal_point && std::string(numbers->decimal_point) == ",";
}

bool CommaDecimalLocale::compileLocale()
{
    if (!m_folder.isValid()) {
        m_problem = "no temporary folder";
        return false;
    }
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     m_folder.filePath(QString::fromLatin1(kLocaleName))});
    if (!localedef.waitForFinished(-1) || localedef.exitCode() != 0) {
        m_problem = "localedef failed (package locales installed?): " + localedef.readAllStandardError().toStdString();
        return false;
    }
    setenv("LOCPATH", m_folder.path().toLocal8Bit().constData(), 1);
    return true;
}
