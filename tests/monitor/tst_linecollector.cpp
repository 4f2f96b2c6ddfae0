// The collector's rounds on a line of several simulated recorders in virtual time, kept in a SQLite archive:
// a day of polls in seconds, a station that falls silent and answers again, memories cleared or rewritten,
// and a lost port opened again with a growing wait.
#include "archive/archive.h"
#include "monitor/collectorstore.h"
#include "monitor/duration.h"
#include "monitor/linecollector.h"
#include "tests/support/linerig.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

namespace {

// Runs the collector over one or more simulated recorders, with hours of polling passing on a
// virtual clock, and checks what it reads, when it downloads and how it recovers. start() names
// the targets after their stations and builds the collector; each poll moves the clock, runs a
// round and keeps the report in the archive. Results are checked from three sides: the report, the
// archive, and the frames or records inside the simulator. The last test stands apart and checks
// the parsing of time spans.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;

class Collector : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void start(const QStringList& simArguments, const std::vector<int>& stations,
               WatchSettings settings = {}) {
        ASSERT_TRUE(rig.openLine(simArguments)) << rig.why.toStdString();
        std::vector<WatchTarget> targets;
        targets.reserve(stations.size());
        for (const int station : stations)
            targets.push_back({QStringLiteral("站%1").arg(station), std::uint8_t(station), {1, 2}, {}});
        QString error;
        const auto known = store.known(&error);
        ASSERT_TRUE(known) << error.toStdString();
        // Rebuilt from the archive's known state; the time it is given follows the virtual clock,
        // so a poll an hour on costs no real hour.
        line.emplace(targets, *known, settings, [this] { return startUtc.addMSecs(rig.clock.nowMs()); });
    }
    void simCommand(const QString& command) {
        ASSERT_TRUE(rig.sim.command(command)) << rig.sim.lastAnswer().toStdString();
    }
    // The next poll, a period after the last, kept in the archive.
    RoundReport poll(std::int64_t periodMs = kMinute) {
        rig.clock.advance(periodMs);
        // The report is kept before it is returned, so the archive and the report can be compared
        // straight after a poll.
        RoundReport report = line->round(rig.link);
        const CollectorStore::Kept kept = store.keep(report);
        EXPECT_TRUE(kept.ok) << kept.error.toStdString();
        return report;
    }
    // Records downloaded from the recorder's memory, as opposed to readings(), which counts the
    // current values taken by the polls.
    std::int64_t archived(const QString& recorder) {
        const ArchiveCount n = archive.count(recorder, 0, std::numeric_limits<std::int64_t>::max() / 2);
        EXPECT_TRUE(n.ok) << n.error.toStdString();
        return n.count;
    }
    std::size_t readings(const QString& recorder) {
        const ArchiveCurrentReadings r =
            archive.currentReadings(recorder, 0, std::numeric_limits<qint64>::max());
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.readings.size();
    }
    // Audit entries of downloads that had to take the whole memory again, in place of continuing
    // from the last archived record.
    std::vector<AuditEntry> wholeDownloads() {
        AuditFilter filter;
        filter.kind = audit::kWholeDownload;
        const ArchiveAuditEntries entries = archive.auditEntries(filter);
        EXPECT_TRUE(entries.ok);
        return entries.entries;
    }
    // The record memory reads (function 04) since the frames were last cleared, as "0E 04 00 06": start
    // address and register count.
    QStringList memoryReads(int station) {
        QStringList reads;
        // Frames are hexadecimal text with a space between bytes, so station 2 gives the prefix
        // "02 04 " and station 10 "0A 04 ".
        const QString prefix = QStringLiteral("%1 04 ").arg(station, 2, 16, QChar(u'0')).toUpper();
        for (const QString& frame : rig.sim.receivedFrames()) {
            // Skips the 6 characters of station and function and takes the 11 of the next four
            // bytes; the checksum that ends a Modbus RTU frame is left out.
            if (frame.startsWith(prefix))
                reads << frame.mid(6, 11);
        }
        return reads;
    }

    Recorder& recorderAt(int station) {
        // The cast holds only because the rig is made with Line::Virtual, and the station must be
        // one the simulator was started with, as the result of find() is dereferenced.
        return *static_cast<VirtualRecorder&>(rig.sim).bus().find(std::uint8_t(station));
    }

    // The order matters: the archive's file lies in this directory, and members are destroyed in
    // reverse, so the collector goes first and the directory last.
    QTemporaryDir dir;
    LineRig rig{Line::Virtual};
    const QDateTime startUtc = QDateTime::currentDateTimeUtc();
    Archive archive{ArchiveLocation::sqlite(dir.filePath(QStringLiteral("archive.sqlite")))};
    CollectorStore store{archive};
    std::optional<LineCollector> line;
};

TEST_F(Collector, ADayOfPollsKeepsEveryReadingAndEveryRecordOnce) {
    start({"--station", "2,3,4", "--records", "100", "--interval", "60"}, {2, 3, 4});
    // 1,440 polls a minute apart make the day; the poll an hour later is the one added in the
    // expected 1,441 readings.
    for (int n = 0; n < 24 * 60; ++n)
        poll();
    // A last download, an hour on, brings the records of the last hour.
    poll(kHour);
    for (const int station : {2, 3, 4}) {
        const QString name = QStringLiteral("站%1").arg(station);
        EXPECT_EQ(readings(name), std::size_t(24 * 60 + 1)) << "one current value a poll";
        // 100 at the start and one a minute for 25 hours (the recorder's clock runs on the line's).
        const std::int64_t stored = recorderAt(station).recordCount();
        // 100 + 1,500 = 1,600, with 2 to spare for a record that falls just before or after the
        // edge of the period.
        EXPECT_NEAR(double(stored), 100.0 + 25 * 60, 2.0);
        // All but one the recorder may have stored while the line served the stations after it.
        EXPECT_GE(archived(name), stored - 1);
    }
    const ArchiveWatched watched = archive.watched();
    ASSERT_TRUE(watched.ok);
    ASSERT_EQ(watched.recorders.size(), 3u);
    for (const WatchedRecorder& w : watched.recorders) {
        EXPECT_EQ(w.state, watch::kOk);
        EXPECT_EQ(w.recordsArchived, archived(w.name));
        ASSERT_TRUE(w.mark);
        // The pointer counts bytes, 12 a record, so this ties the mark to the archive: 1,600
        // records put it at 19,200.
        EXPECT_EQ(w.mark->pointer, archived(w.name) * 12);
        ASSERT_TRUE(w.memoryFill);
        // 65,532 bytes are 5,461 records of 12, the full memory; 19,200 of them give a fill of
        // about 0.293.
        EXPECT_NEAR(*w.memoryFill, double(w.mark->pointer) / 65532.0, 1e-9);
    }
    EXPECT_TRUE(wholeDownloads().empty()) << "nothing was cleared or rewritten";
}

TEST_F(Collector, UnchangedMemoriesAreReadOnlyAtTheirLastRecord) {
    start({"--station", "2,3", "--records", "300"}, {2, 3});
    poll();
    // The first poll downloaded everything; clearing here leaves only the reads of the second.
    rig.sim.clearReceivedFrames();
    // An hour on the next download is due, so the recorder is asked for its memory although
    // nothing was added.
    poll(kHour);
    // 300 records of 12 bytes: the last at byte 3,588 (0x0E04), read again as its 6 registers.
    EXPECT_EQ(memoryReads(2), QStringList{"0E 04 00 06"});
    EXPECT_EQ(memoryReads(3), QStringList{"0E 04 00 06"});
    EXPECT_EQ(archived(QStringLiteral("站2")), 300);
}

TEST_F(Collector, NewRecordsAreReadFromTheLastArchivedOne) {
    start({"--records", "300"}, {2});
    poll();
    for (int i = 0; i < 20; ++i) {
        rig.clock.advance(1000);
        // Stored by command, one second of virtual time apart, so exactly 20 records are added
        // between the two downloads.
        simCommand(QStringLiteral("store"));
    }
    rig.sim.clearReceivedFrames();
    poll(kHour);
    // From the record at 3,588 to the pointer at 320 × 12 = 3,840: 252 bytes, 100 registers and 26.
    EXPECT_EQ(memoryReads(2), (QStringList{"0E 04 00 64", "0E CC 00 1A"}));
    // The record at 3,588 was read in both downloads but is kept once: 300 + 20, not 321.
    EXPECT_EQ(archived(QStringLiteral("站2")), 320);
}

TEST_F(Collector, AStationThatFallsSilentIsNoContactAfterThreeMissedPollsAndIsDownloadedWhenItAnswers) {
    start({"--station", "2,3", "--records", "10"}, {2, 3});
    poll();
    simCommand(QStringLiteral("@3 fault silent"));
    // Four polls in a row while station 3 is silent; at(1) is station 3, since reports follow the
    // order of the targets.
    const QStringList states = [&] {
        QStringList s;
        for (int n = 0; n < 4; ++n)
            s << poll().recorders.at(1).state.state;
        return s;
    }();
    // Two missed polls still count as ok; the third turns the state, and the fourth leaves it so.
    EXPECT_EQ(states, (QStringList{"ok", "ok", "no_contact", "no_contact"}));
    EXPECT_EQ(poll().recorders.at(0).state.state, watch::kOk) << "station 2 is not held up";
    // Simulator commands do not go over the line, so a silent station can still store a record; it
    // is there to be fetched when contact returns.
    simCommand(QStringLiteral("@3 store"));
    simCommand(QStringLiteral("@3 fault none"));
    const RoundReport back = poll();
    EXPECT_EQ(back.recorders.at(1).state.state, watch::kOk);
    EXPECT_EQ(back.recorders.at(1).state.openAlarms, 0);
    ASSERT_TRUE(back.recorders.at(1).download) << "contact again: the new records at once";
    EXPECT_EQ(archived(QStringLiteral("站3")), 11);
    // One before the silence and one after it; the five missed polls leave gaps, not repeated or
    // empty values.
    EXPECT_EQ(readings(QStringLiteral("站3")), std::size_t(2)) << "no value for a reading that did not come";
    // Station 2 answered each of the seven polls: one before the fault, four in the loop, one
    // after it and one on the return.
    EXPECT_EQ(readings(QStringLiteral("站2")), std::size_t(7));
}

TEST_F(Collector, AClearedOrRewrittenMemoryIsDownloadedWholeWithTheReasonInTheAuditTrail) {
    start({"--records", "50"}, {2});
    poll();
    simCommand(QStringLiteral("records 5"));
    // The memory now ends at byte 60, behind the mark at 600 left by the 50 records, so there is
    // no continuing from the mark.
    const RoundReport cleared = poll(kHour);
    ASSERT_TRUE(cleared.recorders.at(0).download);
    EXPECT_EQ(cleared.recorders.at(0).download->table.rowCount(), 5);
    // Rewritten: as many records as before and more, but others.
    simCommand(QStringLiteral("records 80"));
    // Here the end moves from 60 to 960, which by itself looks like ordinary growth; only the
    // contents of the last archived record show that the memory is another one.
    const RoundReport rewritten = poll(kHour);
    ASSERT_TRUE(rewritten.recorders.at(0).download);
    // All 80 rows, not the 75 past the old mark: none of the earlier records can be taken as still
    // there.
    EXPECT_EQ(rewritten.recorders.at(0).download->table.rowCount(), 80);
    const std::vector<AuditEntry> entries = wholeDownloads();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].event.reason.contains(QStringLiteral("清除")))
        << entries[0].event.reason.toStdString();
    EXPECT_TRUE(entries[1].event.reason.contains(QStringLiteral("改写")))
        << entries[1].event.reason.toStdString();
}

TEST_F(Collector, ALostPortIsOpenedAgainWithAWaitDoublingFromOneSecondToAMinute) {
    start({}, {2});
    poll();
    rig.sim.kill();
    std::vector<std::int64_t> waits;
    // The first failed round already reports the wait before the first attempt, so the list begins
    // with a poll and goes on with reopen().
    RoundReport report = poll(1000);
    waits.push_back(report.reopenInMs);
    for (int n = 0; n < 8; ++n) {
        // Advances by just the wait that was reported, so each attempt falls on the moment it is
        // due.
        rig.clock.advance(report.reopenInMs);
        report = line->reopen(rig.link);
        waits.push_back(report.reopenInMs);
    }
    // Doubling from 1,000 gives 32,000 at the sixth entry; the next would be 64,000 and is held at
    // 60,000, where it stays.
    EXPECT_EQ(waits, (std::vector<std::int64_t>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
    ASSERT_TRUE(rig.sim.start({}));
    rig.clock.advance(report.reopenInMs);
    // 0 means the port is open and no further wait is needed.
    EXPECT_EQ(line->reopen(rig.link).reopenInMs, 0);
    // The same collector carries on after the loss, with no new start() and no state read again.
    EXPECT_TRUE(poll().recorders.at(0).reading);
}

TEST_F(Collector, AClockOffByMoreThanTwoSecondsIsSetWithItsAuditEntryAtMostOnceADay) {
    WatchSettings settings;
    settings.syncClock = true;
    start({"--records", "5", "--time", "2026-06-01 12:00:00"}, {2}, settings);
    const RoundReport first = poll();
    ASSERT_TRUE(first.recorders.at(0).download);
    // A reference into the first report, which therefore has to stay alive for the checks below.
    const std::optional<ClockWrite>& write = first.recorders.at(0).download->clockWrite;
    ASSERT_TRUE(write);
    EXPECT_TRUE(write->confirmed);
    // Compared without its sign, as the simulator's date may lie before or after the time the test
    // runs.
    EXPECT_GT(std::llabs(write->offsetBeforeS), 86400);
    ASSERT_TRUE(write->offsetAfterS);
    EXPECT_LE(std::llabs(*write->offsetAfterS), 1);
    // The offset reported with the download is the one after the setting, not the one that led to
    // it.
    EXPECT_EQ(first.recorders.at(0).download->clockOffsetS, write->offsetAfterS);
    AuditFilter filter;
    filter.kind = audit::kClockWrite;
    ASSERT_EQ(archive.auditEntries(filter).entries.size(), 1u);
    const ArchiveClockSettings set = archive.clockSettings(QStringLiteral("站2"));
    ASSERT_TRUE(set.ok && !set.settings.empty());
    EXPECT_EQ(set.settings.back().how, QStringLiteral("kt3650d"));

    // Off again within the day: left as it is; a day after its setting: set again.
    simCommand(QStringLiteral("time 2026-06-01 12:00:00"));
    // The download still takes place and still reports the offset; only the clock write is held
    // back, as the last was an hour ago.
    const RoundReport later = poll(kHour);
    ASSERT_TRUE(later.recorders.at(0).download);
    EXPECT_FALSE(later.recorders.at(0).download->clockWrite);
    EXPECT_GT(std::llabs(*later.recorders.at(0).download->clockOffsetS), 86400);
    // 25 hours after the first setting, so the daily limit no longer holds it back and a second
    // audit entry follows.
    const RoundReport nextDay = poll(24 * kHour);
    ASSERT_TRUE(nextDay.recorders.at(0).download);
    EXPECT_TRUE(nextDay.recorders.at(0).download->clockWrite);
    EXPECT_EQ(archive.auditEntries(filter).entries.size(), 2u);
}

TEST_F(Collector, AMemoryReachingEightyPercentIsDownloadedBeforeItsPeriod) {
    WatchSettings settings;
    // With a period of a day, a download within the 90 minutes below can only be due to the fill.
    settings.downloadEveryMs = 24 * kHour;
    // 4,300 records of 5,461, one more by the first download and one a minute after it: 80 % (4,368.8
    // records) is reached 68 minutes after that download.
    start({"--records", "4300", "--interval", "60"}, {2}, settings);
    ASSERT_TRUE(poll().recorders.at(0).download);
    std::vector<int> downloadsAt;
    for (int minute = 1; minute <= 90; ++minute) {
        if (poll().recorders.at(0).download)
            downloadsAt.push_back(minute);
    }
    // At minute 68 there are 4,301 + 68 = 4,369 records, just over 4,368.8. The fill stays above
    // 80 % for the remaining polls, so a test of the level alone would download at each of them.
    ASSERT_EQ(downloadsAt.size(), 1u) << "once at the crossing, not at every poll after it";
    // A minute either way, as the record that crosses the mark may be stored just before or after
    // a poll.
    EXPECT_GE(downloadsAt[0], 67);
    EXPECT_LE(downloadsAt[0], 69);
}

TEST(Duration, SystemdSpans) {
    // A bare number counts as seconds, parts are added up (1h 30min is 3,600,000 + 1,800,000 ms)
    // and fractions are taken. An unknown unit, a negative span or one as long as 400 days gives
    // no value rather than 0 or a clamped one.
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> cases{
        {"30s", 30'000},         {"5min", 300'000},           {"1h", 3'600'000},     {"90", 90'000},
        {"1h 30min", 5'400'000}, {"2d", 172'800'000},         {"250ms", 250},        {"1.5s", 1500},
        {"", std::nullopt},      {"5 parsecs", std::nullopt}, {"-5s", std::nullopt}, {"400d", std::nullopt},
    };
    for (const auto& [text, ms] : cases)
        EXPECT_EQ(durationMs(text), ms) << text.toStdString();
}

} // namespace
