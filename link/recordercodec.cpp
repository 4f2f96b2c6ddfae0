/*
 * Decodes the recorder's BCD clock and record times in two stages: bcdValues turns the bytes into
 * plain numbers, then QDate and QTime decide whether these form a real date and time. A failure at
 * either stage gives nothing, so callers never get a partly decoded time.
 */
#include "link/recordercodec.h"

#include <array>

namespace kt {

namespace {
constexpr qsizetype kClockBytes = 8;
constexpr qsizetype kWeekdayByte = 4;
constexpr qsizetype kRecordTimeBytes = 6;
constexpr int kRecordCentury = 2000;

// The BCD values of the first N bytes, or nothing when one is not BCD.
template <std::size_t N> std::optional<std::array<int, N>> bcdValues(QByteArrayView bytes) {
    // Only too few bytes are refused; bytes beyond N are ignored.
    if (bytes.size() < qsizetype(N))
        return std::nullopt;
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = bcdValue(std::uint8_t(bytes[qsizetype(i)]));
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    return values;
}
} // namespace

std::optional<QDateTime> clockTimeOf(QByteArrayView registers) {
    if (registers.size() < kClockBytes)
        return std::nullopt;
    // The weekday (byte 4) is no part of the date: a stopped clock may hold any value there.
    QByteArray dateBytes = registers.first(kClockBytes).toByteArray();
    // This must come before decoding, since a single byte that is not BCD makes bcdValues refuse
    // the whole clock. The seven bytes left match the names bound below: 30 15 24 08 03 20 25 is
    // 2025-03-24 08:30:15.
    dateBytes.remove(kWeekdayByte, 1);
    const auto v = bcdValues<kClockBytes - 1>(dateBytes);
    if (!v)
        return std::nullopt;
    const auto& [minute, second, day, hour, month, century, year] = *v;
    const QDate date(century * 100 + year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<std::int64_t> recordTimeOf(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // UTC has no daylight-saving jumps, so the result does not depend on this computer's zone:
    // 2000-01-01 00:00:00 gives 946684800.
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

std::optional<std::int64_t> recordTimeOf(QByteArrayView timeBytes) {
    const auto v = bcdValues<kRecordTimeBytes>(timeBytes);
    if (!v)
        return std::nullopt;
    const auto& [year, month, day, hour, minute, second] = *v;
    return recordTimeOf(kRecordCentury + year, month, day, hour, minute, second);
}

} // namespace kt
