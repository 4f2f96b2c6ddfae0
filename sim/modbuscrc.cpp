/*
 * Computes, appends and checks the Modbus CRC, which travels low byte first.
 */
#include "sim/modbuscrc.h"

namespace kt {

std::uint16_t modbusCrc(QByteArrayView bytes) {
    std::uint16_t r = 0xFFFF;
    for (const char c : bytes) {
        r ^= std::uint8_t(c);
        // Bits are taken lowest first, so the register shifts right and uses the polynomial in its
        // reversed form, 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? std::uint16_t((r >> 1) ^ 0xA001) : std::uint16_t(r >> 1);
    }
    return r;
}

void appendModbusCrc(QByteArray& frame) {
    const std::uint16_t r = modbusCrc(frame);
    frame.append(char(r & 0xFF));
    frame.append(char(r >> 8));
}

bool endsInModbusCrc(QByteArrayView frame) {
    // One byte of content and two of CRC are the minimum.
    if (frame.size() < 3)
        return false;
    const std::uint16_t r = modbusCrc(frame.first(frame.size() - 2));
    return std::uint8_t(frame[frame.size() - 2]) == (r & 0xFF) &&
           std::uint8_t(frame[frame.size() - 1]) == (r >> 8);
}

} // namespace kt
