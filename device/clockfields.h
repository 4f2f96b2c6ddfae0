#pragma once

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <cstdint>
#include <optional>

namespace kt {

// The recorder's clock as seven BCD bytes in the order second, minute, hour, weekday (1 = Sunday), day,
// month, year within the century: what a clock read reply holds and what DeviceService::setClock takes.

// The seven bytes of a clock read reply (function 03, registers 28 to 31: minute|second, day|hour,
// weekday|month, century|year), each as it came; nothing for a byte that did not arrive, and nothing at all
// for a reply whose function byte is not 3.
[[nodiscard]] std::array<std::optional<std::uint8_t>, 7> clockReplyBytes(const QByteArray& reply);

// The recorder's weekday of a date: Sunday is 1, Saturday 7.
[[nodiscard]] int recorderWeekday(const QDate& date);

// The seven bytes for a PC date and time; nothing outside the years 2000 to 2099, which the recorder cannot
// hold.
[[nodiscard]] std::optional<std::array<std::uint8_t, 7>> clockBytesFor(const QDateTime& time);

// Setting the clock from this computer: the four register writes of setClock take 4 s (each waits 500 ms for
// its reply, then 500 ms more) before the coil makes the recorder take the time written. The time to write
// is the first whole second at least that far ahead, and the write starts `pauseMs` from now so that its
// coil goes out on it.
struct ClockSync {
    QDateTime target;
    qint64 pauseMs = 0;
};
constexpr qint64 kClockCoilLeadMs = 4000;
[[nodiscard]] ClockSync clockSyncFor(const QDateTime& now);

} // namespace kt
