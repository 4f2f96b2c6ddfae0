// The clock's seven bytes without any window model: from a read reply, for a PC time, and the moment a write
// starts so that its coil goes out on the second written.
#include "device/clockfields.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kt;

namespace {
using Bytes = std::array<std::uint8_t, 7>; // second, minute, hour, weekday (1 = Sunday), day, month, year

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

struct PcTimeCase {
    const char* name;
    QDateTime time;
    std::optional<Bytes> expected;
};

class ClockBytesForATime : public ::testing::TestWithParam<PcTimeCase> {};

TEST_P(ClockBytesForATime, AreBcdWithSundayAsOne) {
    EXPECT_EQ(clockBytesFor(GetParam().time), GetParam().expected);
}

// Weekdays from the calendar: 15 Nov 2024 a Friday, 2 Mar 2025 a Sunday, 29 Feb 2024 a Thursday, 1 Jan 2000
// a Saturday, 31 Dec 2099 a Thursday.
INSTANTIATE_TEST_SUITE_P(
    Times, ClockBytesForATime,
    ::testing::Values(
        PcTimeCase{"friday", at(2024, 11, 15, 9, 15, 30), Bytes{0x30, 0x15, 0x09, 0x06, 0x15, 0x11, 0x24}},
        PcTimeCase{"sunday", at(2025, 3, 2, 8, 5, 9), Bytes{0x09, 0x05, 0x08, 0x01, 0x02, 0x03, 0x25}},
        PcTimeCase{"leapDay", at(2024, 2, 29, 23, 59, 59), Bytes{0x59, 0x59, 0x23, 0x05, 0x29, 0x02, 0x24}},
        PcTimeCase{"firstOfTheCentury", at(2000, 1, 1, 0, 0, 0),
                   Bytes{0x00, 0x00, 0x00, 0x07, 0x01, 0x01, 0x00}},
        PcTimeCase{"lastOfTheCentury", at(2099, 12, 31, 23, 59, 59),
                   Bytes{0x59, 0x59, 0x23, 0x05, 0x31, 0x12, 0x99}},
        PcTimeCase{"before2000", at(1999, 12, 31, 23, 59, 59), std::nullopt},
        PcTimeCase{"after2099", at(2100, 1, 1, 0, 0, 0), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

QByteArray hexBytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

TEST(ClockReplyBytes, TakeEachByteThatArrivedOfAReadReply) {
    using Reply = std::array<std::optional<std::uint8_t>, 7>;
    // Registers 28 to 31: minute|second, day|hour, weekday|month, century|year.
    EXPECT_EQ(clockReplyBytes(hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 31")),
              (Reply{0x30, 0x15, 0x09, 0x06, 0x15, 0x11, 0x24}));
    EXPECT_EQ(clockReplyBytes(hexBytes("02 03 08 15 30 15 09 06")),
              (Reply{0x30, 0x15, 0x09, 0x06, 0x15, std::nullopt, std::nullopt}));
    EXPECT_EQ(clockReplyBytes(hexBytes("02 04 08 15 30 15 09 06 11 20 24 00 00")), Reply{});
    EXPECT_EQ(clockReplyBytes(hexBytes("02 83 02 C0 F1")), Reply{});
}

struct SyncCase {
    const char* name;
    QDateTime now;
    QDateTime target;
    qint64 pauseMs;
};

class ClockSyncFor : public ::testing::TestWithParam<SyncCase> {};

// The coil goes out 4 s after the write starts: the target is the first whole second at least 4 s ahead.
TEST_P(ClockSyncFor, StartsTheWriteSoThatItsCoilGoesOutOnAWholeSecond) {
    const ClockSync sync = clockSyncFor(GetParam().now);
    EXPECT_EQ(sync.target, GetParam().target);
    EXPECT_EQ(sync.pauseMs, GetParam().pauseMs);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ClockSyncFor,
    ::testing::Values(SyncCase{"onTheSecond", at(2026, 5, 1, 12, 0, 0), at(2026, 5, 1, 12, 0, 4), 0},
                      SyncCase{"justAfter", at(2026, 5, 1, 12, 0, 0, 1), at(2026, 5, 1, 12, 0, 5), 999},
                      SyncCase{"justBefore", at(2026, 5, 1, 12, 0, 0, 999), at(2026, 5, 1, 12, 0, 5), 1},
                      SyncCase{"intoTheNextYear", at(2026, 12, 31, 23, 59, 56, 500), at(2027, 1, 1, 0, 0, 1),
                               500}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
