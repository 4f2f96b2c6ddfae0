// Replies of any bytes to the bus scan: whatever comes back, the scan asks each station once, finds only
// stations it asked, reads whole request frames onto the line, ends, and leaves the port free.
#include "device/busscan.h"
#include "fuzz/fuzzsupport.h"
#include "link/link.h"
#include "tests/support/fakeserialport.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    enableClockWarp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CommandBench bench;
    BusScan::Options options;
    options.from = input.ConsumeIntegralInRange<int>(1, 247);
    options.to = std::min(247, options.from + input.ConsumeIntegralInRange<int>(0, 4));
    options.baud = input.PickValueInArray({1200, 9600, 19200, 115200});
    if (input.ConsumeBool())
        options.timeoutMs = input.ConsumeIntegralInRange<int>(1, BusScan::kLongestTimeoutMs);
    // Up to three replies a station (counters, interval, clock), each of any bytes.
    for (int i = 0; i < 15 && input.remaining_bytes() > 0; ++i)
        bench.port->queueReply(QByteArray::fromStdString(input.ConsumeRandomLengthString(40)));

    const BusScanResult result = BusScan(*bench.link).run(options);
    const int stations = options.to - options.from + 1;
    require(result.asked == stations, "every station is asked once");
    require(result.found.size() <= stations, "no station is found twice");
    for (const FoundStation& f : result.found) {
        require(f.station >= options.from && f.station <= options.to, "only stations asked are found");
        require(f.records >= 0 && f.records <= 0xFFFF, "the count is one register");
        require(f.pointer >= 0 && f.pointer <= 0xFFFFFFFFLL, "the pointer is two registers");
        require(!f.intervalSeconds || *f.intervalSeconds >= 0, "an interval is never negative");
    }
    require(!bench.link->busy(), "the scan ended and left the port free");
    for (const QByteArray& frame : bench.port->written())
        require(frame.size() == 8, "each request is a whole read frame");
    return 0;
}
