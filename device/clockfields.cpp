/*
 * Converts between the recorder's BCD clock registers and PC dates, and works out when a clock
 * write has to start. Reading picks bytes by position from a reply that may be cut short; writing
 * builds the seven bytes in the same field order.
 */
#include "device/clockfields.h"

#include "link/registermap.h"

namespace kt {

namespace {
// Reply byte of each of the seven: registers 28 to 31 hold minute|second, day|hour, weekday|month,
// century|year.
constexpr std::array<int, 7> kReplyByte{4, 3, 6, 7, 5, 8, 10};

// 0 to 99 as its two BCD digits.
std::uint8_t bcdOf(int value) {
    return std::uint8_t((value / 10) << 4 | value % 10);
}
} // namespace

std::array<std::optional<std::uint8_t>, 7> clockReplyBytes(const QByteArray& reply) {
    std::array<std::optional<std::uint8_t>, 7> bytes;
    if (reply.size() < 2 || reply.at(1) != function::ReadHoldingRegisters)
        return bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A reply cut to 10 bytes lacks only the year, which is byte 10; byte 9, the century, is
        // not used.
        if (kReplyByte[i] < reply.size())
            bytes[i] = std::uint8_t(reply.at(kReplyByte[i]));
    }
    return bytes;
}

// Sunday's 7 becomes 0 and then 1, while Saturday's 6 becomes 7.
int recorderWeekday(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7.
    return date.dayOfWeek() % 7 + 1;
}

std::optional<std::array<std::uint8_t, 7>> clockBytesFor(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    // Two year digits carry no century; an invalid date has year 0 and is refused here too.
    if (d.year() < 2000 || d.year() > 2099)
        return std::nullopt;
    return std::array<std::uint8_t, 7>{bcdOf(t.second()),         bcdOf(t.minute()), bcdOf(t.hour()),
                                       bcdOf(recorderWeekday(d)), bcdOf(d.day()),    bcdOf(d.month()),
                                       bcdOf(d.year() - 2000)};
}

ClockSync clockSyncFor(const QDateTime& now) {
    const QDateTime due = now.addMSecs(kClockCoilLeadMs);
    const int msec = due.time().msec();
    const QDateTime target = msec == 0 ? due : due.addMSecs(1000 - msec);
    // From 08:30:00.250 the coil is due at 08:30:04.250, the target is 08:30:05 and the pause 750
    // ms; the pause stays within 0 to 999.
    return {target, now.msecsTo(target) - kClockCoilLeadMs};
}

} // namespace kt
