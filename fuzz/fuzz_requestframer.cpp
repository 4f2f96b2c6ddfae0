// The simulator's request framer on any byte stream from the master, cut into any pieces: every frame it
// returns is a whole request with a valid CRC, and no byte is lost or made up.
#include "fuzz/fuzzsupport.h"
#include "sim/modbuscrc.h"
#include "sim/requestframer.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    RequestFramer framer;
    qsizetype fed = 0;
    qsizetype framed = 0;
    while (input.remaining_bytes() > 0) {
        const std::size_t piece = input.ConsumeIntegralInRange<std::size_t>(0, 64);
        const bool silence = input.ConsumeBool();
        const QByteArray bytes = QByteArray::fromStdString(input.ConsumeBytesAsString(piece));
        fed += bytes.size();
        for (const QByteArray& frame : framer.feed(bytes)) {
            const auto length = RequestFramer::requestLength(frame);
            require(length && *length == frame.size(), "a frame has the length of its request");
            require(frame.size() >= 4, "a frame holds at least station, function and CRC");
            require(endsInModbusCrc(frame), "a frame's CRC holds");
            framed += frame.size();
        }
        if (silence)
            framed += framer.silence().size();
        require(!silence || !framer.hasPartial(), "silence empties the buffer");
    }
    framed += framer.silence().size();
    require(framed + framer.droppedBytes() == fed, "every byte is framed or dropped, once");
    return 0;
}
