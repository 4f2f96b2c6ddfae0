#pragma once

#include "link/link.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kt {

// A station that answered the scan.
struct FoundStation {
    int station = 0;
    std::int64_t records = 0;
    std::int64_t pointer = 0;
    std::optional<int> intervalSeconds; // nothing: no interval, or the read got no valid reply
    std::optional<QDateTime> clock;     // the recorder's clock, in this computer's zone
    QDateTime readAt;                   // the PC clock when the clock was read
    // Whole seconds the recorder is ahead of this computer; only with a clock.
    std::optional<std::int64_t> offsetSeconds() const;
};

struct BusScanResult {
    QList<FoundStation> found;
    int asked = 0;        // stations asked before the scan ended
    bool stopped = false; // stopped before the last station
    bool portLost = false;
};

// The bus scan: stations from..to on the link's port, each asked once for its counters with a read that
// ends as soon as the reply is whole and a short time-out (by default the request's and the reply's line
// time at the baud rate plus a margin; a station slower than that is taken for none); an answering
// station's interval and clock are read by the device service. A station that does not answer is no fault
// of the line, so the link tells nobody of it. Runs in one command scope; progress(asked, total) after
// every station, stop() before each.
class BusScan {
public:
    struct Options {
        int from = 1;
        int to = 247;
        int baud = 9600;
        // The wait for each station's counters; nothing: timeoutMs(3, baud).
        std::optional<int> timeoutMs;
        std::function<void(int asked, int total)> progress;
        std::function<bool()> stop;
    };

    explicit BusScan(Link& link)
        : m_link(link) {}

    // Nothing asked and an empty result when another command holds the port.
    BusScanResult run(const Options& options);

    // The time-out of one read of `registers` registers at the baud rate: 10 bits per byte for the request
    // (8 bytes) and the reply (2n + 5), and kMarginMs for the recorder to turn round.
    static int timeoutMs(int registers, int baud);
    static constexpr int kMarginMs = 80;
    // The longest wait an operator may give a station.
    static constexpr int kLongestTimeoutMs = 10000;
    // The registers of the counters' read that asks each station.
    static constexpr int kCounterRegisters = 3;

private:
    // The data bytes of a complete reply to the read, or nothing.
    std::optional<QByteArray> read(std::uint8_t station, std::uint16_t start, std::uint16_t count,
                                   int waitMs);

    Link& m_link;
};

} // namespace kt
