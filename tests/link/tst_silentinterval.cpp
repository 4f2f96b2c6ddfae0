// The silent interval before every request: against a recorder that answers at once, in virtual time.
#include "link/linetime.h"
#include "link/link.h"
#include "link/registermap.h"
#include "tests/support/linerig.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
struct SpeedCase {
    int baud;
    // 35 bit times, worked out by hand: 35 / 9600 s = 3645.83 us, 35 / 19200 s = 1822.92 us; above 19200 the
    // fixed 1750 us.
    std::int32_t silenceUs;
};

// Fractions are rounded up, never to the nearest, so the silence is not too short: 35 / 2400 s =
// 14583.33 us becomes 14584. At 38400 the formula would give only 911 us, so the fixed 1750 us
// applies.
TEST(SilentInterval, IsThreeAndAHalfCharactersUpTo19200AndFixedAbove) {
    for (const SpeedCase c : {SpeedCase{1200, 29167}, SpeedCase{2400, 14584}, SpeedCase{9600, 3646},
                              SpeedCase{19200, 1823}, SpeedCase{38400, 1750}, SpeedCase{115200, 1750}})
        EXPECT_EQ(silentIntervalUs(c.baud), c.silenceUs) << c.baud;
}

// Only the first field counts; where it is no number, 9600 is taken.
TEST(SilentInterval, TakesTheSpeedFromThePortSettings) {
    EXPECT_EQ(baudOfSettings(QStringLiteral("38400,E,8,1")), 38400);
    EXPECT_EQ(baudOfSettings(QStringLiteral("4800")), 4800);
    EXPECT_EQ(baudOfSettings(QString()), 9600);
    EXPECT_EQ(baudOfSettings(QStringLiteral("fast,N,8,1")), 9600);
}

// Reads that end as soon as the reply is whole, one after the other as `info` and a download make them.
class Silence : public ::testing::TestWithParam<SpeedCase> {
protected:
    // The simulator and the port must get the same speed, as the silence is computed from the
    // port's settings.
    void SetUp() override {
        const QString baud = QString::number(GetParam().baud);
        ASSERT_TRUE(rig.openLine({"--baud", baud, "--records", "20"})) << rig.why.toStdString();
        rig.port.setSettings(baud + QStringLiteral(",N,8,1"));
    }

    // Ending with the whole reply lets the next request follow at once; sitting out the rest of
    // the 500 ms would hide a missing silence.
    Link::Result read(std::uint8_t function, std::uint16_t start, std::uint16_t count) {
        Link::Exchange exchange(Request::read(function, start, count), 500, true);
        exchange.station = Station::of(2);
        exchange.endsWhenComplete = true;
        return rig.link.exchange(exchange);
    }

    LineRig rig{Line::Virtual};
};

TEST_P(Silence, GoesBeforeEveryRequestCountedFromTheReplysLastByte) {
    const auto scope = rig.link.beginCommand(QStringLiteral("info"));
    ASSERT_TRUE(scope);
    auto& recorder = static_cast<VirtualRecorder&>(rig.sim);
    // Replies run from 7 bytes for one register to 205 for 100, so a silence counted from a
    // reply's start would come out too short.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(read(function::ReadHoldingRegisters, reg::RecordCount, 3).status, ReplyStatus::Complete);
        ASSERT_EQ(read(function::ReadHoldingRegisters, reg::Interval, 1).status, ReplyStatus::Complete);
        ASSERT_EQ(read(function::ReadInputRegisters, std::uint16_t(i * 200), 100).status,
                  ReplyStatus::Complete);
    }
    // The first of the nine requests follows no reply, so its entry is dropped and eight remain.
    const QList<double> silences = recorder.silencesBefore().mid(1);
    ASSERT_EQ(silences.size(), 8);
    for (const double ms : silences)
        EXPECT_GE(ms * 1000, GetParam().silenceUs) << "ms of silence before a request";
}

// The 10 ms advance exceeds the longest silence tested here, 3.646 ms at 9600. Clearing the waits
// afterwards leaves only those of the second read to be checked.
TEST_P(Silence, IsNotAddedWhereTheLineWasSilentLongEnough) {
    const auto scope = rig.link.beginCommand(QStringLiteral("读参数"));
    ASSERT_TRUE(read(function::ReadHoldingRegisters, reg::Interval, 1));
    rig.clock.advance(10);
    rig.clock.clearWaits();
    ASSERT_TRUE(read(function::ReadHoldingRegisters, reg::Interval, 1));
    for (const std::int32_t wait : rig.clock.waits())
        EXPECT_EQ(wait, 2) << "only the reply's polls";
}

INSTANTIATE_TEST_SUITE_P(Speeds, Silence,
                         ::testing::Values(SpeedCase{9600, 3646}, SpeedCase{19200, 1823},
                                           SpeedCase{38400, 1750}, SpeedCase{115200, 1750}),
                         [](const auto& info) { return std::to_string(info.param.baud); });
} // namespace
