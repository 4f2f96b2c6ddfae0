#pragma once

#include "cli/stepresult.h"
#include "session/recordersession.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kt {

// The reads that several subcommands share, each run until its replies are valid. Each ends as soon as its
// reply is whole; the recorder's fixed waits are only the time-outs.

// "读记录信息": the record count, the record pointer and the pages it reaches.
struct Counters {
    std::int64_t records = 0;
    std::int64_t pointer = 0;
    std::int64_t pages = 0;
};
StepResult readCounters(RecorderSession& session, Counters* counters);

// "读参数": the recording interval; nothing when the register holds 32768 or more, which is no interval.
StepResult readInterval(RecorderSession& session, std::optional<int>* seconds);

// "读时钟": the clock's seven bytes and what they say.
struct ClockReading {
    // second, minute, hour, weekday, day, month, year, as the reply holds them
    std::array<std::optional<std::uint8_t>, 7> bytes;
    QDateTime time;   // invalid when the bytes are not a date (a recorder whose clock stopped)
    QDateTime readAt; // the PC clock when the request went out
    // Whole seconds the recorder is ahead of this computer (negative: behind); only with a valid time.
    std::int64_t offsetSeconds() const;
    // "2026-12-31 08:12:00", or the bytes as they came (hexadecimal) for a time that is not a date.
    QString text() const;
    QJsonValue json() const;
};
StepResult readClock(RecorderSession& session, ClockReading* clock);

// "+3 秒（记录仪快于本机）", "0 秒", "-2 秒（记录仪慢于本机）".
QString offsetText(std::int64_t seconds);

} // namespace kt
