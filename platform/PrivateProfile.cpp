/*
 * Reads and writes keys in INI-style profile files that ProfileFile holds as raw bytes, decoding
 * and encoding text in the file's own encoding. A lookup finds the first section of the name,
 * compared case-insensitively, and the first matching key in it. A value is the rest of its line
 * after '=', cut at a NUL, trimmed and stripped of matching quotes. A write checks every name
 * first, edits the body once per key in order, retries after convertToUtf8 when the encoding
 * cannot hold a text, and saves unless a loaded file is unchanged.
 */
#include "platform/PrivateProfile.h"

#include "platform/ProfileFile.h"

#include <climits>

namespace {

bool isBlank(QChar c)
{
    // Line breaks are not blanks here; they end lines instead.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}
bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    // "  a b \t" gives "a b", with inner blanks kept.
    return text.mid(begin, end - begin).toString();
}

QString trimTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the body: [start, contentEnd) is its text, next is where the following line starts.
struct Line {
    qsizetype start = 0;
    qsizetype contentEnd = 0;
    qsizetype next = 0;
    // False only for a last line that has no '\n' after it.
    bool endsWithBreak() const { return next > contentEnd; }
};

Line lineAt(const QByteArray &body, qsizetype start)
{
    const qsizetype lf = body.indexOf('\n', start);
    if (lf < 0)
        return {start, body.size(), body.size()};
    // A '\r' right before '\n' is not content: "a\r\nb" gives the line [0, 1) with next at 3, then
    // [3, 4) with next at 4.
    const qsizetype end = lf > start && body.at(lf - 1) == '\r' ? lf - 1 : lf;
    return {start, end, lf + 1};
}

enum class LineKind { Blank, Comment, Section, Entry, Other };

qsizetype firstNonBlank(const QByteArray &body, const Line &line)
{
    qsizetype i = line.start;
    while (i < line.contentEnd && isBlankByte(body.at(i)))
        ++i;
    // Returns contentEnd for a line made only of blanks.
    return i;
}

// Offset of the line's first '=', or -1; never looks past the line.
qsizetype equalsSign(const QByteArray &body, const Line &line)
{
    const qsizetype at = QByteArrayView(body).sliced(line.start, line.contentEnd - line.start).indexOf('=');
    return at < 0 ? -1 : line.start + at;
}

// Bytes suffice here: in UTF-8 and GBK alike, '[', ';' and '=' never occur inside a multi-byte
// character at the places tested ('[' and ';' at the start, '=' anywhere).
LineKind classify(const QByteArray &body, const Line &line)
{
    const qsizetype first = firstNonBlank(body, line);
    if (first == line.contentEnd)
        return LineKind::Blank;
    // A '[' marks a section header even when no ']' follows.
    if (body.at(first) == '[')
        return LineKind::Section;
    if (body.at(first) == ';')
        return LineKind::Comment;
    return equalsSign(body, line) >= 0 ? LineKind::Entry : LineKind::Other;
}

QString sectionName(const ProfileFile &file, const Line &line)
{
    const qsizetype bracket = firstNonBlank(file.body(), line);
    const QString text = file.decode(QByteArrayView(file.body()).sliced(bracket + 1, line.contentEnd - bracket - 1));
    const qsizetype close = text.indexOf(u']');
    // Takes the text up to the first ']', or the rest of the line when there is none, and trims
    // it: "  [ Main ] x" gives "Main".
    return trimBlanks(close < 0 ? QStringView(text) : QStringView(text).left(close));
}

// Where a key stands in the file, or where it would go.
struct KeyPlace {
    bool sectionFound = false;
    Line lastLineOfSection;    // header or last non-comment line: new keys go after it
    std::optional<Line> entry; // the key's line
    qsizetype equals = -1;     // offset of the entry's '='
};

KeyPlace findKey(const ProfileFile &file, const QString &section, const QString &key)
{
    const QByteArray &body = file.body();
    KeyPlace place;
    for (qsizetype pos = 0; pos < body.size();) {
        const Line line = lineAt(body, pos);
        pos = line.next;
        const LineKind kind = classify(body, line);
        if (kind == LineKind::Section) {
            if (place.sectionFound)
                break; // only the first section of a name counts
            if (sameName(sectionName(file, line), section)) {
                place.sectionFound = true;
                place.lastLineOfSection = line;
            }
            continue;
        }
        // Lines before the section are skipped. Blank and comment lines never move the insertion
        // point, so a new key goes before trailing comments.
        if (!place.sectionFound || kind == LineKind::Blank || kind == LineKind::Comment)
            continue;
        place.lastLineOfSection = line;
        if (kind != LineKind::Entry)
            continue;
        const qsizetype equals = equalsSign(body, line);
        // The key is the trimmed text before the first '=', compared case-insensitively, and the
        // first match wins.
        if (sameName(trimBlanks(file.decode(QByteArrayView(body).sliced(line.start, equals - line.start))), key)) {
            place.entry = line;
            place.equals = equals;
            break;
        }
    }
    return place;
}

QString stripMatchingQuotes(const QString &value)
{
    // Only a matching pair is removed: 'x' gives x, "x' stays as it is, and a single quote on its
    // own is kept.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString entryValue(const ProfileFile &file, const KeyPlace &place)
{
    const QByteArrayView bytes =
        QByteArrayView(file.body()).sliced(place.equals + 1, place.entry->contentEnd - place.equals - 1);
    QString value = file.decode(bytes);
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    // Trimming happens before the quotes are stripped, so blanks inside the quotes stay.
    return stripMatchingQuotes(trimBlanks(value));
}

// At most `limit` characters, never splitting a surrogate pair.
QString cutToCharacters(const QString &text, int limit)
{
    if (limit <= 0)
        return QString();
    if (text.size() <= limit)
        return text;
    // With bufferSize 4 the limit is 3; when the third unit is a high surrogate, only two units
    // are kept.
    qsizetype end = limit;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

std::optional<QString> readValue(const QString &section, const QString &key, const QString &path)
{
    const ProfileFile file = ProfileFile::load(path);
    if (file.state() != ProfileFile::State::Loaded)
        return std::nullopt;
    // Section and key are trimmed, as the names read from the file are.
    const KeyPlace place = findKey(file, trimBlanks(section), trimBlanks(key));
    if (!place.entry)
        return std::nullopt;
    return entryValue(file, place);
}

bool hasLineBreakOrNul(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

// Names that read back as themselves; anything else would add or hide lines of the file.
bool writableNames(const QString &section, const QString &key, const QString &value)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value))
        return false;
    // A ']' would end the section name early when the file is read back.
    if (section.contains(u']'))
        return false;
    // An '=' in a key would move the split between key and value, and a leading '[' or ';' would
    // read back as a header or a comment.
    return !key.contains(u'=') && !key.startsWith(u'[') && !key.startsWith(u';');
}

// The body with the key set; nullopt when the file's encoding cannot hold the new text.
std::optional<QByteArray> editedBody(const ProfileFile &file, const QString &section, const QString &key,
                                     const QString &value)
{
    const QByteArray &body = file.body();
    const QByteArray newline = file.newline();
    const KeyPlace place = findKey(file, section, key);
    QByteArray result = body;
    if (place.entry) {
        const std::optional<QByteArray> bytes = file.encode(value);
        if (!bytes)
            return std::nullopt;
        // Keep the key as spelled in the file and the blanks after '='; replace only the value.
        qsizetype valueStart = place.equals + 1;
        // Only [valueStart, contentEnd) is replaced, so the line break survives: "Key = old" with
        // CRLF becomes "Key = new" with CRLF.
        while (valueStart < place.entry->contentEnd && (body.at(valueStart) == ' ' || body.at(valueStart) == '\t'))
            ++valueStart;
        return result.replace(valueStart, place.entry->contentEnd - valueStart, *bytes);
    }
    const std::optional<QByteArray> entryLine = file.encode(key + u'=' + value);
    if (!entryLine)
        return std::nullopt;
    if (place.sectionFound) {
        const Line &after = place.lastLineOfSection;
        // After a line that ends with a break, the entry goes at the start of the next line with
        // its own break. After a final line with no break, a break is written first.
        const QByteArray insert = after.endsWithBreak() ? *entryLine + newline : newline + *entryLine;
        return result.insert(after.endsWithBreak() ? after.next : after.contentEnd, insert);
    }
    const std::optional<QByteArray> header = file.encode(u'[' + section + u']');
    if (!header)
        return std::nullopt;
    // An unterminated last line gets a break, so the new header starts its own line.
    if (!result.isEmpty() && !result.endsWith('\n'))
        result += newline;
    return result + *header + newline + *entryLine + newline;
}

// The body with every key set in turn; nullopt when the file's encoding cannot hold one of the texts.
std::optional<QByteArray> editedBody(ProfileFile file, const std::vector<ProfileKeyValue> &writes)
{
    for (const ProfileKeyValue &write : writes) {
        std::optional<QByteArray> body = editedBody(file, write.section, write.key, write.value);
        if (!body)
            return std::nullopt;
        // The copy taken by value carries each write into the next, so a repeated section and key
        // ends up with the last value.
        file.setBody(std::move(*body));
    }
    return file.body();
}

} // namespace

std::optional<int> parseProfileInt(QStringView text)
{
    // Leading blanks and one sign are allowed, and digits stop at the first other character, which
    // is ignored: " 42abc" gives 42.
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    // Accumulate toward the sign so that INT_MIN itself is reachable; stop at the limit.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        magnitude = std::min(limit, magnitude * 10 + (text.at(i).unicode() - u'0'));
    // No digits, as in "", "-" or "abc", means no number.
    if (i == firstDigit)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &path, int bufferSize)
{
    const std::optional<QString> value = readValue(section, key, path);
    // A found value wins over the default, even an empty one, and only the default loses trailing
    // blanks. The result keeps at most bufferSize − 1 characters.
    return cutToCharacters(value ? *value : trimTrailingBlanks(defaultValue), bufferSize - 1);
}

int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &path)
{
    const std::optional<QString> value = readValue(section, key, path);
    if (!value)
        return defaultValue;
    // A value with no leading number also falls back to the default.
    return parseProfileInt(*value).value_or(defaultValue);
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value, const QString &path)
{
    return WritePrivateProfileStrings({{section, key, value}}, path);
}

bool WritePrivateProfileStrings(const std::vector<ProfileKeyValue> &writes, const QString &path)
{
    std::vector<ProfileKeyValue> trimmed;
    for (const ProfileKeyValue &write : writes) {
        trimmed.push_back({trimBlanks(write.section), trimBlanks(write.key), write.value});
        // One bad name rejects the whole batch before the file is read. Values are not trimmed.
        if (!writableNames(trimmed.back().section, trimmed.back().key, write.value))
            return false;
    }
    ProfileFile file = ProfileFile::load(path);
    if (file.state() == ProfileFile::State::Unreadable)
        return false;

    std::optional<QByteArray> body = editedBody(file, trimmed);
    if (!body) {
        // When the file's encoding cannot hold a new text, the whole edit is redone after
        // convertToUtf8, and a second failure gives false.
        file.convertToUtf8();
        body = editedBody(file, trimmed);
        if (!body)
            return false;
    } else if (file.state() == ProfileFile::State::Loaded && *body == file.body()) {
        // A loaded file with an unchanged body is not saved, and the call still succeeds.
        return true;
    }
    file.setBody(std::move(*body));
    return file.save(path);
}
