// Measures the start of a kt3650ctl download (counters, pointer, interval) and a full record memory through
// the tool's own steps, against the recorder simulator on a pseudo-terminal that paces requests and replies
// at the line's speed (10 bits a byte).
//
//   bench_ctlstart [BAUD(115200)]   the start with the window's fixed waits and through the
//                                   tool's reads that end with the reply, then a full memory (65,532 bytes)
//                                   against the line's time for its blocks and the three start-up exchanges
//
// The simulator is taken from the folder of this program.

#include "bench/benchsimulator.h"
#include "cli/download.h"
#include "cli/output.h"
#include "cli/recorderreads.h"
#include "device/deviceservice.h"
#include "records/recordmemory.h"
#include "session/recordersession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace kt;

namespace {
constexpr int kRecords = 65535 / 12;

double msOf(const std::function<bool()>& step) {
    QElapsedTimer clock;
    clock.start();
    if (!step())
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

int run(int baud) {
    QTemporaryDir dir;
    BenchSimulator sim;
    const QString linkPath = dir.filePath(QStringLiteral("recorder"));
    if (!sim.start(linkPath, kRecords, BenchSimulator::pacedAt(baud)))
        return 1;
    Connection c;
    c.programDir = dir.path();
    c.portNumber = 1;
    c.device = linkPath;
    c.baud = baud;
    c.sensor1Type = 3;
    c.sensor2Type = 2;
    RecorderSession session(c);
    if (const SessionResult r = session.open(); !r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.reason));
        return 1;
    }

    // The window's reads: the same exchanges with their fixed waits.
    const double windowMs = msOf([&] {
        const auto scope = session.link().beginCommand(QStringLiteral("bench"));
        DeviceService device(session.link(), Station::of(std::uint8_t(c.station)));
        return device.counters().complete() && device.interval().status.complete();
    });
    Counters counters;
    std::optional<int> interval;
    const double toolMs =
        msOf([&] { return readCounters(session, &counters).ok() && readInterval(session, &interval).ok(); });
    if (windowMs < 0 || toolMs < 0) {
        std::fprintf(stderr, "the start-up reads failed\n");
        return 1;
    }
    const LineTiming line{baud};
    // Count (1 register), pointer (2) and interval (1): three exchanges on the line.
    const double startLineMs = line.exchangeMs(1) * 2 + line.exchangeMs(2);
    std::printf("start at %d bit/s: window commands %.1f ms, tool reads %.1f ms (line %.1f ms)\n", baud,
                windowMs, toolMs, startLineMs);

    Output out(false);
    MemoryRead read;
    const double memoryMs = msOf([&] { return readRecordMemory(session, counters, out, &read).ok(); });
    const FastReadPlan plan = FastReadPlan::make(counters.pointer, FastReadSettings{}.blockRegisters);
    const double memoryLineMs = double(plan.blocks) * line.exchangeMs(plan.blockRegisters);
    const double totalMs = toolMs + memoryMs;
    std::printf("full memory at %d bit/s: %d blocks, %lld bytes in %.2f s (line %.2f s, %+.1f %%); with the "
                "start %.2f s (line %.2f s, %+.1f %%); failed blocks %lld\n",
                baud, read.blocks, static_cast<long long>(read.bytes), memoryMs / 1000, memoryLineMs / 1000,
                100 * (memoryMs / memoryLineMs - 1), totalMs / 1000, (memoryLineMs + startLineMs) / 1000,
                100 * (totalMs / (memoryLineMs + startLineMs) - 1),
                static_cast<long long>(read.failedBlocks.size()));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.*.debug=false\nkt.*.info=false"));
    return run(argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 115200);
}
