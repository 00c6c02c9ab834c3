/*
 * Wraps a forward-only QSqlQuery on a session's connection and turns its field values into numbers
 * and text. Open prepares, binds and runs the statement, then steps onto the first row, so callers
 * read that row at once and then loop with MoveNext until IsEOF. The field record is taken once
 * per Open and bounds every index lookup. A failed step sets a flag that stops all further
 * stepping until Close or the next Open clears it.
 */
#include "settings/db/AdoQuery.h"

#include "settings/db/AdoSession.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace {

std::optional<long> inLongRange(double value)
{
    // The upper bound is exclusive because the double nearest to the largest long can lie above
    // it, and converting that value would overflow; NaN and infinities are refused too.
    if (!std::isfinite(value) || value < double(std::numeric_limits<long>::min()) ||
        value >= double(std::numeric_limits<long>::max()))
        return std::nullopt;
    return long(value);
}

// Leading blanks, an optional sign, then decimal digits up to the first other character.
std::optional<long> leadingInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    // Only ASCII digits count, so digits of other scripts end the number.
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    bool ok = false;
    const long value = trimmed.left(end).toLong(&ok);
    if (ok)
        return value;
    // Here toLong has failed. With digits present the number overflowed, so "99999999999999999999"
    // gives nullopt; with none, as in "", "-" or "abc", the text counts as 0.
    const bool hasDigits = end > 1 || (end == 1 && trimmed[0].isDigit());
    return hasDigits ? std::nullopt : std::optional<long>(0);
}

} // namespace

bool CAdoQuery::Open(const QString &sql, const QVariantList &values)
{
    // Closing first drops any earlier result and clears the previous error and failure flag.
    Close();
    if (!m_session || !m_session->IsOpen()) {
        m_lastError = QStringLiteral("not connected");
        return false;
    }
    m_query = QSqlQuery(m_session->database());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql)) {
        m_lastError = m_query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        m_query.addBindValue(value);
    if (!m_query.exec()) {
        m_lastError = m_query.lastError().text();
        return false;
    }
    m_open = true;
    m_fields = m_query.record();
    // Steps onto the first row. An empty result leaves Open true with IsEOF true, while an error
    // on that step makes Open return false.
    MoveNext();
    return !m_failed;
}

void CAdoQuery::Close()
{
    m_query.finish();
    m_fields.clear();
    m_open = false;
    m_failed = false;
    m_lastError.clear();
}

bool CAdoQuery::MoveNext()
{
    // Once the query is past the last row, next is not called again, so a finished query stays
    // finished.
    if (!m_open || m_failed || m_query.at() == QSql::AfterLastRow)
        return false;
    if (m_query.next())
        return true;
    // When next returns false and no error is set, the rows have simply ended; only a reported
    // error marks the query as failed.
    if (m_query.lastError().isValid()) {
        m_failed = true;
        m_lastError = m_query.lastError().text();
    }
    return false;
}

std::optional<long> CAdoQuery::longValue(const QString &fieldName) const
{
    return longValue(m_fields.indexOf(fieldName));
}

std::optional<long> CAdoQuery::longValue(int index) const
{
    if (IsEOF() || index < 0 || index >= m_fields.count())
        return std::nullopt;
    return VariantToLong(m_query.value(index));
}

std::optional<QString> CAdoQuery::textValue(const QString &fieldName) const
{
    return textValue(m_fields.indexOf(fieldName));
}

std::optional<QString> CAdoQuery::textValue(int index) const
{
    if (IsEOF() || index < 0 || index >= m_fields.count())
        return std::nullopt;
    return VariantToString(m_query.value(index));
}

std::optional<int> keyFromLong(std::optional<long> value)
{
    // The int range check makes a key that fits in long but not in int come back as nullopt
    // instead of a wrapped number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

QVariant CAdoQuery::value(int index) const
{
    if (IsEOF() || index < 0 || index >= m_fields.count())
        return QVariant();
    return m_query.value(index);
}

std::optional<long> VariantToLong(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True becomes -1 and false becomes 0.
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Unsigned values above the largest long are refused rather than wrapped.
        if (number > qulonglong(std::numeric_limits<long>::max()))
            return std::nullopt;
        return long(number);
    }
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        // Character types are read as their low byte, 0 to 255.
        return long(value.toUInt() & 0xFF);
    case QMetaType::Float:
    case QMetaType::Double:
        // Adds a half, then truncates toward zero: 2.5 gives 3, while -2.7 gives trunc(-2.2) = -2.
        return inLongRange(std::trunc(value.toDouble() + 0.5));
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return leadingInteger(value.toString());
    default:
        return std::nullopt;
    }
}

QString VariantToString(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Float:
    case QMetaType::Double:
        // Fifteen significant digits, so 0.1 prints as "0.1" and not with the tail of its binary
        // expansion.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QStringLiteral("[BLOB]");
    default:
        return value.toString();
    }
}

long QueryMaxValue(CAdoQuery *query, const QString &field, const QString &table)
{
    // When Open fails, the query is still closed before -1 is returned.
    if (!query->Open(QStringLiteral("select max(%1) from %2").arg(field, table))) {
        query->Close();
        return -1;
    }
    // An empty table gives one row whose maximum is null, hence 0.
    const std::optional<long> largest = query->IsEOF() ? std::optional<long>(0) : query->longValue(0);
    query->Close();
    // A maximum that is not a number or lies outside long's range also yields -1.
    return largest.value_or(-1);
}
