#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace kt {

// CRC-16/MODBUS: polynomial 0xA001 (reflected 0x8005), start 0xFFFF. On the wire the low byte
// comes first.
struct Crc {
    std::uint8_t crcLow;
    std::uint8_t crcHigh;
    std::uint16_t value() const { return std::uint16_t(crcHigh << 8 | crcLow); }
};

[[nodiscard]] std::uint16_t crc16(QByteArrayView bytes);

// The CRC over the bytes at indices 0 to j inclusive (all bytes when j is beyond the end).
Crc Crc16(const QByteArray& cmdstring, int j);

// Appends the CRC over everything in the frame, low byte first.
void appendCrc(QByteArray& frame);

// Whether the last two bytes are the CRC of everything before them.
bool hasValidCrc(QByteArrayView frame);

} // namespace kt
