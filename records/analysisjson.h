#pragma once

#include "records/analysis.h"

#include <QJsonObject>
#include <QString>

namespace kt {

// A recorder time in ISO 8601 without a zone ("2024-05-17T08:30:00"): the recorder's clock carries none.
QString isoTime(std::int64_t t);

// The analysis of table as one JSON object: recorder, from, to, interval_s, records, channels (with their
// excursions), days and, when a dew point applies, derived. Channels count from 1; a figure that does not
// apply (no reading, no limit, not a temperature) is null. from and to are the range asked for (recorder
// time), or the first and last reading where it is open. A reading's time carries the offset its instant
// gives where the table knows its instants ("2026-10-25T02:00:00+01:00"), else it is isoTime's.
QJsonObject analysisJson(const TableAnalysis& analysis, const RecordTable& table, const QString& recorder,
                         const AnalysisOptions& options);

} // namespace kt
