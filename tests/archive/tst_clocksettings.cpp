// Which setting of a recorder's clock a record was made under, and so its UTC instant: the hour a clock set
// back repeats, the hour a clock set forward skips, records before the first setting.
#include "archive/clocksettings.h"
#include "records/recordtable.h"
#include "tests/archive/archivetables.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
constexpr std::int64_t kNo = RecordTable::kNoTime;
constexpr int kHour = 3600;

// A UTC instant, written as the same kind of number as a recorder time.
std::int64_t utc(int month, int day, int hour, int minute = 0) {
    return recorderTime(2026, month, day, hour, minute);
}

// Set in summer (+02:00) on 1 July at 10:00 UTC, the clock reading 12:00; set an hour back in winter
// (+01:00) on 25 October at 01:00 UTC, the clock reading 02:00.
const std::vector<ClockSetting> kSummerThenWinter{{utc(7, 1, 10), utc(7, 1, 12), 2 * kHour, "同步时钟"},
                                                  {utc(10, 25, 1), utc(10, 25, 2), kHour, "同步时钟"}};
// Set in winter (+01:00) on 10 January, then an hour forward in summer (+02:00) on 29 March at 01:00 UTC.
const std::vector<ClockSetting> kWinterThenSummer{{utc(1, 10, 9), utc(1, 10, 10), kHour, "写时钟"},
                                                  {utc(3, 29, 1), utc(3, 29, 3), 2 * kHour, "写时钟"}};

struct Case {
    const char* what;
    std::vector<ClockSetting> settings;
    QVector<std::int64_t> times; // in memory order
    std::int64_t latest;         // the download
    QVector<std::int64_t> instants;
};

class RecordInstants : public ::testing::TestWithParam<Case> {};

TEST_P(RecordInstants, EachRecordTakesTheSettingItWasMadeUnder) {
    const Case& c = GetParam();
    EXPECT_EQ(recordInstants(c.times, c.settings, c.latest), c.instants) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RecordInstants,
    ::testing::Values(
        Case{"the repeated hour: four summer readings, the clock set back, three winter readings",
             kSummerThenWinter,
             {utc(10, 25, 1), utc(10, 25, 1, 30), utc(10, 25, 2), utc(10, 25, 2, 30), utc(10, 25, 2),
              utc(10, 25, 2, 30), utc(10, 25, 3)},
             utc(12, 31, 9),
             {utc(10, 24, 23), utc(10, 24, 23, 30), utc(10, 25, 0), utc(10, 25, 0, 30), utc(10, 25, 1),
              utc(10, 25, 1, 30), utc(10, 25, 2)}},
        Case{"downloaded a minute after the clock was set back: nothing is later than the download",
             kSummerThenWinter,
             {utc(10, 25, 2, 10), utc(10, 25, 2, 50)},
             utc(10, 25, 1, 1),
             {utc(10, 25, 0, 10), utc(10, 25, 0, 50)}},
        Case{"a record before the first setting takes its offset",
             kSummerThenWinter,
             {utc(6, 30, 8)},
             utc(12, 31, 9),
             {utc(6, 30, 6)}},
        Case{"a record read twice keeps one instant",
             kSummerThenWinter,
             {utc(10, 25, 2), utc(10, 25, 2)},
             utc(12, 31, 9),
             {utc(10, 25, 1), utc(10, 25, 1)}},
        Case{"a time that is not a date stays without an instant and does not part its neighbours",
             kSummerThenWinter,
             {utc(10, 25, 2, 30), kNo, utc(10, 25, 2)},
             utc(12, 31, 9),
             {utc(10, 25, 0, 30), kNo, utc(10, 25, 1)}},
        Case{"the hour a clock set forward skips",
             kWinterThenSummer,
             {utc(3, 29, 1, 30), utc(3, 29, 3, 30)},
             utc(12, 31, 9),
             {utc(3, 29, 0, 30), utc(3, 29, 1, 30)}},
        Case{"a time in the skipped hour (a clock that ran fast) keeps the setting it reached",
             kWinterThenSummer,
             {utc(3, 29, 2, 30)},
             utc(12, 31, 9),
             {utc(3, 29, 1, 30)}},
        Case{"without a setting the recorder time is taken as it is",
             {},
             {utc(5, 1, 8), kNo},
             utc(12, 31, 9),
             {utc(5, 1, 8), kNo}}));

} // namespace
