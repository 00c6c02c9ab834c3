/*
 * Reads and writes rows of G_Station through two shared database objects. Queries that return rows
 * go through m_query, which each method opens and closes before returning, so the next call finds
 * it free. Statements that change rows go through m_session, and their changed-row count decides
 * success. currentRow turns the row m_query stands on into a RemoteStation for list and read.
 * insert takes its key from the largest S_ID before it writes.
 */
#include "settings/db/StationTable.h"

#include "settings/db/AdoQuery.h"
#include "settings/db/AdoSession.h"

#include <limits>

namespace {

const char *const kList = "select S_ID,AETitle,S_HostName,S_Port,S_Alias,Station_Desc from G_Station order by S_ID";
const char *const kReadOne = "select S_ID,AETitle,S_HostName,S_Port,S_Alias,Station_Desc from G_Station where S_ID=?";
const char *const kInsert =
    "insert into G_Station (S_ID,AETitle,S_HostName,S_Port,S_Alias,Station_Desc) values (?,?,?,?,?,?)";
const char *const kUpdate =
    "update G_Station set AETitle=?,S_HostName=?,S_Port=?,S_Alias=?,Station_Desc=? where S_ID=?";
const char *const kDelete = "delete from G_Station where S_ID=?";

QString sql(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

std::optional<RemoteStation> StationTable::currentRow() const
{
    // A row whose S_ID gives no int key is unreadable. The text columns cannot fail this way: a
    // column with no text reads as an empty string.
    const std::optional<int> id = keyFromLong(m_query.longValue(QStringLiteral("S_ID")));
    if (!id)
        return std::nullopt;
    RemoteStation station;
    station.id = *id;
    station.aeTitle = m_query.textValue(QStringLiteral("AETitle")).value_or(QString());
    station.host = m_query.textValue(QStringLiteral("S_HostName")).value_or(QString());
    station.port = m_query.textValue(QStringLiteral("S_Port")).value_or(QString());
    station.alias = m_query.textValue(QStringLiteral("S_Alias")).value_or(QString());
    station.description = m_query.textValue(QStringLiteral("Station_Desc")).value_or(QString());
    return station;
}

std::optional<std::vector<RemoteStation>> StationTable::list()
{
    if (!m_query.Open(sql(kList)))
        return std::nullopt;
    std::vector<RemoteStation> stations;
    for (; !m_query.IsEOF(); m_query.MoveNext()) {
        std::optional<RemoteStation> station = currentRow();
        if (!station)
            break;
        stations.push_back(std::move(*station));
    }
    // A loop stopped by an unreadable row ends before EOF, so one bad row fails the whole list
    // rather than returning a shortened one.
    const bool complete = !m_query.Failed() && m_query.IsEOF();
    m_query.Close();
    if (!complete)
        return std::nullopt;
    return stations;
}

StationTable::ReadResult StationTable::read(int id, RemoteStation &station)
{
    if (!m_query.Open(sql(kReadOne), {id}))
        return ReadResult::Failed;
    // No row at all is Missing. A row whose key is unreadable is Failed, and `station` is then
    // left as it was.
    ReadResult result = ReadResult::Missing;
    if (!m_query.IsEOF()) {
        const std::optional<RemoteStation> row = currentRow();
        result = row ? ReadResult::Found : ReadResult::Failed;
        if (row)
            station = *row;
    }
    m_query.Close();
    return result;
}

bool StationTable::insert(RemoteStation &station)
{
    const std::optional<int> largest =
        keyFromLong(QueryMaxValue(&m_query, QStringLiteral("S_ID"), QStringLiteral("G_Station")));
    // A negative largest key is refused, and so is the int maximum, where adding one would
    // overflow. For a largest key of 7 the new row gets 8.
    if (!largest || *largest < 0 || *largest == std::numeric_limits<int>::max())
        return false;
    const int id = *largest + 1;
    if (!m_session
             .Execute(sql(kInsert),
                      {id, station.aeTitle, station.host, station.port, station.alias, station.description})
             .changedRows())
        return false;
    // The id is set only after the row is written, so a failed insert leaves `station` untouched.
    station.id = id;
    return true;
}

bool StationTable::update(const RemoteStation &station)
{
    return m_session
        .Execute(sql(kUpdate),
                 {station.aeTitle, station.host, station.port, station.alias, station.description, station.id})
        .changedRows();
}

bool StationTable::remove(int id)
{
    return m_session.Execute(sql(kDelete), {id}).changedRows();
}
