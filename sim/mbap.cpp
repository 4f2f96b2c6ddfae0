/*
 * Converts between Modbus TCP frames and the RTU frames a recorder handles. Requests lose their
 * header and gain a CRC; replies have their CRC checked and removed and get a header with the
 * request's transaction id.
 */
#include "sim/mbap.h"

#include "sim/modbuscrc.h"

namespace kt {

namespace {
std::uint16_t word(QByteArrayView bytes, qsizetype at) {
    // The unsigned casts keep a byte above 0x7F from spreading its sign into the high byte.
    return std::uint16_t(std::uint8_t(bytes[at]) << 8 | std::uint8_t(bytes[at + 1]));
}

void appendWord(QByteArray& bytes, std::uint16_t value) {
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}
} // namespace

std::optional<MbapRequest> takeMbapRequest(QByteArray& buffer, bool* garbled) {
    *garbled = false;
    if (buffer.size() < 7)
        return std::nullopt;
    const std::uint16_t length = word(buffer, 4);
    // The length counts the unit id and at least a function code, hence 2 as the minimum.
    if (word(buffer, 2) != 0 || length < 2 || length > 254) {
        *garbled = true;
        buffer.clear();
        return std::nullopt;
    }
    // Six bytes come before those counted: length 6 makes a frame of 12.
    if (buffer.size() < 6 + length)
        return std::nullopt;
    MbapRequest request;
    request.transaction = word(buffer, 0);
    request.rtuFrame = buffer.mid(6, length);
    appendModbusCrc(request.rtuFrame);
    // Bytes of a following request stay in the buffer for the next call.
    buffer.remove(0, 6 + length);
    return request;
}

std::optional<QByteArray> mbapReply(std::uint16_t transaction, QByteArrayView rtuReply) {
    if (rtuReply.size() < 4 || !endsInModbusCrc(rtuReply))
        return std::nullopt;
    const QByteArrayView body = rtuReply.first(rtuReply.size() - 2);
    QByteArray frame;
    appendWord(frame, transaction);
    appendWord(frame, 0);
    appendWord(frame, std::uint16_t(body.size()));
    frame.append(body);
    return frame;
}

} // namespace kt
