#pragma once
// Names of system-wide objects (windows, shared blocks, program names) that test programs running
// side by side never share.

#include <QString>

// `prefix`, this process's id and a number new on every call, joined by '-'.
QString uniqueName(const QString &prefix);
