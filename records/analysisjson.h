#pragma once

#include "records/analysis.h"

#include <QJsonObject>
#include <QString>

namespace kt {

// A recorder time in ISO 8601 without a zone ("2024-05-17T08:30:00"): the recorder's clock carries none.
QString isoTime(std::int64_t t);

// The analysis as one JSON object: recorder, from, to, interval_s, records, channels (with their
// excursions), days and, when a dew point applies, derived. Channels count from 1; a figure that does not
// apply (no reading, no limit, not a temperature) is null. from and to are the range asked for, or the
// first and last reading where it is open.
QJsonObject analysisJson(const TableAnalysis& analysis, const QString& recorder,
                         const AnalysisOptions& options);

} // namespace kt
