#include "archive/clocksettings.h"

#include "records/recordtable.h"

namespace kt {

QVector<std::int64_t> recordInstants(const QVector<std::int64_t>& times,
                                     const std::vector<ClockSetting>& settings, std::int64_t latestUtc) {
    QVector<std::int64_t> instants(times.size(), RecordTable::kNoTime);
    if (settings.empty()) {
        for (qsizetype i = 0; i < times.size(); ++i)
            instants[i] = times.at(i);
        return instants;
    }
    const auto count = int(settings.size());
    // Setting j holds a record of time t when the clock had reached its time (the first setting holds
    // everything before) and the record was made before the next setting.
    const auto reached = [&](int j, std::int64_t t) {
        return j == 0 || t >= settings[std::size_t(j)].clockTime;
    };
    const auto holds = [&](int j, std::int64_t t) {
        const std::int64_t instant = t - settings[std::size_t(j)].offsetSeconds;
        return reached(j, t) && (j + 1 == count || instant < settings[std::size_t(j) + 1].setUtc);
    };
    // From the newest record back: each was made no later than the one after it, under the same setting
    // or an earlier one.
    int latest = count - 1;
    std::int64_t next = latestUtc + kClockSlackSeconds;
    for (qsizetype i = times.size() - 1; i >= 0; --i) {
        const std::int64_t t = times.at(i);
        if (t == RecordTable::kNoTime)
            continue;
        int chosen = -1;
        int firstFit = -1;
        for (int j = latest; j >= 0 && chosen < 0; --j) {
            if (!holds(j, t))
                continue;
            if (firstFit < 0)
                firstFit = j;
            if (t - settings[std::size_t(j)].offsetSeconds <= next)
                chosen = j;
        }
        if (chosen < 0)
            chosen = firstFit;
        // A time no setting holds (the hour a clock put forward skipped, a clock that ran fast): the latest
        // setting it reached.
        for (int j = latest; chosen < 0; --j) {
            if (reached(j, t))
                chosen = j;
        }
        latest = chosen;
        next = t - settings[std::size_t(chosen)].offsetSeconds;
        instants[i] = next;
    }
    return instants;
}

} // namespace kt
