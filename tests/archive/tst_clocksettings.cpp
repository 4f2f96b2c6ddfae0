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
        Case{"an interval of 58 minutes, nothing recorded after the set-back, downloaded a minute after it: "
             "the reading of 02:04 is the summer one, since the winter one would be made after the download",
             kSummerThenWinter,
             {utc(10, 25, 0, 8), utc(10, 25, 1, 6), utc(10, 25, 2, 4)},
             utc(10, 25, 1, 1),
             {utc(10, 24, 22, 8), utc(10, 24, 23, 6), utc(10, 25, 0, 4)}},
        Case{"an interval of 58 minutes and a reading after the set-back, downloaded at once: the order "
             "decides",
             kSummerThenWinter,
             {utc(10, 25, 1, 6), utc(10, 25, 2, 4), utc(10, 25, 2, 2)},
             utc(10, 25, 1, 3),
             {utc(10, 24, 23, 6), utc(10, 25, 0, 4), utc(10, 25, 1, 2)}},
        Case{"an interval of two hours: the reading of 02:30 is the summer one, two hours after the one "
             "before",
             kSummerThenWinter,
             {utc(10, 24, 22, 30), utc(10, 25, 0, 30), utc(10, 25, 2, 30), utc(10, 25, 3, 30)},
             utc(12, 31, 9),
             {utc(10, 24, 20, 30), utc(10, 24, 22, 30), utc(10, 25, 0, 30), utc(10, 25, 2, 30)}},
        Case{"an interval of two hours: the reading of 02:10 is the winter one, two hours after the one "
             "before",
             kSummerThenWinter,
             {utc(10, 24, 23, 10), utc(10, 25, 1, 10), utc(10, 25, 2, 10), utc(10, 25, 4, 10)},
             utc(12, 31, 9),
             {utc(10, 24, 21, 10), utc(10, 24, 23, 10), utc(10, 25, 1, 10), utc(10, 25, 3, 10)}},
        Case{"hourly: the summer and the winter reading of 02:30 are two records an hour apart",
             kSummerThenWinter,
             {utc(10, 25, 1, 30), utc(10, 25, 2, 30), utc(10, 25, 2, 30), utc(10, 25, 3, 30)},
             utc(12, 31, 9),
             {utc(10, 24, 23, 30), utc(10, 25, 0, 30), utc(10, 25, 1, 30), utc(10, 25, 2, 30)}},
        Case{"one reading of the repeated hour, and nothing else to tell by: the later setting",
             kSummerThenWinter,
             {utc(10, 25, 2, 30)},
             utc(12, 31, 9),
             {utc(10, 25, 1, 30)}},
        Case{"without a setting the recorder time is taken as it is",
             {},
             {utc(5, 1, 8), kNo},
             utc(12, 31, 9),
             {utc(5, 1, 8), kNo}}));

// A recorder on its interval, set back an hour at the setting of 25 October and downloaded a minute, an hour
// and a minute or two days after it: its readings are made at known instants, their recorder times read
// with the offset of their moment, and each gets its instant back, every one once and in order; also when
// every third reading's time is not a date.
TEST(RecordInstants, ARecorderOnItsIntervalGetsTheInstantOfEachReadingAcrossTheSetBack) {
    const ClockSetting& back = kSummerThenWinter[1];
    for (const int interval : {60, 1800, 3240, 3540, 3600, 3660, 5400, 7200, 9999}) {
        for (const int shift : {7, interval / 3, 2 * interval / 3}) {
            for (const std::int64_t after : {60, kHour + 60, 2 * 86400}) {
                for (const bool withoutDates : {false, true}) {
                    QVector<std::int64_t> times;
                    QVector<std::int64_t> instants;
                    for (std::int64_t u = back.setUtc + shift - (2 * 86400 / interval) * interval;
                         u <= back.setUtc + after; u += interval) {
                        const bool dated = !withoutDates || times.size() % 3 != 1;
                        times << (dated ? u + (u < back.setUtc ? 2 * kHour : kHour) : kNo);
                        instants << (dated ? u : kNo);
                    }
                    EXPECT_EQ(recordInstants(times, kSummerThenWinter, back.setUtc + after), instants)
                        << "interval " << interval << " s, first after the setting " << shift
                        << " s, downloaded " << after << " s after it"
                        << (withoutDates ? ", with no-dates" : "");
                }
            }
        }
    }
}

} // namespace
