// The link's costs: CRC-16 throughput, and the processor time a long WaitMs takes while it keeps the
// window's events flowing.
#include "link/crc16.h"
#include "link/waitms.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace kt;

namespace {
QByteArray sampleBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

// User and system time of this process so far, in seconds.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Frames of a clock read (8 bytes), a 100-register page reply (205 bytes) and the whole record memory.
void BM_Crc16(benchmark::State& state) {
    const QByteArray bytes = sampleBytes(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(crc16(bytes));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16)->Arg(8)->Arg(205)->Arg(65600);

// The exchange's form: the CRC over indices 0 to j of the frame buffer.
void BM_Crc16OverFrameIndices(benchmark::State& state) {
    const QByteArray frame = sampleBytes(8);
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc16(frame, 5));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 6);
}
BENCHMARK(BM_Crc16OverFrameIndices);

// One 10-second wait, run once: the processor time it used, as seconds and as a share of the wait.
void BM_WaitMsProcessorTime(benchmark::State& state) {
    Waiter waiter;
    for (auto _ : state) {
        const double before = processorSeconds();
        waiter.WaitMs(10000);
        const double used = processorSeconds() - before;
        state.counters["cpu_seconds"] = used;
        state.counters["cpu_share"] = used / 10.0;
    }
}
BENCHMARK(BM_WaitMsProcessorTime)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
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
