#pragma once

#include "records/analysis.h"
#include "records/recordtable.h"

#include <QString>

namespace kt {

// The summary that goes beside an exported CSV: where the records came from, the download check, and per
// channel its place, limits, statistics, MKT, time out of range, alarm, calibration (an overdue one named)
// and its excursions, then the daily table. Plain text lines, UTF-8 when written.
QString analysisSummary(const TableAnalysis& analysis, const RecordTable& table, const QString& source,
                        const QString& checkSummary);

// The summary file's path beside a CSV: "记录-20250305.csv" gives "记录-20250305-汇总.txt".
QString summaryPathFor(const QString& csvPath);

} // namespace kt
