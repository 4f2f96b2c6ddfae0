// The page "记录分析": from the end of a decoding pass over a full record memory to table, chart and
// statistics shown; a zoom or pan redraw of the chart with 5,466 and with 500,000 records; the CSV of both.
#include "app/recordsworkspace.h"
#include "bench/recordmemory.h"
#include "model/mainmodel.h"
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

// Minute records, both channels moving, as an archive range would give them.
RecordTable minuteRecords(int count) {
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
        t.values[0] << 20 + (i * 7 % 2000) / 100.0;
        t.values[1] << 60 - (i * 13 % 4000) / 100.0;
    }
    return t;
}

const DecodingResult& fullMemoryPass() {
    static const DecodingResult result = decodeRecords(fullMemory(), 2);
    return result;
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
        showDecodingPass(p.workspace, p.model,
                         std::make_shared<const RecordTable>(passTable(p.channels, fullMemoryPass())));
        benchmark::DoNotOptimize(p.page.grab()); // lays out and paints table, chart and statistics
    }
    state.counters["records"] = p.workspace.table().rowCount();
}
BENCHMARK(BM_PassEndToPageShown)->Unit(benchmark::kMillisecond);

// One redraw after a zoom or pan: the axes move, the traces are computed anew and the chart paints.
void BM_ChartRedraw(benchmark::State& state) {
    Page p;
    p.workspace.show(minuteRecords(int(state.range(0))), QStringLiteral("bench"));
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
    state.counters["points"] = double(state.range(0));
}
BENCHMARK(BM_ChartRedraw)
    ->Arg(kRecords)
    ->Arg(500000)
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
