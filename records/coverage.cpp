/*
 * Walks the rows once, measuring each dated record in the period against the previous such record,
 * then looks at the period's two ends. Steps are measured in elapsed time, but the stretches found
 * are reported in recorder time.
 */
#include "records/coverage.h"

#include "records/downloadcheck.h"

#include <algorithm>

namespace kt {

PeriodCoverage periodCoverage(const RecordTable& table, std::int64_t from, std::int64_t to, int interval) {
    PeriodCoverage c;
    c.from = from;
    c.to = to;
    c.interval = interval;
    const QVector<std::int64_t>& elapsed = elapsedTimes(table);
    // A step longer than 1.5 intervals leaves a stretch without records.
    const auto longer = [interval](std::int64_t step) {
        // Doubling both sides keeps the 1.5 in integers: at 900 s, a step of 1350 is no gap and
        // 1351 is.
        return interval > 0 && step * 2 > std::int64_t(interval) * 3;
    };
    int previous = -1;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::int64_t t = table.times.at(row);
        if (t == RecordTable::kNoTime || t < from || t > to)
            continue;
        ++c.records;
        c.first = c.first == RecordTable::kNoTime ? t : std::min(c.first, t);
        c.last = c.last == RecordTable::kNoTime ? t : std::max(c.last, t);
        if (previous >= 0 && longer(elapsed.at(row) - elapsed.at(previous)))
            c.missing.append({table.times.at(previous), t});
        previous = row;
    }
    if (c.records == 0) {
        c.missing.append({from, to});
        return c;
    }
    // Must precede the end stretches below: they lie outside first to last and would be subtracted
    // wrongly.
    c.coveredSeconds = c.last - c.first;
    for (const MissingStretch& m : c.missing)
        c.coveredSeconds -= m.to - m.from;
    if (longer(c.first - from))
        c.missing.prepend({from, c.first});
    if (longer(to - c.last))
        c.missing.append({c.last, to});
    return c;
}

} // namespace kt
