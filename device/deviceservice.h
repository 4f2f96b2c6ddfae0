#pragma once

#include "link/link.h"
#include "link/station.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kt {

// How one exchange of an operation went: whether it went out, and what came back.
struct DeviceStatus {
    Link::Result::Outcome outcome = Link::Result::Outcome::NotSent;
    ReplyStatus reply = ReplyStatus::Missing; // when the outcome is Replied

    static DeviceStatus of(const Link::Result& result) { return {result.outcome, result.status}; }
    bool sent() const { return outcome == Link::Result::Outcome::Interrupted || replied(); }
    bool replied() const { return outcome == Link::Result::Outcome::Replied; }
    // Replied with a whole, well-formed reply of the station.
    bool complete() const { return replied() && reply == ReplyStatus::Complete; }
};

// Record count (register 38) and record pointer (first of registers 39 and 40). A value is there when its
// reply brought its two bytes, whatever else the reply holds; the statuses say whether it was complete. The
// pointer is only asked for when the count request went out.
struct RecordCounters {
    DeviceStatus countStatus;
    std::optional<int> records;
    DeviceStatus pointerStatus;
    std::optional<int> pointer;
    bool complete() const { return countStatus.complete() && pointerStatus.complete(); }
};

// The clock registers 28 to 31: the reply as it came (for the operator's view of the BCD bytes), and the
// date and time they hold, if any.
struct RecorderClock {
    DeviceStatus status;
    QByteArray reply;
    std::optional<QDateTime> time;
};

// The recording interval in seconds; nothing when the reply brought no interval.
struct RecordingIntervalValue {
    DeviceStatus status;
    std::optional<int> seconds;
};

// A live request's reply as it came, and the signed readings of the registers that arrived (at most the
// count asked for).
struct LiveValues {
    DeviceStatus status;
    QByteArray reply;
    QVector<std::int32_t> readings;
};

// The recorder's clock in a clock read reply (function 03, registers 28 to 31); nothing when the reply is
// short, not a clock reply or holds no valid date and time.
std::optional<QDateTime> recorderTimeOf(const QByteArray& reply);

// The interval of a read reply: bytes 3 (high) and 4 (low) when the function byte is 3. A value of 32768
// or more is not an interval and gives nothing.
[[nodiscard]] std::optional<int> intervalOfReply(const QByteArray& reply);

// The recorder's operations on one link and one station. Every operation is one or more exchanges inside the
// caller's command scope, with the recorder's own fixed waits; it returns what the recorder answered and how.
// The service holds no state of its own: several services on several links work side by side.
class DeviceService {
public:
    // How the reads (counters, clock, interval) wait: the window's fixed waits, or ending as soon as the
    // reply is whole, the fixed wait then being the time-out. Writes and live reads always keep their waits.
    enum class Reads { FixedWaits, EndWhenWhole };

    DeviceService(Link& link, Station station, Reads reads = Reads::FixedWaits)
        : m_link(link)
        , m_station(std::move(station))
        , m_reads(reads) {}

    // "读记录信息": count, then pointer.
    RecordCounters counters();
    RecorderClock clock();
    // The seven BCD bytes second, minute, hour, weekday, day, month, year (within 2000 to 2099): the four
    // clock registers from the last, a pause after each, then the coil that makes the recorder take them.
    // Stops (Interrupted) when a pause is cut short.
    DeviceStatus setClock(const std::array<std::uint8_t, 7>& bcd);
    RecordingIntervalValue interval();
    // The interval register's two bytes as they go out.
    DeviceStatus setInterval(std::uint8_t high, std::uint8_t low);
    // Any read request (function, first register, count) with the live reading's two waits; `halfway` runs
    // between them.
    LiveValues live(std::uint8_t function, std::uint16_t start, std::uint8_t count,
                    const std::function<void()>& halfway = {});
    // Record count to 0 and the coil that confirms it; pointer to 0; one record stored now.
    DeviceStatus clearCount();
    DeviceStatus clearPointer();
    DeviceStatus storeNow();

private:
    Link::Result read(std::uint16_t start, std::uint16_t count, std::int32_t waitMs);

    Link& m_link;
    const Station m_station;
    const Reads m_reads;
};

} // namespace kt
