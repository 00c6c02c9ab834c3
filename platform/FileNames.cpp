/*
 * Converts file names between bytes and QString without loss. Valid UTF-8 sequences decode
 * normally, and every other byte becomes U+DC00 + byte, which fileNameToBytes turns back into that
 * byte. validSequence decides at each position whether a well-formed, shortest-form, non-surrogate
 * sequence starts there. absoluteFileName works on the text alone.
 */
#include "platform/FileNames.h"

#include <QDir>

namespace {

// Bytes under 0x80 always decode, so escapes only use U+DC80..U+DCFF, the range that
// fileNameToBytes tests.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when none starts there.
int validSequence(const QByteArray &bytes, qsizetype at, char32_t &codePoint)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // Leads C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid, so its lead is escaped and each
    // following byte is escaped on its own.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // Rejects overlong forms (E0 80 80 decodes to 0, which is under 0x800), code points above
    // U+10FFFF, and encoded surrogates.
    return codePoint < smallest || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

QString fileNameFromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, codePoint);
        if (length == 0) {
            // The lone byte 0xB0 becomes U+DCB0, and fileNameToBytes gives back 0xB0.
            name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
            ++at;
            continue;
        }
        name.append(QString::fromUcs4(&codePoint, 1));
        at += length;
    }
    return name;
}

QByteArray fileNameToBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t unit = name[at].unicode();
        // Decoded UTF-8 never yields lone surrogates, so units in this range can only come from
        // escaping.
        const bool escaped = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
        const bool pair = QChar::isHighSurrogate(unit) && at + 1 < name.size() && name[at + 1].isLowSurrogate();
        if (escaped) {
            bytes.append(char(unit - kEscapeBase));
        } else if (pair) {
            // A surrogate pair is one code point, so its two units are encoded together.
            bytes.append(name.mid(at, 2).toUtf8());
            ++at;
        } else {
            bytes.append(QString(QChar(unit)).toUtf8());
        }
    }
    return bytes;
}

QString absoluteFileName(const QString &name)
{
    if (name.isEmpty())
        return name;
    // Relative names are joined to the current folder, and cleanPath resolves "." and "..":
    // "a/../b.dcm" in /home/x gives /home/x/b.dcm.
    return QDir::cleanPath(name.startsWith(u'/') ? name : QDir::currentPath() + u'/' + name);
}
