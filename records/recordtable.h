#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <cstdint>
#include <limits>

namespace kt {

// Decoded records as the records workspace, the archive and the CSV see them: one row per record, column by
// column, so that half a million rows stay a few flat arrays.
//
// Times are the recorder's own wall-clock time, which carries no time zone: seconds since 1970-01-01 00:00
// read as UTC (QDateTime::fromSecsSinceEpoch(t, Qt::UTC) gives back the recorder's date and time), so that a
// step between two records is the recorder's interval whatever the PC's zone and summer time.
struct RecordTable {
    static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

    QVector<int> channelTypes;       // measurement type code of each channel, channel 0 upward
    QVector<int> numbers;            // [row] the k of "@k"; 0 for a record that came from the archive
    QVector<std::int64_t> times;     // [row] as above; kNoTime when the time bytes are not a date
    QStringList timeTexts;           // [row] the time as the decoding pass wrote it; empty for archive rows
    QVector<QVector<double>> values; // [channel][row], hundredths rounded; NaN where the record has no value
    // [row] the record's UTC instant (seconds) where it is known, as the archive keeps it; empty otherwise.
    // The recorder time minus the instant is the UTC offset the recorder's clock was set with.
    QVector<std::int64_t> instants;

    int rowCount() const { return int(numbers.size()); }
    bool hasInstants() const { return !instants.isEmpty() && instants.size() == times.size(); }
    int channelCount() const { return int(values.size()); }
    static bool isValue(double v) { return !std::isnan(v); }
};

} // namespace kt
