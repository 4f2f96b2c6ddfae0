/*
 * Makes a PDF report from a range of archived records, either as a new report or as a kept one
 * generated again by its id. The range is read, analysed and gathered into a ReportContent, whose
 * digests are taken before the PDF is made. For a kept report the content digest decides the
 * outcome: if it is unchanged, the id and signatures are carried over, otherwise a new report is
 * made. The file is written first and entered in the archive afterwards, so an archive failure is
 * reported with the file already in place.
 */
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/output.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "model/sitesetting.h"
#include "records/analysisjson.h"
#include "records/downloadcheck.h"
#include "records/recorddigest.h"
#include "records/reportdigest.h"
#include "reports/reportwriter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

namespace {
// A kept report to be made again: the range its chained entry states and the signatures those entries hold.
// Refused when the archive's row of it is not what the chained entry says.
StepResult readKeptForRemaking(const CliArguments& arguments, const QString& programDir, CliArguments* range,
                               ReportStatement* stated, QVector<ReportSignature>* signatures) {
    std::unique_ptr<Archive> archive;
    if (StepResult r = openReportArchive(arguments, programDir, &archive); !r.ok())
        return r;
    KeptReport kept;
    QString error;
    if (!kt::readKeptReport(*archive, arguments.reportId, &kept, &error))
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(error)};
    // Not found means that neither the archive's row nor the audit trail knows the id. If just one
    // of them does, the chained() test below decides.
    if (!kept.row && !kept.stated())
        return {ExitStatus::Failure,
                Texts::tr("档案 %1 中没有报告 %2").arg(archive->name(), arguments.reportId)};
    if (!kept.chained())
        return {ExitStatus::Tampered,
                Texts::tr("报告 %1 在档案中的记载与审计记录中的生成记录不符（或审计记录已断开）：未生成")
                    .arg(arguments.reportId)};
    *stated = *kept.stated();
    // A signature belongs to the content it was given for, so one whose digest differs from the
    // stated content is left out.
    for (const SignatureStatement& s : kept.trail.signatures) {
        if (s.contentDigest == stated->contentDigest)
            signatures->append({s.meaning, s.account, s.fullName,
                                QDateTime::fromMSecsSinceEpoch(s.utcMs, QTimeZone::utc())});
    }
    *range = arguments;
    // The recorder's present name, so that the records are found even if it was renamed after the
    // report was made. The stated from and to replace whatever range the caller's arguments held.
    range->recorder = kept.trail.recorderNow;
    range->from = stated->from;
    range->to = stated->to;
    return {};
}

// What of a report's content is not what the kept one stated, for the operator.
QString contentChange(const ReportStatement& stated, const ReportStatedContent& now) {
    // Compares the two digests that can be told apart. If both agree although the content digest
    // differs, what remains is the analysis or the program's name or version, and the fallback
    // text says so.
    QStringList changed;
    if (now.recordsDigest != stated.recordsDigest)
        changed << Texts::tr("记录");
    if (now.profilesDigest != stated.profilesDigest)
        changed << Texts::tr("通道设置");
    if (changed.isEmpty())
        changed << Texts::tr("分析结果或程序版本");
    return changed.join(Texts::tr("、"));
}
} // namespace

StepResult runReport(const CliArguments& given, const QString& programDir, Output& out) {
    CliArguments arguments = given;
    std::optional<ReportStatement> again;
    QVector<ReportSignature> signatures;
    // From here on `arguments` holds the kept report's recorder and range, while `again` and
    // `signatures` mark the run as a repeat. Without an id they stay empty and the caller's
    // arguments are used unchanged.
    if (!given.reportId.isEmpty()) {
        again.emplace();
        if (StepResult r = readKeptForRemaking(given, programDir, &arguments, &*again, &signatures); !r.ok())
            return r;
    }
    ArchivedRange read;
    if (StepResult r = readArchivedRange(arguments, programDir, WithProfiles::Yes, &read); !r.ok())
        return r;
    Archive& archive = *read.archive;
    const std::int64_t from = read.from;
    const std::int64_t to = read.to;
    const ArchiveRange& range = read.range;
    const ArchiveProfiles& profiles = read.profiles;

    AnalysisOptions options;
    options.range.from = from;
    options.range.to = to;
    options.activationEnergyK = arguments.activationEnergyK;
    options.today = QDate::currentDate();
    QString siteError;
    ReportContent content;
    content.site = readSite(programDir, &siteError);
    // A site setting that cannot be read is reported but does not stop the report.
    if (!siteError.isEmpty())
        Output::reason(siteError);
    content.recorder = arguments.recorder;
    content.download.archive = archive.name();
    // The port and the station the register names for the recorder, when it does.
    if (const ArchiveRegister registered = archive.registeredRecorders(); registered.ok) {
        // A recorder absent from the register leaves port and station unset, as does a register
        // that cannot be read.
        for (const RegisteredRecorder& r : registered.recorders) {
            if (r.name == arguments.recorder) {
                content.download.port = r.port;
                content.download.station = QString::number(r.station);
            }
        }
    }
    content.download.check = checkDownload(range.table, std::nullopt, std::nullopt).summary;
    content.analysis = analyseTable(range.table, profiles.timelines(), options);
    // The report shows the corrected table, while the analysis, the download check and the records
    // digest take the table as it was read.
    content.table =
        std::make_shared<const RecordTable>(correctedTable(range.table, profiles.timelines()).table);
    content.analysed = content.table; // the same rows, and their instants
    content.appendix = arguments.appendix;
    // The range's earliest and latest recorder time: in the order of the instants, the last record may be
    // one of an hour the clock was set back, earlier than the one before it.
    const QVector<std::int64_t>& times = range.table.times;
    // For an empty table both iterators are the end and must not be dereferenced, hence the
    // isEmpty() tests below. With times 100, 200, 150 the range is 100 to 200, where taking the
    // last record would give 150.
    const auto [earliest, latest] = std::minmax_element(times.cbegin(), times.cend());
    content.from = arguments.from.value_or(times.isEmpty() ? 0 : *earliest);
    content.to = arguments.to.value_or(times.isEmpty() ? 0 : *latest);
    content.digest = recordsDigest(arguments.recorder, range.table);
    content.program = QCoreApplication::applicationName();
    content.version = QCoreApplication::applicationVersion();
    // The figures as of the range the report states, so that the report made again states them alike.
    AnalysisOptions statedRange = options;
    // Say no range was given and the records run from 1000 to 5000: the report states 1000 to
    // 5000. Made again, those bounds arrive as arguments, and the analysis JSON, and with it the
    // digest, is formed over the same range both times.
    statedRange.range = {content.from, content.to};
    const ReportStatedContent stated{
        content.digest, profilesDigest(content.analysis),
        analysisJson(content.analysis, range.table, arguments.recorder, statedRange), content.program,
        content.version};
    // Taken over the records, profiles, analysis, program name and version. The time of making and
    // the signatures are not part of it, so they can differ without turning the report into
    // another one.
    const QString contentDigest = reportContentDigest(stated);
    // A report states one content: made again with another, it is a new report, and the kept one and its
    // signatures stay as they were.
    if (again && contentDigest != again->contentDigest) {
        // The message needs the kept id and digests, so it is written before `again` is reset.
        // After the reset the rest of the function treats this as a new report, with a fresh id
        // and no signatures.
        Output::reason(Texts::tr("报告 %1 的%2已与生成时不同：另作新报告生成，报告 %1 及其签名保持不变")
                           .arg(again->id, contentChange(*again, stated)));
        again.reset();
        signatures.clear();
    }
    content.reportId = again ? again->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    content.signatures = signatures;
    content.made = QDateTime::currentDateTime();
    content.madeBy = archive.actor();

    QString error;
    // An empty byte array is the sign of failure, with the reason in `error`; nothing has been
    // written or archived at that point.
    const QByteArray pdf = reportPdf(content, &error);
    const QString name = outputName(arguments.pdfFile);
    if (pdf.isEmpty())
        return {ExitStatus::Failure, Texts::tr("无法生成报告：%1").arg(error)};
    if (!writeOutputFile(arguments.pdfFile, pdf, &error))
        return {ExitStatus::Failure, Texts::tr("无法写入 PDF 文件 %1：%2").arg(name, error)};
    // Hash of the exact file bytes. Unlike the content digest it differs between two makings of
    // one report, since the time of making is part of what goes into the PDF.
    const QString document =
        QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());
    // A repeat adds an entry for the new document under the existing id; a new report is added to
    // the archive with its range, counts and digests. On failure of either, the message names the
    // file, which stays on disk.
    if (again) {
        const ArchiveAuditAppend made =
            appendReportDocument(archive, content.recorder,
                                 {content.reportId, int(signatures.size()), contentDigest, document, 0});
        if (!made.ok)
            return {ExitStatus::Failure,
                    Texts::tr("报告已写入 %1，但未能记入审计记录：%2").arg(name, made.error)};
    } else {
        const ArchiveWrite kept = archive.addReport(
            {content.reportId, content.recorder, content.from, content.to, content.analysis.records,
             content.digest, content.made.toUTC(), stated.profilesDigest, contentDigest, document});
        if (!kept.ok)
            return {ExitStatus::Failure,
                    Texts::tr("报告已写入 %1，但未能存入档案：%2").arg(name, kept.error)};
    }
    if (out.json()) {
        out.object({{"archive", archive.name()},
                    {"recorder", arguments.recorder},
                    {"records", content.analysis.records},
                    {"id", content.reportId},
                    {"digest", content.digest},
                    {"content", contentDigest},
                    {"sha256", document},
                    {"pdf", name}});
        return {};
    }
    out.line(Texts::tr("报告：%1，记录仪“%2”，%n 条记录", nullptr, int(content.analysis.records))
                 .arg(name, arguments.recorder));
    out.line(Texts::tr("报告编号：%1").arg(content.reportId));
    out.line(Texts::tr("记录摘要：%1").arg(content.digest));
    out.line(Texts::tr("内容摘要：%1").arg(contentDigest));
    out.line(Texts::tr("文件 SHA-256：%1").arg(document));
    return {};
}

namespace {
QList<QCommandLineOption> reportOptions() {
    return {
        option::archive(),
        option::archiveSet(),
        option::archivedRecorder(),
        option::from(),
        option::to(),
        option::activation(),
        {"pdf", ArgumentTexts::tr("把报告写入该 PDF 文件。"), "FILE"},
        {"appendix", ArgumentTexts::tr("在报告最后附上全部读数。")},
        {"report", ArgumentTexts::tr("再次生成档案中的这份报告（报告编号），连同它的签名；不用 --recorder。"),
         "ID"},
    };
}

// Returns the first reason to refuse the arguments, or an empty string.
QString readReportOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    a->pdfFile = parser.value("pdf");
    a->appendix = parser.isSet("appendix");
    a->reportId = parser.value("report").trimmed();
    if (QString reason = recordArchiveOptions(parser, a); !reason.isEmpty())
        return reason;
    if (QString reason = offlineOptions(parser, positional.first(), *a); !reason.isEmpty())
        return reason;
    // "-" is refused here although writeOutputFile would accept it, because the result lines of
    // runReport go to standard output and would mix with the PDF.
    if (a->pdfFile.isEmpty() || a->pdfFile == u"-")
        return ArgumentTexts::tr("report 需要 --pdf FILE（不能写到标准输出）");
    QString reason;
    // The analysis options are read only if the time range was accepted, so `reason` keeps the
    // first error and is not overwritten by a later one.
    if (timeRangeOptions(parser, a, &reason))
        analysisOptions(parser, a, &reason);
    return reason;
}
} // namespace

const SubcommandOptions& reportSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Report,
        "report",
        QT_TRANSLATE_NOOP("kt::CliArguments", "把档案中一段时间的记录及其判断写成 PDF 报告（不用串口）"),
        false,
        1,
        reportOptions,
        readReportOptions};
    return declared;
}

} // namespace kt
