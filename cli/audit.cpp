/*
 * Lists an archive's audit entries, writes them to a PDF or checks the digest chain they form.
 * readAuditOptions turns the command line into CliArguments; runAudit then locates the archive and
 * takes one of three ways: verify, writePdf or one output line per entry. The listing and the PDF
 * share one filter, while a check covers the whole chain. Results go through Output, and the
 * returned StepResult carries the exit status and the reason, so a broken chain ends as Tampered
 * even after its output was written.
 */
#include "archive/archivesettings.h"
#include "archive/reportentries.h"
#include "cli/archivetarget.h"
#include "cli/output.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "reports/auditpdf.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace kt {

namespace {
// Gives the free functions here a tr() of their own, in the translation context kt::Kt3650ctl that
// the tool's other commands use too.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

namespace {
// Takes milliseconds since 1970 in UTC: 1500 gives 1970-01-01T00:00:01.500Z.
QString utcText(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// The JSON form keeps the fields as stored, without the escaping of entryLine. "kind" is the raw
// code and the one to compare in scripts; "event" is its display text.
QJsonObject entryObject(const AuditEntry& e) {
    return {{"seq", qint64(e.seq)},         {"utc", utcText(e.utcMs)},
            {"local", e.localTime},         {"user", e.user},
            {"kind", e.event.kind},         {"event", auditKindText(e.event.kind)},
            {"recorder", e.event.recorder}, {"old", e.event.oldValue},
            {"new", e.event.newValue},      {"reason", e.event.reason},
            {"previous", e.previous},       {"hash", e.hash}};
}

// One line per entry: the fields' line breaks shown escaped.
QString entryLine(const AuditEntry& e) {
    // One arg() call with several strings fills all places in a single pass, so a "%1" inside a
    // user name is not taken for a place marker.
    QString line = QStringLiteral("%1  %2  %3  %4")
                       .arg(QString::number(e.seq), auditOneLine(e.localTime), auditOneLine(e.user),
                            auditKindText(e.event.kind));
    // Empty fields are left out, so the parts that follow are told apart by their labels and not
    // by their position.
    if (!e.event.recorder.isEmpty())
        line += Texts::tr("  记录仪“%1”").arg(auditOneLine(e.event.recorder));
    if (!e.event.oldValue.isEmpty())
        line += Texts::tr("  原：%1").arg(auditOneLine(e.event.oldValue));
    if (!e.event.newValue.isEmpty())
        line += Texts::tr("  新：%1").arg(auditOneLine(e.event.newValue));
    if (!e.event.reason.isEmpty())
        line += Texts::tr("  原因：%1").arg(auditOneLine(e.event.reason));
    return line;
}

// Checks the chain first and then the report rows against the entries. Whatever cannot be read
// ends as Failure; Tampered is kept for data that was read and does not agree.
StepResult verify(Archive& archive, Output& out) {
    const ArchiveAuditCheck result = archive.verifyAudit();
    if (!result.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取审计记录：%1").arg(result.error)};
    const AuditCheck& check = result.check;
    const ArchiveReportRowsCheck reports = checkReportRows(archive);
    if (!reports.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取报告：%1").arg(reports.error)};
    // Collected in a fixed order: missing rows, differing rows, differing signatures. The first
    // one becomes the reason of the result, so the order decides which fault is named there.
    QStringList rowFaults;
    for (const QString& id : reports.missing)
        rowFaults << Texts::tr("报告 %1 在审计记录中生成过，档案中已没有它的记载").arg(id);
    for (const QString& id : reports.differing)
        rowFaults << Texts::tr("报告 %1 在档案中的记载与审计记录中的生成记录不符").arg(id);
    for (const QString& id : reports.signaturesDiffering)
        rowFaults << Texts::tr("报告 %1 在档案中的签名与审计记录中的签署记录不符").arg(id);
    if (out.json()) {
        QJsonObject o{
            {"archive", archive.name()}, {"checked", qint64(check.checked)}, {"whole", check.whole()}};
        // check.broken is dereferenced only where whole() is false, here and below.
        if (!check.whole()) {
            o.insert("broken", qint64(*check.broken));
            o.insert("reason", check.reason);
        }
        o.insert("reports", QJsonArray::fromStringList(rowFaults));
        out.object(o);
    } else if (check.whole()) {
        // tr() fills %n from the count and picks the plural form; arg() then fills %1. tr() takes
        // an int, hence the cast.
        out.line(Texts::tr("档案：%1\n审计记录完整：%n条，摘要链无断开", nullptr, int(check.checked))
                     .arg(archive.name()));
    } else {
        out.line(Texts::tr("档案：%1\n审计记录在第%2条断开：%3")
                     .arg(archive.name(), QString::number(*check.broken), check.reason));
    }
    // In JSON the row faults are already in the "reports" array; printing them again would mix
    // plain lines into the JSON output.
    if (!out.json()) {
        for (const QString& fault : rowFaults)
            out.line(fault);
    }
    // A broken chain goes before row faults, since the rows are compared with entries of that very
    // chain. Both kinds were printed above; only the reason is limited to one.
    if (!check.whole())
        return {ExitStatus::Tampered,
                Texts::tr("审计记录第%1条断开：%2").arg(QString::number(*check.broken), check.reason)};
    if (!rowFaults.isEmpty())
        return {ExitStatus::Tampered, rowFaults.constFirst()};
    return {};
}

// The listed entries into a PDF with the whole chain's state; written also when the chain is broken, which
// then ends as Tampered.
StepResult writePdf(Archive& archive, const AuditFilter& filter, std::vector<AuditEntry> entries,
                    const QString& path, Output& out) {
    // The chain is checked over the whole archive, whatever the filter chose. A check that could
    // not run does not stop the PDF: it shows as a report without chain, handled after the file is
    // written.
    const AuditReport report =
        auditReport(archive.name(), filter, std::move(entries), archive.verifyAudit(), systemUserName());
    QString error;
    const QByteArray pdf = auditPdf(report, &error);
    const QString name = outputName(path);
    // An empty result is the sign of failure, with the reason in error; no file is written then.
    if (pdf.isEmpty())
        return {ExitStatus::Failure, Texts::tr("无法生成审计记录 PDF：%1").arg(error)};
    if (!writeOutputFile(path, pdf, &error))
        return {ExitStatus::Failure, Texts::tr("无法写入 PDF 文件 %1：%2").arg(name, error)};
    const int count = int(report.entries.size());
    if (out.json()) {
        QJsonObject o{{"archive", report.archive}, {"pdf", name}, {"entries", count}};
        // Without a chain result "whole" is left out, so a reader of the JSON can tell "not
        // checked" from false.
        if (report.chain) {
            o.insert("whole", report.chain->whole());
            if (!report.chain->whole())
                o.insert("broken", qint64(*report.chain->broken));
        }
        out.object(o);
    } else {
        out.line(Texts::tr("审计记录：%1，%n 条（%2）", nullptr, count).arg(name, report.selection));
    }
    // The file exists by now, so this message and the next say that it was written before they
    // name the problem.
    if (!report.chain)
        return {ExitStatus::Failure,
                Texts::tr("PDF 已写入 %1，但摘要链无法核对：%2").arg(name, report.chainError)};
    if (!report.chain->whole())
        return {ExitStatus::Tampered,
                Texts::tr("PDF 已写入 %1；审计记录第%2条断开：%3")
                    .arg(name, QString::number(*report.chain->broken), report.chain->reason)};
    return {};
}
} // namespace

// Needs arguments as readAuditOptions leaves them: either archiveFile is set or archiveSet is
// true, so that there is an archive to locate.
StepResult runAudit(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    // Taken before the filter is built: --recorder, --user, --kind and the time range have no
    // effect on a check.
    if (arguments.verify)
        return verify(archive, out);
    AuditFilter filter{arguments.recorder, arguments.user, arguments.kind, {}, {}};
    // The arguments count seconds and the entries milliseconds. The end takes in its whole last
    // second: from 100 to 100 becomes 100000 to 100999.
    if (arguments.from)
        filter.fromUtcMs = *arguments.from * 1000;
    if (arguments.to)
        filter.toUtcMs = *arguments.to * 1000 + 999;
    const ArchiveAuditEntries list = archive.auditEntries(filter);
    if (!list.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取审计记录：%1").arg(list.error)};
    if (!arguments.pdfFile.isEmpty())
        return writePdf(archive, filter, list.entries, arguments.pdfFile, out);
    // With JSON each entry is an object of its own, not an element of one array. An empty list
    // prints nothing and still succeeds.
    for (const AuditEntry& e : list.entries) {
        if (out.json())
            out.object(entryObject(e));
        else
            out.line(entryLine(e));
    }
    return {};
}

namespace {
QList<QCommandLineOption> auditOptions() {
    return {
        option::archive(),
        {"archive-set", ArgumentTexts::tr("使用程序目录中 archive.set 指定的档案（默认）。")},
        {"recorder", ArgumentTexts::tr("只列出该记录仪的条目。"), "NAME"},
        {"user", ArgumentTexts::tr("只列出该用户的条目。"), "NAME"},
        {"kind", ArgumentTexts::tr("只列出该类事件（如 clock.write、records.store、login）。"), "KIND"},
        {"from", ArgumentTexts::tr("起始时间（UTC）：yyyy-MM-dd 或 \"yyyy-MM-dd HH:mm:ss\"。"), "TIME"},
        {"to", ArgumentTexts::tr("结束时间（UTC），含；只给日期时到当天结束。"), "TIME"},
        {"verify",
         ArgumentTexts::tr("核对全部条目的摘要链：完整时退出码 0，断开时 7 并指出第一条断开的条目。")},
        {"pdf",
         ArgumentTexts::tr(
             "把列出的条目写入该 PDF 文件，连同整个摘要链的核对结果；摘要链断开时仍写入，退出码 7。"),
         "FILE"},
    };
}

// Returns the usage error, or an empty string when the options can be used.
QString readAuditOptions(const QCommandLineParser& parser, const QStringList&, CliArguments* a) {
    a->archiveFile = parser.value("archive");
    // The archive of archive.set is the default, so --archive-set itself only matters for the
    // conflict check below.
    a->archiveSet = a->archiveFile.isEmpty();
    a->recorder = cleanRecorderName(parser.value("recorder"));
    a->user = parser.value("user").trimmed();
    a->kind = parser.value("kind").trimmed();
    a->verify = parser.isSet("verify");
    a->pdfFile = parser.value("pdf");
    if (parser.isSet("archive") && parser.isSet("archive-set"))
        return ArgumentTexts::tr("--archive 和 --archive-set 只能选一个");
    // isSet() tells an empty file name from an option not given; runAudit would take the empty
    // name as no PDF wanted and list the entries instead.
    if (parser.isSet("pdf") && (a->pdfFile.isEmpty() || a->pdfFile == u"-"))
        return ArgumentTexts::tr("--pdf 需要文件名（不能写到标准输出）");
    if (a->verify && !a->pdfFile.isEmpty())
        return ArgumentTexts::tr("--pdf 不与 --verify 同用：PDF 中已有摘要链的核对结果");
    QString reason;
    timeRangeOptions(parser, a, &reason);
    return reason;
}
} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The
// description is only marked for translation here; the option texts are translated when
// auditOptions is called.
const SubcommandOptions& auditSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Audit,
        "audit",
        QT_TRANSLATE_NOOP("kt::CliArguments", "列出档案的审计记录；--verify 核对其摘要链（不用串口）"),
        false,
        1,
        auditOptions,
        readAuditOptions};
    return declared;
}

} // namespace kt
