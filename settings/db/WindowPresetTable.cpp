/*
 * Reads and writes rows of G_Window, and converts window widths and levels between text and
 * numbers. list and the key lookup in insert use m_query, which list closes before returning.
 * insert, update and the deletes run through m_session. parseWindowValue is the rule for typed
 * values, and numberField applies the same rule to widths and levels stored as text.
 */
#include "settings/db/WindowPresetTable.h"

#include "settings/db/AdoQuery.h"
#include "settings/db/AdoSession.h"
#include <QLocale>

#include <cmath>
#include <limits>

namespace {

const char *const kList = "select W_ID,WinTitle,WinWidth,WinLevel from G_Window order by W_ID";
const char *const kInsert = "insert into G_Window (W_ID,WinTitle,WinWidth,WinLevel) values (?,?,?,?)";
const char *const kUpdate = "update G_Window set WinTitle=?,WinWidth=?,WinLevel=? where W_ID=?";
const char *const kDelete = "delete from G_Window where W_ID=?";
const char *const kDeleteAll = "delete from G_Window";

QString sql(const char *text)
{
    return QString::fromLatin1(text);
}

// A width or level as stored; an empty field counts as 0, as it shows. A text that is no number (a
// SQLite column keeps whatever it was given) makes the row unreadable.
std::optional<double> numberField(const CAdoQuery &query, int index)
{
    const QVariant value = query.value(index);
    if (value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::QString)
        return parseWindowValue(value.toString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value not stored as text, such as a real, passes when it converts to a finite double;
    // infinity or NaN makes the row unreadable.
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

} // namespace

std::optional<double> parseWindowValue(const QString &text)
{
    bool ok = false;
    // Uses the C locale, so " 40.5 " gives 40.5 whatever the user's locale, while "40,5" and "abc"
    // give nullopt.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString windowValueText(double value)
{
    // Up to 15 significant digits: 400 shows as "400" and 0.1 as "0.1".
    return QString::number(value, 'g', 15);
}

std::optional<std::vector<WindowPreset>> WindowPresetTable::list()
{
    if (!m_query.Open(sql(kList)))
        return std::nullopt;
    std::vector<WindowPreset> presets;
    for (; !m_query.IsEOF(); m_query.MoveNext()) {
        // Columns are read by position, in the order of kList: 0 key, 1 name, 2 width, 3 level.
        // Any unreadable one stops the loop, and the EOF check below then fails the whole list.
        const std::optional<int> id = keyFromLong(m_query.longValue(0));
        const std::optional<double> width = numberField(m_query, 2);
        const std::optional<double> level = numberField(m_query, 3);
        if (!id || !width || !level)
            break;
        presets.push_back({*id, m_query.textValue(1).value_or(QString()), *width, *level});
    }
    const bool complete = !m_query.Failed() && m_query.IsEOF();
    m_query.Close();
    if (!complete)
        return std::nullopt;
    return presets;
}

bool WindowPresetTable::insert(WindowPreset &preset)
{
    const std::optional<int> largest =
        keyFromLong(QueryMaxValue(&m_query, QStringLiteral("W_ID"), QStringLiteral("G_Window")));
    // Same key rule as for stations: a negative largest key or the int maximum is refused;
    // otherwise the new key is one more.
    if (!largest || *largest < 0 || *largest == std::numeric_limits<int>::max())
        return false;
    const int id = *largest + 1;
    if (!m_session.Execute(sql(kInsert), {id, preset.name, preset.width, preset.level}).changedRows())
        return false;
    preset.id = id;
    return true;
}

bool WindowPresetTable::update(const WindowPreset &preset)
{
    return m_session.Execute(sql(kUpdate), {preset.name, preset.width, preset.level, preset.id}).changedRows();
}

bool WindowPresetTable::remove(int id)
{
    return m_session.Execute(sql(kDelete), {id}).changedRows();
}

bool WindowPresetTable::removeAll()
{
    // Success here is the statement running, not a changed-row count, so clearing an already empty
    // table still returns true.
    return m_session.Execute(sql(kDeleteAll)).ok;
}
