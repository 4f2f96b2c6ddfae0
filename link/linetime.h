#pragma once

#include <QString>

#include <cstdint>

namespace kt {

// The silence Modbus RTU keeps between two frames: 3.5 characters of 10 bits at the line's speed, in whole
// microseconds rounded up, and a fixed 1750 us above 19200 bit/s.
[[nodiscard]] std::int32_t silentIntervalUs(int baud);

// The speed of port settings such as "9600,N,8,1"; 9600 when the text names none.
[[nodiscard]] int baudOfSettings(const QString& settings);

} // namespace kt
