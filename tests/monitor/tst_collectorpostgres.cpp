// The collector's rounds kept in a PostgreSQL archive of the test's own server, stopped for ten minutes of
// polls and started again: every reading and every record once, the readings in order, the spool empty.
#include "archive/archive.h"
#include "monitor/collectorstore.h"
#include "monitor/linecollector.h"
#include "monitor/readingspool.h"
#include "tests/archive/postgresserver.h"
#include "tests/support/linerig.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

namespace {

// Runs two simulated recorders for twenty one-minute rounds while the PostgreSQL server behind the
// archive is stopped for rounds 6 to 15. Each round's report goes to a store that has a local
// spool, and the store's answer goes back to the collector: marks to reset and whether the archive
// could be reached. At the end the readings, records, marks and clock entries in the archive are
// checked for gaps and duplicates, and the spool for leftovers.
constexpr std::int64_t kMinute = 60'000;

TEST(CollectorPostgres, TenMinutesWithoutTheDatabaseLoseNoReadingAndNoRecord) {
    PostgresServer server;
    // Without a PostgreSQL server that can be started here the test is skipped, not failed.
    if (!server.start())
        GTEST_SKIP() << server.why().toStdString();
    ArchiveSettings s;
    s.backend = ArchiveSettings::Backend::PostgreSql;
    s.host = server.socketDir();
    s.port = PostgresServer::kPort;
    s.database = QString::fromLatin1(PostgresServer::kDatabase);
    s.user = QString::fromLatin1(PostgresServer::kUser);
    ArchiveLocation location =
        ArchiveLocation::fromSettings(s, {}, QString::fromLatin1(PostgresServer::kPassword));
    location.connectTimeoutSeconds = 3;
    QTemporaryDir dir;
    Archive archive(location);
    // A SQLite file of its own, apart from the PostgreSQL server, so it can still be written while
    // that server is down.
    ReadingSpool spool(dir.filePath(QStringLiteral("kt3650d-spool.sqlite")));
    CollectorStore store(archive, &spool);

    LineRig rig(Line::Virtual);
    ASSERT_TRUE(rig.openLine({"--station", "2,3", "--records", "30", "--interval", "60"}))
        << rig.why.toStdString();
    const QDateTime startUtc = QDateTime::currentDateTimeUtc();
    WatchSettings settings;
    // Short enough that downloads fall due several times within the ten-minute outage, not only
    // before and after it.
    settings.downloadEveryMs = 3 * kMinute;
    settings.syncClock = true;
    QString error;
    // Read while the server is up, before the first round: the collector starts from this state.
    const auto known = store.known(&error);
    ASSERT_TRUE(known) << error.toStdString();
    LineCollector line({{QStringLiteral("甲"), 2, {1, 2}, {}}, {QStringLiteral("乙"), 3, {1, 2}, {}}}, *known,
                       settings, [&] { return startUtc.addMSecs(rig.clock.nowMs()); });
    std::vector<bool> keptRounds;
    std::vector<int> clockWrites; // the rounds (from 1) that set a clock
    // One round, with its feedback in order: the report is kept first, and only the outcome of
    // that decides what the collector is told before the next round.
    const auto poll = [&] {
        rig.clock.advance(kMinute);
        const RoundReport report = line.round(rig.link);
        const CollectorStore::Kept kept = store.keep(report);
        // The collector's mark goes back to the one the store returns, so the next download starts
        // there and records that were not kept are read again.
        for (const CollectorStore::Setback& setback : kept.setbacks)
            line.resetMark(setback.name, setback.mark);
        // Takes effect from the next round: while this is false the collector sets no clock, since
        // the audit entry could not be kept.
        line.setArchiveReachable(kept.ok);
        // Pushed before the loop below, which takes the size as the number of the current round,
        // counted from 1.
        keptRounds.push_back(kept.ok);
        for (const WatchReport& r : report.recorders) {
            if (r.download && r.download->clockWrite)
                clockWrites.push_back(int(keptRounds.size()));
        }
    };
    for (int n = 0; n < 5; ++n)
        poll();
    server.stop();
    // Both clocks put off while the archive is away: not set before their entries can be kept.
    ASSERT_TRUE(rig.sim.command(QStringLiteral("@2 time 2026-06-01 12:00:00")));
    ASSERT_TRUE(rig.sim.command(QStringLiteral("@3 time 2026-06-01 12:00:00")));
    for (int n = 0; n < 10; ++n)
        poll();
    ASSERT_TRUE(server.resume()) << server.why().toStdString();
    for (int n = 0; n < 5; ++n)
        poll();
    // Exactly ten also means that the first round after the restart, the 16th, was kept.
    EXPECT_EQ(std::count(keptRounds.begin(), keptRounds.end(), false), 10) << "the ten rounds without it";
    ASSERT_EQ(clockWrites.size(), 2u);
    // Rounds are added in rising order, so if the first is past 15, the second is too.
    EXPECT_GT(clockWrites.front(), 15) << "no clock set while the archive could not keep its entry";
    AuditFilter filter;
    filter.kind = audit::kClockWrite;
    EXPECT_EQ(archive.auditEntries(filter).entries.size(), 2u);

    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        const ArchiveCurrentReadings readings =
            archive.currentReadings(name, 0, std::numeric_limits<qint64>::max());
        ASSERT_TRUE(readings.ok) << readings.error.toStdString();
        ASSERT_EQ(readings.readings.size(), 20u) << "one a poll, those of the ten minutes too";
        // Strictly greater: a reading kept twice or spooled readings filed out of order would both
        // fail here.
        for (std::size_t i = 1; i < readings.readings.size(); ++i)
            EXPECT_GT(readings.readings[i].utcMs, readings.readings[i - 1].utcMs);
    }
    const std::optional<ReadingSpool::Waiting> left = spool.waiting(10, &error);
    // An empty optional is a failure to read the spool, which must not pass for an empty spool.
    ASSERT_TRUE(left) << error.toStdString();
    EXPECT_TRUE(left->readings.empty());

    // The records of the ten minutes came with the first download after the server was back.
    const ArchiveWatched watched = archive.watched();
    ASSERT_TRUE(watched.ok) << watched.error.toStdString();
    ASSERT_EQ(watched.recorders.size(), 2u);
    for (const WatchedRecorder& w : watched.recorders) {
        ASSERT_TRUE(w.mark);
        const ArchiveCount n = archive.count(w.name, 0, std::numeric_limits<std::int64_t>::max() / 2);
        ASSERT_TRUE(n.ok);
        // Records take 12 bytes and the mark's pointer is the byte after the last one archived. 48
        // records put it at 576; a lost or doubled record would break the equality.
        EXPECT_EQ(n.count * 12, w.mark->pointer) << w.name.toStdString();
        // 30 at the start and one a minute for 20 minutes; 18 rather than 20, as with a download
        // every 3 minutes the last may lie two polls back.
        EXPECT_GE(n.count, 30 + 18) << "the records made while the server was down";
        // The count kept with the recorder must agree with the records really stored.
        EXPECT_EQ(w.recordsArchived, n.count);
    }
}

} // namespace
