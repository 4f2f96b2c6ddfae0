// Two waits on the line's clock, A of 1000 ms and B of 1500 ms started 100 ms after it: how long A takes
// when both wait in one thread (B's nested event loop runs inside A's, so A returns only after B) and when
// each waits on its own line's worker.
#include "link/lineworker.h"
#include "link/waitms.h"
#include "tests/support/fakeserialport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <future>
#include <thread>

using namespace kt;

namespace {
constexpr int kWaitA = 1000;
constexpr int kWaitB = 1500;
constexpr int kStartB = 100;

void BM_TwoWaitsInOneThread(benchmark::State& state) {
    for (auto _ : state) {
        Waiter a;
        Waiter b;
        QTimer::singleShot(kStartB, [&b] { b.WaitMs(kWaitB); });
        QElapsedTimer clock;
        clock.start();
        a.WaitMs(kWaitA);
        state.counters["a_ms"] = double(clock.elapsed());
        // B's wait ends first when it runs inside A's.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TwoWaitsInOneThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwoWaitsOnTwoLines(benchmark::State& state) {
    const auto port = [] { return std::make_unique<FakeSerialPort>(); };
    LineWorker lineA(port);
    LineWorker lineB(port);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::promise<qint64> aDone;
        std::future<qint64> a = aDone.get_future();
        QObject receiver;
        lineA.post(
            [&clock](Link& link) {
                link.WaitMs(kWaitA);
                return clock.elapsed();
            },
            &receiver, [&aDone](qint64 ms) { aDone.set_value(ms); });
        std::this_thread::sleep_for(std::chrono::milliseconds(kStartB));
        lineB.post([](Link& link) { link.WaitMs(kWaitB); }, &receiver, [] {});
        while (a.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QCoreApplication::processEvents();
        state.counters["a_ms"] = double(a.get());
        lineB.call([](Link&) {});
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TwoWaitsOnTwoLines)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
