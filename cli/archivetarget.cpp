/*
 * Turns the archive options of the command line into an opened archive, a checked recorder and the
 * records asked for, and works out the name records are stored under. readArchivedRange() chains
 * the steps: archiveLocation() picks the database, the Archive is made on it,
 * checkArchivedRecorder() refuses an unknown recorder, and only then are the records and, on
 * request, the profiles read. Each step reports a failure as a StepResult, and the first one that
 * is not ok ends the chain. recorderName() stands apart and works from a connection instead of an
 * archive.
 */
#include "cli/archivetarget.h"

#include "cli/clilog.h"
#include "model/textfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
// The files the window's archive commands keep in the program folder.
const QString kArchiveFile = QStringLiteral("archive.sqlite");
const QString kSettingsFile = QStringLiteral("archive.set");
const QString kNamesFile = QStringLiteral("recorders.set");

// Only the commands that store records make an archive; the others, on a mistyped path or an empty
// database, say that there is none.
ArchiveLocation::Creation creationFor(CliArguments::Command command) {
    switch (command) {
    case CliArguments::Command::Download:
    case CliArguments::Command::Scan:
    case CliArguments::Command::Clock:
        return ArchiveLocation::Creation::Allowed;
    // A command added later may not create an archive until it is listed above.
    default:
        return ArchiveLocation::Creation::Refused;
    }
}
} // namespace

StepResult archiveLocation(const CliArguments& arguments, const QString& programDir,
                           std::optional<ArchiveLocation>* location) {
    // --archive wins if both options are given. A relative file counts from the current folder,
    // not from the program folder that --archive-set uses.
    if (!arguments.archiveFile.isEmpty()) {
        *location = ArchiveLocation::sqlite(QDir::current().absoluteFilePath(arguments.archiveFile));
        (*location)->creation = creationFor(arguments.command);
        return {};
    }
    // Success with *location still empty means that neither option was given; a caller that
    // dereferences it must have made sure of one.
    if (!arguments.archiveSet)
        return {};
    const QDir dir(programDir);
    ArchiveSettings settings;
    const QString path = dir.filePath(kSettingsFile);
    // A missing settings file is no error: the default-constructed settings are used. One that is
    // there but cannot be read or parsed ends the command instead of falling back to them.
    if (QFile::exists(path)) {
        QString error;
        const QByteArray content = readWholeFile(path, &error);
        if (!error.isEmpty())
            return {ExitStatus::Failure,
                    Texts::tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(path), error)};
        const auto parsed = parseArchiveSet(content, &error);
        if (!parsed)
            return {ExitStatus::Failure,
                    Texts::tr("%1 内容无效：%2").arg(QDir::toNativeSeparators(path), error)};
        settings = *parsed;
    }
    *location = ArchiveLocation::fromSettings(settings, dir.filePath(kArchiveFile), {});
    (*location)->creation = creationFor(arguments.command);
    return {};
}

StepResult checkArchivedRecorder(Archive& archive, const QString& recorder, Known known) {
    const ArchiveKnown found = archive.knows(recorder);
    if (!found.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(found.error)};
    if (found.hasRecords || (known == Known::ByRecordsOrRegister && found.registered))
        return {};
    // A recorder that knows() did not settle gets a second look in the list of names, which the
    // refusal below needs anyway.
    const ArchiveRecorders held = archive.recorders();
    if (!held.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(held.error)};
    if (held.names.contains(recorder))
        return {};
    if (held.names.isEmpty())
        return {ExitStatus::Failure,
                Texts::tr("档案 %1 中还没有记录，也没有记录仪“%2”").arg(archive.name(), recorder)};
    return {ExitStatus::Failure, Texts::tr("档案 %1 中没有记录仪“%2”；其中的记录仪：%3")
                                     .arg(archive.name(), recorder, held.names.join(Texts::tr("、")))};
}

StepResult readArchivedRange(const CliArguments& arguments, const QString& programDir,
                             WithProfiles withProfiles, ArchivedRange* read) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    read->archive = std::make_unique<Archive>(*location);
    Archive& archive = *read->archive;
    if (StepResult r = checkArchivedRecorder(archive, arguments.recorder, Known::ByRecords); !r.ok())
        return r;
    // Without --from the range starts one above the smallest 64-bit value, so a time holding that
    // very value lies below it.
    read->from = arguments.from.value_or(std::numeric_limits<std::int64_t>::min() + 1);
    read->to = arguments.to.value_or(std::numeric_limits<std::int64_t>::max());
    read->range = archive.range(arguments.recorder, read->from, read->to);
    if (!read->range.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(read->range.error)};
    if (withProfiles == WithProfiles::No)
        return {};
    read->profiles = archive.profiles(arguments.recorder);
    if (!read->profiles.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取通道设置：%1").arg(read->profiles.error)};
    return {};
}

StepResult recorderName(const CliArguments& arguments, const Connection& connection, QString* name) {
    if (!arguments.recorder.isEmpty()) {
        *name = arguments.recorder; // cleaned as every --recorder is
        return {};
    }
    if (connection.portNumber <= 0)
        return {ExitStatus::Usage,
                Texts::tr("串口 %1 没有 COM 编号：请用 --recorder 指定存入档案的记录仪名称")
                    .arg(connection.device)};
    const RecorderKey key{connection.portNumber, connection.station};
    const QString path = QDir(connection.programDir).filePath(kNamesFile);
    if (QFile::exists(path)) {
        QString error;
        int skipped = 0;
        // The file is parsed before the read error is looked at; names is used only once error is
        // known to be empty.
        const RecorderNames names = parseRecorderNames(readWholeFile(path, &error), &skipped);
        if (!error.isEmpty())
            return {ExitStatus::Failure,
                    Texts::tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(path), error)};
        // As for the other settings files: a line that names no recorder is said, not passed over.
        if (skipped > 0)
            qCWarning(lcCli).noquote() << Texts::tr("记录仪名称文件 %1 有 %2 行无法读取，未使用")
                                              .arg(QDir::toNativeSeparators(path), QString::number(skipped));
        // No entry for this port and station is no error: the default name below is used, as it is
        // without a names file.
        if (const auto it = names.constFind(key); it != names.constEnd()) {
            *name = *it;
            return {};
        }
    }
    *name = defaultRecorderName(key);
    return {};
}

} // namespace kt
