/*
 * Copies a span of one recorder's archived records into a CSV file without using the recorder
 * itself. readExportOptions settles the archive, the recorder, the time range and the file;
 * runExport then reads the range, writes the CSV and reports it as JSON or as lines. The report
 * comes after the file, so a failed write prints no success.
 */
#include "cli/archivetarget.h"
#include "cli/output.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "records/csvexport.h"
#include "records/decodedtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

// An empty range is no failure: the CSV is still written and the report gives 0 records with Ok.
StepResult runExport(const CliArguments& arguments, const QString& programDir, Output& out) {
    ArchivedRange read;
    if (StepResult r = readArchivedRange(arguments, programDir, WithProfiles::No, &read); !r.ok())
        return r;
    // A reference into read, which owns the archive and must live as long as it is used.
    Archive& archive = *read.archive;
    const ArchiveRange& range = read.range;
    QString error;
    const QString csv = outputName(arguments.csvFile);
    if (!writeOutputFile(arguments.csvFile, recordCsv(range.table), &error))
        return {ExitStatus::Failure, Texts::tr("无法写入 CSV 文件 %1：%2").arg(csv, error)};
    const int rows = range.table.rowCount();
    // constFirst() and constLast() need a filled list, hence the test of the row count for each.
    const QString first = rows > 0 ? timeText(range.table.times.constFirst(), true) : QString();
    const QString last = rows > 0 ? timeText(range.table.times.constLast(), true) : QString();
    if (out.json()) {
        // The first and the last record by instant, with their offsets.
        out.object({{"archive", archive.name()},
                    {"recorder", arguments.recorder},
                    {"records", rows},
                    {"first", rows > 0 ? QJsonValue(rowInstantText(range.table, 0)) : QJsonValue()},
                    {"last", rows > 0 ? QJsonValue(rowInstantText(range.table, rows - 1)) : QJsonValue()},
                    {"mixedTypes", range.mixedTypes},
                    {"csv", csv}});
        return {};
    }
    out.line(Texts::tr("档案：%1，记录仪“%2”").arg(archive.name(), arguments.recorder));
    out.line(rows > 0 ? Texts::tr("记录：%1 条，%2 至 %3").arg(rows).arg(first, last)
                      : Texts::tr("记录：0 条"));
    if (range.mixedTypes)
        out.line(Texts::tr("注意：这段时间内测点类型有变化，表头按第一条记录的类型"));
    out.line(Texts::tr("CSV：%1").arg(csv));
    return {};
}

namespace {
QList<QCommandLineOption> exportOptions() {
    return {option::archive(), option::archiveSet(), option::archivedRecorder(),
            option::from(),    option::to(),         option::csv()};
}

// Returns the first refusal as text, empty when all is well. positional must hold at least the
// subcommand's name, since first() is called on it.
QString readExportOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    a->csvFile = parser.value("csv");
    if (QString reason = recordArchiveOptions(parser, a); !reason.isEmpty())
        return reason;
    if (QString reason = offlineOptions(parser, positional.first(), *a); !reason.isEmpty())
        return reason;
    if (a->csvFile.isEmpty())
        return ArgumentTexts::tr("export 需要 --csv FILE");
    QString reason;
    // The outcome is taken from reason alone, which stays empty when the range is accepted.
    timeRangeOptions(parser, a, &reason);
    return reason;
}
} // namespace

const SubcommandOptions& exportSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Export,
        "export",
        QT_TRANSLATE_NOOP("kt::CliArguments", "把档案中一台记录仪一段时间的记录写入 CSV 文件（不用串口）"),
        false,
        1,
        exportOptions,
        readExportOptions};
    return declared;
}

} // namespace kt
