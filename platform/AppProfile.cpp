/*
 * Stores per-user values through QSettings under "section/entry" keys and opens a fresh QSettings
 * object on each call. Integers go through the string functions, so they are written as decimal
 * text and read back with parseProfileInt.
 */
#include "platform/AppProfile.h"

#include "platform/PrivateProfile.h"

#include <QSettings>

namespace {

QString valuePath(const QString &section, const QString &entry)
{
    return section + u'/' + entry;
}

QSettings appProfile()
{
    return QSettings(QString::fromLatin1(kProfileOrganisation), QString::fromLatin1(kProfileApplication));
}

} // namespace

int GetProfileInt(const QString &section, const QString &entry, int defaultValue)
{
    // A missing value comes back empty, which parseProfileInt rejects, so the default is returned.
    const QString text = GetProfileString(section, entry, QString());
    return parseProfileInt(text).value_or(defaultValue);
}

QString GetProfileString(const QString &section, const QString &entry, const QString &defaultValue)
{
    const QVariant value = appProfile().value(valuePath(section, entry));
    // A value that is absent, or that cannot be turned into text, yields the default.
    return value.isValid() && value.canConvert<QString>() ? value.toString() : defaultValue;
}

bool WriteProfileInt(const QString &section, const QString &entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}

bool WriteProfileString(const QString &section, const QString &entry, const QString &value)
{
    QSettings profile = appProfile();
    profile.setValue(valuePath(section, entry), value);
    // Synced at once so that status() reflects the write; any error makes the call return false.
    profile.sync();
    return profile.status() == QSettings::NoError;
}
