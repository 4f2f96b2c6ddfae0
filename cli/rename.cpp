/*
 * Declares the rename subcommand and carries it out on an archive, without a recorder. The option
 * reader fills CliArguments and refuses incomplete input; runRename then opens the archive, has it
 * rename or merge, and reports how many records moved and how many were duplicates.
 */
#include "archive/archivesettings.h"
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

QList<QCommandLineOption> renameOptions() {
    return {
        option::archive(),
        option::archiveSet(),
        option::archivedRecorder(),
        {"name", ArgumentTexts::tr("记录仪的新名称。"), "NAME"},
        {"merge", ArgumentTexts::tr("新名称已有记录时合并两个名称：同一时刻的记录只留一条。")},
        {"reason", ArgumentTexts::tr("改名的原因，记入审计记录。"), "TEXT"},
    };
}

QString readRenameOptions(const QCommandLineParser& parser, const QStringList&, CliArguments* a) {
    // An empty string means success here and in the return value; other text is the usage error to
    // show.
    if (QString reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    if (a->archiveFile.isEmpty() && !a->archiveSet)
        return ArgumentTexts::tr("rename 需要 --archive FILE 或 --archive-set");
    a->recorder = parser.value("recorder").trimmed();
    // The new name is cleaned before the emptiness test below, so a name of which cleaning leaves
    // nothing is refused too.
    a->newName = cleanRecorderName(parser.value("name"));
    a->merge = parser.isSet("merge");
    a->reason = parser.value("reason").trimmed();
    if (a->recorder.isEmpty() || a->newName.isEmpty())
        return ArgumentTexts::tr("rename 需要 --recorder NAME 和 --name NAME");
    return {};
}
} // namespace

StepResult runRename(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::unique_ptr<Archive> archive;
    // On failure the archive pointer is not touched; the result goes straight back to the caller.
    if (StepResult r = openReportArchive(arguments, programDir, &archive); !r.ok())
        return r;
    const ArchiveRename renamed =
        archive->renameRecorder(arguments.recorder, arguments.newName, arguments.merge, arguments.reason);
    // Whether the new name may already have records is left to renameRecorder, which is told of
    // --merge; its refusal comes back as the error text.
    if (!renamed.ok)
        return {ExitStatus::Failure, renamed.error};
    if (out.json()) {
        out.object({{"archive", archive->name()},
                    {"from", arguments.recorder},
                    {"to", arguments.newName},
                    {"moved", renamed.moved},
                    {"duplicates", renamed.duplicates}});
        return {};
    }
    out.line(Texts::tr("记录仪“%1”已改名为“%2”：%3 条记录改名，%4 条与之时刻相同的已在其中")
                 .arg(arguments.recorder, arguments.newName, QString::number(renamed.moved),
                      QString::number(renamed.duplicates)));
    return {};
}

const SubcommandOptions& renameSubcommand() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const SubcommandOptions declared{
        CliArguments::Command::Rename,
        "rename",
        QT_TRANSLATE_NOOP(
            "kt::CliArguments",
            "给档案中的记录仪改名，记录、通道设置和登记随之改名；--merge 合并两个名称（不用串口）"),
        false,
        1,
        renameOptions,
        readRenameOptions};
    return declared;
}

} // namespace kt
