// The audit trail: the chain check of 100,000 entries read from a SQLite archive, and the check alone over
// entries in memory.
#include "archive/archive.h"
#include "archive/audittrail.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kt;

namespace {
constexpr int kEntries = 100000;

// A chain as the program appends it: every kind of event, realistic texts.
std::vector<AuditEntry> makeChain(int count) {
    // The list is built in seq order, each entry linked to the one before it and the first to
    // kAuditGenesis.
    std::vector<AuditEntry> entries;
    entries.reserve(std::size_t(count));
    QString previous = kAuditGenesis;
    const QStringList kinds = auditKinds();
    for (int i = 0; i < count; ++i) {
        AuditEntry e;
        e.seq = i + 1;
        // One minute apart: i = 2 gives seq 3, 120,000 ms after the first. The cast comes before
        // the product because 99,999 × 60,000 is about 6.0e9, beyond a 32-bit int.
        e.utcMs = 1767182400000 + std::int64_t(i) * 60000;
        e.localTime = QStringLiteral("2026-12-31T20:00:00.000+08:00");
        e.user = QStringLiteral("张三");
        e.event = {kinds.at(i % kinds.size()),
                   QStringLiteral("冷库一号"),
                   QStringLiteral("已有%1条").arg(i),
                   QStringLiteral("新存5466条，范围 2026-12-01 00:00:00 至 2026-12-31 23:59:00"),
                   {}};
        e.previous = previous;
        // The hash is taken last, once every other field including previous is set, and copied
        // into previous before the entry is moved away.
        e.hash = auditHashOf(e);
        previous = e.hash;
        entries.push_back(std::move(e));
    }
    return entries;
}

void chainCheckInMemory(benchmark::State& state) {
    // Built outside the timed loop, so only checkAuditChain is measured.
    const std::vector<AuditEntry> chain = makeChain(kEntries);
    for (auto _ : state) {
        const AuditCheck check = checkAuditChain(chain);
        if (!check.whole())
            state.SkipWithError("broken");
    }
}
BENCHMARK(chainCheckInMemory)->Unit(benchmark::kMillisecond);

void chainCheckFromSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.sqlite"));
    {
        // Opening a new archive once creates the audit table the fill needs; the scope ends this
        // Archive before the second connection writes.
        Archive archive(ArchiveLocation::sqlite(path));
        QString error;
        if (!archive.open(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    // The chain goes in through a connection of the benchmark's own, in one transaction, after the entry
    // of the new archive, renumbered after it.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // The trigger goes first so that the DELETE can empty the table: makeChain starts again at
        // seq 1 from kAuditGenesis and cannot follow a row already there.
        q.exec(QStringLiteral("DROP TRIGGER audit_no_delete"));
        q.exec(QStringLiteral("DELETE FROM audit"));
        q.exec(QStringLiteral("BEGIN"));
        // Values bind by position, so the list below must keep the table's column order, eleven
        // values to a row. After exec the next addBindValue starts again at the first placeholder.
        q.prepare(QStringLiteral("INSERT INTO audit VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        for (const AuditEntry& e : makeChain(kEntries)) {
            for (const QVariant& v :
                 {QVariant(qint64(e.seq)), QVariant(qint64(e.utcMs)), QVariant(e.localTime), QVariant(e.user),
                  QVariant(e.event.kind), QVariant(e.event.recorder), QVariant(e.event.oldValue),
                  QVariant(e.event.newValue), QVariant(QStringLiteral("")), QVariant(e.previous),
                  QVariant(e.hash)})
                q.addBindValue(v);
            q.exec();
        }
        q.exec(QStringLiteral("COMMIT"));
        q.finish();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed, hence the
    // scope closed above.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    for (auto _ : state) {
        // A fresh Archive in each iteration puts its set-up and the reading of the rows inside the
        // measured time.
        Archive archive(ArchiveLocation::sqlite(path));
        const ArchiveAuditCheck check = archive.verifyAudit();
        // The count must match too, so a fill that fell short fails the run instead of giving a
        // faster time.
        if (!check.ok || !check.check.whole() || check.check.checked != kEntries) {
            state.SkipWithError("check failed");
            break;
        }
    }
}
BENCHMARK(chainCheckFromSqlite)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.archive.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
