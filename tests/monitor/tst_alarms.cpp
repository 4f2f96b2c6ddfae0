// The collector's alarms on a simulated recorder in virtual time, kept in a SQLite archive: the simulator's
// live values changed between polls, the channel's profile in the archive.
#include "archive/archive.h"
#include "monitor/collectorstore.h"
#include "monitor/linecollector.h"
#include "tests/support/linerig.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kt;

namespace {

// Polls a simulated recorder through the collector on a virtual clock and checks which alarms end
// up in the archive. start() stores the profile, opens the line and builds the collector from what
// the store already knows, so it comes before any poll. Each poll then moves the clock, runs one
// round and hands its report to the store. The checks read alarms, recorder state and audit
// entries back from the archive, not from the collector.
constexpr std::int64_t kMinute = 60'000;
const QString kName = QStringLiteral("冷库-1");

class Alarms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The recorder at station 2, channel 1 a temperature in hundredths (type 1), judged by `profile`.
    void start(const ChannelProfile& profile, const QStringList& simArguments = {}) {
        // The limits reach the alarm logic through the archive alone: neither the target nor the
        // settings below carry them. Channels count from 0 here, so 0 is the simulator's channel
        // 1.
        ASSERT_TRUE(archive.addProfile(kName, 0, profile, QDateTime::currentDateTimeUtc()).ok);
        ASSERT_TRUE(rig.openLine(simArguments)) << rig.why.toStdString();
        QString error;
        const auto known = store.known(&error);
        ASSERT_TRUE(known) << error.toStdString();
        // Built only now because it needs the known state read from the archive. Its time is the
        // start plus the virtual milliseconds, so a delay of minutes passes as fast as the clock
        // is advanced.
        line.emplace(std::vector<WatchTarget>{{kName, 2, {1, 2}, {}}}, *known, WatchSettings{},
                     [this] { return startUtc.addMSecs(rig.clock.nowMs()); });
    }
    // Channel 1 reads `hundredths` from now on.
    void live(int hundredths) {
        ASSERT_TRUE(rig.sim.command(QStringLiteral("live %1 6000").arg(hundredths)))
            << rig.sim.lastAnswer().toStdString();
    }
    // The clock moves before the round, so the first reading is taken at minute 1, not 0. The
    // report is kept before returning, so a check after poll() sees its effects in the archive.
    RoundReport poll(std::int64_t periodMs = kMinute) {
        rig.clock.advance(periodMs);
        RoundReport report = line->round(rig.link);
        const CollectorStore::Kept kept = store.keep(report);
        // EXPECT rather than ASSERT: GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(kept.ok) << kept.error.toStdString();
        return report;
    }
    // Polls a minute apart, channel 1 reading each value in turn.
    void readings(const std::vector<int>& hundredths) {
        for (const int h : hundredths) {
            // Set before the poll, which is when the collector sees it; a value replaced before
            // the next poll would never be read.
            live(h);
            poll();
        }
    }
    std::vector<StoredAlarm> alarms() {
        const ArchiveAlarms all = archive.alarms();
        EXPECT_TRUE(all.ok) << all.error.toStdString();
        return all.alarms;
    }
    WatchedRecorder watched() {
        const ArchiveWatched w = archive.watched();
        EXPECT_TRUE(w.ok && w.recorders.size() == 1);
        // An empty default on failure lets the caller's comparisons fail instead of calling
        // front() on an empty vector.
        return w.ok && !w.recorders.empty() ? w.recorders.front() : WatchedRecorder{};
    }
    std::vector<AuditEntry> audit(const QString& kind) {
        AuditFilter filter;
        filter.kind = kind;
        const ArchiveAuditEntries entries = archive.auditEntries(filter);
        EXPECT_TRUE(entries.ok);
        return entries.entries;
    }

    // Members are built in this order and destroyed in reverse: the archive's file lies in this
    // directory, so the directory must come first and outlive the archive.
    QTemporaryDir dir;
    LineRig rig{Line::Virtual};
    const QDateTime startUtc = QDateTime::currentDateTimeUtc();
    Archive archive{ArchiveLocation::sqlite(dir.filePath(QStringLiteral("archive.sqlite")))};
    CollectorStore store{archive};
    // Last, so destroyed first: its clock function reads startUtc and rig through the fixture.
    std::optional<LineCollector> line;
};

// Limits are in whole degrees, while readings and stored alarms are in hundredths: high = 8 comes
// back as a limit of 800.
ChannelProfile highLimit(int delayMinutes, bool cumulative = false) {
    ChannelProfile p;
    p.place = QStringLiteral("冷库 2 号 上层");
    p.low = 2;
    p.high = 8;
    p.alarmDelayMinutes = delayMinutes;
    p.cumulative = cumulative;
    return p;
}

TEST_F(Alarms, AnExcursionHeldPastItsDelayRaisesOneAlarmThatClearsOnlyPastTheDeadBand) {
    start(highLimit(5));
    readings({500, 850, 850, 850, 850, 850});
    EXPECT_TRUE(alarms().empty()) << "8.50 °C for 4 minutes of a 5-minute delay";
    EXPECT_EQ(watched().state, watch::kOk);
    // The first 8.50 came at minute 2 and the last poll at minute 6, 4 minutes above. This one at
    // minute 7 makes 5, and reaching the delay exactly is enough.
    readings({850});
    std::vector<StoredAlarm> raised = alarms();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].raised.kind, QStringLiteral("high"));
    EXPECT_EQ(raised[0].raised.channel, 0);
    EXPECT_EQ(raised[0].raised.valueHundredths, 850);
    EXPECT_EQ(raised[0].raised.limitHundredths, 800);
    EXPECT_EQ(raised[0].raised.unit, QStringLiteral("℃"));
    EXPECT_EQ(raised[0].raised.place, QStringLiteral("冷库 2 号 上层"));
    EXPECT_TRUE(raised[0].active());
    EXPECT_EQ(watched().state, watch::kAlarm);
    EXPECT_EQ(watched().openAlarms, 1);

    // Flickering across the limit and inside it by less than 0.2 °C: the same alarm, still active.
    readings({795, 805, 790, 810, 781});
    raised = alarms();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(raised[0].active());

    // 8.00 less the dead band of 0.20 is 7.80; the edge itself already clears.
    readings({780});
    raised = alarms();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FALSE(raised[0].active()) << "7.80 °C: back inside by the dead band";
    EXPECT_TRUE(raised[0].open()) << "cleared but not acknowledged";
    // The state follows active alarms and is ok again, while the open count below still holds the
    // alarm until it is acknowledged.
    EXPECT_EQ(watched().state, watch::kOk);
    EXPECT_EQ(watched().openAlarms, 1);
    // Before :: the compiler looks up only namespaces, types and templates, so audit::kAlarmRaised
    // finds the namespace although the fixture has a method audit().
    ASSERT_EQ(audit(audit::kAlarmRaised).size(), 1u);
    const std::vector<AuditEntry> cleared = audit(audit::kAlarmCleared);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].event.recorder, kName);
    EXPECT_TRUE(cleared[0].event.newValue.contains(QStringLiteral("7.80")))
        << cleared[0].event.newValue.toStdString();
}

TEST_F(Alarms, AReadingFlickeringAcrossALimitWithoutDelayRaisesOneAlarm) {
    start(highLimit(0));
    // The first 8.01 raises the alarm at once, as there is no delay. Each 7.99 is only 0.01 inside
    // the limit, so the alarm stays active and the next 8.01 finds nothing new to raise.
    readings({801, 799, 801, 799, 801, 799, 801});
    EXPECT_EQ(alarms().size(), 1u);
    // One reading does both: 1.50 is far below 7.80, which clears the high alarm, and below 2.00,
    // which raises the low one.
    readings({150});
    const std::vector<StoredAlarm> both = alarms();
    ASSERT_EQ(both.size(), 2u) << "back from high, then below 2.00 °C: a low alarm at once";
    EXPECT_FALSE(both[0].active());
    EXPECT_EQ(both[1].raised.kind, QStringLiteral("low"));
    EXPECT_EQ(both[1].raised.limitHundredths, 200);
}

// Two excursions of one minute each (the time between readings above the limit) and a 2-minute delay: one
// alarm when the profile counts all time above, none when it counts one excursion.
struct Cumulative {
    bool cumulative;
    std::size_t alarms;
};
class CumulativeAlarms : public Alarms, public ::testing::WithParamInterface<Cumulative> {};

TEST_P(CumulativeAlarms, CountTheTimeAboveAsTheProfileSays) {
    start(highLimit(2, GetParam().cumulative));
    // Readings fall at minutes 1 to 6. The value is above the limit from 2 to 3 and from 5 to 6,
    // one minute each; 7.00 at minute 4 parts them. Added up they reach the 2-minute delay, singly
    // neither does.
    readings({500, 850, 850, 700, 850, 850});
    EXPECT_EQ(alarms().size(), GetParam().alarms);
}
INSTANTIATE_TEST_SUITE_P(Profiles, CumulativeAlarms,
                         ::testing::Values(Cumulative{false, 0}, Cumulative{true, 1}));

TEST_F(Alarms, ThreeMissedPollsRaiseANoContactAlarmThatClearsWhenTheRecorderAnswers) {
    // The profile's delay of 0 applies to limits only: loss of contact still takes three missed
    // polls.
    start(highLimit(0));
    readings({500});
    ASSERT_TRUE(rig.sim.command(QStringLiteral("fault silent")));
    poll();
    poll();
    EXPECT_TRUE(alarms().empty()) << "two missed polls";
    poll();
    std::vector<StoredAlarm> raised = alarms();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].raised.kind, QStringLiteral("no_contact"));
    // -1 marks an alarm of the recorder as a whole rather than of a channel.
    EXPECT_EQ(raised[0].raised.channel, -1);
    EXPECT_EQ(watched().state, watch::kNoContact);
    // A fourth missed poll must not add a second alarm while the first is active.
    poll();
    EXPECT_EQ(alarms().size(), 1u);
    ASSERT_TRUE(rig.sim.command(QStringLiteral("fault none")));
    // One answered poll is enough to clear it, unlike the three needed to raise it.
    poll();
    raised = alarms();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FALSE(raised[0].active());
    EXPECT_EQ(watched().state, watch::kOk);
}

TEST_F(Alarms, AnActiveAlarmIsNotRaisedAgainByACollectorStartedAnew) {
    start(highLimit(0));
    readings({900});
    ASSERT_EQ(alarms().size(), 1u);
    // A second store and collector on the same archive stand for a restart: they share no memory
    // with the first pair, so what they know of the active alarm comes from known().
    CollectorStore again(archive);
    QString error;
    const auto known = again.known(&error);
    ASSERT_TRUE(known) << error.toStdString();
    LineCollector restarted({{kName, 2, {1, 2}, {}}}, *known, WatchSettings{},
                            [this] { return startUtc.addMSecs(rig.clock.nowMs()); });
    // The simulator still reads 9.00, over the limit with no delay; without the known alarm this
    // round would raise a second one.
    rig.clock.advance(kMinute);
    EXPECT_TRUE(again.keep(restarted.round(rig.link)).ok);
    EXPECT_EQ(alarms().size(), 1u);
    EXPECT_EQ(watched().state, watch::kAlarm);
}

// A memory alarm when the records left last less than a day at the interval: 5,461 records of which
// 4,100 are stored leave 1,361, 22.7 hours at a minute; 100 stored leave 5,361, 3.7 days.
struct MemoryCase {
    int records;
    std::size_t alarms;
};
class MemoryAlarms : public Alarms, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryAlarms, AMemoryFullWithinADayRaisesAnAlarm) {
    start(highLimit(0), {"--records", QString::number(GetParam().records), "--interval", "60"});
    // 5.00 lies between the limits, so an alarm found afterwards can only come from the memory.
    readings({500});
    const std::vector<StoredAlarm> raised = alarms();
    ASSERT_EQ(raised.size(), GetParam().alarms);
    if (!raised.empty()) {
        EXPECT_EQ(raised[0].raised.kind, QStringLiteral("memory"));
        // 4,101 records (one more stored in the minute before the poll) × 12 of 65,532 bytes: 75.09 %.
        EXPECT_EQ(raised[0].raised.valueHundredths, 7509);
    }
}
INSTANTIATE_TEST_SUITE_P(Fills, MemoryAlarms, ::testing::Values(MemoryCase{4100, 1}, MemoryCase{100, 0}));

} // namespace
