#pragma once

#include "records/recordtable.h"

#include <QDateTime>

#include <cstdint>

namespace kt {

// The recorder's wall-clock time as a RecordTable time.
inline std::int64_t recorderTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch();
}

// A download of `count` two-channel records, `step` seconds apart from `first`, with readings that follow
// from the time, so that two downloads of the same stretch agree.
inline RecordTable makeTable(int count, std::int64_t first, int step = 60, QVector<int> types = {1, 2}) {
    RecordTable table;
    table.channelTypes = types;
    table.values.resize(types.size());
    for (int i = 0; i < count; ++i) {
        const std::int64_t t = first + std::int64_t(i) * step;
        table.numbers << i + 1;
        table.times << t;
        table.timeTexts << QString();
        for (int c = 0; c < types.size(); ++c)
            table.values[c] << double((t / 60 + 37 * c) % 4000 - 500) / 100.0;
    }
    return table;
}

} // namespace kt
