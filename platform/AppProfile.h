#pragma once
// The program's own per-user profile, where the Windows original used the registry key
// HKEY_CURRENT_USER\Software\Brisvane\Quenvia: QSettings("Brisvane", "Quenvia") in its native format.
// Sections become groups; integers are stored as decimal text and read with the profile-file rules.

#include <QString>

constexpr char kProfileOrganisation[] = "Brisvane";
constexpr char kProfileApplication[] = "Quenvia";

// The value's integer (parseProfileInt rules); `defaultValue` when it is missing or holds no number.
int GetProfileInt(const QString &section, const QString &entry, int defaultValue);
QString GetProfileString(const QString &section, const QString &entry, const QString &defaultValue);
// False when the profile could not be stored.
bool WriteProfileInt(const QString &section, const QString &entry, int value);
bool WriteProfileString(const QString &section, const QString &entry, const QString &value);
