#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

namespace kt {

// One setting of a recorder's clock as the register keeps it: when this computer set it (UTC seconds), the
// recorder time it set (seconds read as UTC, as RecordTable keeps times) and the UTC offset the time was
// given in (this computer's offset then). A recorder that was never set from here has one setting taken
// when it was registered or first archived: the computer's offset then, for every record before a later
// setting.
struct ClockSetting {
    std::int64_t setUtc = 0;
    std::int64_t clockTime = 0;
    int offsetSeconds = 0;
    QString how; // what set it: "写时钟", "同步时钟", "clock --sync", "登记", …
    friend bool operator==(const ClockSetting&, const ClockSetting&) = default;
};

// How far a recorder's clock may be ahead of this computer's before a record's time counts as made after
// the latest moment given to recordInstants.
constexpr std::int64_t kClockSlackSeconds = 300;

// The UTC instant of each record (RecordTable::kNoTime where its time is), for the records in the order
// the recorder's memory holds them and its settings in the order they were made. A record takes the latest
// setting whose recorder time it reached and before whose successor it was made. In the hour a setting put
// the clock back, both the setting before and this one fit; then what is known decides, for all records at
// once:
// - each record was made no earlier than the one before it in memory, and under the same setting or a later
//   one;
// - nothing was made after `latestUtc` (the download). A clock set from this computer leads it afterwards by
//   its drift only (100 ppm of the time since, and 2 s; at most kClockSlackSeconds); the first setting, which
//   may be only the offset taken at registration, allows kClockSlackSeconds;
// - the recorder records on its interval, a row of its memory each (a record without a date too). The
//   interval about the hour is the most common step per row between the records there whose setting is
//   plain; of the choices that break neither of the above, the one with the most steps of that interval
//   (within half of it, at most kClockSlackSeconds) between records holds.
// Where that still leaves a choice, the records take the later setting: a lone record of the repeated hour
// with no interval to tell by, and two of the same recorder time there without one, which are taken as one
// record read twice and keep one instant. Without settings every instant is the recorder time itself.
QVector<std::int64_t> recordInstants(const QVector<std::int64_t>& times,
                                     const std::vector<ClockSetting>& settings, std::int64_t latestUtc);

} // namespace kt
