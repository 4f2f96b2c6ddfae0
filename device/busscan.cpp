/*
 * Asks a range of stations for their record count and pointer with a short read, and collects
 * those that answer. run() holds one command scope throughout; a complete reply makes it fetch
 * interval and clock through a DeviceService on the same link. A lost port or the caller's stop
 * ends the loop between stations, keeping what was found.
 */
#include "device/busscan.h"

#include "device/deviceservice.h"

#include "link/recordercodec.h"
#include "link/registermap.h"

namespace kt {

static_assert(BusScan::kCounterRegisters == 1 + reg::RecordPointerRegisters, "the count and the pointer");

std::optional<std::int64_t> FoundStation::offsetSeconds() const {
    if (!clock)
        return std::nullopt;
    // Positive when the recorder is ahead: readAt 08:30:00 and a clock of 08:30:05 give 5.
    return readAt.secsTo(*clock);
}

int BusScan::timeoutMs(int registers, int baud) {
    const int bytes = 8 + readReplyLength(registers);
    // Rounds the line time up: 3 registers at 9600 baud make 19 bytes, 190000 / 9600 becomes 20
    // ms, and the margin makes it 100. The baud rate must not be 0.
    return (bytes * 10'000 + baud - 1) / baud + kMarginMs;
}

std::optional<QByteArray> BusScan::read(std::uint8_t station, std::uint16_t start, std::uint16_t count,
                                        int waitMs) {
    Link::Exchange exchange(Request::read(function::ReadHoldingRegisters, start, count), waitMs, true);
    exchange.station = Station::of(station);
    exchange.endsWhenComplete = true;
    exchange.probes = true;
    exchange.purpose = Link::Exchange::Purpose::Scan;
    const Link::Result result = m_link.exchange(exchange);
    if (result.outcome != Link::Result::Outcome::Replied || result.status != ReplyStatus::Complete)
        return std::nullopt;
    // Skips station, function and byte count and leaves out the CRC, so three registers give 6
    // bytes.
    return result.reply.mid(3, qsizetype(2) * count);
}

BusScanResult BusScan::run(const Options& options) {
    BusScanResult result;
    const auto scope = m_link.beginCommand(QStringLiteral("扫描站号"));
    if (!scope)
        return result;
    bool lost = false;
    const auto connection =
        QObject::connect(&m_link, &Link::portLost, &m_link, [&lost](const QString&) { lost = true; });
    const int total = options.to - options.from + 1;
    const int waitMs = options.timeoutMs.value_or(timeoutMs(kCounterRegisters, options.baud));
    for (int station = options.from; station <= options.to; ++station) {
        if (lost || !m_link.port().isOpen()) {
            result.portLost = true;
            break;
        }
        if (options.stop && options.stop()) {
            result.stopped = true;
            break;
        }
        const auto counters = read(std::uint8_t(station), reg::RecordCount, kCounterRegisters, waitMs);
        ++result.asked;
        if (counters) {
            FoundStation found;
            found.station = station;
            found.records = wordAt(*counters, 0);
            found.pointer = wordAt(*counters, 2);
            // The few stations found are read as any command reads them, with the fixed waits.
            DeviceService device(m_link, Station::of(std::uint8_t(station)));
            found.intervalSeconds = device.interval().seconds;
            // Taken after the interval read, so that read's wait does not distort the clock
            // offset.
            found.readAt = QDateTime::currentDateTime();
            found.clock = device.clock().time;
            result.found << found;
        }
        if (options.progress)
            options.progress(result.asked, total);
    }
    // The slot writes to the local `lost` by reference, so it must be gone before run() returns.
    QObject::disconnect(connection);
    return result;
}

} // namespace kt
