// Loading 10,000 window presets into the editor's list against a bare query loop over the same rows
// of the same SQLite file.
#include "bench/Benchmarks.h"
#include "bench/RatioTable.h"
#include "settings/db/AdoSession.h"
#include "settings/ui/WindowPresetDlg.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <vector>

namespace {

// The editor benchmark counts as failed unless the editor's list holds exactly this many rows.
constexpr int kPresets = 10000;
// Met when the editor's median is at most 1.5 times the query loop's, e.g. 30 ms against 24 ms
// gives 1.25.
constexpr double kPresetTarget = 1.5;
const char *const kReferenceConnection = "bench-presets";

// The database file, written once for every run of both benchmarks.
QString presetDatabase()
{
    // The folder is static so the database file outlives this call; the lambda below runs only on
    // the first call.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("presets.db"));
        // A separate connection name keeps the writer apart from the reference connection the
        // query loop reuses.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-writer"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("create table G_Window (W_ID integer primary key, WinTitle varchar(64), "
                                  "WinWidth double precision, WinLevel double precision)"));
        // A single transaction commits all 10,000 inserts at once instead of SQLite committing
        // each statement on its own.
        db.transaction();
        query.prepare(QStringLiteral("insert into G_Window values (?,?,?,?)"));
        for (int id = 1; id <= kPresets; ++id) {
            query.addBindValue(id);
            query.addBindValue(QStringLiteral("窗 %1").arg(id));
            // Width cycles with the id: id 4001 gives width 1, and level 4001 % 2000 - 1000.5 =
            // -999.5.
            query.addBindValue(double(id % 4000));
            query.addBindValue(double(id % 2000) - 1000.5);
            query.exec();
        }
        db.commit();
        return file;
    }();
    return path;
}

struct Row {
    int id;
    QString name;
    double width;
    double level;
};

void PresetsQueryLoop(benchmark::State &state)
{
    // One connection for every repetition, as the editor keeps its session.
    const QString name = QLatin1String(kReferenceConnection);
    // The connection already exists when this function runs again, so it is fetched by name
    // instead of added a second time.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(presetDatabase());
    if (!db.isOpen() && !db.open()) {
        state.SkipWithError("the preset database does not open");
        return;
    }
    std::vector<Row> rows;
    for (auto _ : state) {
        // clear keeps the vector's capacity, so after the first iteration the loop times the query
        // and the copies but not the growth.
        rows.clear();
        QSqlQuery query(db);
        // A forward-only query lets the driver skip keeping earlier rows for scrolling back.
        query.setForwardOnly(true);
        query.exec(QStringLiteral("select W_ID,WinTitle,WinWidth,WinLevel from G_Window order by W_ID"));
        while (query.next())
            rows.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toDouble(),
                            query.value(3).toDouble()});
        benchmark::DoNotOptimize(rows.data());
    }
}

void PresetsIntoEditor(benchmark::State &state)
{
    CAdoSession session;
    if (!session.ConnectAccess(presetDatabase())) {
        state.SkipWithError("the preset database does not open");
        return;
    }
    // The editor is built once; each iteration reloads it through OnInitDialog, much as the query
    // loop re-runs its select.
    CWindowPresetDlg editor(session, SysColours{});
    for (auto _ : state) {
        // A short load stops the benchmark with an error, which the ratio table then prints as not
        // measured.
        if (!editor.OnInitDialog() || editor.presets().rowCount() != kPresets) {
            state.SkipWithError("the editor did not load every preset");
            return;
        }
    }
}

} // namespace

void RegisterPresetBenchmarks(RatioTable &table)
{
    // These names must match the ones given to AddTimed below, since the table pairs figures with
    // benchmarks by name.
    ProcessTimed(benchmark::RegisterBenchmark("presets/editor", PresetsIntoEditor), benchmark::kMillisecond);
    ProcessTimed(benchmark::RegisterBenchmark("presets/query", PresetsQueryLoop), benchmark::kMillisecond);
    table.AddTimed("6 10,000 window presets into the editor", "presets/editor", "presets/query", kPresetTarget);
}
