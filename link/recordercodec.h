#pragma once

#include <QByteArrayView>
#include <QDateTime>

#include <cstdint>
#include <optional>

namespace kt {

// The recorder's encodings, beside its register map: BCD bytes, its clock (with the century register), the
// time of a stored record (two-digit year in this century), readings with their sign, 16-bit words.

// The value of one BCD byte, or nothing when a digit is above 9.
constexpr std::optional<int> bcdValue(std::uint8_t byte) {
    if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
        return std::nullopt;
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// The register at `at` of a reply's data, high byte first; the bytes are there (checked by the caller).
constexpr std::uint16_t wordAt(QByteArrayView data, qsizetype at) {
    return std::uint16_t(std::uint8_t(data[at]) * 256 + std::uint8_t(data[at + 1]));
}

// The clock registers read from 28 (eight data bytes: minute, second, day, hour, weekday, month, century,
// year, all BCD) as a date and time of this computer's zone; nothing for fewer bytes, a byte that is not BCD
// or a date or time that does not exist. The weekday is not checked.
std::optional<QDateTime> clockTimeOf(QByteArrayView registers);

// A stored record's six time bytes (year within 2000 to 2099, month, day, hour, minute, second, all BCD) as
// seconds since 1970 on the recorder's own clock (taken as UTC); nothing when they are not a date and time.
std::optional<std::int64_t> recordTimeOf(QByteArrayView timeBytes);
// The same from the six values already taken from their BCD bytes.
std::optional<std::int64_t> recordTimeOf(int year, int month, int day, int hour, int minute, int second);

// A raw 16-bit reading as a signed value: 65535 (no sensor) reads as 0, and values above 40000 are negative
// (raw − 65536); 32768 to 40000 stay positive.
constexpr std::int32_t signedReading(std::uint16_t raw) {
    if (raw == 0xFFFF)
        return 0;
    if (raw > 40000)
        return std::int32_t(raw) - 65536;
    return raw;
}

// A stored record's value from its high and low byte (high byte first), in hundredths: a high byte above 48
// makes it negative (word − 65536), so FF FF reads as −1. The "bytes" of a typed raw text may exceed 255.
constexpr double recordHundredths(std::uint64_t high, std::uint64_t low) {
    const double word = double(high) * 256.0 + double(low);
    return high > 48 ? word - 65536.0 : word;
}

// The recording interval register: seconds, or nothing for 32768 and more, which is no interval.
constexpr std::optional<int> intervalOf(std::uint16_t raw) {
    if (raw >= 0x8000)
        return std::nullopt;
    return raw;
}

} // namespace kt
