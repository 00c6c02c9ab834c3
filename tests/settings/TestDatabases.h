/*
 * Gives each database test a fresh database, either a SQLite file in a temporary program folder or
 * a new database on a PostgreSQL server reached over ODBC, with both tables created by the same
 * DDL. The settings file in that folder is written to point at the database. PrivatePgServer
 * starts a throwaway server through the start script and reads its address from the script's
 * output, so a test can stop the server midway. TestDatabase holds its own Qt connection, which
 * exec and rows use, and drops the server-side database on destruction. REQUIRE_DATABASE lets the
 * PostgreSQL half skip when no shared server is configured.
 */
#pragma once
// Databases for the database tests: a fresh SQLite file, or a fresh database on the PostgreSQL server
// that scripts/test.sh starts (its address comes in QUENVIA_TEST_PG_* variables), each with the tables
// G_Station and G_Window made by the same DDL, and a program folder whose Brisvane.ini points at it.

#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

enum class Backend { Sqlite, Postgres };

inline std::string backendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// Where a PostgreSQL server listens, as the start script prints it.
struct PgServer {
    QString host;
    QString port;
    QString user;
    QString password;
};

// The port variable alone decides whether a shared server is configured; the other fields may be
// empty.
inline std::optional<PgServer> sharedPgServer()
{
    if (qEnvironmentVariableIsEmpty("QUENVIA_TEST_PG_PORT"))
        return std::nullopt;
    return PgServer{qEnvironmentVariable("QUENVIA_TEST_PG_HOST"), qEnvironmentVariable("QUENVIA_TEST_PG_PORT"),
                    qEnvironmentVariable("QUENVIA_TEST_PG_USER"), qEnvironmentVariable("QUENVIA_TEST_PG_PASSWORD")};
}

// Wraps a value in braces and doubles every closing brace, as ODBC connection strings require. For
// example, "a}b" becomes "{a}}b}", so a password containing ';' or '}' does not break the string.
inline QString odbcBrace(QString value)
{
    return u'{' + value.replace(u'}', QStringLiteral("}}")) + u'}';
}

// A server of the test's own, so it can be stopped in the middle of the test.
class PrivatePgServer {
public:
    PrivatePgServer()
    {
        // A unique folder under the system temp directory holds this server's data, so several
        // private servers do not collide.
        m_folder = QDir::temp().filePath(uniqueName(QStringLiteral("quenvia-pg")));
        QProcess start;
        start.start(script(), {QStringLiteral("start"), m_folder});
        // If the script fails or runs longer than two minutes, m_server stays empty and server()
        // reports no server; m_folder is kept, so stop still runs the stop script.
        if (!start.waitForFinished(120000) || start.exitCode() != 0)
            return;
        PgServer server;
        // The script prints lines of the form "export NAME=value"; section(u'=', 1) keeps
        // everything after the first '=', so a value that contains '=' survives.
        for (const QString &line : QString::fromUtf8(start.readAllStandardOutput()).split(u'\n')) {
            const QString value = line.section(u'=', 1);
            if (line.startsWith(QLatin1String("export QUENVIA_TEST_PG_HOST=")))
                server.host = value;
            else if (line.startsWith(QLatin1String("export QUENVIA_TEST_PG_PORT=")))
                server.port = value;
            else if (line.startsWith(QLatin1String("export QUENVIA_TEST_PG_USER=")))
                server.user = value;
        }
        // The password is not read from the script's output; it is taken from the shared server's
        // variables.
        server.password = sharedPgServer() ? sharedPgServer()->password : QString();
        m_server = server;
    }
    ~PrivatePgServer() { stop(); }

    const std::optional<PgServer> &server() const { return m_server; }
    // Stops the server at once, as a crash or a pulled cable would.
    void stop()
    {
        // The cleared folder marks the server as stopped, so calling stop again, or from the
        // destructor, does nothing.
        if (m_folder.isEmpty())
            return;
        QProcess::execute(script(), {QStringLiteral("stop"), m_folder});
        m_folder.clear();
    }

private:
    static QString script() { return QStringLiteral(QUENVIA_SOURCE_DIR "/scripts/pg-test-server.sh"); }

    QString m_folder;
    std::optional<PgServer> m_server;
};

// One empty database with both tables, and a program folder whose settings file names it.
class TestDatabase {
public:
    // SQLite is always set up; PostgreSQL is set up only when a server is given, otherwise ready()
    // stays false. The default argument is re-read from the environment on each construction.
    TestDatabase(Backend backend, const std::optional<PgServer> &server = sharedPgServer())
        : m_backend(backend), m_connection(uniqueName(QStringLiteral("test-db")))
    {
        if (backend == Backend::Sqlite)
            createSqlite();
        else if (server)
            createOnServer(*server);
    }

    ~TestDatabase()
    {
        // The connection is fetched without opening and closed before removeDatabase, so no handle
        // to it remains when it is removed.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        // An empty name means creation failed, so there is nothing to drop. With force, the
        // database is dropped even while sessions are still open on it.
        if (m_server && !m_name.isEmpty()) {
            QSqlDatabase admin = adminConnection(*m_server);
            if (admin.open())
                QSqlQuery(admin).exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        }
        // The admin handle from the block above is gone by now, so its connection can be removed.
        QSqlDatabase::removeDatabase(m_connection + QStringLiteral("-admin"));
    }

    bool ready() const { return m_ready; }
    QString programFolder() const { return m_folder.path() + u'/'; }
    QString settingsPath() const { return m_folder.filePath(QStringLiteral("Brisvane.ini")); }

    // The [reporter] section that reaches this database.
    QByteArray reporterSection() const
    {
        if (m_backend == Backend::Sqlite)
            return "[reporter]\nDatabaseType=ACCESS\nDBFile=data/test.db\n";
        // PostgreSQL settings give the server as "host,port" and carry the database name, user and
        // password; the SQLite settings give a file path relative to the program folder.
        return "[reporter]\nDatabaseType=SQLSERVER\nOdbcDriver=PostgreSQL Unicode\nServerName=" +
               (m_server->host + u',' + m_server->port).toUtf8() + "\nDataBase=" + m_name.toUtf8() +
               "\nLogId=" + m_server->user.toUtf8() + "\nLogPass=" + m_server->password.toUtf8() + "\n";
    }

    void writeSettings(const QByteArray &text) const
    {
        QFile file(settingsPath());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }

    // Runs `sql` on a connection of the test's own; false when it fails.
    bool exec(const QString &sql, const QVariantList &values = {}) const
    {
        // Runs on this class's own connection, not on the code under test's session, so test setup
        // and checks do not depend on that code.
        QSqlQuery query(QSqlDatabase::database(m_connection));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        const bool ok = query.exec();
        if (!ok)
            ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return ok;
    }

    // Every row of `sql`, its fields joined by '|'.
    QStringList rows(const QString &sql) const
    {
        QStringList result;
        QSqlQuery query(QSqlDatabase::database(m_connection));
        // A failed query is reported as a test failure and gives an empty list, so a comparison
        // against expected rows fails as well.
        if (!query.exec(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
            return result;
        }
        while (query.next()) {
            QStringList fields;
            // Each field is turned to text with QVariant::toString, so a double column stored as
            // 1500 reads "1500" and 1600.5 reads "1600.5", as the editor tests expect.
            for (int i = 0; i < query.record().count(); ++i)
                fields.append(query.value(i).toString());
            result.append(fields.join(u'|'));
        }
        return result;
    }

private:
    static QSqlDatabase odbc(const QString &name, const PgServer &server, const QString &database)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        // Host, port, database and user are inserted as they are; only the password is
        // brace-quoted.
        db.setDatabaseName(QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;")
                               .arg(server.host, server.port, database, server.user, odbcBrace(server.password)));
        return db;
    }

    QSqlDatabase adminConnection(const PgServer &server) const
    {
        // Connects to the "postgres" maintenance database, because a database cannot be created or
        // dropped while connected to it.
        return odbc(m_connection + QStringLiteral("-admin"), server, QStringLiteral("postgres"));
    }

    void createSqlite()
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("data"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_folder.filePath(QStringLiteral("data/test.db")));
        // The settings file is written even when setup fails; a failed setup shows only through
        // ready().
        m_ready = db.open() && createTables();
        writeSettings(reporterSection());
    }

    void createOnServer(const PgServer &server)
    {
        m_server = server;
        // Hyphens from the unique name are turned into underscores, because the name is used
        // unquoted in "create database".
        m_name = uniqueName(QStringLiteral("qt")).replace(u'-', u'_');
        {
            QSqlDatabase admin = adminConnection(server);
            // The admin handle lives only inside this block, so it is destroyed before
            // removeDatabase below.
            if (!admin.open() || !QSqlQuery(admin).exec(QStringLiteral("create database %1").arg(m_name))) {
                ADD_FAILURE() << "cannot create a test database: " << admin.lastError().text().toStdString();
                m_name.clear();
            }
        }
        QSqlDatabase::removeDatabase(m_connection + QStringLiteral("-admin"));
        if (m_name.isEmpty())
            return;
        // The main connection is registered under m_connection, the name that exec and rows look
        // up.
        m_ready = odbc(m_connection, server, m_name).open() && createTables();
        writeSettings(reporterSection());
    }

    // The same DDL on both databases; names unquoted, so PostgreSQL folds them as it folds queries.
    bool createTables() const
    {
        return exec(QStringLiteral("create table G_Station (S_ID integer primary key, AETitle varchar(64), "
                                   "S_HostName varchar(255), S_Port varchar(32), S_Alias varchar(64), "
                                   "Station_Desc varchar(255))")) &&
               exec(QStringLiteral("create table G_Window (W_ID integer primary key, WinTitle varchar(64), "
                                   "WinWidth double precision, WinLevel double precision)"));
    }

    Backend m_backend;
    QString m_connection;
    QTemporaryDir m_folder;
    std::optional<PgServer> m_server;
    QString m_name;
    bool m_ready = false;
};

// Skips the PostgreSQL half when the test command did not start a server.
#define REQUIRE_DATABASE(db)                                                                                           \
    do {                                                                                                               \
        if (GetParam() == Backend::Postgres && !sharedPgServer())                                                      \
            GTEST_SKIP() << "no PostgreSQL test server: run scripts/test.sh (see scripts/pg-test-server.sh)";          \
        ASSERT_TRUE((db).ready());                                                                                     \
    } while (false)
