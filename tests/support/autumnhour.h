#pragma once

#include "records/recordtable.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>

namespace kt::test {

// Records from the archive of a recorder whose clock was set in summer (+02:00) and set back an hour in
// autumn: every 10 minutes from 2026-10-25 01:00 to 02:50 recorder time at +02:00 (rows 0 to 11), the clock
// set back at 03:00 to 02:00, then from 02:00 to 03:00 at +01:00 (rows 12 to 18). In UTC that is one reading
// every 10 minutes from 2026-10-24 23:00 to 2026-10-25 02:00, in the archive's instant order. Temperature
// row × 0.1 + 10, humidity 50.
inline RecordTable autumnHourRecords() {
    RecordTable t;
    t.channelTypes = {1, 2};
    t.values = {{}, {}};
    const std::int64_t one = QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC).toSecsSinceEpoch();
    for (int row = 0; row < 19; ++row) {
        const bool summer = row < 12;
        const std::int64_t time = summer ? one + 600 * row : one + 3600 + 600 * (row - 12);
        t.numbers << 0;
        t.times << time;
        t.timeTexts << QString();
        t.instants << time - (summer ? 7200 : 3600);
        t.values[0] << 10 + row / 10.0;
        t.values[1] << 50.0;
    }
    return t;
}

} // namespace kt::test
