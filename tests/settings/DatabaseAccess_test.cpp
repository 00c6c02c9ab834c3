// The database layer on a real SQLite file and a real PostgreSQL server: connection set-up from the
// settings file, escaping of the ODBC login, value conversions, and the statements on G_Station and
// G_Window with texts that would break pasted SQL.

#include "settings/db/AdoQuery.h"
#include "settings/db/AdoSession.h"
#include "settings/db/DatabaseConnection.h"
#include "settings/db/StationTable.h"
#include "settings/db/WindowPresetTable.h"
#include "tests/settings/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>

#include <limits>

namespace {

// odbcValue leaves a plain value as it is and wraps it in braces when it holds ';', a brace or a
// leading space. Each closing brace inside is doubled, so "x}y{" becomes "{x}}y{}" and the driver
// cannot read it as the end of the field. In the full string a "host,port" server is split into
// SERVER and PORT, and "%1" in the password stays literal. Empty fields stay as "KEY=;" with no
// PORT field.
TEST(OdbcLogin, ValuesThatCouldEndTheirFieldAreBracedWithClosingBracesDoubled)
{
    EXPECT_EQ(odbcValue(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(odbcValue(QStringLiteral("a;UID=sa")), QStringLiteral("{a;UID=sa}"));
    EXPECT_EQ(odbcValue(QStringLiteral("x}y{")), QStringLiteral("{x}}y{}"));
    EXPECT_EQ(odbcValue(QStringLiteral(" lead")), QStringLiteral("{ lead}"));
    const OdbcLogin login{QStringLiteral("FreeTDS"), QStringLiteral("db.example,1433"), QStringLiteral("pacs"),
                          QStringLiteral("sa"), QStringLiteral("p;w}%1")};
    EXPECT_EQ(odbcConnectionString(login),
              QStringLiteral("DRIVER={FreeTDS};SERVER=db.example;PORT=1433;DATABASE=pacs;UID=sa;PWD={p;w}}%1};"));
    EXPECT_EQ(odbcConnectionString({QStringLiteral("FreeTDS"), {}, {}, {}, {}}),
              QStringLiteral("DRIVER={FreeTDS};SERVER=;DATABASE=;UID=;PWD=;"));
}

// expected holds the number VariantToLong must return, or nullopt where it must refuse the value.
struct LongCase {
    QVariant value;
    std::optional<long> expected;
};

// The table pins down each kind of input. A null value gives 0, and 2.5 and -2.7 give 3 and -2.
// Text is read from its leading number after spaces, so "12abc" gives 12 and "abc" gives 0. True
// gives -1. The case 5000000000 expects long to be wider than 32 bits. The largest qulonglong,
// 1e300 and a 23-digit string are all beyond long and give nullopt.
TEST(FieldValues, NumbersAreConvertedWithinRangeOrRefused)
{
    const LongCase cases[] = {
        {QVariant(), 0},
        {QVariant(2.5), 3},
        {QVariant(-2.7), -2},
        {QVariant(QStringLiteral("12abc")), 12},
        {QVariant(QStringLiteral("  -7")), -7},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(true), -1},
        {QVariant(qlonglong(5000000000)), 5000000000L},
        {QVariant(qulonglong(std::numeric_limits<qulonglong>::max())), std::nullopt},
        {QVariant(1e300), std::nullopt},
        {QVariant(QStringLiteral("99999999999999999999999")), std::nullopt},
    };
    for (const LongCase &c : cases)
        EXPECT_EQ(VariantToLong(c.value), c.expected) << c.value.toString().toStdString();
    // keyFromLong narrows to the int key type: 5000000000 is beyond INT_MAX (2147483647), so it is
    // refused, while 42 passes through.
    EXPECT_EQ(keyFromLong(5000000000L), std::nullopt);
    EXPECT_EQ(keyFromLong(42L), 42);
}

// Null gives an empty QString and a bool gives upper-case TRUE. A date-time gives "yyyy-MM-dd
// hh:mm:ss" with a space, and a byte array gives a fixed placeholder instead of its bytes.
TEST(FieldValues, TextsFollowTheValueType)
{
    EXPECT_EQ(VariantToString(QVariant()), QString());
    EXPECT_EQ(VariantToString(QVariant(true)), QStringLiteral("TRUE"));
    EXPECT_EQ(VariantToString(QVariant(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(VariantToString(QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)))),
              QStringLiteral("2001-02-03 04:05:06"));
    EXPECT_EQ(VariantToString(QVariant(QByteArray("\x01\x02"))), QStringLiteral("[BLOB]"));
}

// Each test gets a fresh temporary folder that stands as the program folder, and write() puts the
// settings file into it.
class SetUpTest : public ::testing::Test {
protected:
    void write(const QByteArray &text) { writeFile(m_folder.filePath(QStringLiteral("Brisvane.ini")), text); }
    static void writeFile(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The folder is passed with a trailing '/' so it can serve as the prefix of the settings
    // file's path.
    ConnectOutcome connect() { return ConnectDatabase(m_folder.path() + u'/', m_session); }

    // m_session is declared after m_folder, so it is destroyed first and closes any open file
    // before the temporary folder is deleted.
    QTemporaryDir m_folder;
    CAdoSession m_session;
};

// Both calls reuse one session. A missing file and a file without the expected section give
// different texts and captions, and the second check proves the file is read again on each call.
TEST_F(SetUpTest, MissingSettingsOrTypeIsTheConfigurationMessage)
{
    ConnectOutcome outcome = connect();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, QStringLiteral("找不到配置文件 Brisvane.ini，请添加！"));
    EXPECT_EQ(outcome.caption, QStringLiteral("诊断报告"));
    write("[other]\nkey=1\n");
    outcome = connect();
    EXPECT_EQ(outcome.text, QStringLiteral("配置文件 Brisvane.ini 中的配置信息有问题，请与软件供应商联系！"));
    EXPECT_EQ(outcome.caption, QStringLiteral("报告"));
}

// DBFile uses a Windows backslash and is resolved under the program folder. The final checks prove
// the absence is reported and no file is left behind by an attempt to open it.
TEST_F(SetUpTest, AMissingFileIsReportedAndNeverCreated)
{
    write("[reporter]\nDatabaseType=access\nDBFile=data\\none.db\n");
    const ConnectOutcome outcome = connect();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text, QStringLiteral("没有找到数据库！"));
    EXPECT_EQ(outcome.caption, QStringLiteral("ACCESS数据库连接失败"));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("data/none.db"))));
    EXPECT_FALSE(m_session.IsOpen());
}

// "Access" in mixed case matches the type. A folder name with a space, '#' and non-ASCII letters
// survives the backslash conversion. A zero-byte file opens and accepts a create table.
TEST_F(SetUpTest, TypeInAnyCaseAndWindowsSeparatorsOpenTheFileBesideTheProgram)
{
    QDir(m_folder.path()).mkpath(QStringLiteral("数据 #1"));
    writeFile(m_folder.filePath(QStringLiteral("数据 #1/db.mdb")), QByteArray());
    write("[reporter]\nDatabaseType=Access\nDBFile=数据 #1\\db.mdb\n");
    EXPECT_TRUE(connect().ok);
    EXPECT_TRUE(m_session.IsOpen());
    EXPECT_TRUE(m_session.Execute(QStringLiteral("create table t (a integer)")).ok);
}

// "SQL SERVER" with a space is not a known type. ConnectDatabase still reports ok but leaves the
// session closed, so list() returns nullopt rather than an empty list.
TEST_F(SetUpTest, AnUnknownTypeSucceedsWithoutAConnectionSoStatementsFail)
{
    write("[reporter]\nDatabaseType=SQL SERVER\n");
    EXPECT_TRUE(connect().ok);
    EXPECT_FALSE(m_session.IsOpen());
    CAdoQuery query;
    query.SetSession(&m_session);
    EXPECT_FALSE(StationTable(m_session, query).list().has_value());
}

// The test runs only when a shared PostgreSQL server exists. The password holds ';' and '}', which
// escaping must keep inside PWD, and the session's error text must never echo it.
TEST_F(SetUpTest, AServerThatRefusesTheLoginIsReportedWithoutThePassword)
{
    if (!sharedPgServer())
        GTEST_SKIP() << "no PostgreSQL test server";
    const PgServer server = *sharedPgServer();
    write("[reporter]\nDatabaseType=SQLSERVER\nOdbcDriver=PostgreSQL Unicode\nServerName=" +
          (server.host + u',' + server.port).toUtf8() + "\nDataBase=postgres\nLogId=" + server.user.toUtf8() +
          "\nLogPass=wrong;secret}\n");
    const ConnectOutcome outcome = connect();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.caption, QStringLiteral("SQLSERVER数据库连接失败"));
    EXPECT_FALSE(m_session.lastError().contains(QStringLiteral("wrong;secret}")));
}

// The fixture runs every case once per backend. The database's program folder carries a settings
// file, so set-up goes through ConnectDatabase as in real use.
class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        REQUIRE_DATABASE(m_db);
        const ConnectOutcome outcome = ConnectDatabase(m_db.programFolder(), m_session);
        ASSERT_TRUE(outcome.ok) << m_session.lastError().toStdString();
        ASSERT_TRUE(m_session.IsOpen());
        m_query.SetSession(&m_session);
    }

    TestDatabase m_db{GetParam()};
    CAdoSession m_session;
    CAdoQuery m_query;
    // The tables keep references to m_session and m_query, which are declared earlier and so are
    // built before them and outlive them.
    StationTable m_stations{m_session, m_query};
    WindowPresetTable m_presets{m_session, m_query};
};

// QueryMaxValue gives 0 for an empty table, the largest key otherwise (41 here), and -1 when the
// statement fails. The failure case is a missing table, so failure cannot be mistaken for an empty
// table.
TEST_P(DatabaseTest, LargestKeyIsZeroForAnEmptyTableAndMinusOneWhenTheQueryFails)
{
    EXPECT_EQ(QueryMaxValue(&m_query, QStringLiteral("S_ID"), QStringLiteral("G_Station")), 0);
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into G_Station (S_ID) values (41)")));
    EXPECT_EQ(QueryMaxValue(&m_query, QStringLiteral("S_ID"), QStringLiteral("G_Station")), 41);
    EXPECT_EQ(QueryMaxValue(&m_query, QStringLiteral("S_ID"), QStringLiteral("G_Missing")), -1);
}

// Starting from an empty table, insert writes the new key back into the struct: 1, then 2. The
// first station's texts hold quotes, a semicolon, a comment marker, backslashes and "%s", and each
// must come back unchanged. list() returns rows in key order, so front() is key 1.
TEST_P(DatabaseTest, StationsKeepEveryCharacterAndListByKey)
{
    const auto empty = m_stations.list();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    RemoteStation odd{0,
                      QStringLiteral("O'Brien\"; drop table G_Station; --"),
                      QStringLiteral("影像\\服务器"),
                      QStringLiteral("104a"),
                      QStringLiteral("别名'"),
                      QStringLiteral("描述;\\n%s")};
    ASSERT_TRUE(m_stations.insert(odd));
    EXPECT_EQ(odd.id, 1);
    RemoteStation second{0, QStringLiteral("B"), QStringLiteral("h"), QStringLiteral("11112"), {}, {}};
    ASSERT_TRUE(m_stations.insert(second));
    EXPECT_EQ(second.id, 2);

    const auto stations = m_stations.list();
    ASSERT_TRUE(stations.has_value());
    ASSERT_EQ(stations->size(), 2u);
    const RemoteStation &back = stations->front();
    EXPECT_EQ(back.id, 1);
    EXPECT_EQ(back.aeTitle, odd.aeTitle);
    EXPECT_EQ(back.host, odd.host);
    EXPECT_EQ(back.port, odd.port);
    EXPECT_EQ(back.alias, odd.alias);
    EXPECT_EQ(back.description, odd.description);

    RemoteStation read;
    EXPECT_EQ(m_stations.read(2, read), StationTable::ReadResult::Found);
    EXPECT_EQ(read.aeTitle, QStringLiteral("B"));
    // An absent key gives Missing, not an error, so callers can tell "no such row" from a failed
    // query.
    EXPECT_EQ(m_stations.read(9, read), StationTable::ReadResult::Missing);
}

// update and remove on key 7 change no row and must return false. The remove of the real key then
// leaves the table empty.
TEST_P(DatabaseTest, UpdatesAndDeletesOfAMissingStationFail)
{
    RemoteStation station{0, QStringLiteral("A"), QStringLiteral("h"), QStringLiteral("104"), {}, {}};
    ASSERT_TRUE(m_stations.insert(station));
    station.aeTitle = QStringLiteral("新名字");
    EXPECT_TRUE(m_stations.update(station));
    EXPECT_EQ(m_db.rows(QStringLiteral("select AETitle from G_Station")), QStringList{QStringLiteral("新名字")});
    RemoteStation missing = station;
    missing.id = 7;
    EXPECT_FALSE(m_stations.update(missing));
    EXPECT_FALSE(m_stations.remove(7));
    EXPECT_TRUE(m_stations.remove(station.id));
    EXPECT_TRUE(m_db.rows(QStringLiteral("select S_ID from G_Station")).isEmpty());
}

TEST_P(DatabaseTest, PresetsAreChangedAndDeletedByKeyEvenWhenTheirValuesAreEqual)
{
    WindowPreset first{0, QStringLiteral("肺窗 'lung'"), 1500, -600};
    WindowPreset twin = first;
    ASSERT_TRUE(m_presets.insert(first));
    ASSERT_TRUE(m_presets.insert(twin));
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(twin.id, 2);

    twin.level = -550.5;
    EXPECT_TRUE(m_presets.update(twin));
    EXPECT_TRUE(m_presets.remove(first.id));
    EXPECT_FALSE(m_presets.remove(first.id));
    const auto presets = m_presets.list();
    ASSERT_TRUE(presets.has_value());
    ASSERT_EQ(presets->size(), 1u);
    EXPECT_EQ(presets->front().id, 2);
    EXPECT_EQ(presets->front().name, QStringLiteral("肺窗 'lung'"));
    EXPECT_EQ(presets->front().level, -550.5);

    EXPECT_TRUE(m_presets.removeAll());
    EXPECT_TRUE(m_presets.list()->empty());
    EXPECT_TRUE(m_presets.removeAll());
}

// With key 2147483647 present, the next key would be 2147483648, beyond int. insert refuses it and
// the count stays at one row.
TEST_P(DatabaseTest, AKeyBeyondTheIntRangeRefusesTheInsert)
{
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into G_Window (W_ID, WinTitle) values (2147483647, 'x')")));
    WindowPreset preset{0, QStringLiteral("next"), 1, 1};
    EXPECT_FALSE(m_presets.insert(preset));
    EXPECT_EQ(m_db.rows(QStringLiteral("select count(*) from G_Window")), QStringList{QStringLiteral("1")});
}

// backendName names each instance, so the backend shows in every test name.
INSTANTIATE_TEST_SUITE_P(Databases, DatabaseTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

// A private server is used because this test stops it, and the shared server must stay up for the
// other tests. After the stop, every call must return a failure value (nullopt, false, -1) and a
// new connection must fail, rather than block.
TEST(DeadServer, StatementsFailAndNothingHangsOnceTheServerIsGone)
{
    if (!sharedPgServer())
        GTEST_SKIP() << "no PostgreSQL test server";
    PrivatePgServer server;
    ASSERT_TRUE(server.server().has_value());
    TestDatabase db(Backend::Postgres, server.server());
    ASSERT_TRUE(db.ready());
    CAdoSession session;
    ASSERT_TRUE(ConnectDatabase(db.programFolder(), session).ok) << session.lastError().toStdString();
    CAdoQuery query;
    query.SetSession(&session);
    WindowPresetTable presets(session, query);
    WindowPreset preset{0, QStringLiteral("a"), 1, 2};
    ASSERT_TRUE(presets.insert(preset));

    server.stop();
    EXPECT_FALSE(presets.list().has_value());
    EXPECT_FALSE(presets.insert(preset));
    EXPECT_FALSE(presets.update(preset));
    EXPECT_EQ(QueryMaxValue(&query, QStringLiteral("W_ID"), QStringLiteral("G_Window")), -1);
    CAdoSession again;
    EXPECT_FALSE(ConnectDatabase(db.programFolder(), again).ok);
}

} // namespace
