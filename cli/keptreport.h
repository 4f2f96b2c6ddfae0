#pragma once

#include "archive/archive.h"
#include "cli/arguments.h"
#include "cli/session.h"

#include <memory>
#include <optional>

namespace kt {

// A report the archive keeps, and its records as the archive holds them now.
struct KeptReport {
    std::optional<ReportRow> row; // nothing when the archive holds no report of the id
    ArchiveRange range;           // the report's range read again
    QString digestNow;            // recordsDigest of that range
    bool unchanged() const { return row && digestNow == row->digest; }
};

// Looks the report up and reads its range again. A SQLite file that is missing is named rather than created
// empty. Fails only when the archive cannot be read; an unknown id leaves kept->row empty.
StepResult readKeptReport(const ArchiveLocation& location, Archive& archive, const QString& id,
                          KeptReport* kept);

// The report --report names in the archive the command line names, for an act that belongs to the records
// it showed (signing it, making it again): an unknown id fails, records changed since end as Tampered, the
// reason closing with `refused` ("未签署").
StepResult readUnchangedReport(const CliArguments& arguments, const QString& programDir,
                               std::unique_ptr<Archive>* archive, KeptReport* kept, const QString& refused);

} // namespace kt
