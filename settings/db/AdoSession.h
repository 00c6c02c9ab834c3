#pragma once
// One database connection: a SQLite file for "ACCESS", an ODBC server for "SQLSERVER". Failures come
// back as values; the reason text never holds the password.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Login of an ODBC server. `server` may carry a port as "host,port".
struct OdbcLogin {
    QString driver;
    QString server;
    QString database;
    QString user;
    QString password;
};

// One ODBC connection-string value: as it is when plain, else in braces with every '}' doubled, so
// no value can end its field or add a keyword.
QString odbcValue(const QString &value);
// The ODBC connection string of `login` (DRIVER, SERVER, PORT when given, DATABASE, UID, PWD).
QString odbcConnectionString(const OdbcLogin &login);

// Outcome of a statement. `rowsAffected` is -1 when the driver cannot tell.
struct SqlResult {
    bool ok = false;
    int rowsAffected = -1;
    QString error;
    // A write that succeeded and touched at least one row (or the driver cannot tell).
    bool changedRows() const { return ok && rowsAffected != 0; }
};

class CAdoSession {
public:
    CAdoSession();
    ~CAdoSession();
    CAdoSession(const CAdoSession &) = delete;
    CAdoSession &operator=(const CAdoSession &) = delete;

    // Opens the SQLite file at `databasePath`. False when it does not exist: it is never created.
    bool ConnectAccess(const QString &databasePath);
    // Opens the server with login and statement timeouts, so a dead server never hangs the caller.
    bool ConnectSQLServer(const OdbcLogin &login);
    void Close();
    bool IsOpen() const;

    // Runs `sql` with `values` bound to its '?' placeholders, in order.
    SqlResult Execute(const QString &sql, const QVariantList &values = {});

    QSqlDatabase database() const;
    // Why the last open failed.
    const QString &lastError() const { return m_lastError; }

private:
    bool open(QSqlDatabase &db, const QString &password);

    QString m_connectionName;
    QString m_lastError;
};
