#pragma once

#include <QByteArray>

#include <cstdint>

namespace kt {

// Request frames, each ending in its CRC (low byte first).

// Functions 03 and 04: station, function, address high and low, count high and low, CRC. 8 bytes.
QByteArray readFrame(std::uint8_t station, std::uint8_t function, std::uint8_t b2, std::uint8_t b3,
                     std::uint8_t b4, std::uint8_t b5);

// Function 06: one holding register. 8 bytes.
QByteArray writeRegisterFrame(std::uint8_t station, std::uint8_t addressHigh, std::uint8_t addressLow,
                              std::uint8_t valueHigh, std::uint8_t valueLow);

// Function 05: one coil, FF 00 for on and 00 00 for off. 8 bytes.
QByteArray writeCoilFrame(std::uint8_t station, std::uint8_t addressHigh, std::uint8_t addressLow, bool on);

// Function 16: consecutive holding registers, 9 + 2n bytes. dataBytes holds 2n bytes, high byte first.
QByteArray writeRegistersFrame(std::uint8_t station, int startRegister, int regCount,
                               const QByteArray& dataBytes);

} // namespace kt
