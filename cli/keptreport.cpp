/*
 * Finds the archive that holds a kept report and reads the report from it. Both functions first
 * make sure that a SQLite file exists, and turn failures into a StepResult for the command.
 */
#include "cli/keptreport.h"

#include "cli/archivetarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// Only the SQLite backend has a file to look for; any other passes here.
StepResult archiveFileExists(const ArchiveLocation& location) {
    if (location.backend == ArchiveSettings::Backend::Sqlite && !QFileInfo::exists(location.sqlitePath))
        return {ExitStatus::Failure,
                Texts::tr("档案文件 %1 不存在").arg(QDir::toNativeSeparators(location.sqlitePath))};
    return {};
}
} // namespace

StepResult readKeptReport(const ArchiveLocation& location, Archive& archive, const QString& id,
                          KeptReport* kept) {
    if (StepResult r = archiveFileExists(location); !r.ok())
        return r;
    QString error;
    // Picks the overload whose first argument is the Archive, so this is no call to itself.
    if (!kt::readKeptReport(archive, id, kept, &error))
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(error)};
    return {};
}

// The arguments must name an archive, as location is dereferenced untested. The Archive is
// constructed but not opened here, and *archive is untouched on failure.
StepResult openReportArchive(const CliArguments& arguments, const QString& programDir,
                             std::unique_ptr<Archive>* archive) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    if (StepResult r = archiveFileExists(*location); !r.ok())
        return r;
    *archive = std::make_unique<Archive>(*location);
    return {};
}

} // namespace kt
