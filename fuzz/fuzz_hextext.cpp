// The text forms of frames and the CRC check that the replies of the recorder go through.
#include "fuzz/fuzzsupport.h"
#include "link/crc16.h"
#include "link/hextext.h"

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray frame(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype n = frame.size();

    const QString shown = ShowHex(frame);
    require(shown.size() == 3 * n, "frame text: three characters per byte");
    require(requestTextOf(frame).size() == 3 * n, "request text: three characters per byte");
    const QString dataText = ShowModbusDateHex(frame);
    // Three bytes stand before the data and two CRC bytes after it, so a frame of 8 bytes shows 3
    // data bytes in 9 characters. Below 6 bytes there is no data to show. The offset 9 in the next
    // check is those three leading bytes at three characters each.
    require(dataText.size() == (n < 6 ? 0 : 3 * (n - 5)), "data text: the bytes between count and CRC");
    if (n >= 6)
        require(shown.mid(9, 3 * (n - 5)) == dataText, "data text is the middle of the frame text");

    const bool valid = hasValidCrc(frame);
    if (n < 3) {
        require(!valid, "a frame of fewer than three bytes has no valid CRC");
    } else {
        // The second argument is the index of the last byte covered, not a length: for n = 3 it is
        // 0 and one byte is summed. The CRC follows low byte first.
        const auto crc = Crc16(frame, int(n - 3));
        const bool matches =
            std::uint8_t(frame[n - 2]) == crc.crcLow && std::uint8_t(frame[n - 1]) == crc.crcHigh;
        require(valid == matches, "hasValidCrc agrees with Crc16 over all bytes but the last two");
    }
    // An empty frame is left out; one byte plus its CRC makes three, the shortest frame that can
    // check.
    if (n >= 1) {
        QByteArray sealed = frame;
        appendCrc(sealed);
        require(hasValidCrc(sealed), "a frame with its CRC appended checks");
    }
    return 0;
}
