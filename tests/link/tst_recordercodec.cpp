/*
 * Checks the decoding of the recorder's bytes into times and numbers. Each table row is a hex
 * string that hexBytes turns into bytes for clockTimeOf or recordTimeOf, and bytes that form no
 * real date or time must give an empty optional. The two layouts differ: the clock has its own
 * century byte and yields a local date and time, while a record has a two-digit year and yields
 * seconds.
 */
#include "link/recordercodec.h"
#include "tests/support/testbytes.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
struct ClockCase {
    const char* name;
    // Each byte is two decimal digits: 15 30 15 09 06 11 20 24 is minute 15, second 30, day 15,
    // hour 9, weekday 6, month 11, century 20 and year 24, so 2024-11-15 09:15:30.
    const char* registers; // minute, second, day, hour, weekday, month, century, year
    const char* time;      // "yyyy-MM-dd HH:mm:ss", or "" for none
};

class ClockRegisters : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockRegisters, GiveTheRecordersDateAndTimeInItsCentury) {
    const auto time = clockTimeOf(hexBytes(GetParam().registers));
    const QString expected = QString::fromLatin1(GetParam().time);
    if (expected.isEmpty()) {
        // The message dereferences time, which is fine because GoogleTest evaluates it only when
        // the check fails, that is when there is a value.
        EXPECT_FALSE(time) << time->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(time);
    EXPECT_EQ(time->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), expected);
    // The formatted text does not show the time specification, so it needs a check of its own.
    EXPECT_EQ(time->timeSpec(), Qt::LocalTime);
}

// The century byte decides the leap years: 20 00 has a 29 February since 2000 divides by 400, 21
// 00 has none. All zeros are valid digits but give month 0 and day 0, so they fail as a date,
// while FF fails already as a digit. The weekday alone may hold anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockRegisters,
    ::testing::Values(ClockCase{"friday", "15 30 15 09 06 11 20 24", "2024-11-15 09:15:30"},
                      ClockCase{"singleDigits", "05 00 02 00 01 03 20 25", "2025-03-02 00:05:00"},
                      ClockCase{"centuryRegisterNineteen", "59 59 31 23 06 12 19 99", "1999-12-31 23:59:59"},
                      ClockCase{"centuryRegisterTwentyOne", "00 00 01 00 06 01 21 00", "2100-01-01 00:00:00"},
                      ClockCase{"leapDay2024", "59 59 29 23 05 02 20 24", "2024-02-29 23:59:59"},
                      ClockCase{"leapDay2000", "00 00 29 00 03 02 20 00", "2000-02-29 00:00:00"},
                      ClockCase{"noLeapDay2023", "00 00 29 00 03 02 20 23", ""},
                      ClockCase{"noLeapDay2100", "00 00 29 00 02 02 21 00", ""},
                      ClockCase{"weekdayIsNotChecked", "15 30 15 09 FF 11 20 24", "2024-11-15 09:15:30"},
                      ClockCase{"minuteNotBcd", "1A 30 15 09 06 11 20 24", ""},
                      ClockCase{"secondNotBcd", "15 3A 15 09 06 11 20 24", ""},
                      ClockCase{"centuryNotBcd", "15 30 15 09 06 11 2A 24", ""},
                      ClockCase{"yearNotBcd", "15 30 15 09 06 11 20 F4", ""},
                      ClockCase{"clockNeverSet", "00 00 00 00 00 00 00 00", ""},
                      ClockCase{"batteryGone", "FF FF FF FF FF FF FF FF", ""},
                      ClockCase{"monthThirteen", "00 00 01 00 01 13 20 24", ""},
                      ClockCase{"thirtyFirstOfFebruary", "15 30 31 09 06 02 20 24", ""},
                      ClockCase{"hourTwentyFour", "00 00 01 24 01 01 20 24", ""},
                      ClockCase{"sevenBytes", "15 30 15 09 06 11 20", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RecordTimeCase {
    const char* name;
    const char* bytes; // year, month, day, hour, minute, second
    std::optional<std::int64_t> seconds;
};

class RecordTimes : public ::testing::TestWithParam<RecordTimeCase> {};

// One comparison covers both outcomes, since two empty optionals are equal. The recorder's reading
// is counted as if it were UTC, so the computer's time zone must not shift it: 00 01 01 00 00 00
// is 10957 days after 1970, times 86400 gives 946684800.
TEST_P(RecordTimes, AreSecondsOnTheRecordersClockWithTwoDigitYearsInThisCentury) {
    EXPECT_EQ(recordTimeOf(hexBytes(GetParam().bytes)), GetParam().seconds);
}

// Seconds since 1970 worked out with the calendar of the UTC clock (calendar.timegm).
INSTANTIATE_TEST_SUITE_P(Cases, RecordTimes,
                         ::testing::Values(RecordTimeCase{"may", "24 05 17 08 30 00", 1715934600},
                                           RecordTimeCase{"yearZeroIs2000", "00 01 01 00 00 00", 946684800},
                                           RecordTimeCase{"year99Is2099", "99 12 31 23 59 59", 4102444799},
                                           RecordTimeCase{"leapDay2024", "24 02 29 12 00 00", 1709208000},
                                           RecordTimeCase{"leapDay2000", "00 02 29 00 00 00", 951782400},
                                           RecordTimeCase{"noLeapDay2023", "23 02 29 12 00 00", std::nullopt},
                                           RecordTimeCase{"monthNotBcd", "24 0A 17 08 30 00", std::nullopt},
                                           RecordTimeCase{"yearNotBcd", "A4 05 17 08 30 00", std::nullopt},
                                           RecordTimeCase{"minuteSixty", "24 05 17 08 60 00", std::nullopt},
                                           RecordTimeCase{"emptyMemory", "FF FF FF FF FF FF", std::nullopt},
                                           RecordTimeCase{"fiveBytes", "24 05 17 08 30", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderWords, IntervalAndBcd) {
    // The high byte comes first: 0x01 * 256 + 0x2C = 256 + 44 = 300.
    EXPECT_EQ(wordAt(hexBytes("01 2C"), 0), 300);
    // A set top bit marks the limit: 0x7FFF is the largest interval, and 0x8000 gives none rather
    // than 32768 or a negative number.
    EXPECT_EQ(intervalOf(0x7FFF), 32767);
    EXPECT_EQ(intervalOf(0x8000), std::nullopt);
    EXPECT_EQ(bcdValue(0x59), 59);
    EXPECT_EQ(bcdValue(0x5A), std::nullopt);
    EXPECT_EQ(bcdValue(0xA5), std::nullopt);
}
} // namespace
