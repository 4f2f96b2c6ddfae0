// The page "记录分析": from the end of a decoding pass over a full record memory to table, chart and
// statistics shown; a zoom or pan redraw of the chart with 5,466 and with 500,000 records; both again with
// limits, their excursions shaded and a second range laid over ("叠加对比"); the CSV of both sizes.
#include "app/mainmodel.h"
#include "app/recordsworkspace.h"
#include "bench/recordmemory.h"
#include "model/measurementtypes.h"
#include "records/chartdata.h"
#include "records/csvexport.h"
#include "records/decoding.h"
#include "ui/recordchartview.h"
#include "ui/recordsworkspacepage.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kt;

namespace {

// Minute records, both channels moving, as an archive range would give them; phase starts the waves
// further on (another period to compare with).
RecordTable minuteRecords(int count, int phase = 0) {
    RecordTable t;
    t.channelTypes = {3, 2};
    t.values = {{}, {}};
    t.numbers.reserve(count);
    t.times.reserve(count);
    t.values[0].reserve(count);
    t.values[1].reserve(count);
    const std::int64_t start = QDateTime(QDate(2024, 5, 17), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        t.numbers << i + 1;
        t.times << start + 60 * i;
        t.timeTexts << QString();
        t.values[0] << 20 + ((i + phase) * 7 % 2000) / 100.0;
        t.values[1] << 60 - ((i + phase) * 13 % 4000) / 100.0;
    }
    return t;
}

// Limits on both channels that the records leave every few hundred readings, for some tens of readings
// each time: channel 1 between low1 and high1 (a single alarm after 30 min), channel 2 between low2 and
// high2 (cumulative).
QVector<ProfileTimeline> limits(double low1, double high1, double low2, double high2) {
    ChannelProfile first;
    first.low = low1;
    first.high = high1;
    first.alarmDelayMinutes = 30;
    ChannelProfile second;
    second.low = low2;
    second.high = high2;
    second.cumulative = true;
    return {{first}, {second}};
}

const DecodingResult& fullMemoryPass() {
    static const DecodingResult result = decodeRecords(fullMemory(), 2);
    return result;
}

// The full memory's records as the last pass holds them.
std::shared_ptr<const RecordTable> fullMemoryTable(const ChannelSetup& channels) {
    return std::make_shared<const RecordTable>(passTable(channels, fullMemoryPass()));
}

// The page on its own, at the size of a maximised window.
struct Page {
    MainModel model;
    ChannelSetup channels;
    RecordsWorkspace workspace{model};
    RecordsWorkspacePage page{workspace, QString()};
    Page() {
        model.setText("txtRecInt", QStringLiteral("60"));
        model.setText("txtRecord", QString::number(kRecords));
        channels.typeCodes = {3, 2};
        page.resize(1280, 900);
        page.show();
        QApplication::processEvents();
    }
};

void BM_PassEndToPageShown(benchmark::State& state) {
    Page p;
    for (auto _ : state) {
        showDecodingPass(p.workspace, p.model, fullMemoryTable(p.channels));
        benchmark::DoNotOptimize(p.page.grab()); // lays out and paints table, chart and statistics
    }
    state.counters["records"] = p.workspace.table().rowCount();
}
BENCHMARK(BM_PassEndToPageShown)->Unit(benchmark::kMillisecond);

// The same with the full memory judged (channel 1 at 12 to 32 against 13 to 30, channel 2 at 20 to 60
// against 22 to 55: 74 excursions) and another week laid over the chart.
void BM_PassEndToPageShownJudgedAndCompared(benchmark::State& state) {
    Page p;
    const QVector<ProfileTimeline> judged = limits(13, 30, 22, 55);
    showDecodingPass(p.workspace, p.model, fullMemoryTable(p.channels), judged);
    p.workspace.setOverlay(minuteRecords(kRecords, 977), QStringLiteral("上周"));
    for (auto _ : state) {
        showDecodingPass(p.workspace, p.model, fullMemoryTable(p.channels), judged);
        benchmark::DoNotOptimize(p.page.grab());
    }
    state.counters["records"] = p.workspace.table().rowCount();
    state.counters["excursions"] = double(p.workspace.analysis().channels.value(0).excursions.size() +
                                          p.workspace.analysis().channels.value(1).excursions.size());
    state.counters["overlaid"] = p.workspace.overlay() ? double(kRecords) : 0;
}
BENCHMARK(BM_PassEndToPageShownJudgedAndCompared)->Unit(benchmark::kMillisecond);

// One redraw after a zoom or pan: the axes move, the traces are computed anew and the chart paints.
// Arguments: records; 1 for limits with their excursions shaded; 1 for a second range of as many records
// laid over.
void BM_ChartRedraw(benchmark::State& state) {
    Page p;
    const int count = int(state.range(0));
    const bool judged = state.range(1) != 0;
    const bool compared = state.range(2) != 0;
    p.workspace.show(minuteRecords(count), QStringLiteral("bench"), std::nullopt,
                     judged ? limits(22, 37, 25, 55) : QVector<ProfileTimeline>{});
    if (compared)
        p.workspace.setOverlay(minuteRecords(count, 977), QStringLiteral("上周"));
    RecordChartView& chart = p.page.chart();
    const double from = chart.visibleFrom();
    const double span = chart.visibleTo() - from;
    int step = 0;
    for (auto _ : state) {
        // Alternately the whole range and a pan across it at 90 % of the span.
        const double shift = (step++ % 10) * span * 0.01;
        chart.centreOn(from + span / 2 + shift);
        benchmark::DoNotOptimize(chart.grab());
    }
    state.counters["points"] = double(count);
    state.counters["excursions"] = double(p.workspace.analysis().channels.value(0).excursions.size() +
                                          p.workspace.analysis().channels.value(1).excursions.size());
}
BENCHMARK(BM_ChartRedraw)
    ->ArgsProduct({{kRecords, 500000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The traces alone (core code): the whole range on 1,200 pixel columns.
void BM_ChartTrace(benchmark::State& state) {
    const RecordTable table = minuteRecords(int(state.range(0)));
    const ChartData data = chartData(table, 60);
    ChartViewport view;
    view.x0 = data.x.front();
    view.x1 = data.x.back();
    view.y0 = 0;
    view.y1 = 100;
    view.plot = QRectF(0, 0, 1200, 500);
    for (auto _ : state) {
        auto trace = chartTrace(data, 0, view);
        benchmark::DoNotOptimize(trace.data());
    }
}
BENCHMARK(BM_ChartTrace)->Arg(kRecords)->Arg(500000)->Unit(benchmark::kMillisecond);

void BM_Csv(benchmark::State& state) {
    const RecordTable table = minuteRecords(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.csv"));
    for (auto _ : state) {
        QString error;
        if (!writeRecordCsv(path, table, std::nullopt, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_Csv)->Arg(kRecords)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
