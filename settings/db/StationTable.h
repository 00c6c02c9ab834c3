#pragma once
// The remote DICOM stations in table G_Station. Every value is a bound parameter.

#include <QString>

#include <optional>
#include <vector>

class CAdoQuery;
class CAdoSession;

struct RemoteStation {
    int id = 0; // S_ID
    QString aeTitle;
    QString host;
    QString port; // stored as typed
    QString alias;
    QString description;
};

class StationTable {
public:
    StationTable(CAdoSession &session, CAdoQuery &query) : m_session(session), m_query(query) {}

    // Every station by key; nullopt when the table cannot be read (an empty table is an empty list).
    std::optional<std::vector<RemoteStation>> list();
    enum class ReadResult { Found, Missing, Failed };
    ReadResult read(int id, RemoteStation &station);
    // Stores `station` under the next key and sets its id. False when the key cannot be found or the
    // row is not written.
    bool insert(RemoteStation &station);
    // False when the statement fails or touches no row.
    bool update(const RemoteStation &station);
    bool remove(int id);

private:
    std::optional<RemoteStation> currentRow() const;

    CAdoSession &m_session;
    CAdoQuery &m_query;
};
