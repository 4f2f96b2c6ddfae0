// The record archive: importing a full recorder memory (5,466 records) into SQLite, new and again, the same
// into PostgreSQL on a server of the benchmark's own, and reading a month and a year back out of 500,000
// archived records of one recorder, from SQLite and from PostgreSQL.
#include "archive/archive.h"
#include "tests/archive/archivetables.h"
#include "tests/archive/postgresserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kt;

namespace {
constexpr int kFullMemory = 5466;
// At one record a minute this is about 347 days, which fits inside the 366-day range that
// readRange asks for.
constexpr int kYear = 500000;
const QString kRecorder = QStringLiteral("COM1-2号站");
const std::int64_t kStart = recorderTime(2024, 1, 1);

// Each iteration imports into a new database file, since a second import of the same table into
// one archive would add nothing. Building the path and opening the archive happen while the timer
// is paused.
void sqliteImportNew(benchmark::State& state) {
    QTemporaryDir dir;
    const RecordTable table = makeTable(kFullMemory, kStart);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("archive%1.sqlite").arg(n++));
        auto archive = std::make_unique<Archive>(ArchiveLocation::sqlite(path));
        QString error;
        if (!archive->open(&error))
            state.SkipWithError(qPrintable(error));
        state.ResumeTiming();
        const ArchiveImport result = archive->import(kRecorder, table);
        // Checking the count keeps a run that stored only part of the table from passing as a fast
        // one.
        if (!result.ok || result.added != kFullMemory) {
            state.SkipWithError("import failed");
            break;
        }
    }
}
BENCHMARK(sqliteImportNew)->Unit(benchmark::kMillisecond);

// The first import, before the loop, stores the whole table; the timed ones then have to recognise
// every record and add none.
void sqliteImportAgain(benchmark::State& state) {
    QTemporaryDir dir;
    const RecordTable table = makeTable(kFullMemory, kStart);
    Archive archive(ArchiveLocation::sqlite(dir.filePath(QStringLiteral("archive.sqlite"))));
    (void)archive.import(kRecorder, table);
    for (auto _ : state) {
        const ArchiveImport result = archive.import(kRecorder, table);
        if (!result.ok || result.added != 0)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(sqliteImportAgain)->Unit(benchmark::kMillisecond);

// One recorder's year at one minute, imported in downloads of a full memory each.
void fillYear(Archive& archive, const QString& recorder) {
    // 500,000 records take 92 imports: 91 full ones cover 497,406 and the last brings 2,594. Each
    // starts 60 seconds after the last record of the one before, so the year has no gaps or
    // overlaps.
    for (int done = 0; done < kYear; done += kFullMemory)
        (void)archive.import(recorder, makeTable(std::min(kFullMemory, kYear - done), kStart + done * 60LL));
}

class YearArchive {
public:
    YearArchive()
        : m_archive(ArchiveLocation::sqlite(m_dir.filePath(QStringLiteral("archive.sqlite")))) {
        fillYear(m_archive, kRecorder);
    }
    Archive& archive() { return m_archive; }

private:
    // The folder has to be declared before the archive: the constructor takes the path from it,
    // and in destruction the archive goes first, before the folder is deleted.
    QTemporaryDir m_dir;
    Archive m_archive;
};

// Filled on the first call and then shared by both SQLite range benchmarks. The call is made
// before readRange starts its loop, so the filling is not timed.
YearArchive& year() {
    static YearArchive archive;
    return archive;
}

// `days` from the year's 101st day, or the whole year for 0.
void readRange(benchmark::State& state, Archive& archive, const QString& recorder, std::int64_t days) {
    const bool wholeYear = days == 0;
    const std::int64_t from = wholeYear ? kStart : kStart + 100LL * 24 * 3600;
    // The end is inclusive, hence the second taken off: 31 days from day 101 give 31 * 1440 =
    // 44,640 records, without the first one of the next day.
    const std::int64_t to = wholeYear ? kStart + 366LL * 24 * 3600 : from + days * 24 * 3600 - 1;
    for (auto _ : state) {
        const ArchiveRange range = archive.range(recorder, from, to);
        // The exact count is checked for the whole year only; a shorter range just has to return
        // something.
        if (!range.ok || range.table.rowCount() == 0 || (wholeYear && range.table.rowCount() != kYear))
            state.SkipWithError("range failed");
        benchmark::DoNotOptimize(range.table.values[0].data());
        state.counters["rows"] = range.table.rowCount();
    }
}

void sqliteRange(benchmark::State& state) {
    readRange(state, year().archive(), kRecorder, state.range(0));
}
BENCHMARK(sqliteRange)->Arg(31)->Unit(benchmark::kMillisecond);

void sqliteRangeYear(benchmark::State& state) {
    readRange(state, year().archive(), kRecorder, 0);
}
BENCHMARK(sqliteRangeYear)->Unit(benchmark::kMillisecond);

// The server is started once, on first use, and shared. A failed start is remembered too: the
// reason is printed once and every later call gives nullptr.
PostgresServer* postgres() {
    static std::unique_ptr<PostgresServer> server = [] {
        auto s = std::make_unique<PostgresServer>();
        if (!s->start())
            std::fprintf(stderr, "PostgreSQL benchmark skipped: %s\n", qPrintable(s->why()));
        return s;
    }();
    return server->why().isEmpty() ? server.get() : nullptr;
}

ArchiveLocation postgresLocation(const PostgresServer& server) {
    ArchiveLocation location;
    location.backend = ArchiveSettings::Backend::PostgreSql;
    // The PostgreSQL client takes a directory given as host for the place of a Unix socket.
    location.host = server.socketDir();
    location.port = PostgresServer::kPort;
    location.database = QString::fromLatin1(PostgresServer::kDatabase);
    location.user = QString::fromLatin1(PostgresServer::kUser);
    location.password = QString::fromLatin1(PostgresServer::kPassword);
    return location;
}

void postgresImport(benchmark::State& state) {
    PostgresServer* server = postgres();
    if (!server) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    Archive archive(postgresLocation(*server));
    // The framework runs this function more than once; every new download lies after all earlier ones.
    static std::int64_t start = kStart;
    // With "again" the same table is imported once untimed and then repeatedly, each time
    // expecting 0 added. Otherwise first is only built, and every iteration needs records the
    // database does not have yet.
    const bool again = state.range(0) == 1;
    const RecordTable first = makeTable(kFullMemory, start);
    if (again)
        (void)archive.import(kRecorder, first);
    for (auto _ : state) {
        state.PauseTiming();
        // The start moves before the table is made, by ten times the span of a table: 10 * 5,466 *
        // 60 = 3,279,600 seconds, about 38 days. Since it is static, the next run goes on from
        // there.
        const RecordTable table = again ? first : makeTable(kFullMemory, start += 10LL * kFullMemory * 60);
        state.ResumeTiming();
        const ArchiveImport result = archive.import(kRecorder, table);
        if (!result.ok || result.added != (again ? 0 : kFullMemory)) {
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
            state.SkipWithError("import failed");
            break;
        }
    }
}
BENCHMARK(postgresImport)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The year of the SQLite range benchmarks in PostgreSQL, under a recorder of its own: the imports above
// add downloads of theirs.
const QString kPostgresYearRecorder = QStringLiteral("COM3-5号站");

// The planner's statistics of the filled table, as autovacuum would have gathered them on a server in use.
void analyseRecords(const ArchiveLocation& location) {
    const QString connection = QStringLiteral("bench_analyse");
    {
        // The handle and the query live in this inner block so that they are gone before
        // removeDatabase, which warns about a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setDatabaseName(location.database);
        db.setUserName(location.user);
        db.setPassword(location.password);
        if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("ANALYZE records")))
            std::fprintf(stderr, "ANALYZE failed: %s\n", qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(connection);
}

// Fills the year once, and a missing server is remembered as nullptr. The statistics are gathered
// after the filling, as they have to describe the full table.
Archive* postgresYear() {
    static std::unique_ptr<Archive> archive = []() -> std::unique_ptr<Archive> {
        // Calling postgres() inside the initialiser completes the server's static first, so at
        // exit the archive is destroyed before the server it is connected to.
        PostgresServer* server = postgres();
        if (!server)
            return nullptr;
        auto a = std::make_unique<Archive>(postgresLocation(*server));
        fillYear(*a, kPostgresYearRecorder);
        analyseRecords(postgresLocation(*server));
        return a;
    }();
    return archive.get();
}

void postgresRead(benchmark::State& state, std::int64_t days) {
    // Fetched before readRange so that the first call's long set-up stays out of the measured
    // time.
    Archive* archive = postgresYear();
    if (!archive) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    readRange(state, *archive, kPostgresYearRecorder, days);
}

void postgresRange(benchmark::State& state) {
    postgresRead(state, state.range(0));
}
BENCHMARK(postgresRange)->Arg(31)->Unit(benchmark::kMillisecond);

void postgresRangeYear(benchmark::State& state) {
    postgresRead(state, 0);
}
BENCHMARK(postgresRangeYear)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before it loads the SQL driver plugins, so it is created
    // before any benchmark runs.
    QCoreApplication app(argc, argv);
    // Turns off the archive's info messages, which would otherwise mix with the results.
    QLoggingCategory::setFilterRules(QStringLiteral("kt.archive.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
