/*
 * Turns each recorder operation into register reads, register writes or coil writes on one link,
 * and returns the exchange's status with whatever values the reply holds. Counters, clock and
 * interval go through read(), which applies the service's wait mode; live() builds its own
 * exchange with two waits. Values are taken by byte position once their bytes are there, so a
 * value can accompany a status that is not complete. setClock() and clearCount() write registers
 * first and end with a coil.
 */
#include "device/deviceservice.h"

#include "link/recordercodec.h"
#include "link/registermap.h"
#include "link/writes.h"

namespace kt {

namespace {
constexpr std::int32_t kCountReadWaitMs = 200;
constexpr std::int32_t kPointerReadWaitMs = 400;
constexpr std::int32_t kClockReadWaitMs = 200;
constexpr std::int32_t kIntervalReadWaitMs = 200;
// After each clock register write's own wait.
constexpr std::int32_t kClockWritePauseMs = 500;
// The high byte of the year register: the century, written as BCD 20.
constexpr int kCentury = 0x20;
constexpr std::int32_t kLiveFirstWaitMs = 100;
constexpr std::int32_t kLiveSecondWaitMs = 100;

// The first register of a read reply (bytes 3 and 4, high byte first), when those bytes arrived.
std::optional<int> firstRegister(const QByteArray& reply) {
    // Three header bytes and one register make 5; the CRC need not have arrived.
    if (reply.size() < 5)
        return std::nullopt;
    return wordAt(reply, 3);
}
} // namespace

std::optional<QDateTime> recorderTimeOf(const QByteArray& reply) {
    // Three header bytes and the eight bytes of the four clock registers make 11, so a reply
    // without its CRC still gives a time.
    if (reply.size() < 11 || reply.at(1) != function::ReadHoldingRegisters)
        return std::nullopt;
    return clockTimeOf(QByteArrayView(reply).sliced(3));
}

std::optional<int> intervalOfReply(const QByteArray& reply) {
    if (reply.size() < 5 || reply.at(1) != function::ReadHoldingRegisters)
        return std::nullopt;
    return intervalOf(wordAt(reply, 3));
}

Link::Result DeviceService::read(std::uint16_t start, std::uint16_t count, std::int32_t waitMs) {
    Link::Exchange exchange{Request::read(function::ReadHoldingRegisters, start, count), waitMs, true};
    exchange.station = m_station;
    // With FixedWaits the whole of waitMs passes even after a complete reply; otherwise waitMs is
    // only the upper limit.
    exchange.endsWhenComplete = m_reads == Reads::EndWhenWhole;
    return m_link.exchange(exchange);
}

RecordCounters DeviceService::counters() {
    RecordCounters out;
    const Link::Result count = read(reg::RecordCount, 1, kCountReadWaitMs);
    out.countStatus = DeviceStatus::of(count);
    if (count.replied())
        out.records = firstRegister(count.reply);
    // If the count request never went out, the pointer is not tried and its status keeps the
    // default NotSent.
    if (!count.sent())
        return out;
    const Link::Result pointer = read(reg::RecordPointer, reg::RecordPointerRegisters, kPointerReadWaitMs);
    out.pointerStatus = DeviceStatus::of(pointer);
    if (pointer.replied())
        out.pointer = firstRegister(pointer.reply);
    return out;
}

RecorderClock DeviceService::clock() {
    const Link::Result result = read(reg::ClockRead, reg::ClockRegisters, kClockReadWaitMs);
    // The raw reply is kept even when no valid time can be read from it.
    RecorderClock out{DeviceStatus::of(result), result.reply, std::nullopt};
    if (result.replied())
        out.time = recorderTimeOf(result.reply);
    return out;
}

// For 2024 the first write carries 0x20 and 0x24. The bytes must already be BCD and in range, as
// clockBytesFor() makes them; nothing is checked here.
DeviceStatus DeviceService::setClock(const std::array<std::uint8_t, 7>& b) {
    // The last register first: century|year, weekday|month, day|hour, minute|second.
    const std::array<std::array<int, 3>, 4> writes{{
        {reg::ClockWrite + 3, kCentury, b[6]},
        {reg::ClockWrite + 2, b[3], b[5]},
        {reg::ClockWrite + 1, b[4], b[2]},
        {reg::ClockWrite, b[1], b[0]},
    }};
    for (const auto& [clockRegister, high, low] : writes) {
        ModbusSetReg(m_link, m_station, 0, clockRegister, high, low);
        // A pause cut short returns before the coil is sent, though some clock registers may
        // already have been written.
        if (!m_link.WaitMs(kClockWritePauseMs))
            return {Link::Result::Outcome::Interrupted, ReplyStatus::Missing};
    }
    // The coil is switched on once all four clock registers are written.
    return DeviceStatus::of(ModbusSetCoil(m_link, m_station, 0, coil::ClockWritten, 1));
}

RecordingIntervalValue DeviceService::interval() {
    const Link::Result result = read(reg::Interval, 1, kIntervalReadWaitMs);
    RecordingIntervalValue out{DeviceStatus::of(result), std::nullopt};
    if (result.replied())
        out.seconds = intervalOfReply(result.reply);
    return out;
}

// The high byte comes first, so 300 seconds, 0x012C, go out as 1 and 44.
DeviceStatus DeviceService::setInterval(std::uint8_t high, std::uint8_t low) {
    return DeviceStatus::of(ModbusSetReg(m_link, m_station, 0, reg::Interval, high, low));
}

LiveValues DeviceService::live(std::uint8_t function, std::uint16_t start, std::uint8_t count,
                               const std::function<void()>& halfway) {
    Link::Exchange exchange{Request::read(function, start, count), kLiveFirstWaitMs, true};
    exchange.purpose = Link::Exchange::Purpose::Live;
    exchange.station = m_station;
    exchange.betweenWaits = halfway;
    exchange.secondWaitMs = kLiveSecondWaitMs;
    const Link::Result result = m_link.exchange(exchange);
    LiveValues out{DeviceStatus::of(result), result.reply, {}};
    if (!result.replied() || result.reply.size() < 6)
        return out;
    // Register k needs bytes 3 + 2k and 4 + 2k, so a reply cut to 8 bytes gives two readings
    // however many were asked for.
    for (int k = 0; k < count && 4 + 2 * qsizetype(k) < result.reply.size(); ++k)
        out.readings.append(signedReading(wordAt(result.reply, 3 + 2 * qsizetype(k))));
    return out;
}

DeviceStatus DeviceService::clearCount() {
    // The register has to be 0 before the coil confirms it; the status returned is that of the
    // coil write alone.
    ModbusSetRegs(m_link, m_station, reg::RecordCount, 1, QByteArray(2, '\0'));
    return DeviceStatus::of(ModbusSetCoil(m_link, m_station, 0, coil::RecordCountCleared, 1));
}

DeviceStatus DeviceService::clearPointer() {
    // One write zeroes all the pointer's registers together, two bytes each; unlike the count, no
    // coil follows.
    return DeviceStatus::of(ModbusSetRegs(m_link, m_station, reg::RecordPointer, reg::RecordPointerRegisters,
                                          QByteArray(qsizetype(2) * reg::RecordPointerRegisters, '\0')));
}

DeviceStatus DeviceService::storeNow() {
    return DeviceStatus::of(ModbusSetCoil(m_link, m_station, 0, coil::StoreRecord, 1));
}

} // namespace kt
