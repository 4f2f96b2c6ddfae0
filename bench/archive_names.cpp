// A day of one recorder read as export, analyse and report read it (the name checked, then the range),
// alone in its archive and beside 2,000,000 records of another recorder, in SQLite and in PostgreSQL; the
// list of recorders; and, for comparison, the scan of every record that checking the name by
// `SELECT DISTINCT recorder FROM records` costs.
#include "archive/archive.h"
#include "tests/archive/archivetables.h"
#include "tests/archive/postgresserver.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kt;

namespace {
constexpr int kDay = 1440;
constexpr int kOthers = 2000000;
const QString kRecorder = QStringLiteral("COM1-2号站");
const QString kOther = QStringLiteral("COM2-7号站");
const std::int64_t kStart = recorderTime(2024, 1, 1);

// A connection of the benchmark's own beside the archive's, for what the archive offers no call for.
class Connection {
public:
    explicit Connection(const ArchiveLocation& location) {
        QSqlDatabase db = QSqlDatabase::addDatabase(location.backend == ArchiveSettings::Backend::Sqlite
                                                        ? QStringLiteral("QSQLITE")
                                                        : QStringLiteral("QPSQL"),
                                                    m_name);
        db.setDatabaseName(location.backend == ArchiveSettings::Backend::Sqlite ? location.sqlitePath
                                                                                : location.database);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setPassword(location.password);
        if (!db.open())
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
    }
    ~Connection() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool exec(const QString& sql, int* rows = nullptr) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
            return false;
        }
        int n = 0;
        while (query.next())
            ++n;
        if (rows)
            *rows = n;
        return true;
    }

private:
    QString m_name = QStringLiteral("bench_names");
};

// The other recorder's records, one a minute, written in one statement: an import of that many would
// cost the set-up minutes.
bool fillOthers(const ArchiveLocation& location) {
    Connection c(location);
    const QString rows =
        location.backend == ArchiveSettings::Backend::Sqlite
            ? QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO records (recorder, utc, time, type0, value0, type1, value1) SELECT "
                             "'%2', %3 + i * 60, %3 + i * 60, 1, 2500, 2, 6000 FROM n")
            : QStringLiteral("INSERT INTO records (recorder, utc, time, type0, value0, type1, value1) SELECT "
                             "'%2', %3 + i * 60, %3 + i * 60, 1, 2500, 2, 6000 "
                             "FROM generate_series(0, %1) AS i");
    return c.exec(rows.arg(QString::number(kOthers - 1), kOther, QString::number(kStart - 4000000LL * 60))) &&
           (location.backend == ArchiveSettings::Backend::Sqlite ||
            c.exec(QStringLiteral("ANALYZE records")));
}

// An archive with the recorder's day, and the other recorder's records beside it when asked.
class DayArchive {
public:
    DayArchive(const ArchiveLocation& location, bool others)
        : m_location(location)
        , m_archive(location) {
        const ArchiveImport day = m_archive.import(kRecorder, makeTable(kDay, kStart));
        m_ready = day.ok && (!others || fillOthers(location));
        if (!day.ok)
            std::fprintf(stderr, "%s\n", qPrintable(day.error));
    }
    bool ready() const { return m_ready; }
    Archive& archive() { return m_archive; }
    const ArchiveLocation& location() const { return m_location; }

private:
    ArchiveLocation m_location;
    Archive m_archive;
    bool m_ready = false;
};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

DayArchive* sqliteArchive(bool others) {
    static std::unique_ptr<DayArchive> alone;
    static std::unique_ptr<DayArchive> beside;
    std::unique_ptr<DayArchive>& a = others ? beside : alone;
    if (!a)
        a = std::make_unique<DayArchive>(
            ArchiveLocation::sqlite(
                folder().filePath(others ? QStringLiteral("beside.sqlite") : QStringLiteral("alone.sqlite"))),
            others);
    return a->ready() ? a.get() : nullptr;
}

PostgresServer* postgres() {
    static std::unique_ptr<PostgresServer> server = [] {
        auto s = std::make_unique<PostgresServer>();
        if (!s->start())
            std::fprintf(stderr, "PostgreSQL benchmark skipped: %s\n", qPrintable(s->why()));
        return s;
    }();
    return server->why().isEmpty() ? server.get() : nullptr;
}

// PostgreSQL's archive holds the day alone first; the benchmarks beside the others run after those alone.
DayArchive* postgresArchive(bool others) {
    static std::unique_ptr<DayArchive> a;
    static bool filled = false;
    PostgresServer* server = postgres();
    if (!server)
        return nullptr;
    if (!a) {
        ArchiveLocation location;
        location.backend = ArchiveSettings::Backend::PostgreSql;
        location.host = server->socketDir();
        location.port = PostgresServer::kPort;
        location.database = QString::fromLatin1(PostgresServer::kDatabase);
        location.user = QString::fromLatin1(PostgresServer::kUser);
        location.password = QString::fromLatin1(PostgresServer::kPassword);
        a = std::make_unique<DayArchive>(location, false);
    }
    if (others && !filled)
        filled = fillOthers(a->location());
    return a->ready() && filled == others ? a.get() : nullptr;
}

DayArchive* archiveOf(benchmark::State& state) {
    const bool others = state.range(1) == 1;
    DayArchive* a = state.range(0) == 0 ? sqliteArchive(others) : postgresArchive(others);
    if (!a)
        state.SkipWithError("archive not ready");
    return a;
}

// What export, analyse and report do before they show a day: the name looked up, the range read.
void checkedDay(benchmark::State& state) {
    DayArchive* a = archiveOf(state);
    if (!a)
        return;
    for (auto _ : state) {
        const ArchiveKnown known = a->archive().knows(kRecorder);
        const ArchiveRange range = a->archive().range(kRecorder, kStart, kStart + kDay * 60 - 1);
        if (!known.ok || !known.hasRecords || !range.ok || range.table.rowCount() != kDay)
            state.SkipWithError("day not read");
        benchmark::DoNotOptimize(range.table.values[0].data());
    }
}

// The recorders with records, as the window's list and a refused name show them.
void recorderList(benchmark::State& state) {
    DayArchive* a = archiveOf(state);
    if (!a)
        return;
    for (auto _ : state) {
        const ArchiveRecorders names = a->archive().recorders();
        if (!names.ok || names.names.isEmpty())
            state.SkipWithError("list not read");
    }
}

// For comparison: the statement that checked the name before, which reads every record.
void distinctScan(benchmark::State& state) {
    DayArchive* a = archiveOf(state);
    if (!a)
        return;
    Connection c(a->location());
    for (auto _ : state) {
        int rows = 0;
        if (!c.exec(QStringLiteral("SELECT DISTINCT recorder FROM records ORDER BY recorder"), &rows) ||
            rows == 0)
            state.SkipWithError("scan failed");
    }
}

// Arguments: the database (0 SQLite, 1 PostgreSQL), and whether the other recorder's records are there;
// everything alone first, as PostgreSQL's one database gets the others once.
void registerCases() {
    const std::pair<const char*, void (*)(benchmark::State&)> functions[] = {
        {"checkedDay", checkedDay}, {"recorderList", recorderList}, {"distinctScan", distinctScan}};
    for (const int others : {0, 1}) {
        for (const int database : {0, 1}) {
            for (const auto& [name, function] : functions)
                benchmark::RegisterBenchmark(name, function)
                    ->ArgNames({"postgres", "others"})
                    ->Args({database, others})
                    ->Unit(benchmark::kMillisecond);
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.archive.info=false"));
    registerCases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
