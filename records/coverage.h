#pragma once

#include "records/recordtable.h"

#include <QVector>

#include <cstdint>

namespace kt {

// A stretch of a period without records: from the record (or the period's start) before it to the record (or
// the period's end) after it, recorder time.
struct MissingStretch {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The part of a requested period that the records cover.
struct PeriodCoverage {
    std::int64_t from = 0; // the period asked for, recorder time, both ends included
    std::int64_t to = 0;
    int records = 0;                           // records with a date in it
    std::int64_t first = RecordTable::kNoTime; // the earliest and latest of them
    std::int64_t last = RecordTable::kNoTime;
    int interval = 0; // seconds; 0: none known, and only a period without any record is missing
    // Every stretch longer than 1.5 intervals without records, those at the period's start and end included,
    // in time order. A period without records is one stretch.
    QVector<MissingStretch> missing;
    // Seconds from the first record to the last, less the missing stretches between them.
    std::int64_t coveredSeconds = 0;
    std::int64_t periodSeconds() const { return to - from + 1; }
};

// The coverage of [from, to] by the table's records with a date in it. Steps between records are measured on
// elapsedTimes (downloadcheck.h), so that a clock set back or forward an hour is no missing stretch; the
// stretches are named in recorder time.
PeriodCoverage periodCoverage(const RecordTable& table, std::int64_t from, std::int64_t to, int interval);

} // namespace kt
