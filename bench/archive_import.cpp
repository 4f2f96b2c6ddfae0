// The record archive: importing a full recorder memory (5,466 records) into SQLite, new and again, the same
// into PostgreSQL on a server of the benchmark's own, and reading a month and a year back out of 500,000
// archived records of one recorder.
#include "archive/archive.h"
#include "tests/archive/archivetables.h"
#include "tests/archive/postgresserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kt;

namespace {
constexpr int kFullMemory = 5466;
constexpr int kYear = 500000;
const QString kRecorder = QStringLiteral("COM1-2号站");
const std::int64_t kStart = recorderTime(2024, 1, 1);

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
        if (!result.ok || result.added != kFullMemory) {
            state.SkipWithError("import failed");
            break;
        }
    }
}
BENCHMARK(sqliteImportNew)->Unit(benchmark::kMillisecond);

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
class YearArchive {
public:
    YearArchive()
        : m_archive(ArchiveLocation::sqlite(m_dir.filePath(QStringLiteral("archive.sqlite")))) {
        for (int done = 0; done < kYear; done += kFullMemory)
            (void)m_archive.import(kRecorder,
                                   makeTable(std::min(kFullMemory, kYear - done), kStart + done * 60LL));
    }
    Archive& archive() { return m_archive; }

private:
    QTemporaryDir m_dir;
    Archive m_archive;
};

YearArchive& year() {
    static YearArchive archive;
    return archive;
}

void sqliteRange(benchmark::State& state) {
    Archive& archive = year().archive();
    const std::int64_t from = kStart + 100LL * 24 * 3600;
    const std::int64_t to = from + state.range(0) * 24 * 3600 - 1;
    for (auto _ : state) {
        const ArchiveRange range = archive.range(kRecorder, from, to);
        if (!range.ok)
            state.SkipWithError("range failed");
        benchmark::DoNotOptimize(range.table.values[0].data());
        state.counters["rows"] = range.table.rowCount();
    }
}
BENCHMARK(sqliteRange)->Arg(31)->Unit(benchmark::kMillisecond);

void sqliteRangeYear(benchmark::State& state) {
    Archive& archive = year().archive();
    for (auto _ : state) {
        const ArchiveRange range = archive.range(kRecorder, kStart, kStart + 366LL * 24 * 3600);
        if (!range.ok || range.table.rowCount() != kYear)
            state.SkipWithError("range failed");
        state.counters["rows"] = range.table.rowCount();
    }
}
BENCHMARK(sqliteRangeYear)->Unit(benchmark::kMillisecond);

PostgresServer* postgres() {
    static std::unique_ptr<PostgresServer> server = [] {
        auto s = std::make_unique<PostgresServer>();
        if (!s->start())
            std::fprintf(stderr, "PostgreSQL benchmark skipped: %s\n", qPrintable(s->why()));
        return s;
    }();
    return server->why().isEmpty() ? server.get() : nullptr;
}

void postgresImport(benchmark::State& state) {
    PostgresServer* server = postgres();
    if (!server) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    ArchiveLocation location;
    location.backend = ArchiveSettings::Backend::PostgreSql;
    location.host = server->socketDir();
    location.port = PostgresServer::kPort;
    location.database = QString::fromLatin1(PostgresServer::kDatabase);
    location.user = QString::fromLatin1(PostgresServer::kUser);
    location.password = QString::fromLatin1(PostgresServer::kPassword);
    Archive archive(location);
    // The framework runs this function more than once; every new download lies after all earlier ones.
    static std::int64_t start = kStart;
    const bool again = state.range(0) == 1;
    const RecordTable first = makeTable(kFullMemory, start);
    if (again)
        (void)archive.import(kRecorder, first);
    for (auto _ : state) {
        state.PauseTiming();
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
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.archive.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
