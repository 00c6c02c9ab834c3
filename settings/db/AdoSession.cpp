/*
 * Keeps one named connection in Qt's connection registry for each session object, and builds the
 * ODBC connection string for server logins. Each connect first closes the old connection,
 * registers a new one under the session's name and opens it through the open helper, which
 * unregisters it again on failure. Close and the destructor release their handle before the name
 * is removed. Execute runs one prepared statement on whatever connection is open.
 */
#include "settings/db/AdoSession.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

// Seconds a login or a statement may take before the server counts as gone.
constexpr int kOdbcTimeoutSeconds = 10;

QString uniqueConnectionName()
{
    // The atomic counter gives each session its own connection name, even when sessions are
    // created on several threads, so no session replaces another's connection.
    static QAtomicInt counter;
    return QStringLiteral("quenvia-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool needsBraces(const QString &value)
{
    if (value.isEmpty())
        return false;
    return value.contains(u';') || value.contains(u'{') || value.contains(u'}') || value.front().isSpace() ||
           value.back().isSpace();
}

QString withoutPassword(QString text, const QString &password)
{
    // An empty password leaves the text unchanged; otherwise every occurrence of it is masked.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

} // namespace

// For example, "sa" stays "sa", "a;b" becomes "{a;b}" and "x}y" becomes "{x}}y}".
QString odbcValue(const QString &value)
{
    if (!needsBraces(value))
        return value;
    QString escaped = value;
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString odbcConnectionString(const OdbcLogin &login)
{
    QString host = login.server;
    QString port;
    // The last comma splits off a port, and both parts are trimmed: "host, 1433" gives
    // SERVER=host;PORT=1433.
    const qsizetype comma = host.lastIndexOf(u',');
    if (comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    QString text = QStringLiteral("DRIVER={%1};SERVER=%2;")
                       .arg(QString(login.driver).replace(u'}', QStringLiteral("}}")), odbcValue(host));
    if (!port.isEmpty())
        text += QStringLiteral("PORT=%1;").arg(odbcValue(port));
    text += QStringLiteral("DATABASE=%1;UID=%2;PWD=%3;")
                .arg(odbcValue(login.database), odbcValue(login.user), odbcValue(login.password));
    return text;
}

CAdoSession::CAdoSession() : m_connectionName(uniqueConnectionName()) {}

CAdoSession::~CAdoSession()
{
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool CAdoSession::ConnectAccess(const QString &databasePath)
{
    // Closing first frees the session's name before addDatabase registers it again.
    Close();
    if (!QFileInfo(databasePath).isFile()) {
        m_lastError = QStringLiteral("no database file %1").arg(databasePath);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // Read-write, but never created when it went missing in between.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(
        QStringLiteral("file:%1?mode=rw").arg(QString::fromLatin1(QUrl::toPercentEncoding(databasePath, "/"))));
    return open(db, QString());
}

bool CAdoSession::ConnectSQLServer(const OdbcLogin &login)
{
    Close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    // The whole login goes in the escaped string: the driver would append a user name and password
    // set apart unescaped.
    db.setDatabaseName(odbcConnectionString(login));
    db.setConnectOptions(
        QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(kOdbcTimeoutSeconds));
    return open(db, login.password);
}

bool CAdoSession::open(QSqlDatabase &db, const QString &password)
{
    if (!db.isValid()) {
        m_lastError = QStringLiteral("database driver not available");
        return false;
    }
    if (db.open()) {
        m_lastError.clear();
        return true;
    }
    m_lastError = withoutPassword(db.lastError().text(), password);
    // The caller's handle is dropped before removeDatabase, so no live copy of the connection
    // remains when its name is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    return false;
}

void CAdoSession::Close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        // The inner block ends this handle's life before removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool CAdoSession::IsOpen() const
{
    return database().isOpen();
}

QSqlDatabase CAdoSession::database() const
{
    // An unknown name yields an invalid handle, so IsOpen is false after Close or after a failed
    // connect.
    return QSqlDatabase::contains(m_connectionName) ? QSqlDatabase::database(m_connectionName, false) : QSqlDatabase();
}

SqlResult CAdoSession::Execute(const QString &sql, const QVariantList &values)
{
    SqlResult result;
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        result.error = QStringLiteral("not connected");
        return result;
    }
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        result.error = query.lastError().text();
        return result;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    result.ok = query.exec();
    // A driver may report -1 even after a successful statement; changedRows treats that as a
    // change.
    result.rowsAffected = result.ok ? query.numRowsAffected() : -1;
    if (!result.ok)
        result.error = query.lastError().text();
    return result;
}
