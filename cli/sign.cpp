#include "archive/audittrail.h"
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/passwordinput.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "reports/reportsigning.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

constexpr int kPdfTextWaitMs = 60000;

// The exit status of a signing that ended before its signature was kept.
ExitStatus refusedStatus(SigningStep::End end) {
    switch (end) {
    case SigningStep::End::NameMissing:
    case SigningStep::End::NameDiffers:
        return ExitStatus::Usage;
    case SigningStep::End::RecordsChanged:
        return ExitStatus::Tampered;
    default:
        return ExitStatus::Failure;
    }
}
} // namespace

StepResult runSign(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::unique_ptr<Archive> opened;
    if (StepResult r = openReportArchive(arguments, programDir, &opened); !r.ok())
        return r;
    Archive& archive = *opened;
    ReportSigning signing(archive, programDir);
    if (const SigningStep ready = signing.prepare(arguments.reportId, arguments.user, arguments.fullName);
        !ready.ok()) {
        if (ready.end == SigningStep::End::NameMissing)
            return {ExitStatus::Usage, ready.reason + Texts::tr("：请用 --full-name 给出签名上的姓名")};
        return {refusedStatus(ready.end), ready.reason};
    }
    const std::optional<QString> password =
        readPassword(Texts::tr("账户“%1”的密码（签署报告 %2，%3）：")
                         .arg(arguments.user, arguments.reportId, arguments.meaning));
    if (!password)
        return {ExitStatus::Failure, Texts::tr("没有读到密码：未签署")};
    const SigningStep signed_ = signing.sign(
        arguments.meaning, *password, QStringLiteral("kt3650ctl（系统用户 %1）").arg(systemUserName()));
    if (!signed_.ok())
        return {refusedStatus(signed_.end), signed_.reason};
    const SignatureRow& signature = signing.signature();
    if (out.json()) {
        out.object({{"archive", archive.name()},
                    {"report", arguments.reportId},
                    {"account", arguments.user},
                    {"fullName", signature.fullName},
                    {"meaning", arguments.meaning},
                    {"digest", signature.digest}});
        return {};
    }
    out.line(Texts::tr("报告 %1 已由 %2（%3）签署：%4")
                 .arg(arguments.reportId, signature.fullName, arguments.user, arguments.meaning));
    out.line(Texts::tr("记录摘要：%1").arg(signature.digest));
    return {};
}

namespace {
// The report's id and records' digest as the PDF shows them: every page's footer names both.
struct PrintedReport {
    QSet<QString> ids;
    QSet<QString> digests;
};

StepResult readPrintedReport(const QString& path, PrintedReport* printed) {
    if (!QFileInfo(path).isFile())
        return {ExitStatus::Failure, Texts::tr("PDF 文件 %1 不存在").arg(QDir::toNativeSeparators(path))};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QFileInfo(path).absoluteFilePath(), QStringLiteral("-")});
    if (!pdftotext.waitForStarted())
        return {ExitStatus::Failure,
                Texts::tr("无法运行 pdftotext（poppler-utils）：%1").arg(pdftotext.errorString())};
    if (!pdftotext.waitForFinished(kPdfTextWaitMs) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0) {
        pdftotext.kill();
        return {ExitStatus::Failure,
                Texts::tr("无法读取 PDF 文件 %1：%2")
                    .arg(QDir::toNativeSeparators(path),
                         QString::fromLocal8Bit(pdftotext.readAllStandardError()).trimmed())};
    }
    // Compatibility forms back to plain letters: a report whose font joined "ff" into "ﬀ" still reads.
    const QString text =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const QRegularExpression id(
        QStringLiteral("\\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\b"));
    static const QRegularExpression digest(QStringLiteral("\\b[0-9a-f]{64}\\b"));
    for (const QRegularExpressionMatch& m : id.globalMatch(text))
        printed->ids.insert(m.captured());
    for (const QRegularExpressionMatch& m : digest.globalMatch(text))
        printed->digests.insert(m.captured());
    return {};
}
} // namespace

StepResult runVerifyReport(const CliArguments& arguments, const QString& programDir, Output& out) {
    PrintedReport printed;
    if (StepResult r = readPrintedReport(arguments.reportFile, &printed); !r.ok())
        return r;
    const QString file = QDir::toNativeSeparators(QFileInfo(arguments.reportFile).absoluteFilePath());
    if (printed.ids.isEmpty() || printed.digests.isEmpty())
        return {ExitStatus::Failure, Texts::tr("%1 不是本程序的报告：其中没有报告编号和记录摘要").arg(file)};
    if (printed.ids.size() > 1 || printed.digests.size() > 1)
        return {ExitStatus::Tampered, Texts::tr("%1 的各页给出不同的报告编号或记录摘要").arg(file)};
    const QString id = *printed.ids.cbegin();
    const QString digest = *printed.digests.cbegin();

    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    KeptReport kept;
    if (StepResult r = readKeptReport(*location, archive, id, &kept); !r.ok())
        return r;
    QStringList differences;
    if (!kept.row) {
        differences << Texts::tr("档案中没有报告 %1").arg(id);
    } else {
        if (kept.row->digest != digest)
            differences
                << Texts::tr("PDF 上的记录摘要 %1 不是档案为该报告记下的 %2").arg(digest, kept.row->digest);
        if (kept.digestNow != kept.row->digest)
            differences << Texts::tr("档案中该报告的记录已被改动：报告时 %1 条，摘要 %2；现在 %3 条，摘要 %4")
                               .arg(QString::number(kept.row->records), kept.row->digest,
                                    QString::number(kept.range.table.rowCount()), kept.digestNow);
    }
    if (out.json()) {
        out.object({{"archive", archive.name()},
                    {"pdf", file},
                    {"id", id},
                    {"digest", digest},
                    {"digestNow", kept.digestNow},
                    {"unchanged", differences.isEmpty()},
                    {"differences", QJsonValue::fromVariant(differences)}});
    } else {
        out.line(Texts::tr("报告：%1，编号 %2").arg(file, id));
        out.line(Texts::tr("记录摘要：%1").arg(digest));
        if (differences.isEmpty())
            out.line(Texts::tr("与档案 %1 相符：记录未被改动").arg(archive.name()));
        for (const QString& d : differences)
            out.line(d);
    }
    if (!differences.isEmpty())
        return {ExitStatus::Tampered, Texts::tr("报告 %1 与档案不符：%2").arg(id, differences.constFirst())};
    return {};
}

namespace {
QList<QCommandLineOption> signOptions() {
    return {
        option::archive(),
        option::archiveSet(),
        {"report", ArgumentTexts::tr("要签署的报告编号。"), "ID"},
        {"meaning", ArgumentTexts::tr("签名的含义：编写、审核或批准。"), "MEANING"},
        {"user",
         ArgumentTexts::tr("签署的账户（login.set 中的用户名）；密码从终端（不回显）或标准输入读取。"),
         "NAME"},
        {"full-name", ArgumentTexts::tr("签名上的姓名；默认取 fullnames.set 中该账户的姓名。"), "NAME"},
    };
}

// sign and verify-report work on a kept report, in an archive named.
QString keptReportArchive(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    if (QString reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    if (a->archiveFile.isEmpty() && !a->archiveSet)
        return ArgumentTexts::tr("%1 需要 --archive FILE 或 --archive-set").arg(positional.first());
    return {};
}

QString readSignOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    if (QString reason = keptReportArchive(parser, positional, a); !reason.isEmpty())
        return reason;
    a->reportId = parser.value("report").trimmed();
    a->meaning = parser.value("meaning").trimmed();
    a->user = parser.value("user").trimmed();
    a->fullName = parser.value("full-name").trimmed();
    if (a->reportId.isEmpty())
        return ArgumentTexts::tr("sign 需要 --report ID");
    if (!signatureMeanings().contains(a->meaning))
        return ArgumentTexts::tr("--meaning 应为 %1").arg(signatureMeanings().join(ArgumentTexts::tr("、")));
    if (a->user.isEmpty())
        return ArgumentTexts::tr("sign 需要 --user NAME");
    return {};
}

QString readVerifyReportOptions(const QCommandLineParser& parser, const QStringList& positional,
                                CliArguments* a) {
    if (QString reason = keptReportArchive(parser, positional, a); !reason.isEmpty())
        return reason;
    if (positional.size() < 2)
        return ArgumentTexts::tr("verify-report 需要 PDF 文件");
    a->reportFile = positional.at(1);
    return {};
}
} // namespace

const SubcommandOptions& signSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::Sign,
        "sign",
        QT_TRANSLATE_NOOP("kt::CliArguments",
                          "以账户签署档案中的一份报告（编写、审核或批准），每次签署都要输入密码（不用串口）"),
        false,
        1,
        signOptions,
        readSignOptions};
    return declared;
}

const SubcommandOptions& verifyReportSubcommand() {
    static const SubcommandOptions declared{
        CliArguments::Command::VerifyReport,
        "verify-report",
        QT_TRANSLATE_NOOP("kt::CliArguments",
                          "核对 PDF 报告：按档案重新计算其记录摘要，相同时退出码 0，不同时 7（不用串口）"),
        false,
        2,
        [] {
            return QList<QCommandLineOption>{option::archive(), option::archiveSet()};
        },
        readVerifyReportOptions};
    return declared;
}

} // namespace kt
