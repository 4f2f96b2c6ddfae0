// The live reading's reply ("单次"): the bytes the recorder sends back, decoded by DoData into the value
// fields, with the register count and the channels' divisors as the operator and the settings left them.
#include "app/livereading.h"
#include "app/mainmodel.h"
#include "fuzz/fuzzsupport.h"
#include "link/hextext.h"
#include "model/measurementtypes.h"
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
    MainModel& model = *bench.model;
    ChannelSetup channels;
    channels.divisors[0] = input.PickValueInArray<qint16>({0, 1, 100, 1000, -1, 32767, -32768});
    channels.divisors[1] = input.ConsumeIntegral<qint16>();
    model.setText("txtDataLength", QString::fromStdString(input.ConsumeRandomLengthString(8)));
    const QByteArray reply = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    LiveReading live(model, *bench.link, channels);
    bench.port->queueReply(reply);
    live.comDoOnce_Click();

    if (!bench.port->written().isEmpty()) {
        require(model.text("txtState") == ShowHex(reply), "txtState shows the reply");
        require(model.text("lblCounter") == QStringLiteral("1"), "one request counted");
    }
    return 0;
}
