#pragma once

#include "records/recordtable.h"

#include <QVector>

#include <cstdint>
#include <limits>

namespace kt {

// A stretch of the recorder's time, both ends included (RecordTable's seconds).
struct TimeRange {
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    std::int64_t to = std::numeric_limits<std::int64_t>::max();
    bool contains(std::int64_t t) const { return t != RecordTable::kNoTime && t >= from && t <= to; }
};

// One channel's figures. Times are kNoTime where no record with a date has a value.
struct ChannelStatistics {
    int count = 0; // records with a value
    // The first and last of them with a date: by instant where the table knows its instants (a clock set back
    // makes the latest recorder time not the last reading), else the earliest and latest recorder time, the
    // first in table order of equals. firstTime and lastTime are their recorder times.
    int firstRow = -1;
    int lastRow = -1;
    std::int64_t firstTime = RecordTable::kNoTime;
    std::int64_t lastTime = RecordTable::kNoTime;
    double minimum = 0;
    std::int64_t minimumTime = RecordTable::kNoTime; // the first record in table order that holds it
    int minimumRow = -1;
    double maximum = 0;
    std::int64_t maximumTime = RecordTable::kNoTime;
    int maximumRow = -1;
    double mean = 0; // 0 when count is 0
};

// Every channel over all records; a record whose time is not a date counts, without a time.
QVector<ChannelStatistics> recordStatistics(const RecordTable& table);
// Every channel over the records whose time lies in range; records without a date are outside any range.
QVector<ChannelStatistics> recordStatistics(const RecordTable& table, const TimeRange& range);

} // namespace kt
