/*
 * Works out each channel's count, extremes, mean, and first and last dated reading in one pass
 * over its values. Both public functions share channelStatistics and differ only in the test that
 * admits a row: all rows, or those whose recorder time lies in the range.
 */
#include "records/recordstatistics.h"

namespace kt {

namespace {
template <typename Included>
ChannelStatistics channelStatistics(const RecordTable& table, int channel, Included included) {
    ChannelStatistics s;
    const QVector<double>& values = table.values.at(channel);
    // Used only to order the rows; the times reported are the recorder's own, from table.times.
    const QVector<std::int64_t>& ordered = table.hasInstants() ? table.instants : table.times;
    // Kahan summation: half a million readings keep their mean to the last hundredth.
    double sum = 0;
    double compensation = 0;
    for (int row = 0; row < values.size(); ++row) {
        const double v = values[row];
        if (!RecordTable::isValue(v) || !included(row))
            continue;
        const std::int64_t t = table.times[row];
        // The count test seeds the minimum with the first value, as the default 0 is no reading.
        // The strict comparison keeps the earliest row among equals.
        if (s.count == 0 || v < s.minimum) {
            s.minimum = v;
            s.minimumRow = row;
            s.minimumTime = t;
        }
        if (s.count == 0 || v > s.maximum) {
            s.maximum = v;
            s.maximumRow = row;
            s.maximumTime = t;
        }
        const std::int64_t order = ordered[row];
        if (t != RecordTable::kNoTime && order != RecordTable::kNoTime) {
            if (s.firstRow < 0 || order < ordered[s.firstRow])
                s.firstRow = row;
            if (s.lastRow < 0 || order > ordered[s.lastRow])
                s.lastRow = row;
        }
        const double y = v - compensation;
        const double next = sum + y;
        // Holds the rounding error of this addition for the next one to take off. Algebraically it
        // is zero, so simplifying it or letting the compiler reorder it undoes the correction.
        compensation = (next - sum) - y;
        sum = next;
        ++s.count;
    }
    // firstRow and lastRow are set by the same row at first, so one test covers both.
    if (s.firstRow >= 0) {
        s.firstTime = table.times[s.firstRow];
        s.lastTime = table.times[s.lastRow];
    }
    if (s.count > 0)
        s.mean = sum / s.count;
    return s;
}
} // namespace

QVector<ChannelStatistics> recordStatistics(const RecordTable& table) {
    QVector<ChannelStatistics> out;
    for (int c = 0; c < table.channelCount(); ++c)
        out.append(channelStatistics(table, c, [](int) { return true; }));
    return out;
}

QVector<ChannelStatistics> recordStatistics(const RecordTable& table, const TimeRange& range) {
    QVector<ChannelStatistics> out;
    for (int c = 0; c < table.channelCount(); ++c)
        out.append(channelStatistics(table, c, [&](int row) { return range.contains(table.times[row]); }));
    return out;
}

} // namespace kt
