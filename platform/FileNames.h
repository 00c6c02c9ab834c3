#pragma once
// File names are bytes; the program passes them around as QString. Names that are not UTF-8 (GBK
// names on shared Chinese disks) must come back as the very same bytes, which QFile::decodeName
// and encodeName do not guarantee: each byte that does not decode is kept as the code point
// U+DC00 + byte, which decoded UTF-8 never holds, and turned back into that byte.

#include <QByteArray>
#include <QString>

QString fileNameFromBytes(const QByteArray &bytes);
QByteArray fileNameToBytes(const QString &name);

// `name` made absolute against the current folder and cleaned, as text only: QFileInfo would pass
// it through the lossy conversion.
QString absoluteFileName(const QString &name);
