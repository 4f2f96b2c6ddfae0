#pragma once

#include "archive/archive.h"
#include "cli/arguments.h"
#include "cli/stepresult.h"
#include "reports/reportsigning.h"

#include <memory>
#include <optional>

namespace kt {

// Looks the report up and reads its range again. A SQLite file that is missing is named rather than created
// empty. Fails only when the archive cannot be read; an unknown id leaves kept->row empty.
StepResult readKeptReport(const ArchiveLocation& location, Archive& archive, const QString& id,
                          KeptReport* kept);

// The archive the command line names, for a report kept in it: a SQLite file that is missing is named rather
// than created empty.
StepResult openReportArchive(const CliArguments& arguments, const QString& programDir,
                             std::unique_ptr<Archive>* archive);

} // namespace kt
