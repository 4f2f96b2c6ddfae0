// The bus scan on the simulator's logic of stations 1, 5 and 9 on one line, in virtual time: the stations
// found, the wait of every silent station, a wait of the operator's, a station slower than the wait, and
// that a station that is not there is told to nobody.
#include "device/busscan.h"
#include "tests/support/linerig.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using namespace kt;

namespace {

class Scan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.openLine({"--station", "1,5,9", "--records", "12"})) << rig.why.toStdString();
        ASSERT_TRUE(rig.sim.command(QStringLiteral("@9 records 4")));
    }

    // Scans from..to; askedAt gets the virtual time before the first station and after each.
    BusScanResult scan(int from, int to, int baud = 9600, std::optional<int> timeoutMs = std::nullopt) {
        BusScan::Options options;
        options.from = from;
        options.to = to;
        options.baud = baud;
        options.timeoutMs = timeoutMs;
        askedAt = {rig.clock.nowMs()};
        options.progress = [this](int, int) { askedAt << rig.clock.nowMs(); };
        return BusScan(rig.link).run(options);
    }

    // How long each station of from..to took, from askedAt.
    std::int64_t took(int from, int station) const {
        return askedAt.at(station - from + 1) - askedAt.at(station - from);
    }

    LineRig rig{Line::Virtual};
    QList<std::int64_t> askedAt;
};

TEST_F(Scan, FindsTheStationsOfTheLineAndWaitsTheLineTimeForEachSilentOne) {
    QSignalSpy replied(&rig.link, &Link::replied);
    const BusScanResult result = scan(1, 247);
    EXPECT_EQ(result.asked, 247);
    EXPECT_FALSE(result.stopped);
    ASSERT_EQ(result.found.size(), 3);
    const int stations[] = {1, 5, 9};
    const int records[] = {12, 12, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.found.at(i).station, stations[i]);
        EXPECT_EQ(result.found.at(i).records, records[i]);
        EXPECT_EQ(result.found.at(i).pointer, 12 * records[i]) << "12 bytes a record";
        EXPECT_TRUE(result.found.at(i).clock);
    }
    // 8 + 11 bytes of 10 bits at 9600 bit/s: 19.8 ms, rounded up to 20, and the margin of 80.
    for (int station = 2; station <= 247; ++station) {
        if (station != 5 && station != 9) {
            EXPECT_EQ(took(1, station), 100) << "station " << station;
        }
    }
    // Only the stations there were answered: counters, interval and clock of each, all whole.
    ASSERT_EQ(replied.size(), 3 * 3);
    for (const QList<QVariant>& r : replied)
        EXPECT_EQ(r.at(2).value<ReplyStatus>(), ReplyStatus::Complete);
}

struct WaitCase {
    const char* name;
    int baud;
    std::optional<int> timeoutMs;
    std::int64_t waitMs; // worked out by hand
};

class ScanWaits : public Scan, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ScanWaits, AreTheLineTimeAndTheMarginOrTheOperatorsWait) {
    const WaitCase& c = GetParam();
    const BusScanResult result = scan(2, 4, c.baud, c.timeoutMs);
    EXPECT_TRUE(result.found.isEmpty());
    for (int station = 2; station <= 4; ++station)
        EXPECT_EQ(took(2, station), c.waitMs) << "station " << station;
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, ScanWaits,
    // 190 bits: 19.8 ms at 9600 (20), 4.9 ms at 38400 (5), 1.6 ms at 115200 (2); each and 80.
    ::testing::Values(WaitCase{"at9600", 9600, std::nullopt, 100},
                      WaitCase{"at38400", 38400, std::nullopt, 85},
                      WaitCase{"at115200", 115200, std::nullopt, 82}, WaitCase{"given250", 9600, 250, 250},
                      WaitCase{"given10AtSpeed", 115200, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scan, AStationSlowerThanTheWaitIsNotFoundUntilTheWaitIsLonger) {
    // Station 5 answers 150 ms late.
    ASSERT_TRUE(rig.sim.command(QStringLiteral("@5 fault late 0 150")));
    EXPECT_TRUE(scan(5, 5).found.isEmpty());
    const BusScanResult longer = scan(5, 5, 9600, 300);
    ASSERT_EQ(longer.found.size(), 1);
    EXPECT_EQ(longer.found.at(0).station, 5);
}

} // namespace
