// Modbus TCP replies as a gateway's stream brings them, in pieces of any size: the framing takes whole
// frames off the front, keeps what is not whole yet, drops a stream that cannot be Modbus TCP, and never
// gives more RTU bytes than the frames it took.
#include "fuzz/fuzzsupport.h"
#include "link/networkline.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::optional<std::uint16_t> transaction =
        input.ConsumeBool() ? std::optional<std::uint16_t>(input.ConsumeIntegral<std::uint16_t>())
                            : std::nullopt;
    QByteArray buffer;
    QByteArray rtu;
    while (input.remaining_bytes() > 0) {
        buffer += QByteArray::fromStdString(input.ConsumeRandomLengthString(300));
        const qsizetype bufferBefore = buffer.size();
        const qsizetype rtuBefore = rtu.size();
        const bool framed = NetworkLine::takeMbapReplies(buffer, transaction, &rtu);
        require(framed || buffer.isEmpty(), "a stream that is not Modbus TCP is dropped whole");
        require(framed || rtu.size() == rtuBefore || bufferBefore > buffer.size(),
                "frames come from taken bytes");
        require(buffer.size() <= bufferBefore, "the buffer only shrinks");
        // Each frame of 6 + n bytes gives at most n + 2 (unit id, PDU and CRC): never more than was taken.
        require(rtu.size() - rtuBefore <= bufferBefore - buffer.size(), "no RTU byte without its frame");
        require(transaction || rtu.size() == rtuBefore, "no reply is passed on while none is awaited");
        require(buffer.size() < 6 + 255, "a whole frame is never left behind");
    }
    return 0;
}
