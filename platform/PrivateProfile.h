#pragma once
// Windows private-profile (INI) files, read and written the way the Win32 profile functions do it,
// so files edited by hand or on Windows keep working and keep their look:
// - sections and keys match without regard to case; the first section of a name is the one used;
// - values are trimmed and lose one pair of enclosing quotes; lines starting with ';' are comments;
// - a write changes the one line of its key (or adds a line, or a section at the end) and leaves
//   every other byte of the file alone; the file is replaced atomically;
// - files are UTF-8 (a byte-order mark is kept); a file that is not valid UTF-8 is read as GBK.
// A missing, unreadable or oversized file reads as empty; a write never replaces a file it could not
// read.

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Text values are read into buffers of this many characters; the last one holds the terminator.
constexpr int kProfileTextBufferSize = 255;
// Files larger than this are not read (defaults apply) and not rewritten.
constexpr qint64 kMaxProfileFileSize = 32 * 1024 * 1024;

// The key's value, at most bufferSize - 1 characters. `defaultValue` (less trailing blanks, cut the
// same way) when the file, section or key is missing.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &path, int bufferSize = kProfileTextBufferSize);

// The key's value read as an integer (see parseProfileInt); `defaultValue` when the key is missing
// or its value starts with no number.
int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &path);

// Sets the key to `value`, creating the file, the section or the key as needed. False when nothing
// was written: the file exists but cannot be read, it cannot be replaced, or a name or the value would
// break the line structure (empty names, line breaks, '=' in a key, ']' in a section).
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value, const QString &path);

struct ProfileKeyValue {
    QString section;
    QString key;
    QString value;
};

// Sets every key as WritePrivateProfileString does, in one replacement of the file: either all of
// them are stored or, when any of them cannot be, none is.
bool WritePrivateProfileStrings(const std::vector<ProfileKeyValue> &writes, const QString &path);

// A profile integer as Windows reads it: blanks, an optional sign, then decimal digits up to the first
// other character. No digits gives nullopt. Values beyond the int range stop at INT_MIN or INT_MAX.
std::optional<int> parseProfileInt(QStringView text);
