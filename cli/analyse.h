#pragma once

#include "archive/archive.h"
#include "cli/arguments.h"
#include "cli/output.h"
#include "cli/stepresult.h"
#include "records/analysis.h"

#include <QJsonObject>

namespace kt {

// The analysis of a table for the command line: run, printed as text lines (or put into *json when given),
// and judged: with --fail-on-alarm an alarm ends with ExitStatus::Alarm.
StepResult reportAnalysis(const RecordTable& table, const QVector<ProfileTimeline>& profiles,
                          std::optional<int> interval, const QString& recorder, const CliArguments& arguments,
                          Output& out, QJsonObject* json);

} // namespace kt
