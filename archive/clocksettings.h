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
// the clock back, both the setting before and this one fit; the memory's order decides: a record comes
// before the one after it, and nothing was recorded later than `latestUtc` (the download, give or take
// kClockSlackSeconds). Without settings every instant is the recorder time itself.
QVector<std::int64_t> recordInstants(const QVector<std::int64_t>& times,
                                     const std::vector<ClockSetting>& settings, std::int64_t latestUtc);

} // namespace kt
