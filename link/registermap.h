#pragma once

#include <cstdint>

namespace kt {

// The recorder's Modbus map: function codes, registers, coils, the limits of a request and the sizes of a
// reply and of a stored record.

namespace function {
constexpr std::uint8_t ReadHoldingRegisters = 0x03;
constexpr std::uint8_t ReadInputRegisters = 0x04; // the record memory, addressed in bytes
constexpr std::uint8_t WriteCoil = 0x05;
constexpr std::uint8_t WriteRegister = 0x06;
constexpr std::uint8_t WriteRegisters = 0x10;
// Set in the function byte of an exception reply.
constexpr std::uint8_t ExceptionFlag = 0x80;
} // namespace function

namespace reg {
// Clock, two BCD values per register: read from 28 to 31, written to 34 to 37. The first register of
// each holds minute|second, then day|hour, weekday|month, century|year.
constexpr std::uint16_t ClockRead = 28;
constexpr std::uint16_t ClockWrite = 34;
constexpr std::uint16_t ClockRegisters = 4;
constexpr std::uint16_t RecordCount = 38;
// The record pointer in bytes, in the first of two registers.
constexpr std::uint16_t RecordPointer = 39;
constexpr std::uint16_t RecordPointerRegisters = 2;
// Recording interval in seconds.
constexpr std::uint16_t Interval = 45;
} // namespace reg

namespace coil {
constexpr std::uint16_t StoreRecord = 0;
// Switched on after the record count is cleared.
constexpr std::uint16_t RecordCountCleared = 3;
// Switched on after the clock is written.
constexpr std::uint16_t ClockWritten = 8;
} // namespace coil

// Modbus limits of one request.
constexpr int kMaxWriteRegisters = 123;
constexpr int kMaxReadRegisters = 125;
// Record-memory byte addresses travel in two bytes.
constexpr std::int64_t kHighestByteAddress = 0xFFFF;

// Station, function, byte count, two bytes per register, CRC.
constexpr int readReplyLength(int registerCount) {
    return 2 * registerCount + 5;
}
// The echo of a single write, and the reply to a several-register write: six bytes and the CRC.
constexpr int kWriteReplyLength = 8;
// Station, function | 0x80, exception code, CRC.
constexpr int kExceptionReplyLength = 5;

// A stored record: marker bytes 5B 5D, six BCD date and time bytes, one 16-bit value per channel.
constexpr int recordBytes(int channelCount) {
    return channelCount * 2 + 8;
}
constexpr int kRecordsPerPage = 10;

constexpr int pageBytes(int channelCount) {
    return kRecordsPerPage * recordBytes(channelCount);
}

} // namespace kt
