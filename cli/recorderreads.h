#pragma once

#include "cli/session.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kt {

// The reads that several subcommands share, each a window command run until its replies are valid.

// "读记录信息": txtRecord, txtRecPoint, txtRecPages.
struct Counters {
    std::int64_t records = 0;
    std::int64_t pointer = 0;
    std::int64_t pages = 0;
};
StepResult readCounters(RecorderSession& session, Counters* counters);

// "读参数": txtRecInt; nothing when the register holds 32768 or more, which is no interval.
StepResult readInterval(RecorderSession& session, std::optional<int>* seconds);

// "读时钟": the seven clock fields and what they say.
struct ClockReading {
    std::array<QString, 7>
        fields;       // txtTime(0) to txtTime(6): second, minute, hour, weekday, day, month, year
    QDateTime time;   // invalid when the fields are not a date (a recorder whose clock stopped)
    QDateTime readAt; // the PC clock when the request went out
    // Whole seconds the recorder is ahead of this computer (negative: behind); only with a valid time.
    std::int64_t offsetSeconds() const;
    // "2026-12-31 08:12:00", or the fields as they came for a time that is not a date.
    QString text() const;
    QJsonValue json() const;
};
StepResult readClock(RecorderSession& session, ClockReading* clock);

// "+3 秒（记录仪快于本机）", "0 秒", "-2 秒（记录仪慢于本机）".
QString offsetText(std::int64_t seconds);

} // namespace kt
