#include "app/reportwriter.h"
#include "cli/archivetarget.h"
#include "cli/output.h"
#include "cli/subcommands.h"
#include "model/sitesetting.h"
#include "records/downloadcheck.h"
#include "records/recorddigest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

StepResult runReport(const CliArguments& arguments, const QString& programDir, Output& out) {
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
    if (!siteError.isEmpty())
        Output::reason(siteError);
    content.recorder = arguments.recorder;
    content.download.archive = archive.name();
    content.download.check = checkDownload(range.table, std::nullopt, std::nullopt).summary;
    content.analysis = analyseTable(range.table, profiles.timelines(), options);
    content.table =
        std::make_shared<const RecordTable>(correctedTable(range.table, profiles.timelines()).table);
    content.appendix = arguments.appendix;
    const int rows = range.table.rowCount();
    content.from = arguments.from.value_or(rows > 0 ? range.table.times.constFirst() : 0);
    content.to = arguments.to.value_or(rows > 0 ? range.table.times.constLast() : 0);
    content.reportId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    content.digest = recordsDigest(arguments.recorder, range.table);
    content.program = QCoreApplication::applicationName();
    content.version = QCoreApplication::applicationVersion();
    content.made = QDateTime::currentDateTime();
    content.madeBy = archive.actor();

    QString error;
    const QByteArray pdf = reportPdf(content, &error);
    const QString name = outputName(arguments.pdfFile);
    if (pdf.isEmpty())
        return {ExitStatus::Failure, Texts::tr("无法生成报告：%1").arg(error)};
    if (!writeOutputFile(arguments.pdfFile, pdf, &error))
        return {ExitStatus::Failure, Texts::tr("无法写入 PDF 文件 %1：%2").arg(name, error)};
    const ArchiveWrite kept =
        archive.addReport({content.reportId, content.recorder, content.from, content.to,
                           content.analysis.records, content.digest, content.made.toUTC()});
    if (!kept.ok)
        return {ExitStatus::Failure, Texts::tr("报告已写入 %1，但未能存入档案：%2").arg(name, kept.error)};
    if (out.json()) {
        out.object({{"archive", archive.name()},
                    {"recorder", arguments.recorder},
                    {"records", content.analysis.records},
                    {"id", content.reportId},
                    {"digest", content.digest},
                    {"pdf", name}});
        return {};
    }
    out.line(Texts::tr("报告：%1，记录仪“%2”，%n 条记录", nullptr, int(content.analysis.records))
                 .arg(name, arguments.recorder));
    out.line(Texts::tr("报告编号：%1").arg(content.reportId));
    out.line(Texts::tr("记录摘要：%1").arg(content.digest));
    return {};
}

} // namespace kt
