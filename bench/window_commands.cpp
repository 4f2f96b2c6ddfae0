// "处理数据" and "处理并导出EXCEL" through the main window on a full record memory: the progress strip,
// events processed after each record and every decoded line appended to the processed data area, as the
// operator runs them. Peak memory of the whole process is reported as a counter.
#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "bench/recordmemory.h"
#include "link/link.h"
#include "tests/support/fakeserialport.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

using namespace kt;

namespace {
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct WindowRig {
    QTemporaryDir dir;
    MainModel model;
    FakeSerialPort port;
    Link link{port};
    LinkPresenter linkView{model, link};
    MainController controller{model, link, ProgramEnvironment{dir.path()}};
    MainWindow window{model};

    WindowRig() {
        // The closing message box would wait for the operator.
        QObject::disconnect(&model, &MainModel::messageRaised, nullptr, nullptr);
        window.show();
        model.setText("txtRecord", QString::number(kRecords));
        model.setText("txtReceive", fullMemory());
        QApplication::processEvents();
    }
};

// Runs `command` with the records page and the inner page `innerPage` in view, as the operator does.
void runCommand(benchmark::State& state, const char* command, int innerPage) {
    WindowRig rig;
    rig.model.setCurrentPage(2);
    rig.model.setCurrentInnerPage(innerPage);
    for (auto _ : state) {
        rig.model.trigger(command);
        QApplication::processEvents();
    }
    if (rig.model.text("txtHaveDone").count(u'@') != kRecords)
        state.SkipWithError("not every record was decoded");
    state.counters["records"] = kRecords;
    state.counters["peakMB"] = peakMegabytes();
}

void BM_WindowDecoding(benchmark::State& state) {
    runCommand(state, "Command3", 1); // on the raw data page
}
void BM_WindowExport(benchmark::State& state) {
    runCommand(state, "cmdDoWithData", 0); // on the processed data page
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The item download's appends to the raw data area in view, one record text every 500 ms as its timer gives
// them, with state.range(0) records already there: processor time per record, the window's share included.
void BM_WindowItemAppends(benchmark::State& state) {
    WindowRig rig;
    rig.model.setCurrentPage(2);
    rig.model.setCurrentInnerPage(1);
    const QString record = fullMemory().left(36);
    constexpr int kAppends = 10;
    for (auto _ : state) {
        rig.model.setText("txtReceive", record.repeated(int(state.range(0))));
        QApplication::processEvents();
        const double start = processCpuMs();
        for (int i = 0; i < kAppends; ++i) {
            rig.model.appendText("txtReceive", record);
            rig.link.WaitMs(500);
        }
        rig.link.WaitMs(1000); // the last gathered appends go in
        state.counters["cpuMsPerRecord"] = (processCpuMs() - start) / kAppends;
    }
}

BENCHMARK(BM_WindowItemAppends)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowDecoding)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowExport)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
