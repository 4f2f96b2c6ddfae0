#pragma once

#include "archive/archive.h"
#include "cli/arguments.h"
#include "cli/connection.h"
#include "cli/stepresult.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kt {

// The archive the command line names: --archive FILE (SQLite), or --archive-set, the archive that archive.set
// in the program folder names (PostgreSQL, or archive.sqlite there), as the window uses it. Nothing when
// neither is given. The PostgreSQL password is not taken from the desktop keyring, which a timer has
// none of: the server's own ways serve (peer login over the Unix socket, or the user's ~/.pgpass).
StepResult archiveLocation(const CliArguments& arguments, const QString& programDir,
                           std::optional<ArchiveLocation>* location);

// For the commands that only read an archive (which archiveLocation() does not let create one): a recorder
// the archive does not know is refused naming the recorders it holds records of. Known by its records, or
// also by the register (a profile may be set before the first download).
enum class Known { ByRecords, ByRecordsOrRegister };
StepResult checkArchivedRecorder(Archive& archive, const QString& recorder, Known known);

// What the commands that read an archive range work on: the archive, the range --from/--to name (the whole
// of time without them), its records and, when asked for, the recorder's profiles.
struct ArchivedRange {
    std::unique_ptr<Archive> archive;
    std::int64_t from = 0;
    std::int64_t to = 0;
    ArchiveRange range;
    ArchiveProfiles profiles;
};
enum class WithProfiles { No, Yes };

// Opens the archive the command line names, checks the recorder (checkArchivedRecorder) and reads the range,
// and the profiles when asked for.
StepResult readArchivedRange(const CliArguments& arguments, const QString& programDir,
                             WithProfiles withProfiles, ArchivedRange* read);

// The name the records are kept under: --recorder, else the name recorders.set gives the port and station,
// else the window's default ("COM1-2号站"). A device given by its path has no port number: it needs
// --recorder.
StepResult recorderName(const CliArguments& arguments, const Connection& connection, QString* name);

} // namespace kt
