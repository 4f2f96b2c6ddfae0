// The interval read's reply ("读参数"): bytes 3 and 4 become txtRecInt when the function byte is 3.
#include "app/mainmodel.h"
#include "app/recordinginterval.h"
#include "fuzz/fuzzsupport.h"
#include "link/hextext.h"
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
    RecordingInterval interval(model, *bench.link, *bench.recorder);
    // The reply must be queued before the click, because the checks right after it expect the
    // whole exchange to be over.
    bench.port->queueReply(reply);
    interval.cmdReadInterv_Click();

    // Exactly one request whatever came back: an empty or damaged reply must not cause a second
    // one.
    require(bench.port->written().size() == 1, "one request sent");
    require(model.text("txtState") == ShowHex(reply), "txtState shows the reply");
    bool ok = false;
    const int shown = model.text("txtRecInt").toInt(&ok);
    // This must hold for replies that are too short or carry another function byte as well, so
    // such a reply may not leave the field empty or negative.
    require(ok && shown >= 0 && shown <= 32767, "txtRecInt holds an interval of 0 to 32767");
    return 0;
}
