#pragma once
// A result set read forward from a session, and the conversions of its field values.

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class CAdoSession;

class CAdoQuery {
public:
    CAdoQuery() = default;
    void SetSession(CAdoSession *session) { m_session = session; }

    // Runs `sql` with `values` bound to its '?' placeholders and stands on the first row. False without
    // a session or when the statement fails.
    bool Open(const QString &sql, const QVariantList &values = {});
    void Close();
    bool IsOpen() const { return m_open; }
    // True past the last row, and after any failed step: a loop waiting for the end always ends.
    bool IsEOF() const { return !m_open || !m_query.isValid(); }
    // False at the end or when the step failed (see Failed).
    bool MoveNext();
    // True when a step or read failed after Open succeeded.
    bool Failed() const { return m_failed; }
    const QString &lastError() const { return m_lastError; }

    // The current row's field as a number; nullopt without a row, for an unknown field, or for a value
    // that is no number or out of range.
    std::optional<long> longValue(const QString &fieldName) const;
    std::optional<long> longValue(int index) const;
    // The current row's field as text; nullopt without a row or for an unknown field.
    std::optional<QString> textValue(const QString &fieldName) const;
    std::optional<QString> textValue(int index) const;
    // The current row's field as the driver gives it; an invalid QVariant without a row.
    QVariant value(int index) const;

private:
    CAdoSession *m_session = nullptr;
    QSqlQuery m_query;
    QSqlRecord m_fields; // of the open result, looked up once
    bool m_open = false;
    bool m_failed = false;
    QString m_lastError;
};

// A field value as a number: whole numbers within the range of long, reals rounded (value + 0.5
// truncated toward zero), texts read from their leading decimal digits (0 when they start with none),
// null as 0. nullopt for values out of range and for other types.
std::optional<long> VariantToLong(const QVariant &value);
// A key read from the database as an int; nullopt when there is none or it does not fit.
std::optional<int> keyFromLong(std::optional<long> value);
// A field value as text: numbers in decimal, booleans as "TRUE"/"FALSE", dates as
// "yyyy-MM-dd HH:mm:ss", byte arrays as "[BLOB]", null as "".
QString VariantToString(const QVariant &value);

// The largest value of `field` in `table`, both the program's own names: 0 for an empty table, -1
// when the query fails (the caller must then not insert).
long QueryMaxValue(CAdoQuery *query, const QString &field, const QString &table);
