// Replies to the write commands: "写时钟" (seven register writes and a coil), "写参数", "清指针",
// "清条数" and "手动记录". The replies are shown and never examined; whatever comes back, each command sends
// its requests, ends, and leaves the port free.
#include "app/deviceclock.h"
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "app/recordinginterval.h"
#include "fuzz/fuzzsupport.h"
#include "link/link.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "tests/support/fakeserialport.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    enableClockWarp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int command = input.ConsumeIntegralInRange<int>(0, 4);
    const QString interval = QString::number(input.ConsumeIntegralInRange<int>(-2, 10001));
    CommandBench bench;
    MainModel& model = *bench.model;
    const ProgramEnvironment env{fuzzProgramDir().path()};
    DeviceClock clock(model, *bench.link, env, *bench.recorder);
    RecordingInterval recording(model, *bench.link, *bench.recorder);
    const ChannelSetup channels;
    RecordCommands records(model, *bench.link, env, channels, *bench.recorder);
    // Up to ten replies of any bytes, one per request the commands may send.
    for (int i = 0; i < 10 && input.remaining_bytes() > 0; ++i)
        bench.port->queueReply(QByteArray::fromStdString(input.ConsumeRandomLengthString(300)));

    switch (command) {
    case 0:
        clock.cmdCurrent_Click();
        clock.cmdTimeWrite_Click();
        break;
    case 1:
        model.setText("txtRecInt", interval);
        recording.cmdSetRecInt_Click();
        break;
    case 2:
        records.cmdWriteREC_Click();
        break;
    case 3:
        records.cmdClearRecCount_Click();
        break;
    default:
        records.Command1_Click();
        break;
    }
    require(!bench.link->busy(), "the command ended and left the port free");
    require(bench.port->written().size() <= 10, "a write command sends a handful of requests");
    for (const QByteArray& frame : bench.port->written())
        require(frame.size() >= 8 && frame.size() <= 9 + 2 * 255, "each request is a whole frame");
    return 0;
}
