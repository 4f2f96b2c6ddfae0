// Judging readings against their limits: 500,000 readings of two channels with limits set and an excursion
// every few hundred readings; a year of one-minute readings with its daily table.
#include "records/analysis.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace kt;

namespace {

// Temperature swinging 2 to 8 °C with a spike over 8 every 400 readings, humidity 40 to 80 %RH.
RecordTable readings(int n, int interval) {
    RecordTable t;
    t.channelTypes = {1, 2};
    t.values = {{}, {}};
    t.numbers.reserve(n);
    t.times.reserve(n);
    t.values[0].reserve(n);
    t.values[1].reserve(n);
    const std::int64_t start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < n; ++i) {
        t.numbers.append(i + 1);
        // Widened before the multiplication, so a long table at a long interval cannot overflow
        // int.
        t.times.append(start + std::int64_t(i) * interval);
        const double swing = std::sin(i * 0.01);
        // Seven readings in a row get 4 degrees extra: 7 minutes at 60 s, shorter than the
        // 30-minute alarm delay in profiles(). At the low end of the swing a spike lifts 2.1 only
        // to 6.1, so not every spike crosses 8.
        const double spike = i % 400 < 7 ? 4.0 : 0.0;
        t.values[0].append(std::round((5 + 2.9 * swing + spike) * 100) / 100);
        // Above the limit of 75 in profiles() for about 480 of every 2,094 readings, around each
        // crest of the cosine.
        t.values[1].append(std::round((60 + 20 * std::cos(i * 0.003)) * 100) / 100);
    }
    // One empty text per row keeps this column as long as the others.
    t.timeTexts.resize(n);
    return t;
}

QVector<ProfileTimeline> profiles() {
    ChannelProfile temperature;
    temperature.low = 2;
    temperature.high = 8;
    temperature.alarmDelayMinutes = 30;
    temperature.calibration.offset = 0.1;
    ChannelProfile humidity;
    humidity.low = 35;
    humidity.high = 75;
    humidity.cumulative = true;
    return {{temperature}, {humidity}};
}

void runAnalysis(benchmark::State& state, const RecordTable& table) {
    const QVector<ProfileTimeline> p = profiles();
    AnalysisOptions options;
    // Must equal the interval the table was built with; both callers pass 60 to readings().
    options.interval = 60;
    int excursions = 0;
    int days = 0;
    for (auto _ : state) {
        const TableAnalysis a = analyseTable(table, p, options);
        excursions = int(a.channels[0].excursions.size() + a.channels[1].excursions.size());
        days = int(a.days.size());
        benchmark::DoNotOptimize(a.channels.data());
    }
    state.counters["readings"] = table.rowCount();
    state.counters["excursions"] = excursions;
    state.counters["days"] = days;
}

void BM_Analyse500k(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the table is built once, outside the timed loop.
    static const RecordTable table = readings(500'000, 60);
    runAnalysis(state, table);
}
BENCHMARK(BM_Analyse500k)->Unit(benchmark::kMillisecond);

void BM_DailyTableOfAYear(benchmark::State& state) {
    static const RecordTable table = readings(365 * 24 * 60, 60);
    runAnalysis(state, table);
}
BENCHMARK(BM_DailyTableOfAYear)->Unit(benchmark::kMillisecond);

} // namespace

// No Qt application object is created here, so the analysis has to run without one.
BENCHMARK_MAIN();
