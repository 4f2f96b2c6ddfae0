#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace kt {

// Modbus TCP as a gateway speaks it: a 7-byte MBAP header (transaction id, protocol 0, the length of what
// follows, the unit id) and the PDU, without a CRC. The recorder behind the gateway sees the RTU frame of
// the unit id and the PDU with its CRC.
struct MbapRequest {
    std::uint16_t transaction = 0;
    QByteArray rtuFrame; // unit id, PDU, CRC (low byte first)
};

// Takes one request off the front of the buffer once it is whole. Nothing while it is not; a header that
// cannot start a request (protocol not 0, length 0 or over 254) drops the buffer, as a gateway closes such
// a connection's stream.
std::optional<MbapRequest> takeMbapRequest(QByteArray& buffer, bool* garbled);

// The MBAP frame of an RTU reply: nothing when the reply is too short or its CRC does not hold (a gateway
// passes no broken reply on; the client's wait runs out).
std::optional<QByteArray> mbapReply(std::uint16_t transaction, QByteArrayView rtuReply);

} // namespace kt
