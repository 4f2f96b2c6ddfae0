// The records workspace's core on structured results: the table of a decoding pass, the statistics, the
// download check, the CSV bytes and the chart's min/max per pixel column.
#include "records/chartdata.h"
#include "records/csvexport.h"
#include "records/decodedtable.h"
#include "records/decoding.h"
#include "records/downloadcheck.h"
#include "records/recordstatistics.h"
#include "tests/support/clocksetback.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace kt;

namespace {

// Marks a missing value in a table's channel column; it compares unequal even to itself, so tests
// ask std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives the raw data text the form used here, a blank before each word: "5B 5D" becomes " 5B 5D".
// Empty parts are skipped, so a trailing blank in a joined literal adds no word.
QString raw(const char* words) {
    QString out;
    for (const QString& w : QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts))
        out += u' ' + w;
    return out;
}

// Recorder time is kept as seconds as if the clock showed UTC, so the results do not depend on the
// time zone of the machine that runs the tests.
std::int64_t utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch();
}

// A table of two channels (soil moisture, ambient humidity) from times and value pairs.
RecordTable table(std::initializer_list<std::int64_t> times,
                  std::initializer_list<std::pair<double, double>> values) {
    // Numbers run from 1 and the time texts stay empty. Times and values come in separate lists
    // that are not checked against each other, so a caller must give as many pairs as times.
    RecordTable t;
    t.channelTypes = {3, 2};
    // Both columns have to exist before the loop below appends to them by index.
    t.values = {{}, {}};
    int k = 1;
    for (const std::int64_t time : times) {
        t.numbers.append(k++);
        t.times.append(time);
        t.timeTexts.append(QString());
    }
    for (const auto& [a, b] : values) {
        t.values[0].append(a);
        t.values[1].append(b);
    }
    return t;
}

// --- The table of a decoding pass ---

TEST(DecodedTable, TwoChannelLayout) {
    // Each record is the marks 5B 5D, six BCD time bytes and two bytes for each channel, high byte
    // first, in hundredths. 0A 1E is 2590, so 25.90; FF 9C is -100 in two's complement, so -1.00.
    const DecodingResult result =
        decodeRecords(raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 00 FF 9C 17 5C"), 2);
    // The channel types name the columns in order and decide the headers: 3 gives the soil
    // moisture header and 2 the ambient humidity one.
    const RecordTable t = decodedTable(result, {3, 2});
    ASSERT_EQ(t.rowCount(), 2);
    ASSERT_EQ(t.channelCount(), 2);
    EXPECT_EQ(t.numbers, (QVector<int>{1, 2}));
    EXPECT_EQ(t.times[0], utc(2024, 5, 17, 8, 30, 0));
    EXPECT_EQ(t.times[1], utc(2024, 5, 17, 8, 31, 0));
    EXPECT_EQ(t.timeTexts[0], QStringLiteral("2024年05月17日08时30分00秒"));
    EXPECT_DOUBLE_EQ(t.values[0][0], 25.90);
    EXPECT_DOUBLE_EQ(t.values[1][0], 60.00);
    EXPECT_DOUBLE_EQ(t.values[0][1], -1.00);
    EXPECT_DOUBLE_EQ(t.values[1][1], 59.80);
    EXPECT_EQ(channelHeader(t, 0), QStringLiteral("土壤水分 (%)"));
    EXPECT_EQ(channelHeader(t, 1), QStringLiteral("环境湿度 (%RH)"));
}

TEST(DecodedTable, TrailingThirdValueOfTheLastRecordIsNoChannel) {
    // The erased bytes after the last record give its line a third reading (-00.01); it is no channel's.
    const DecodingResult result = decodeRecords(raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 FF FF FF FF"), 2);
    ASSERT_EQ(result.rows.size(), 1);
    // Makes sure the decoder did produce the extra reading. Without it, the channel count below
    // would prove nothing about dropping one.
    ASSERT_EQ(result.rows[0].valueCount, 3);
    const RecordTable t = decodedTable(result, {3, 2});
    ASSERT_EQ(t.channelCount(), 2);
    EXPECT_DOUBLE_EQ(t.values[0][0], 25.90);
    EXPECT_DOUBLE_EQ(t.values[1][0], 60.00);
}

TEST(DecodedTable, SkippedChunksKeepTheirNumbersAndShortRecordsMissValues) {
    // Chunk 2 is cut short (8 words, no line); chunk 3 has one readable value only ("XY" is no hex).
    const DecodingResult result = decodeRecords(raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 "
                                                    "5B 5D 24 05 17 08 31 00 0A 28 "
                                                    "5B 5D 24 05 17 08 32 00 0A 28 XY 00"),
                                                2);
    const RecordTable t = decodedTable(result, {3, 2});
    ASSERT_EQ(t.rowCount(), 2);
    // The row number is the chunk's place in the memory, not the row's index: the chunk without a
    // line leaves a gap, so row 1 is number 3.
    EXPECT_EQ(t.numbers, (QVector<int>{1, 3}));
    EXPECT_DOUBLE_EQ(t.values[0][1], 26.00);
    // The unreadable value keeps its place as NaN, so both columns stay as long as the list of
    // times.
    EXPECT_TRUE(std::isnan(t.values[1][1]));
}

// The time of a record decoded from memory: its six BCD time bytes, two-digit years in 2000 to 2099.
struct TimeCase {
    const char* name;
    const char* timeBytes;
    std::int64_t expected;
};
// Varies just the time bytes of one otherwise good record, so a difference in the result comes
// from the time alone.
class RecordTime : public ::testing::TestWithParam<TimeCase> {};
TEST_P(RecordTime, OfTheTimeBytes) {
    // The marks, the six time bytes and two fixed values make one whole 12-byte record.
    const QByteArray memory = QByteArray::fromHex(QByteArray("5B5D") + GetParam().timeBytes + "0A1E1770");
    const RecordTable t = decodedTable(decodeMemory(memory, 2), {3, 2});
    // A time that is no date does not cost the record its row; the row stays and its time is
    // kNoTime.
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.times[0], GetParam().expected);
}
// 2000 is divisible by 400 and so has a leap day, while 2023 has none. In 241A17083000 the month
// byte 1A has a nibble that is no decimal digit, and in 241317083000 the digits are good but the
// month is 13.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RecordTime,
    ::testing::Values(TimeCase{"plain", "240517083000", utc(2024, 5, 17, 8, 30, 0)},
                      TimeCase{"leapDay", "240229235959", utc(2024, 2, 29, 23, 59, 59)},
                      TimeCase{"leapDayOf2000", "000229120000", utc(2000, 2, 29, 12, 0, 0)},
                      TimeCase{"noLeapDay", "230229000000", RecordTable::kNoTime},
                      TimeCase{"firstOfTheCentury", "000101000000", utc(2000, 1, 1, 0, 0, 0)},
                      TimeCase{"lastOfTheCentury", "991231235959", utc(2099, 12, 31, 23, 59, 59)},
                      TimeCase{"notBcdMonth", "241A17083000", RecordTable::kNoTime},
                      TimeCase{"monthThirteen", "241317083000", RecordTable::kNoTime},
                      TimeCase{"thirtiethFebruary", "230230083000", RecordTable::kNoTime},
                      TimeCase{"hour24", "240517240000", RecordTable::kNoTime},
                      TimeCase{"erasedBytes", "FFFFFFFFFFFF", RecordTable::kNoTime}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Statistics ---

struct StatisticsCase {
    const char* name;
    // The expectations below are for channel 0; the second channel's values are there to fill the
    // pairs.
    RecordTable table;
    int count;
    double minimum, maximum, mean;
    // kNoTime stands for a time that cannot be given, because there is no reading or because the
    // reading has no date.
    std::int64_t firstTime, lastTime, minimumTime, maximumTime;
};
class Statistics : public ::testing::TestWithParam<StatisticsCase> {};
TEST_P(Statistics, FirstChannel) {
    const StatisticsCase& c = GetParam();
    const QVector<ChannelStatistics> all = recordStatistics(c.table);
    // There is an entry for each channel even when the table has no rows, so the index below is
    // valid for the empty case too.
    ASSERT_EQ(all.size(), 2);
    const ChannelStatistics& s = all[0];
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.firstTime, c.firstTime);
    EXPECT_EQ(s.lastTime, c.lastTime);
    // Without readings there is no extreme and no mean to compare, and the zeros in the empty case
    // are placeholders.
    if (c.count > 0) {
        EXPECT_DOUBLE_EQ(s.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(s.maximum, c.maximum);
        // The mean comes from a sum and a division, so it gets a tolerance; the extremes are
        // stored values and are compared as doubles.
        EXPECT_NEAR(s.mean, c.mean, 1e-9);
        EXPECT_EQ(s.minimumTime, c.minimumTime);
        EXPECT_EQ(s.maximumTime, c.maximumTime);
    }
}
// The base time of the tables below is 2024-05-17 08:30:00, a whole minute, so offsets in steps of
// 60 read directly as minutes in the expected texts.
const std::int64_t t0 = utc(2024, 5, 17, 8, 30, 0);
// Of equal extremes the earlier reading is named: 5, missing, 7, 5 has its minimum at t0, not at
// t0 + 180, and a mean of 17 / 3 because the missing value is not counted. With the clock set
// back, the first and last times are the earliest and latest, whatever the row order. A value
// without a date still counts towards the figures.
INSTANTIATE_TEST_SUITE_P(
    Tables, Statistics,
    ::testing::Values(
        StatisticsCase{"empty", table({}, {}), 0, 0, 0, 0, RecordTable::kNoTime, RecordTable::kNoTime,
                       RecordTable::kNoTime, RecordTable::kNoTime},
        StatisticsCase{"oneRecord", table({t0}, {{25.9, 60}}), 1, 25.9, 25.9, 25.9, t0, t0, t0, t0},
        StatisticsCase{"negativeValues",
                       table({t0, t0 + 60, t0 + 120}, {{-1.0, 1}, {-529.92, 1}, {-0.01, 1}}), 3, -529.92,
                       -0.01, (-1.0 - 529.92 - 0.01) / 3, t0, t0 + 120, t0 + 60, t0 + 120},
        StatisticsCase{"firstOfEqualExtremesAndAMissingValue",
                       table({t0, t0 + 60, t0 + 120, t0 + 180}, {{5, 1}, {kNaN, 1}, {7, 1}, {5, 1}}), 3, 5, 7,
                       17.0 / 3, t0, t0 + 180, t0, t0 + 120},
        StatisticsCase{"clockSetBackFirstIsEarliest", table({t0 + 60, t0}, {{1, 1}, {2, 1}}), 2, 1, 2, 1.5,
                       t0, t0 + 60, t0 + 60, t0},
        StatisticsCase{"notADateCountsWithoutTime", table({RecordTable::kNoTime}, {{3, 1}}), 1, 3, 3, 3,
                       RecordTable::kNoTime, RecordTable::kNoTime, RecordTable::kNoTime,
                       RecordTable::kNoTime}),
    [](const auto& info) { return std::string(info.param.name); });

// The first and last reading of the table, or of the readings in a stretch of recorder time, over the hour a
// clock was set back: by instant with instants, so the last of 02:00 to 02:50 is 02:50 at +01:00 (row 17),
// not the first 02:50 (row 11).
struct EndsCase {
    const char* name;
    // Chooses whether the table carries the UTC instants or recorder time alone, which is what
    // moves the expected last row from 17 to 11.
    bool withInstants;
    TimeRange range;
    int firstRow;
    int lastRow;
};
class StatisticsEnds : public ::testing::TestWithParam<EndsCase> {};
TEST_P(StatisticsEnds, ByInstant) {
    const EndsCase& c = GetParam();
    const RecordTable t = test::clockSetBackTable(c.withInstants);
    const ChannelStatistics s = recordStatistics(t, c.range)[0];
    // The rows have to be compared as well as the times: rows 11 and 17 both show 02:50, so the
    // time alone could not tell which reading was taken.
    EXPECT_EQ(s.firstRow, c.firstRow);
    EXPECT_EQ(s.lastRow, c.lastRow);
    EXPECT_EQ(s.firstTime, t.times[c.firstRow]);
    EXPECT_EQ(s.lastTime, t.times[c.lastRow]);
}
// The range is given in recorder time, so 02:00 to 02:50 takes in both showings of the hour, rows
// 6 to 17. The instants then decide which of them is last.
INSTANTIATE_TEST_SUITE_P(
    ClockSetBack, StatisticsEnds,
    ::testing::Values(EndsCase{"all", true, TimeRange{}, 0, 18},
                      EndsCase{"theRepeatedHour", true,
                               TimeRange{test::setBackDay(2, 0), test::setBackDay(2, 50)}, 6, 17},
                      EndsCase{"theRepeatedHourWithoutInstants", false,
                               TimeRange{test::setBackDay(2, 0), test::setBackDay(2, 50)}, 6, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Statistics, RangeOnScreen) {
    const RecordTable t =
        table({t0, t0 + 60, t0 + 120, RecordTable::kNoTime}, {{1, 1}, {2, 1}, {9, 1}, {-50, 1}});
    // Both ends of a range belong to it: the reading at t0 + 120 counts and the one at t0 does
    // not. The reading of -50 has no time, so it is in no range, and the mean is (2 + 9) / 2 =
    // 5.5.
    const ChannelStatistics s = recordStatistics(t, TimeRange{t0 + 30, t0 + 120})[0];
    EXPECT_EQ(s.count, 2);
    EXPECT_DOUBLE_EQ(s.minimum, 2);
    EXPECT_DOUBLE_EQ(s.maximum, 9);
    EXPECT_DOUBLE_EQ(s.mean, 5.5);
    EXPECT_EQ(s.firstTime, t0 + 60);
    EXPECT_EQ(s.maximumRow, 2);
}

// --- The download check ---

struct CheckCase {
    const char* name;
    RecordTable table;
    // Without an interval the check has to derive one from the records; a given one can still be
    // replaced when the records contradict it.
    std::optional<int> interval;
    // The count the recorder reported; without it no count is compared.
    std::optional<int> expected;
    QVector<DownloadFinding::Kind> kinds;
    // Runs parallel to the kinds: the row each finding points at, or -1 when it concerns the table
    // as a whole, as a wrong count does.
    QVector<int> rows;
    const char* summary;
};
class Check : public ::testing::TestWithParam<CheckCase> {};
TEST_P(Check, Finds) {
    const CheckCase& c = GetParam();
    const DownloadCheck check = checkDownload(c.table, c.interval, c.expected);
    QVector<DownloadFinding::Kind> kinds;
    QVector<int> rows;
    for (const DownloadFinding& f : check.findings) {
        kinds.append(f.kind);
        rows.append(f.row);
    }
    // Compared as lists, so the order of the findings is part of the expectation, also for two
    // findings on the same row.
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(check.summary.toStdString(), std::string(c.summary));
}
using K = DownloadFinding::Kind;
// Makes count records and thus count - 1 steps of 60 s. The steps are what the interval is judged
// by: 12 records give 11 of them, 9 records give 8.
RecordTable everyMinute(int count, double value) {
    RecordTable t = table({}, {});
    for (int i = 0; i < count; ++i) {
        t.numbers.append(i + 1);
        t.times.append(t0 + 60 * i);
        t.timeTexts.append(QString());
        t.values[0].append(value);
        t.values[1].append(value);
    }
    return t;
}
// Readings every ten minutes of recorder time on a day of 2026 with the UTC offset (hours) each was made
// under, as the archive gives them: hours, minutes and offset per reading.
RecordTable atOffsets(int month, int day, std::initializer_list<std::array<int, 3>> readings) {
    // The row numbers stay 0 and the values 1, as the cases built on this table turn on times and
    // instants.
    RecordTable t = table({}, {});
    for (const auto& [hour, minute, offset] : readings) {
        const std::int64_t time = utc(2026, month, day, hour, minute, 0);
        t.numbers.append(0);
        t.times.append(time);
        t.timeTexts.append(QString());
        t.values[0].append(1);
        t.values[1].append(1);
        // An instant is recorder time minus its offset: 01:00 at +02:00 is 23:00 UTC on the day
        // before.
        t.instants.append(time - 3600LL * offset);
    }
    return t;
}
// Works on its own copy of the table and returns it, so it can wrap a table() call inside a case.
// The row must exist.
RecordTable withText(RecordTable t, int row, const char* text) {
    t.timeTexts[row] = QString::fromUtf8(text);
    return t;
}
// A clock set forward an hour at 02:00 on 2026-03-29 (+01:00 to +02:00): 01:40, 01:50, then 03:00, each 600 s
// after the one before; with the instants the archive gives them, or without.
RecordTable clockSetForward(bool instants) {
    // 03:00 is 80 minutes, 4800 s, after 01:40 on the recorder's clock. Less the offsets of 7200
    // and 3600 s, the third instant is 1200 s after the first and 600 s after the second, so no
    // record is missing.
    const std::int64_t at0140 = utc(2026, 3, 29, 1, 40, 0);
    RecordTable t = table({at0140, at0140 + 600, at0140 + 4800}, {{1, 1}, {1, 1}, {1, 1}});
    if (instants)
        t.instants = {at0140 - 3600, at0140 + 600 - 3600, at0140 + 4800 - 7200};
    return t;
}
// A step is a gap when it is longer than one and a half intervals: 90 s at 60 s is none, 240 s is
// one. Steps of 30, 30 and 90 s give an interval of 30 s and so one gap. The 11 steps of twelve
// records overrule a given interval of 1 s, the 8 steps of nine do not. A row without a date
// explains the 120 s around it, which is no gap. Summaries cut times to the minute, so 08:31:30
// shows as 08:31.
INSTANTIATE_TEST_SUITE_P(
    Downloads, Check,
    ::testing::Values(
        CheckCase{"regular",
                  table({t0, t0 + 60, t0 + 120}, {{1, 1}, {1, 1}, {1, 1}}),
                  60,
                  3,
                  {},
                  {},
                  "3 条，2024-05-17 08:30 至 2024-05-17 08:32，间隔 60 秒，缺 0 段，重复 0"},
        CheckCase{"oneGap",
                  table({t0, t0 + 60, t0 + 300, t0 + 360}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}),
                  60,
                  std::nullopt,
                  {K::Gap},
                  {2},
                  "4 条，2024-05-17 08:30 至 2024-05-17 08:36，间隔 60 秒，缺 1 段，重复 0"},
        CheckCase{"stepOfOneAndAHalfIntervalsIsNoGap",
                  table({t0, t0 + 90}, {{1, 1}, {1, 1}}),
                  60,
                  std::nullopt,
                  {},
                  {},
                  "2 条，2024-05-17 08:30 至 2024-05-17 08:31，间隔 60 秒，缺 0 段，重复 0"},
        CheckCase{"repeatedTime",
                  table({t0, t0 + 60, t0 + 60, t0 + 120}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}),
                  60,
                  std::nullopt,
                  {K::RepeatedTime},
                  {2},
                  "4 条，2024-05-17 08:30 至 2024-05-17 08:32，间隔 60 秒，缺 0 段，重复 1"},
        CheckCase{"timeGoingBackwards",
                  table({t0 + 3600, t0 + 3660, t0, t0 + 60}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}),
                  60,
                  std::nullopt,
                  {K::Backwards},
                  {2},
                  "4 条，2024-05-17 08:30 至 2024-05-17 09:31，间隔 60 秒，缺 0 段，重复 0，时间倒退 1 处"},
        // By their instants, the records of a clock set back or forward an hour follow each other, and the
        // clock is found set where the offset changes (row 12: 03:00 to 02:00, row 2: 02:00 to 03:00).
        CheckCase{"clockSetBackWithItsInstants",
                  test::clockSetBackTable(),
                  600,
                  std::nullopt,
                  {K::ClockSet},
                  {12},
                  "19 条，2026-10-25 01:00 +02:00 至 2026-10-25 03:00 +01:00，间隔 600 秒，缺 0 段，重复 0，"
                  "时钟改动 1 处"},
        CheckCase{"clockSetBackWithoutInstants",
                  test::clockSetBackTable(false),
                  600,
                  std::nullopt,
                  {K::Backwards},
                  {12},
                  "19 条，2026-10-25 01:00 至 2026-10-25 03:00，间隔 600 秒，缺 0 段，重复 0，时间倒退 1 处"},
        CheckCase{"clockSetForwardWithItsInstants",
                  clockSetForward(true),
                  600,
                  std::nullopt,
                  {K::ClockSet},
                  {2},
                  "3 条，2026-03-29 01:40 +01:00 至 2026-03-29 03:00 +02:00，间隔 600 秒，缺 0 段，重复 0，"
                  "时钟改动 1 处"},
        CheckCase{"clockSetForwardWithoutInstants",
                  clockSetForward(false),
                  600,
                  std::nullopt,
                  {K::Gap},
                  {2},
                  "3 条，2026-03-29 01:40 至 2026-03-29 03:00，间隔 600 秒，缺 1 段，重复 0"},
        CheckCase{"nonDateBytes",
                  withText(table({t0, RecordTable::kNoTime, t0 + 120}, {{1, 1}, {1, 1}, {1, 1}}), 1,
                           "2024年1A月17日08时31分00秒"),
                  60,
                  std::nullopt,
                  {K::NotADate},
                  {1},
                  "3 条，2024-05-17 08:30 至 2024-05-17 08:32，间隔 60 秒，缺 0 段，重复 0，非日期 1 条"},
        CheckCase{"missingValues",
                  table({t0, t0 + 60}, {{1, 1}, {1, kNaN}}),
                  60,
                  std::nullopt,
                  {K::MissingValues},
                  {1},
                  "2 条，2024-05-17 08:30 至 2024-05-17 08:31，间隔 60 秒，缺 0 段，重复 0，缺值 1 条"},
        CheckCase{"fewerThanTheRecorderReported",
                  table({t0, t0 + 60}, {{1, 1}, {1, 1}}),
                  60,
                  5,
                  {K::CountMismatch},
                  {-1},
                  "2 条，2024-05-17 08:30 至 2024-05-17 08:31，间隔 60 秒，缺 0 段，重复 0，“条数”为 5"},
        CheckCase{"intervalFromTheRecordsWhenNoneIsKnown",
                  table({t0, t0 + 30, t0 + 60, t0 + 150}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}),
                  std::nullopt,
                  std::nullopt,
                  {K::Gap},
                  {3},
                  "4 条，2024-05-17 08:30 至 2024-05-17 08:32，间隔 30 秒（按记录推定），缺 1 段，重复 0"},
        CheckCase{"intervalNotTheRecordsOneIsReplaced",
                  everyMinute(12, 1),
                  1,
                  std::nullopt,
                  {},
                  {},
                  "12 条，2024-05-17 08:30 至 2024-05-17 08:41，间隔 60 秒（按记录推定，“时间间隔”1 "
                  "秒与记录不符），缺 0 段，重复 0"},
        CheckCase{"fewStepsKeepTheGivenInterval",
                  everyMinute(9, 1),
                  1,
                  std::nullopt,
                  {K::Gap, K::Gap, K::Gap, K::Gap, K::Gap, K::Gap, K::Gap, K::Gap},
                  {1, 2, 3, 4, 5, 6, 7, 8},
                  "9 条，2024-05-17 08:30 至 2024-05-17 08:38，间隔 1 秒，缺 8 段，重复 0"},
        CheckCase{"empty", table({}, {}), 60, std::nullopt, {}, {}, "0 条"},
        // Ten minutes of recorder time, but 23:10 to 00:20 UTC: six readings are missing.
        CheckCase{"gapByInstantThoughRecorderTimeIsRegular",
                  atOffsets(10, 25, {{1, 0, 2}, {1, 10, 2}, {1, 20, 1}}),
                  600,
                  std::nullopt,
                  {K::Gap, K::ClockSet},
                  {2, 2},
                  "3 条，2026-10-25 01:00 +02:00 至 2026-10-25 01:20 +01:00，间隔 600 秒，缺 1 段，重复 0，"
                  "时钟改动 1 处"},
        // One offset throughout: the ends carry none, as in a fresh download.
        CheckCase{"instantsUnderOneOffset",
                  atOffsets(7, 1, {{1, 0, 2}, {1, 10, 2}}),
                  std::nullopt,
                  std::nullopt,
                  {},
                  {},
                  "2 条，2026-07-01 01:00 至 2026-07-01 01:10，间隔 600 秒（按记录推定），缺 0 段，重复 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Check, ClockSetTextNamesTheNewOffsetAndBothReadings) {
    const DownloadCheck check = checkDownload(test::clockSetBackTable(), 600, std::nullopt);
    ASSERT_EQ(check.findings.size(), 1);
    EXPECT_EQ(check.findings[0].text,
              QStringLiteral(
                  "时钟改为 UTC+01:00：2026-10-25 02:00:00 +01:00 接在 2026-10-25 02:50:00 +02:00 之后"));
    // The finding carries the recorder time of the reading after the change, 02:00, and not its
    // instant.
    EXPECT_EQ(check.findings[0].time, test::setBackDay(2, 0));
    // The ends stay recorder time, a range to select by.
    EXPECT_EQ(check.firstTime, test::setBackDay(1, 0));
    EXPECT_EQ(check.lastTime, test::setBackDay(3, 0));
}

TEST(Check, GapTextNamesBothEndsAndTheMissingCount) {
    const DownloadCheck check = checkDownload(table({t0, t0 + 300}, {{1, 1}, {1, 1}}), 60, std::nullopt);
    ASSERT_EQ(check.findings.size(), 1);
    // 300 s are five intervals of 60 s, and with a record at both ends four are missing between
    // them.
    EXPECT_EQ(check.findings[0].text,
              QStringLiteral("缺记录：2024-05-17 08:30:00 至 2024-05-17 08:35:00 之间，约缺 4 条"));
    // The gap is placed at the reading that ends it, matching the row given for gaps in the cases
    // above.
    EXPECT_EQ(check.findings[0].time, t0 + 300);
}

// --- CSV ---

TEST(Csv, ExactBytes) {
    // The rows cover a dated record, one whose time text is written as it stands because it is no
    // date, and one whose text needs quoting. The NaN in the second row must become an empty field
    // after its comma.
    RecordTable t =
        table({t0, RecordTable::kNoTime, RecordTable::kNoTime}, {{25.9, 60}, {-1, kNaN}, {0.05, -529.92}});
    t.timeTexts[1] = QStringLiteral("2024年1A月17日08时31分00秒");
    t.timeTexts[2] = QStringLiteral("20A,\"B年"); // typed into the raw data area: quoted, the quote doubled
    // The file starts with the three bytes of the UTF-8 byte order mark, given as raw bytes, and
    // each line ends with CR LF, the last one too.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") + QStringLiteral("序号,时间,土壤水分 (%),环境湿度 (%RH)\r\n"
                                                    "1,2024-05-17T08:30:00,25.90,60.00\r\n"
                                                    "2,2024年1A月17日08时31分00秒,-1.00,\r\n"
                                                    "3,\"20A,\"\"B年\",0.05,-529.92\r\n")
                                         .toUtf8();
    EXPECT_EQ(recordCsv(t).toStdString(), expected.toStdString());
}

TEST(Csv, RangeOnScreenOnly) {
    const RecordTable t = table({t0, t0 + 60, t0 + 120}, {{1, 1}, {2, 2}, {3, 3}});
    // A range whose ends are equal still holds the reading at that second.
    const QByteArray csv = recordCsv(t, TimeRange{t0 + 60, t0 + 60});
    // The two line ends are those of the header and of one record, which keeps its number 2 from
    // the full table.
    EXPECT_EQ(csv.count("\r\n"), 2);
    EXPECT_TRUE(csv.contains("2,2024-05-17T08:31:00,2.00,2.00\r\n"));
}

struct FieldCase {
    const char* name;
    const char* text;
    const char* field;
};
// Checks the quoting of a single field, apart from the layout of a whole file.
class CsvField : public ::testing::TestWithParam<FieldCase> {};
TEST_P(CsvField, Quotes) {
    EXPECT_EQ(csvField(QString::fromUtf8(GetParam().text)).toStdString(), std::string(GetParam().field));
}
// A comma, a quote or a line break puts the field in quotes, and a quote inside is doubled: say
// "hi" gets two quotes on each side of hi and one more around the whole. Blanks, brackets and
// Chinese text alone need no quotes, and an empty field stays empty.
INSTANTIATE_TEST_SUITE_P(Rfc4180, CsvField,
                         ::testing::Values(FieldCase{"plainChinese", "土壤水分 (%)", "土壤水分 (%)"},
                                           FieldCase{"comma", "a,b", "\"a,b\""},
                                           FieldCase{"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                                           FieldCase{"lineBreak", "a\r\nb", "\"a\r\nb\""},
                                           FieldCase{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Csv, ChannelWithoutUnitAndUnknownType) {
    RecordTable t = table({t0}, {{1, 1}});
    // Type 7 has a name but no unit, so its header has no brackets. Type 42 has no name, so the
    // header falls back to the channel's place counted from 1: index 1 becomes channel 2.
    t.channelTypes = {7, 42};
    EXPECT_EQ(channelHeader(t, 0), QStringLiteral("酸 碱 度"));
    EXPECT_EQ(channelHeader(t, 1), QStringLiteral("通道2"));
}

// --- Chart data ---

ChartViewport viewport(double x0, double x1, double width) {
    ChartViewport v;
    v.x0 = x0;
    v.x1 = x1;
    // 200 units of value on 200 pixels of height make one pixel per unit, so a value v lies at y =
    // 100 - v. The tests on spikes and order rely on this.
    v.y0 = -100;
    v.y1 = 100;
    v.plot = QRectF(0, 0, width, 200);
    return v;
}

TEST(ChartTrace, GapIsABreak) {
    const RecordTable t =
        table({t0, t0 + 60, t0 + 120, t0 + 3600, t0 + 3660}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    // Against an interval of 60 s, the step of 3480 s between the third and fourth records splits
    // the trace into three points and two.
    const ChartData data = chartData(t, 60);
    const auto trace = chartTrace(data, 0, viewport(t0, t0 + 3660, 1000));
    ASSERT_EQ(trace.size(), 2);
    EXPECT_EQ(trace[0].size(), 3);
    EXPECT_EQ(trace[1].size(), 2);
}

TEST(ChartTrace, ClockSetBackIsDrawnInTimeOrder) {
    const RecordTable t = table({t0 + 120, t0, t0 + 60}, {{3, 1}, {1, 1}, {2, 1}});
    const ChartData data = chartData(t, 60);
    // The points are sorted by time, and rows maps each one back to its table row: the earliest
    // reading is in row 1, the latest in row 0.
    EXPECT_EQ(data.rows, (QVector<int>{1, 2, 0}));
    const auto trace = chartTrace(data, 0, viewport(t0, t0 + 120, 100));
    ASSERT_EQ(trace.size(), 1);
    ASSERT_EQ(trace[0].size(), 3);
    EXPECT_LT(trace[0][0].x(), trace[0][1].x());
    EXPECT_GT(trace[0][0].y(), trace[0][2].y()); // 1 lower on screen than 3
}

TEST(ChartTrace, MinAndMaxPerPixelColumn) {
    // 100,000 one-second records on 100 pixel columns: 1,000 records per column, a spike in column 42.
    RecordTable t;
    t.channelTypes = {3, 2};
    t.values = {{}, {}};
    for (int i = 0; i < 100000; ++i) {
        t.numbers.append(i + 1);
        t.times.append(t0 + i);
        t.timeTexts.append(QString());
        // The values alternate between 10 and -10, so each column has both extremes. Record 42500
        // lies at x = 42.5, the middle of column 42, and is the one value beyond them.
        t.values[0].append(i == 42500 ? 90.0 : (i % 2 ? 10.0 : -10.0));
        t.values[1].append(0);
    }
    const ChartData data = chartData(t, 1);
    const auto trace = chartTrace(data, 0, viewport(t0, t0 + 100000, 100));
    ASSERT_EQ(trace.size(), 1);
    // At most two points for each column, with one column to spare for the right edge: 202 points
    // instead of 100,000.
    EXPECT_LE(trace[0].size(), 2 * 101);
    // Both start beyond the plot's range, so the first point replaces them. The screen's y grows
    // downwards, so the top is the smallest y.
    double top = 1e9;
    double bottom = -1e9;
    for (const QPointF& p : trace[0]) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_DOUBLE_EQ(top, 100 - 90); // the spike survives: y = bottom − (90 − (−100)) × 1
    EXPECT_DOUBLE_EQ(bottom, 100 + 10);
}

// One-minute records: a step beyond one and a half intervals breaks the line; one missing record (two
// intervals) is a break, a late record (80 s, 90 s) is not.
struct BreakCase {
    const char* name;
    // The step in seconds between the second and third records; the steps around it stay at 60.
    std::int64_t step;
    int polylines;
};
class ChartBreak : public ::testing::TestWithParam<BreakCase> {};
TEST_P(ChartBreak, StepAgainstOneAndAHalfIntervals) {
    const std::int64_t step = GetParam().step;
    // Just the middle step can break the line, so the result is one polyline or two. The limit
    // itself belongs to the unbroken side: 90 s keeps one, 91 s makes two.
    const RecordTable t =
        table({t0, t0 + 60, t0 + 60 + step, t0 + 120 + step}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    const auto trace = chartTrace(chartData(t, 60), 0, viewport(t0, double(t0 + 120 + step), 1000));
    EXPECT_EQ(trace.size(), GetParam().polylines);
}
INSTANTIATE_TEST_SUITE_P(Steps, ChartBreak,
                         ::testing::Values(BreakCase{"oneInterval", 60, 1}, BreakCase{"late", 80, 1},
                                           BreakCase{"oneAndAHalf", 90, 1}, BreakCase{"justBeyond", 91, 2},
                                           BreakCase{"oneMissing", 120, 2},
                                           BreakCase{"manyMissing", 3600, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two points left are 120 s apart, more than the 90 s that break a line at this interval. The
// line still holds because the record between them exists and merely lacks a value.
TEST(ChartTrace, FewPointsAreDrawnAsTheyAre) {
    const RecordTable t = table({t0, t0 + 60, t0 + 120}, {{1, 1}, {kNaN, 1}, {3, 1}});
    const auto trace = chartTrace(chartData(t, 60), 0, viewport(t0, t0 + 120, 500));
    ASSERT_EQ(trace.size(), 1);
    EXPECT_EQ(trace[0].size(), 2); // the record without a value is left out, not a break
}

TEST(ChartData, NearestPointAndValueRange) {
    const RecordTable t = table({t0, t0 + 60, t0 + 120}, {{1, -5}, {2, 7}, {3, 1}});
    const ChartData data = chartData(t, 60);
    // The border between two points is halfway, at t0 + 30. A time far behind the last point gives
    // the last point and not an error.
    EXPECT_EQ(nearestPoint(data, t0 + 29), 0);
    EXPECT_EQ(nearestPoint(data, t0 + 31), 1);
    EXPECT_EQ(nearestPoint(data, t0 + 1e6), 2);
    // Takes both channels together over the rows from t0 + 60 on, which hold 2, 3, 7 and 1. The -5
    // at t0 lies outside the stretch and must not widen the range.
    const auto range = valueRange(data, {0, 1}, t0 + 60, t0 + 120);
    ASSERT_TRUE(range);
    EXPECT_DOUBLE_EQ(range->first, 1);
    EXPECT_DOUBLE_EQ(range->second, 7);
}

TEST(TimeTicks, RoundTimesWithFittingLabels) {
    // The view starts at 08:30, so the first round hour in it is 09:00. The number passed is an
    // upper limit for the ticks.
    const auto hours = timeTicks(double(t0), double(t0 + 5 * 3600), 6);
    ASSERT_FALSE(hours.isEmpty());
    EXPECT_LE(hours.size(), 6);
    EXPECT_EQ(hours[0].label, QStringLiteral("05-17 09:00"));
    // Over four days the ticks fall on midnights, so the label is the date alone, and the first
    // midnight after 08:30 is that of the next day.
    const auto days = timeTicks(double(t0), double(t0 + 4 * 86400), 6);
    EXPECT_EQ(days[0].label, QStringLiteral("2024-05-18"));
}

// --- The chart of records that know their instants: the hour a clock was set back ---

namespace {
// Every 10 minutes in UTC from 2026-10-24 23:00, k readings on.
double autumnUtc(int k) {
    // For k from 0 to 18 this is the instant of row k of clockSetBackTable(): k = 0 is 01:00 at
    // +02:00, k = 12 is 01:00 UTC, shown as 02:00 at +01:00.
    return double(utc(2026, 10, 24, 23, 0, 0) + 600 * k);
}
// Takes the row out of each parallel column, so that the same index still means the same reading.
// The table must carry instants, as the row is removed from that list too.
RecordTable withoutRow(RecordTable t, int row) {
    t.numbers.remove(row);
    t.times.remove(row);
    t.timeTexts.remove(row);
    t.instants.remove(row);
    for (QVector<double>& column : t.values)
        column.remove(row);
    return t;
}
} // namespace

// Laid out by instant, each reading of the repeated hour has its place once and in order, and a missing
// reading (02:50 at +02:00, twenty real minutes before 02:00 at +01:00) breaks the line. By recorder time the
// two showings interleave and nothing breaks.
TEST(ChartByInstant, RepeatedHourInOrderWithRealSteps) {
    struct Case {
        const char* name;
        int missingRow;         // -1: none
        QVector<int> readings;  // k of autumnUtc for each point
        QVector<int> polylines; // points in each
    };
    // Without row 11 the step from reading 10 to 12 is 1200 s. That is more than the 900 s allowed
    // at an interval of 600 s, so the line breaks into 11 points and 7.
    const Case cases[] = {
        {"everyReading", -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {19}},
        {"lastSummerReadingMissing",
         11,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18},
         {11, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordTable t = c.missingRow < 0 ? test::clockSetBackTable()
                                               : withoutRow(test::clockSetBackTable(), c.missingRow);
        const ChartData data = instantChartData(t, 600);
        QVector<double> x;
        for (const int k : c.readings)
            x << autumnUtc(k);
        // The instants are whole seconds, which a double holds exactly, so the lists can be
        // compared without a tolerance.
        EXPECT_EQ(data.x, x);
        QVector<int> sizes;
        for (const auto& polyline : chartTrace(data, 0, viewport(autumnUtc(0), autumnUtc(18), 1000)))
            sizes << int(polyline.size());
        EXPECT_EQ(sizes, c.polylines);
    }
}

// The cursor reads the nearest reading's recorder time with its offset.
TEST(ChartByInstant, ReadOutCarriesTheOffset) {
    const ChartData data = instantChartData(test::clockSetBackTable(), 600);
    // 00:52 UTC is nearer to the reading at 00:50, still 02:50 at +02:00, and 00:56 is nearer to
    // the one at 01:00, already 02:00 at +01:00. Four minutes on the axis take the text back by
    // fifty.
    const std::pair<double, const char*> cases[] = {
        {autumnUtc(0), "2026-10-25 01:00:00 +02:00"},
        {double(utc(2026, 10, 25, 0, 52, 0)), "2026-10-25 02:50:00 +02:00"},
        {double(utc(2026, 10, 25, 0, 56, 0)), "2026-10-25 02:00:00 +01:00"},
        {double(utc(2026, 10, 25, 1, 31, 0)), "2026-10-25 02:30:00 +01:00"},
        {autumnUtc(18), "2026-10-25 03:00:00 +01:00"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(pointTimeText(data, nearestPoint(data, x)), QString::fromUtf8(text)) << text;
    // Without instants, as always.
    EXPECT_EQ(pointTimeText(instantChartData(test::clockSetBackTable(false), 600), 0),
              QStringLiteral("2026-10-25 01:00:00"));
}

// Three hours on six ticks: half hours of recorder time, each run's at its instants, with the offset.
TEST(ChartByInstant, TicksSpeakRecorderTimeWithTheOffset) {
    const ChartData data = instantChartData(test::clockSetBackTable(), 600);
    const auto ticks = chartTimeTicks(data, autumnUtc(0), autumnUtc(18), 6);
    // Each number is the k of autumnUtc at which the tick lies. 02:00 and 02:30 come twice, six
    // readings apart, and just the offset in the label tells them apart. Six half hours with both
    // ends make seven ticks.
    const std::pair<int, const char*> expected[] = {
        {0, "10-25 01:00 +02:00"},  {3, "10-25 01:30 +02:00"},  {6, "10-25 02:00 +02:00"},
        {9, "10-25 02:30 +02:00"},  {12, "10-25 02:00 +01:00"}, {15, "10-25 02:30 +01:00"},
        {18, "10-25 03:00 +01:00"},
    };
    ASSERT_EQ(ticks.size(), std::size(expected));
    for (int i = 0; i < ticks.size(); ++i) {
        // The position is compared as well as the label, because a tick with the right text at the
        // other showing of the hour would be an hour out.
        EXPECT_EQ(ticks[i].at, autumnUtc(expected[i].first)) << i;
        EXPECT_EQ(ticks[i].label, QString::fromUtf8(expected[i].second)) << i;
    }
}

// Recorder time to the chart's and back: a time shown twice is its first showing; a view over the end of
// one showing and the start of the other covers the recorder time of every reading in it.
TEST(ChartByInstant, RecorderTimeBothWays) {
    const ChartData data = instantChartData(test::clockSetBackTable(), 600);
    // 02:30 was shown at 00:30 and at 01:30 UTC, and the first is taken. 03:00 belongs to the new
    // offset, +01:00. Midnight lies before the first reading and takes that reading's offset,
    // +02:00, which gives 22:00 UTC.
    const std::pair<std::int64_t, double> toX[] = {
        {utc(2026, 10, 25, 2, 30, 0), double(utc(2026, 10, 25, 0, 30, 0))},
        {utc(2026, 10, 25, 3, 0, 0), double(utc(2026, 10, 25, 2, 0, 0))},
        {utc(2026, 10, 25, 0, 0, 0), double(utc(2026, 10, 24, 22, 0, 0))},
    };
    for (const auto& [recorder, x] : toX)
        EXPECT_EQ(chartX(data, recorder), x) << recorder;
    struct RangeCase {
        int from, to; // k of autumnUtc
        std::int64_t recorderFrom, recorderTo;
    };
    // From k = 9 to 15 both ends read 02:30, so converting the ends alone would give an empty
    // stretch. The readings between them run up to 02:50 and start again at 02:00, and the range
    // has to cover both.
    const RangeCase ranges[] = {
        {0, 3, utc(2026, 10, 25, 1, 0, 0), utc(2026, 10, 25, 1, 30, 0)},
        {9, 15, utc(2026, 10, 25, 2, 0, 0), utc(2026, 10, 25, 2, 50, 0)},
        {13, 18, utc(2026, 10, 25, 2, 10, 0), utc(2026, 10, 25, 3, 0, 0)},
    };
    for (const RangeCase& r : ranges) {
        const TimeRange range = recorderRange(data, autumnUtc(r.from), autumnUtc(r.to));
        EXPECT_EQ(range.from, r.recorderFrom) << r.from;
        EXPECT_EQ(range.to, r.recorderTo) << r.from;
    }
    // Asked by table row instead of by recorder time, the place is not ambiguous: row 12 is the
    // second 02:00 and gets its own instant.
    EXPECT_EQ(chartX(data, test::clockSetBackTable(), 12), autumnUtc(12));
}

// Laid over another range, the records keep their real steps: the first on the time aligned to, each
// next ten minutes on.
TEST(ChartByInstant, OverlayKeepsRealSteps) {
    // The third argument is where the first record is put, here the arbitrary 1000. Laid out by
    // recorder time instead, row 12 would fall back onto the place of row 6; by instants the last
    // record lies at 1000 + 600 × 18 = 11800.
    const ChartOverlay overlay = chartOverlay(test::clockSetBackTable(), 600, 1000.0, QString());
    ASSERT_EQ(overlay.data.pointCount(), 19);
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(overlay.data.x[k], 1000.0 + 600 * k) << k;
}

TEST(ValueTicks, StepsOfOneTwoOrFiveWithTheDecimalsTheyNeed) {
    struct Case {
        double from, to;
        QStringList labels;
    };
    // The range divided by the five ticks asked for is rounded up to the next 1, 2 or 5 times a
    // power of ten: 0.9 / 5 = 0.18 becomes 0.2, and 0.048 / 5 = 0.0096 becomes 0.01. The step sets
    // the decimals for the whole axis, so 60 is written "60.0" beside "59.8".
    const Case cases[] = {
        {19.4, 25.6, {"20", "22", "24"}},                         // 6.2 / 5 = 1.24 → 2
        {59.1, 60.0, {"59.2", "59.4", "59.6", "59.8", "60.0"}},   // 0.2
        {-1.3, 1.2, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},       // 0.5; no "-0.0"
        {0.013, 0.061, {"0.02", "0.03", "0.04", "0.05", "0.06"}}, // 0.01
    };
    for (const Case& c : cases) {
        QStringList labels;
        for (const ValueTick& tick : valueTicks(c.from, c.to, 5))
            labels << tick.label;
        EXPECT_EQ(labels, c.labels) << c.from << " " << c.to;
    }
    // A range without extent has no step to derive, so there are no ticks.
    EXPECT_TRUE(valueTicks(1, 1, 5).isEmpty());
}

TEST(PaneAxisRange, EachPaneShowsItsValuesInItsShareOfTheHeight) {
    // Two panes with a gap of 0.5 pane heights: the axis spans 2.5 spans; pane 0 at the top, pane 1 below.
    const auto top = paneAxisRange(10, 20, 0, 2, 0.5);
    // The values span 10 and the axis 2.5 times that, 25. The top pane has its maximum at the
    // upper end of the axis, so the lower end is 20 - 25 = -5, and 10 to 20 fill the upper 10 / 25
    // of the height.
    EXPECT_DOUBLE_EQ(top.first, 20 - 25);
    EXPECT_DOUBLE_EQ(top.second, 20);
    const auto bottom = paneAxisRange(10, 20, 1, 2, 0.5);
    // For the bottom pane the minimum sits at the lower end and the axis runs on to 35, which
    // leaves the space above 20 to the gap and the top pane.
    EXPECT_DOUBLE_EQ(bottom.first, 10);
    EXPECT_DOUBLE_EQ(bottom.second, 10 + 25);
}

} // namespace
