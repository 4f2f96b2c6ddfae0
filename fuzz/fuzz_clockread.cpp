// The clock read's reply ("读时钟"): whatever arrives fills the clock fields by byte position.
#include "app/deviceclock.h"
#include "app/mainmodel.h"
#include "fuzz/fuzzsupport.h"
#include "link/hextext.h"
#include "model/programenvironment.h"
#include "tests/support/fakeserialport.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    enableClockWarp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    CommandBench bench;
    MainModel& model = *bench.model;
    const ProgramEnvironment env{fuzzProgramDir().path()};
    DeviceClock clock(model, *bench.link, env, *bench.recorder);
    bench.port->queueReply(reply);
    clock.cmdTimeRead_Click();

    require(bench.port->written().size() == 1, "one request sent");
    require(model.text("txtState") == ShowHex(reply), "txtState shows the reply");
    for (int i = 0; i <= 6; ++i) {
        const QString field = model.text(FieldArray("txtTime").at(i));
        require(field.size() <= 2, "a clock field holds at most two hexadecimal digits");
    }
    // The clock fields take what the write understands only when they are BCD; the write checks that.
    return 0;
}
