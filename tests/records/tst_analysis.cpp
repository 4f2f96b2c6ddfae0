// Judging readings against a channel's profile: excursions, alarms, MKT, the daily table, calibration,
// profiles over time, dew point. Expected values are worked out by hand (or, for MKT and Magnus, with the
// formula evaluated on a calculator and written down), never by the code under test.
#include "records/analysis.h"
#include "records/analysisjson.h"
#include "tests/support/clocksetback.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kt;

namespace {

// Marks a record that holds no value. NaN compares unequal even to itself, so the checks on it use
// std::isnan and never an equality test.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The tables with minute steps start here and stay within one UTC day, so a test that needs a
// change of day sets its own start.
constexpr std::int64_t kT0 = 1'700'000'000; // 2023-11-14 22:13:20

// A one-channel table of the given type, one reading per time.
RecordTable oneChannel(int type, const QVector<std::int64_t>& times, const QVector<double>& values) {
    // The columns of a table run in parallel by row, so the caller passes as many values as times.
    // The table gets no instants, which means that steps between its rows are measured on the
    // recorder times.
    RecordTable t;
    t.channelTypes = {type};
    // The first index is the channel and the second the row, hence the extra braces around the
    // single column.
    t.values = {values};
    t.times = times;
    for (int i = 0; i < times.size(); ++i) {
        // Record numbers start at 1 while rows start at 0. The expectations below name rows, so
        // row 3 is record number 4.
        t.numbers.append(i + 1);
        t.timeTexts.append(QString());
    }
    return t;
}

QVector<std::int64_t> everyMinute(int n) {
    QVector<std::int64_t> times;
    // The factor is 60LL so that the product is already 64 bits wide when it is added. With n = 3
    // the times are kT0, kT0 + 60 and kT0 + 120.
    for (int i = 0; i < n; ++i)
        times.append(kT0 + 60LL * i);
    return times;
}

ChannelProfile limits(std::optional<double> low, std::optional<double> high, int delayMinutes = 0,
                      bool cumulative = false) {
    // A limit passed as std::nullopt leaves that side unjudged. The fields not set here keep their
    // defaults: no calibration, and no starting moment, so the profile holds for the whole table
    // until a test sets validFrom.
    ChannelProfile p;
    p.low = low;
    p.high = high;
    p.alarmDelayMinutes = delayMinutes;
    p.cumulative = cumulative;
    return p;
}

ChannelAnalysis analyseOne(const RecordTable& t, const ProfileTimeline& timeline, int interval = 60) {
    // The interval is given, not guessed from the steps, so with the default of 60 a run of three
    // readings lasts 180 s whatever the times say. An empty timeline analyses the channel without
    // limits. The channel is returned by value because the table analysis it comes from is a
    // temporary.
    AnalysisOptions options;
    options.interval = interval;
    return analyseTable(t, {timeline}, options).channels.at(0);
}

// --- Mean kinetic temperature ---

struct MktCase {
    const char* name;
    QVector<double> values;
    // The activation energy divided by the gas constant, in kelvin. A larger value gives the warm
    // readings more weight.
    double activationEnergyK;
    double expected;
};

// The mean is taken over e^(−E/T) and turned back into a temperature, so warm readings count for
// more than cold ones. 20 and 30 °C give 26.26 and not 25. With E halved to 5000 K the result
// moves back towards the plain mean, to 25.61. The day's readings lie evenly around 5.0, yet their
// result is 5.27.
TEST(Analysis, MeanKineticTemperature) {
    // A day of a cold store: 5 + 3·sin(2πh/24) °C each hour, rounded to hundredths.
    const QVector<double> day{5.0, 5.78, 6.5, 7.12, 7.6, 7.9, 8.0, 7.9, 7.6, 7.12, 6.5, 5.78,
                              5.0, 4.22, 3.5, 2.88, 2.4, 2.1, 2.0, 2.1, 2.4, 2.88, 3.5, 4.22};
    const MktCase cases[] = {
        {"constant equals it", {6.5, 6.5, 6.5, 6.5}, 10000, 6.5},
        // 10000 / −ln((e^(−10000/293.15) + e^(−10000/303.15)) / 2) − 273.15
        {"20 and 30 for equal times", {20, 30}, 10000, 26.259887},
        {"20 and 30, ΔH/R 5000 K", {20, 30}, 5000, 25.611776},
        {"a cold store's day", day, 10000, 5.272207},
    };
    for (const MktCase& c : cases) {
        QVector<std::int64_t> times;
        for (int i = 0; i < c.values.size(); ++i)
            times.append(kT0 + 3600LL * i);
        // No range and no interval are set, so the case changes nothing but the activation energy.
        AnalysisOptions options;
        options.activationEnergyK = c.activationEnergyK;
        // The list of timelines is empty although the table has a channel. A channel without a
        // timeline is still analysed, just not judged against limits.
        const TableAnalysis a = analyseTable(oneChannel(1, times, c.values), {}, options);
        // The figure is an optional, and the assertion leaves the test before the next line would
        // read an empty one.
        ASSERT_TRUE(a.channels[0].figures.mkt) << c.name;
        // The expected values are written with six decimals, so a tolerance of 1e-5 is as tight as
        // they allow.
        EXPECT_NEAR(*a.channels[0].figures.mkt, c.expected, 1e-5) << c.name;
    }
    // Only temperature channels have one.
    const TableAnalysis humidity = analyseTable(oneChannel(2, everyMinute(2), {50, 60}), {});
    EXPECT_FALSE(humidity.channels[0].figures.mkt);
    EXPECT_EQ(humidity.channels[0].unit, QStringLiteral("%RH"));
}

// --- Statistics ---

TEST(Analysis, StatisticsWithTimes) {
    // The missing value in row 2 must not count as a reading, yet it must keep its row. That is
    // why the count is 4 and the mean 10 / 4 = 2.5, while the maximum of row 3 is still dated kT0
    // + 180.
    const RecordTable t = oneChannel(1, everyMinute(5), {3, 1, kNaN, 4, 2});
    const ChannelAnalysis a = analyseOne(t, {});
    EXPECT_EQ(a.figures.count, 4);
    EXPECT_EQ(a.figures.minimum, 1);
    EXPECT_EQ(a.figures.minimumTime, kT0 + 60);
    EXPECT_EQ(a.figures.maximum, 4);
    EXPECT_EQ(a.figures.maximumTime, kT0 + 180);
    EXPECT_DOUBLE_EQ(a.figures.mean, 2.5);
    // The squares are 0.25 + 2.25 + 2.25 + 0.25. The divisor is one less than the four readings
    // present, so this is the sample deviation and not that of a whole population.
    EXPECT_NEAR(a.figures.standardDeviation, std::sqrt(5.0 / 3.0), 1e-12); // Σ(x−2.5)² = 5, n − 1 = 3
    EXPECT_EQ(a.quantity, QStringLiteral("环境温度"));
    // Without limits every reading is in range.
    EXPECT_DOUBLE_EQ(a.figures.shareInRange(), 1.0);
    EXPECT_TRUE(a.excursions.isEmpty());
}

TEST(Analysis, RangeLeavesOutOtherReadingsAndUndatedOnes) {
    RecordTable t = oneChannel(1, everyMinute(6), {1, 2, 3, 4, 5, 6});
    // A record without a readable time can't be placed inside or outside a range, so it is left
    // out even though its neighbours are in.
    t.times[2] = RecordTable::kNoTime;
    AnalysisOptions options;
    // Both ends belong to the range: row 1 at kT0 + 60 and row 4 at kT0 + 240 are counted, rows 0
    // and 5 are not.
    options.range = {kT0 + 60, kT0 + 240};
    const TableAnalysis a = analyseTable(t, {}, options);
    EXPECT_EQ(a.records, 3); // rows 1, 3, 4
    EXPECT_EQ(a.firstTime, kT0 + 60);
    EXPECT_EQ(a.lastTime, kT0 + 240);
    // The value 3 of the undated row would bring the mean from 11 / 3 to 3.5, so this also shows
    // that its reading stayed out of the figures.
    EXPECT_DOUBLE_EQ(a.channels[0].figures.mean, (2 + 4 + 5) / 3.0);
}

// --- Excursions ---

struct ExcursionCase {
    // Printed with each failed check, because the cases run in one loop and a line number alone
    // would not tell them apart.
    const char* name;
    QVector<std::int64_t> times; // offsets from kT0
    QVector<double> values;
    // Each expected excursion: side, first row, last row, readings, peak, peak row.
    QVector<std::tuple<ExcursionSide, int, int, int, double, int>> expected;
};

// A run of neighbouring readings out on the same side makes one excursion. It ends at a reading in
// range, a missing value, a change of side, a step over 1.5 intervals or a time that does not move
// forward. All cases use limits 2 to 8 and an interval of 60 s.
TEST(Analysis, Excursions) {
    using S = ExcursionSide;
    const QVector<std::int64_t> six{0, 60, 120, 180, 240, 300};
    // With 60 s the longest step inside a run is 90 s. In the gap case 120 to 211 is 91 s and
    // cuts, while 211 to 300 is 89 s and does not. The case with times 0 and 90 sits on the bound
    // itself. For equal peaks the earlier row is expected, as with 0.5 in rows 1 and 3, where row
    // 1 is named.
    const ExcursionCase cases[] = {
        {"a reading equal to a limit is in range",
         six,
         {5, 8, 8.01, 8.5, 8, 2},
         {{S::High, 2, 3, 2, 8.5, 3}}},
        {"a gap over 1.5 intervals cuts a run",
         {0, 60, 120, 211, 300},
         {9, 9.5, 9, 9.2, 9},
         {
             {S::High, 0, 2, 3, 9.5, 1},
             {S::High, 3, 4, 2, 9.2, 3},
         }},
        {"a step of exactly 1.5 intervals does not", {0, 90}, {9, 9}, {{S::High, 0, 1, 2, 9, 0}}},
        {"one reading long", six, {5, 5, 1.5, 5, 5, 5}, {{S::Low, 2, 2, 1, 1.5, 2}}},
        {"at the start and at the end",
         six,
         {9, 5, 5, 5, 5, 1},
         {
             {S::High, 0, 0, 1, 9, 0},
             {S::Low, 5, 5, 1, 1, 5},
         }},
        {"from high straight to low", {0, 60}, {9, 1}, {{S::High, 0, 0, 1, 9, 0}, {S::Low, 1, 1, 1, 1, 1}}},
        {"a record without a value cuts a run",
         {0, 60, 120},
         {9, kNaN, 9},
         {
             {S::High, 0, 0, 1, 9, 0},
             {S::High, 2, 2, 1, 9, 2},
         }},
        {"a clock set back cuts a run",
         {0, 60, 30},
         {9, 9, 9},
         {{S::High, 0, 1, 2, 9, 0}, {S::High, 2, 2, 1, 9, 2}}},
        {"the first lowest reading is the peak", six, {1, 0.5, 1, 0.5, 1, 5}, {{S::Low, 0, 4, 5, 0.5, 1}}},
        {"a repeated time cuts a run",
         {0, 60, 60, 120},
         {9, 9, 9, 9},
         {{S::High, 0, 1, 2, 9, 0}, {S::High, 2, 3, 2, 9, 2}}},
    };
    for (const ExcursionCase& c : cases) {
        QVector<std::int64_t> times;
        for (const std::int64_t dt : c.times)
            times.append(kT0 + dt);
        // The braces turn the single profile into a timeline of one.
        const ChannelAnalysis a = analyseOne(oneChannel(1, times, c.values), {limits(2, 8)});
        // Stops the test on a wrong number of excursions, since the loop below indexes both lists
        // by the expected size.
        ASSERT_EQ(a.excursions.size(), c.expected.size()) << c.name;
        int above = 0;
        int below = 0;
        for (int i = 0; i < c.expected.size(); ++i) {
            const auto& [side, first, last, readings, peak, peakRow] = c.expected[i];
            const Excursion& e = a.excursions[i];
            EXPECT_EQ(e.side, side) << c.name << " #" << i;
            EXPECT_EQ(e.firstRow, first) << c.name << " #" << i;
            EXPECT_EQ(e.lastRow, last) << c.name << " #" << i;
            // Start and end are the times of the first and last reading themselves. The end is not
            // moved on by the interval that the last reading stands for.
            EXPECT_EQ(e.start, times[first]) << c.name << " #" << i;
            EXPECT_EQ(e.end, times[last]) << c.name << " #" << i;
            EXPECT_EQ(e.readings, readings) << c.name << " #" << i;
            // Duration counts readings and is not end minus start. In the gap case rows 0 to 2
            // span 120 s but last 180 s, and a single reading lasts 60 s instead of nothing.
            EXPECT_EQ(e.duration, 60 * readings) << c.name << " #" << i;
            EXPECT_EQ(e.peak, peak) << c.name << " #" << i;
            EXPECT_EQ(e.peakTime, times[peakRow]) << c.name << " #" << i;
            (side == S::High ? above : below) += readings;
        }
        // The time on each side is the sum of its excursions' durations, so the two results can't
        // drift apart.
        EXPECT_EQ(a.figures.timeAbove, 60 * above) << c.name;
        EXPECT_EQ(a.figures.timeBelow, 60 * below) << c.name;
        // Counts the readings that have a value, the base of the share. With 9, NaN, 9 there are
        // two, both above, and the share is 0. Dividing by the three records would hide nothing
        // here but would spoil a mixed case.
        int values = 0;
        for (const double v : c.values)
            values += std::isnan(v) ? 0 : 1;
        EXPECT_DOUBLE_EQ(a.figures.shareInRange(), double(values - above - below) / values) << c.name;
    }
}

TEST(Analysis, IntervalFromTheMostCommonStepWhenNotKnown) {
    // Steps 600, 600, 600, 1200: the interval is 600 s; the 1200 s step cuts the run.
    const RecordTable t =
        oneChannel(1, {kT0, kT0 + 600, kT0 + 1200, kT0 + 1800, kT0 + 3000}, {9, 9, 9, 9, 9});
    // Without options no interval is given, so it is taken from the steps. Steps of up to 900 s
    // would then hold a run together, and 1200 s is over that.
    const TableAnalysis a = analyseTable(t, {{limits(std::nullopt, 8)}});
    EXPECT_EQ(a.interval, 600);
    // The flag tells a guessed interval from a given one, because durations rest on it.
    EXPECT_TRUE(a.intervalGuessed);
    ASSERT_EQ(a.channels[0].excursions.size(), 2);
    // Four readings of 600 s each, and one in the run after the gap. The missing 600 s between the
    // runs are in neither duration, so the time above is 3000 s.
    EXPECT_EQ(a.channels[0].excursions[0].duration, 2400);
    EXPECT_EQ(a.channels[0].excursions[1].duration, 600);
    EXPECT_EQ(a.channels[0].figures.timeAbove, 3000);
}

// --- Alarms ---

struct AlarmCase {
    const char* name;
    QVector<double> values;
    // Compared with time out of range, where each reading stands for a whole interval. Three
    // readings a minute apart therefore reach a delay of 3 minutes.
    int delayMinutes;
    // When false, every excursion has to reach the delay by itself. When true, the excursions of
    // one side are added up.
    bool cumulative;
    int alarmRow; // −1: none
};

// The alarm is dated by the reading that brings the time to the delay, not by the start of the
// excursion. In the first case rows 1, 2 and 3 make 3 minutes, so row 3 alarms. In the cumulative
// case rows 1, 2 and 4 do, so it is row 4. With 9, 1, 9, 1 there are 4 minutes out altogether, but
// just 2 on either side, and nothing is raised.
TEST(Analysis, Alarms) {
    // Limits 2 to 8, one reading a minute.
    const AlarmCase cases[] = {
        {"single at the delay", {5, 9, 9, 9, 5}, 3, false, 3},
        {"single just below the delay", {5, 9, 9, 5, 9, 9}, 3, false, -1},
        {"cumulative reaches the delay over two excursions", {5, 9, 9, 5, 9, 9}, 3, true, 4},
        {"cumulative just below the delay", {9, 5, 9, 5, 5}, 3, true, -1},
        {"cumulative counts each side apart", {9, 1, 9, 1, 5}, 3, true, -1},
        {"low side", {1, 1, 1, 5}, 3, false, 2},
        {"delay 0 alarms on the first reading out", {5, 5, 1}, 0, false, 2},
    };
    for (const AlarmCase& c : cases) {
        const RecordTable t = oneChannel(1, everyMinute(int(c.values.size())), c.values);
        const ChannelAnalysis a = analyseOne(t, {limits(2, 8, c.delayMinutes, c.cumulative)});
        EXPECT_EQ(a.alarm.raised, c.alarmRow >= 0) << c.name;
        // The time and the kind of an alarm are compared only where one is expected.
        if (c.alarmRow >= 0) {
            EXPECT_EQ(a.alarm.time, t.times[c.alarmRow]) << c.name;
            EXPECT_EQ(a.alarm.cumulative, c.cumulative) << c.name;
        }
    }
    // No limits: no alarm, whatever the delay.
    EXPECT_FALSE(analyseOne(oneChannel(1, everyMinute(3), {90, 90, 90}), {limits(std::nullopt, std::nullopt)})
                     .alarm.raised);
}

// --- Calibration and profiles over time ---

TEST(Analysis, CalibrationOffsetMovesAReadingOutOfRange) {
    const RecordTable t = oneChannel(1, everyMinute(3), {7.8, 7.7, 5});
    ChannelProfile p = limits(2, 8);
    // The uncorrected 7.8 is in range. This gives the base against which the corrected table
    // differs.
    EXPECT_TRUE(analyseOne(t, {p}).excursions.isEmpty());
    p.calibration.offset = 0.3; // 7.8 → 8.1 (out), 7.7 → 8.0 (equal to the limit: in)
    const ChannelAnalysis a = analyseOne(t, {p});
    ASSERT_EQ(a.excursions.size(), 1);
    EXPECT_EQ(a.excursions[0].readings, 1);
    // The peak is the corrected value, not the stored 7.8. The comparison allows for the last
    // bits, since 8.1 comes out of an arithmetic step.
    EXPECT_DOUBLE_EQ(a.excursions[0].peak, 8.1);
    EXPECT_DOUBLE_EQ(a.figures.maximum, 8.1);
    EXPECT_TRUE(a.corrected);
    // Gain then offset: 5 × 1.02 − 0.1 = 5.0; 7.8 × 1.02 − 0.1 = 7.856 → 7.86.
    p.calibration.gain = 1.02;
    p.calibration.offset = -0.1;
    const ChannelAnalysis g = analyseOne(t, {p});
    // The order of gain and offset shows here. Offset first would give (7.8 − 0.1) × 1.02 = 7.854,
    // which rounds to 7.85.
    EXPECT_DOUBLE_EQ(g.figures.maximum, 7.86);
    EXPECT_DOUBLE_EQ(g.figures.minimum, 5.0);
}

struct TieCase {
    double value;
    double gain;
    double offset;
    double expected; // v × gain + offset worked out by hand, rounded half away from zero
};

// A product such as 9.5 × 0.99 is a tie on paper, but its double may lie just beside 9.405 and
// round to 9.40. The corrected value has to follow the decimal arithmetic, and to do so alike for
// both signs. The cases off a tie, such as 7.856 and 0.004, make sure that ordinary rounding is
// kept.
TEST(Analysis, CalibrationRoundsExactTiesAwayFromZero) {
    const TieCase cases[] = {
        {9.50, 0.99, 0, 9.41},    // 9.405
        {-9.50, 0.99, 0, -9.41},  // −9.405
        {1.15, 1, 0.005, 1.16},   // 1.155
        {3.33, 0.5, 0, 1.67},     // 1.665
        {-3.33, 0.5, 0, -1.67},   // −1.665
        {7.80, 1.02, -0.1, 7.86}, // 7.856
        {5.00, 1.02, -0.1, 5.00}, // 5.000
        {-0.05, 1, 0.1, 0.05},    // 0.050
        {0.01, 0.5, 0, 0.01},     // 0.005
        {-0.01, 0.5, 0, -0.01},   // −0.005
        {0.01, 0.4, 0, 0},        // 0.004
    };
    for (const TieCase& c : cases) {
        Calibration calibration;
        calibration.gain = c.gain;
        calibration.offset = c.offset;
        EXPECT_DOUBLE_EQ(correctedValue(c.value, calibration), c.expected)
            << c.value << " x " << c.gain << " + " << c.offset;
    }
}

TEST(Analysis, AReadingCorrectedToATieAboveTheLimitStartsTheExcursion) {
    // 9.30, 9.50, 9.60, 9.30 × 0.99: 9.207 → 9.21, 9.405 → 9.41 (above 9.40), 9.504 → 9.50, 9.21.
    const RecordTable t = oneChannel(1, everyMinute(4), {9.3, 9.5, 9.6, 9.3});
    // There is no lower limit, so the low readings around the excursion count as in range.
    ChannelProfile p = limits(std::nullopt, 9.4);
    p.calibration.gain = 0.99;
    const ChannelAnalysis a = analyseOne(t, {p});
    ASSERT_EQ(a.excursions.size(), 1);
    // If 9.405 became 9.40 it would equal the limit and be in range. The excursion would then
    // start a minute later, at row 2, with one reading instead of two.
    EXPECT_EQ(a.excursions[0].start, kT0 + 60);
    EXPECT_EQ(a.excursions[0].readings, 2);
    EXPECT_EQ(a.excursions[0].duration, 120);
    // The peak is 9.504 rounded to 9.50, the same two decimals that the judging uses.
    EXPECT_DOUBLE_EQ(a.excursions[0].peak, 9.5);
}

TEST(Analysis, CalibrationPastItsDueDateIsNamed) {
    ChannelProfile p = limits(2, 8);
    // A certificate and a due date alone correct nothing: gain and offset stay at their defaults.
    p.calibration.certificate = QStringLiteral("JZ-2024-118");
    p.calibration.due = QDate(2025, 6, 30);
    const RecordTable t = oneChannel(1, everyMinute(2), {5, 5});
    AnalysisOptions options;
    // The day is passed in as an option, so the result does not depend on when the test runs. A
    // calibration still holds on its due date and is overdue from the day after.
    options.today = QDate(2025, 6, 30);
    EXPECT_TRUE(analyseTable(t, {{p}}, options).channels[0].overdueCalibrations.isEmpty());
    options.today = QDate(2025, 7, 1);
    // The braces are two lists: the outer one has an entry for each channel, the inner one is that
    // channel's timeline.
    const auto overdue = analyseTable(t, {{p}}, options).channels[0].overdueCalibrations;
    ASSERT_EQ(overdue.size(), 1);
    EXPECT_EQ(overdue[0].calibration.certificate, QStringLiteral("JZ-2024-118"));
    // Tells the two states apart: an overdue calibration is named even though no reading was
    // changed by it.
    EXPECT_FALSE(analyseTable(t, {{p}}, options).channels[0].corrected);
}

TEST(Analysis, ProfileChangedInTheMiddleJudgesEachReadingByItsOwn) {
    // Up to 8 °C until kT0 + 180, up to 10 °C from then; 9 °C all along.
    ChannelProfile from = limits(std::nullopt, 10);
    // The moment belongs to the new profile. Row 3 lies exactly on it and is judged with the limit
    // of 10, so its 9 °C is in range.
    from.validFrom = kT0 + 180;
    from.place = QStringLiteral("冷库 2 号 上层");
    // The profile without a moment comes first and covers the time before the change.
    const ProfileTimeline timeline{limits(std::nullopt, 8), from};
    const ChannelAnalysis a = analyseOne(oneChannel(1, everyMinute(6), {9, 9, 9, 9, 9, 11}), timeline);
    ASSERT_EQ(a.excursions.size(), 2);
    // Rows 0 to 2 are out under the limit of 8. The run ends through the change of profile
    // although the reading stays at 9.
    EXPECT_EQ(a.excursions[0].lastRow, 2);
    EXPECT_EQ(a.excursions[0].readings, 3);
    // 11 °C is above the later limit too, so row 5 starts an excursion of its own after the two
    // readings in range.
    EXPECT_EQ(a.excursions[1].firstRow, 5);
    ASSERT_EQ(a.profiles.size(), 2);
    EXPECT_EQ(a.currentProfile()->place, QStringLiteral("冷库 2 号 上层"));
    // A range wholly after the change sees only the later profile.
    AnalysisOptions options;
    options.interval = 60;
    // Only the start is set, so the range stays open at its end. It begins on the moment of the
    // change, which leaves no reading to the earlier profile.
    options.range.from = kT0 + 180;
    EXPECT_EQ(analyseTable(oneChannel(1, everyMinute(6), {9, 9, 9, 9, 9, 11}), {timeline}, options)
                  .channels[0]
                  .profiles.size(),
              1);
}

TEST(Analysis, ProfilesResolveInTheOrderTheyWereSet) {
    // Builds a profile that can be recognised by its upper limit, so the checks below read that
    // number to see which one holds.
    auto at = [](std::int64_t from, double high) {
        ChannelProfile p = limits(std::nullopt, high);
        p.validFrom = from;
        return p;
    };
    // A (all), B from 100, C from 50: C holds from 50 in place of B.
    ProfileTimeline t = resolveProfiles({at(RecordTable::kNoTime, 1), at(100, 2), at(50, 3)});
    // The list is in the order of setting, not of time. A profile set later takes over from its
    // own moment on and removes those set earlier that start at or after it. C from 50 therefore
    // removes B from 100, and A is left for the time before 50.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(*t[0].high, 1);
    EXPECT_EQ(*t[1].high, 3);
    // The moment itself already belongs to the new profile: 49 is still A, 50 is C.
    EXPECT_EQ(*profileAt(t, 49)->high, 1);
    EXPECT_EQ(*profileAt(t, 50)->high, 3);
    EXPECT_EQ(*profileAt(t, 1000)->high, 3);
    // Then one without a moment holds for everything.
    t = resolveProfiles({at(RecordTable::kNoTime, 1), at(100, 2), at(RecordTable::kNoTime, 4), at(200, 5)});
    // The profile 4 without a moment removes both 1 and 2, which were set before it. Profile 5 was
    // set after it and keeps its start at 200.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(*profileAt(t, 150)->high, 4);
    EXPECT_EQ(*profileAt(t, 250)->high, 5);
    // Only dated ones: nothing before the first.
    t = resolveProfiles({at(100, 2)});
    // A null result means that no profile holds at that time, so a caller has to test it before
    // reading a limit.
    EXPECT_EQ(profileAt(t, 99), nullptr);
    EXPECT_EQ(*profileAt(t, 100)->high, 2);
}

// --- The daily table ---

TEST(Analysis, DailyTableSplitsAtMidnight) {
    // Hourly from 22:00 on 2024-03-01 to 01:00 on 2024-03-03 (28 readings); above 8 from 23:00 to 01:00.
    const std::int64_t start = QDateTime(QDate(2024, 3, 1), QTime(22, 0), Qt::UTC).toSecsSinceEpoch();
    QVector<std::int64_t> times;
    QVector<double> values;
    // Hour 0 is 22:00. Hours 0 and 1 fall on the first day, 2 to 25 on the second, 26 and 27 on
    // the third, which gives the counts 2, 24 and 2.
    for (int h = 0; h < 28; ++h) {
        times.append(start + 3600LL * h);
        values.append(h >= 1 && h <= 3 ? 9.0 : 5.0);
    }
    values[27] = 1; // 01:00 on 03-03, below 2
    // No interval is given. The steps are all 3600 s, so each reading stands for one hour in the
    // daily sums.
    const TableAnalysis a = analyseTable(oneChannel(1, times, values), {{limits(2, 8)}});
    ASSERT_EQ(a.days.size(), 3);
    EXPECT_EQ(a.days[0].date, QDate(2024, 3, 1));
    EXPECT_EQ(a.days[2].date, QDate(2024, 3, 3));
    const ChannelFigures& first = a.days[0].channels[0];
    const ChannelFigures& second = a.days[1].channels[0];
    const ChannelFigures& third = a.days[2].channels[0];
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(second.count, 24);
    EXPECT_EQ(third.count, 2);
    // The excursion 23:00–01:00 starts on the first day; its hours fall on the days they lie in.
    EXPECT_EQ(first.excursionCount, 1);
    EXPECT_EQ(first.timeAbove, 3600);
    // The day has two hours above the limit and still no excursion, since an excursion is counted
    // once, on the day it starts. Adding up the days therefore gives the count of the whole table.
    EXPECT_EQ(second.excursionCount, 0);
    EXPECT_EQ(second.timeAbove, 7200);
    EXPECT_EQ(second.maximum, 9);
    // Midnight and 01:00 both read 9, and the earlier one is named.
    EXPECT_EQ(second.maximumTime, start + 7200);
    EXPECT_DOUBLE_EQ(second.mean, (2 * 9 + 22 * 5) / 24.0);
    EXPECT_EQ(third.timeBelow, 3600);
    EXPECT_EQ(third.minimum, 1);
    ASSERT_TRUE(first.mkt);
    // MKT of 5 and 9 for equal times: 10000 / −ln((e^(−10000/278.15) + e^(−10000/282.15)) / 2) − 273.15,
    // worked out apart: 7.2380665.
    EXPECT_NEAR(*first.mkt, 7.2380665, 1e-6);
    // The split at midnight is for the daily figures only. The channel keeps the run from 23:00 to
    // 01:00 as one excursion, and the reading of 1 at the end is the second.
    EXPECT_EQ(a.channels[0].excursions.size(), 2);
}

TEST(Analysis, DaysBeforeTheEpochAndOutOfOrder) {
    // This is −3600 s. Division by 86400 that cuts towards zero would put it on 1970-01-01, so the
    // day number has to be rounded down.
    const std::int64_t before = QDateTime(QDate(1969, 12, 31), QTime(23, 0), Qt::UTC).toSecsSinceEpoch();
    const RecordTable t = oneChannel(1, {kT0, before, kT0 + 60}, {1, 2, 3});
    const TableAnalysis a = analyseTable(t, {});
    // The row in the middle belongs to another day than its neighbours. The two readings of
    // 2023-11-14 still share one day, and the days come in order of date, not of row.
    ASSERT_EQ(a.days.size(), 2);
    EXPECT_EQ(a.days[0].date, QDate(1969, 12, 31));
    EXPECT_EQ(a.days[0].channels[0].count, 1);
    EXPECT_EQ(a.days[1].date, QDate(2023, 11, 14));
    EXPECT_EQ(a.days[1].channels[0].count, 2);
}

// --- A clock set back or forward an hour ---

struct ClockStepExcursion {
    ExcursionSide side;
    int firstRow;
    int lastRow;
    int readings;
    // A row and not a time, because in the hour that occurs twice a clock time would fit two
    // readings.
    int peakRow;
};

struct ClockStepCase {
    const char* name;
    RecordTable table;
    TimeRange range;
    // Counts the readings inside the range, while the rows below keep their numbers in the whole
    // table.
    int records;
    int firstRow;
    int lastRow;
    // The offsets from UTC in seconds, in the order in which the readings pass through them: 7200
    // then 3600 for a clock set back.
    QVector<std::int64_t> offsets;
    int minimumRow;
    int maximumRow;
    QVector<ClockStepExcursion> excursions;
    int alarmRow; // −1: none
};

// A clock set forward an hour at 02:00 on 2026-03-29 (+01:00 to +02:00): 01:30, 01:40, 01:50, then 03:00 and
// 03:10, each 600 s after the one before, all above 8.
RecordTable clockSetForwardTable() {
    // Recorder time is what the clock showed, counted in seconds as if it were UTC. It carries no
    // offset of its own.
    const auto at = [](int hour, int minute) {
        return QDateTime(QDate(2026, 3, 29), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
    };
    RecordTable t = oneChannel(1, {at(1, 30), at(1, 40), at(1, 50), at(3, 0), at(3, 10)}, {9, 9.5, 9, 9, 9});
    // An instant is the clock time less its offset. 01:50 becomes 00:50 and 03:00 becomes 01:00,
    // so the step is 600 s. On the clock it is 4200 s, which is far over 1.5 intervals and would
    // cut the run.
    t.instants = {at(1, 30) - 3600, at(1, 40) - 3600, at(1, 50) - 3600, at(3, 0) - 7200, at(3, 10) - 7200};
    return t;
}

TEST(Analysis, StepsAreElapsedTimeWhereTheInstantsAreKnown) {
    using S = ExcursionSide;
    using test::setBackDay;
    // Setting the clock back takes the recorder time from 02:50 to 02:00 between rows 11 and 12.
    // Judged by that time the excursion would end at row 11; by the instants it goes on to row 13.
    // The alarm depends on this as well: in both tables it falls on the fourth reading of the run,
    // row 12 after a start at 9 and row 3 after a start at 0, each just past the change.
    const ClockStepCase cases[] = {
        {"set back: the excursion runs through the repeated hour, 02:30 +02:00 to 02:10 +01:00",
         test::clockSetBackTable(),
         {},
         19,
         0,
         18,
         {7200, 3600},
         15,
         12,
         {{S::High, 9, 13, 5, 12}, {S::Low, 15, 15, 1, 15}},
         12},
        // 02:00 to 02:50 of recorder time selects both of their hours: rows 6 to 17, the last 02:50 +01:00.
        {"set back: a range of recorder time holds both hours",
         test::clockSetBackTable(),
         {setBackDay(2, 0), setBackDay(2, 50)},
         12,
         6,
         17,
         {7200, 3600},
         15,
         12,
         {{S::High, 9, 13, 5, 12}, {S::Low, 15, 15, 1, 15}},
         12},
        {"set forward: the hour skipped is one interval",
         clockSetForwardTable(),
         {},
         5,
         0,
         4,
         {3600, 7200},
         0,
         1,
         {{S::High, 0, 4, 5, 1}},
         3},
    };
    for (const ClockStepCase& c : cases) {
        // The interval is left open on purpose, so that the guess has to use the instants too.
        AnalysisOptions options;
        options.range = c.range;
        const ProfileTimeline timeline{test::clockSetBackLimits()};
        const TableAnalysis a = analyseTable(c.table, {timeline}, options);
        EXPECT_EQ(a.interval, 600) << c.name;
        EXPECT_TRUE(a.intervalGuessed) << c.name;
        EXPECT_EQ(a.records, c.records) << c.name;
        EXPECT_EQ(a.firstRow, c.firstRow) << c.name;
        EXPECT_EQ(a.lastRow, c.lastRow) << c.name;
        // The times reported remain recorder times; the instants serve to measure the steps.
        EXPECT_EQ(a.firstTime, c.table.times[c.firstRow]) << c.name;
        EXPECT_EQ(a.lastTime, c.table.times[c.lastRow]) << c.name;
        EXPECT_EQ(a.offsets, c.offsets) << c.name;
        const ChannelAnalysis& ch = a.channels.at(0);
        EXPECT_EQ(ch.figures.minimumRow, c.minimumRow) << c.name;
        EXPECT_EQ(ch.figures.maximumRow, c.maximumRow) << c.name;
        ASSERT_EQ(ch.excursions.size(), c.excursions.size()) << c.name;
        int above = 0;
        int below = 0;
        for (int i = 0; i < c.excursions.size(); ++i) {
            const auto& [side, first, last, readings, peakRow] = c.excursions[i];
            const Excursion& e = ch.excursions[i];
            EXPECT_EQ(e.side, side) << c.name << " #" << i;
            EXPECT_EQ(e.firstRow, first) << c.name << " #" << i;
            EXPECT_EQ(e.lastRow, last) << c.name << " #" << i;
            EXPECT_EQ(e.readings, readings) << c.name << " #" << i;
            // Five readings last 3000 s across the change of clock, with no hour added or taken
            // away.
            EXPECT_EQ(e.duration, 600 * readings) << c.name << " #" << i;
            EXPECT_EQ(e.peakRow, peakRow) << c.name << " #" << i;
            (side == S::High ? above : below) += readings;
        }
        EXPECT_EQ(ch.figures.timeAbove, 600 * above) << c.name;
        EXPECT_EQ(ch.figures.timeBelow, 600 * below) << c.name;
        EXPECT_EQ(ch.figures.excursionCount, c.excursions.size()) << c.name;
        EXPECT_EQ(ch.alarm.raised, c.alarmRow >= 0) << c.name;
        // The row is −1 when no alarm was raised, so it can be compared in either case.
        EXPECT_EQ(ch.alarm.row, c.alarmRow) << c.name;
        if (c.alarmRow >= 0) {
            EXPECT_EQ(ch.alarm.time, c.table.times[c.alarmRow]) << c.name;
        }
    }
}

// The JSON of the set-back table: each reading's time with its offset; the ends of a range asked for are
// recorder time, as asked. Without instants the times stay as they were, without offsets.
TEST(AnalysisJson, ReadingTimesCarryTheirOffsets) {
    using test::setBackDay;
    struct Field {
        const char* path; // keys and array indices, "channels/0/min_time"
        const char* value;
    };
    struct Case {
        const char* name;
        // Whether the table is built with its instants. Without them nothing can tell the two
        // hours from 02:00 to 03:00 apart.
        bool instants;
        TimeRange range;
        QVector<Field> fields;
    };
    // The same readings give different ends of the first excursion. With instants it runs on to
    // 02:10+01:00. Without them the step from 02:50 back to 02:00 cuts it, and it ends at 02:50.
    const Case cases[] = {
        {"with instants",
         true,
         {},
         {{"from", "2026-10-25T01:00:00+02:00"},
          {"to", "2026-10-25T03:00:00+01:00"},
          {"channels/0/min_time", "2026-10-25T02:30:00+01:00"},
          {"channels/0/max_time", "2026-10-25T02:00:00+01:00"},
          {"channels/0/alarm_time", "2026-10-25T02:00:00+01:00"},
          {"channels/0/excursions/0/start", "2026-10-25T02:30:00+02:00"},
          {"channels/0/excursions/0/end", "2026-10-25T02:10:00+01:00"},
          {"channels/0/excursions/0/peak_time", "2026-10-25T02:00:00+01:00"},
          {"channels/0/excursions/1/start", "2026-10-25T02:30:00+01:00"},
          {"channels/0/excursions/1/end", "2026-10-25T02:30:00+01:00"},
          {"days/0/channels/0/min_time", "2026-10-25T02:30:00+01:00"},
          {"days/0/channels/0/max_time", "2026-10-25T02:00:00+01:00"}}},
        {"with instants, a range asked for",
         true,
         {setBackDay(2, 0), setBackDay(2, 50)},
         {{"from", "2026-10-25T02:00:00"},
          {"to", "2026-10-25T02:50:00"},
          {"channels/0/excursions/0/start", "2026-10-25T02:30:00+02:00"},
          {"channels/0/excursions/0/end", "2026-10-25T02:10:00+01:00"}}},
        {"without instants",
         false,
         {},
         {{"from", "2026-10-25T01:00:00"},
          {"to", "2026-10-25T03:00:00"},
          {"channels/0/min_time", "2026-10-25T02:30:00"},
          {"channels/0/max_time", "2026-10-25T02:00:00"},
          {"channels/0/excursions/0/start", "2026-10-25T02:30:00"},
          {"channels/0/excursions/0/end", "2026-10-25T02:50:00"}}},
    };
    for (const Case& c : cases) {
        const RecordTable table = test::clockSetBackTable(c.instants);
        AnalysisOptions options;
        options.range = c.range;
        const TableAnalysis a = analyseTable(table, {{test::clockSetBackLimits()}}, options);
        // The table is passed next to its analysis, and the options tell whether a range was asked
        // for, which decides how the two ends are written.
        const QJsonObject json = analysisJson(a, table, QStringLiteral("冷库一号"), options);
        for (const Field& f : c.fields) {
            QJsonValue v = json;
            for (const QString& key : QString::fromLatin1(f.path).split(u'/')) {
                bool index = false;
                // A part of the path that reads as a number is an index into an array, any other a
                // key of an object. For "channels/0/min_time" that is key, index, key.
                const int i = key.toInt(&index);
                v = index ? v.toArray().at(i) : v.toObject().value(key);
            }
            // A path that leads nowhere yields an undefined value, whose string is empty, so a
            // missing field fails here under its path and does not stop the loop.
            EXPECT_EQ(v.toString().toStdString(), f.value) << c.name << ": " << f.path;
        }
    }
}

// --- Dew point and absolute humidity ---

TEST(Analysis, MagnusFormula) {
    // Temperature and dew point in °C, relative humidity in %, absolute humidity in g/m³.
    struct Case {
        double t, rh, dewPoint, absolute;
    };
    // 25 °C at 10 %RH: H = ln 0.1 + 17.62·25/268.12 = −0.659664; Td = 243.12·H / (17.62 − H) = −8.7735.
    // At 100 %RH the dew point is the temperature; AH = 216.7 · RH/100 · 6.112 · e^(17.62T/(243.12+T)) /
    // (T+273.15).
    const Case cases[] = {
        {25, 10, -8.773548, 2.296778},
        {20, 100, 20, 17.242830},
        {0, 100, 0, 4.848876},
        {-10, 50, -18.473786, 1.181828},
    };
    for (const Case& c : cases) {
        // The row at 0 °C and 100 % is easy to check by hand: the exponent is 0, so the absolute
        // humidity is 216.7 × 6.112 / 273.15 = 4.8489.
        EXPECT_NEAR(dewPoint(c.t, c.rh), c.dewPoint, 1e-5) << c.t << " " << c.rh;
        EXPECT_NEAR(absoluteHumidity(c.t, c.rh), c.absolute, 1e-5) << c.t << " " << c.rh;
    }
    // The formula takes the logarithm of the humidity, which has no finite value at 0 %. The
    // answer is NaN, which the figures can then skip like a missing reading.
    EXPECT_TRUE(std::isnan(dewPoint(25, 0)));
}

TEST(Analysis, DerivedSeriesFromTemperatureAndHumidityChannels) {
    RecordTable t;
    t.channelTypes = {2, 1}; // humidity first, temperature second
    // The columns follow the order of the types. The pair has to be found by type, since here the
    // temperature is not the first channel.
    t.values = {{10, 100, kNaN}, {25, 0, 5}};
    t.times = everyMinute(3);
    t.numbers = {1, 2, 3};
    t.timeTexts = {QString(), QString(), QString()};
    const TableAnalysis a = analyseTable(t, {});
    // Guards the reads through the optional below.
    ASSERT_TRUE(a.derived);
    EXPECT_EQ(a.derived->temperatureChannel, 1);
    EXPECT_EQ(a.derived->humidityChannel, 0);
    EXPECT_NEAR(a.derived->dewPoint[0], -8.773548, 1e-5);
    EXPECT_NEAR(a.derived->dewPoint[1], 0, 1e-9);
    // Row 2 has a temperature of 5 but no humidity. One missing half is enough to leave the row
    // without a dew point.
    EXPECT_TRUE(std::isnan(a.derived->dewPoint[2]));
    EXPECT_EQ(a.derived->dewPointFigures.count, 2);
    // The mean is over the two rows that have a dew point, −8.77 and 0, and not over three.
    EXPECT_NEAR(a.derived->dewPointFigures.mean, -8.773548 / 2, 1e-5);
    // A calibration of the humidity channel feeds the derived series: 5 + 5 = 10 %RH.
    ChannelProfile p;
    p.calibration.offset = 5;
    // The stored reading becomes 5, so the dew point of the first check comes out again only if
    // the series uses corrected values. The profile goes to channel 0, the humidity, and the
    // temperature channel has none.
    t.values[0][0] = 5;
    EXPECT_NEAR(analyseTable(t, {{p}}).derived->dewPoint[0], -8.773548, 1e-5);
    // Soil moisture is not relative humidity.
    t.channelTypes = {3, 1};
    // The temperature is still there, but without a relative humidity channel there is no derived
    // series at all.
    EXPECT_FALSE(analyseTable(t, {}).derived);
}

} // namespace
