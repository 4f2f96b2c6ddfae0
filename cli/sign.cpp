/*
 * Signs a report kept in an archive under a user's account, and declares the command lines of both
 * sign and verify-report. readSignOptions checks and normalises what was typed; runSign then
 * hashes the PDF if one is named, opens the archive and hands the signing to a ReportSigning. That
 * object is used in a fixed order: prepare, the check of the full name, the password, sign, and
 * only then its signature is read. A refusal at one of these steps returns at once with a status
 * and a reason, and nothing is printed as signed.
 */
#include "archive/audittrail.h"
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/passwordinput.h"
#include "cli/subcommandoptions.h"
#include "cli/subcommands.h"
#include "reports/reportsigning.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

// The exit status of a signing that ended before its signature was kept.
ExitStatus refusedStatus(SigningStep::End end) {
    // Ends that the caller can put right by other arguments count as wrong usage, while records or
    // documents that do not match the archive count as tampering. An end not listed, including one
    // added later, falls to Failure.
    switch (end) {
    case SigningStep::End::NameMissing:
    case SigningStep::End::DutiesJoined:
        return ExitStatus::Usage;
    case SigningStep::End::RecordsChanged:
    case SigningStep::End::NotChained:
    case SigningStep::End::UnknownDocument:
        return ExitStatus::Tampered;
    default:
        return ExitStatus::Failure;
    }
}

// The SHA-256 of the PDF --pdf names; empty without --pdf.
StepResult signedDocument(const QString& path, QString* sha256) {
    // No path is not an error: *sha256 is left untouched, so the caller's empty string goes on to
    // prepare().
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {
            ExitStatus::Failure,
            Texts::tr("无法读取 PDF 文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString())};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the open file to its end through the device, so the PDF is not loaded whole; false
    // means that reading failed on the way.
    if (!hash.addData(&file))
        return {
            ExitStatus::Failure,
            Texts::tr("无法读取 PDF 文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString())};
    *sha256 = QString::fromLatin1(hash.result().toHex());
    return {};
}
} // namespace

StepResult runSign(const CliArguments& arguments, const QString& programDir, Output& out) {
    QString document;
    // Done first, so an unreadable PDF ends the run before the archive is opened.
    if (StepResult r = signedDocument(arguments.pdfFile, &document); !r.ok())
        return r;
    // Owns the archive for the whole function. It is declared before `signing`, so it is destroyed
    // after it, and the reference taken below stays valid.
    std::unique_ptr<Archive> opened;
    if (StepResult r = openReportArchive(arguments, programDir, &opened); !r.ok())
        return r;
    Archive& archive = *opened;
    ReportSigning signing(archive, programDir);
    // Comes before the password prompt, so a report or account that is refused here never makes
    // the user type a password.
    if (const SigningStep ready =
            signing.prepare(arguments.reportId, arguments.user, arguments.meaning, document);
        !ready.ok())
        return {refusedStatus(ready.end), ready.reason};
    // Needs a successful prepare(), after which signing.fullName() is the name for the account.
    // The comparison is exact, including case, and --full-name only confirms the name: it cannot
    // change what is signed.
    if (!arguments.fullName.isEmpty() && arguments.fullName != signing.fullName())
        return {ExitStatus::Usage, Texts::tr("账户“%1”在 fullnames.set 中的姓名是“%2”，不是“%3”：未签署")
                                       .arg(arguments.user, signing.fullName(), arguments.fullName)};
    // The prompt repeats the account, report and meaning, so the user sees what the password will
    // be used for.
    const std::optional<QString> password =
        readPassword(Texts::tr("账户“%1”的密码（签署报告 %2，%3）：")
                         .arg(arguments.user, arguments.reportId, arguments.meaning));
    // Tests whether something was read at all; an empty string counts as read and goes on to
    // sign().
    if (!password)
        return {ExitStatus::Failure, Texts::tr("没有读到密码：未签署")};
    // The second argument names this tool and the system user running it, who may differ from the
    // signing account. The trailing underscore is needed because `signed` is a C++ keyword.
    const SigningStep signed_ =
        signing.sign(*password, QStringLiteral("kt3650ctl（系统用户 %1）").arg(systemUserName()));
    // sign() reports the same kinds of end as prepare(), so both share one mapping to exit
    // statuses.
    if (!signed_.ok())
        return {refusedStatus(signed_.end), signed_.reason};
    // Read only after sign() succeeded; the output below takes the name and digests from this row,
    // not from the arguments.
    const SignatureRow& signature = signing.signature();
    if (out.json()) {
        out.object({{"archive", archive.name()},
                    {"report", arguments.reportId},
                    {"account", arguments.user},
                    {"fullName", signature.fullName},
                    {"meaning", arguments.meaning},
                    {"digest", signature.digest},
                    {"content", signature.contentDigest},
                    {"document", signature.document}});
        return {};
    }
    // One arg() call fills the four markers in a single pass, so a "%1" inside a name or report
    // number is left as it is.
    out.line(Texts::tr("报告 %1 已由 %2（%3）签署：%4")
                 .arg(arguments.reportId, signature.fullName, arguments.user, arguments.meaning));
    out.line(Texts::tr("记录摘要：%1").arg(signature.digest));
    out.line(Texts::tr("内容摘要：%1").arg(signature.contentDigest));
    out.line(Texts::tr("所签文件 SHA-256：%1").arg(signature.document));
    return {};
}

namespace {
// No option has a default here, so one that is not given reads as an empty string, which is what
// readSignOptions tests for.
QList<QCommandLineOption> signOptions() {
    return {
        option::archive(),
        option::archiveSet(),
        {"report", ArgumentTexts::tr("要签署的报告编号。"), "ID"},
        {"meaning",
         ArgumentTexts::tr("签名的含义：编写、审核或批准（也可写 Prepared、Reviewed 或 Approved）。"),
         "MEANING"},
        {"user",
         ArgumentTexts::tr("签署的账户（login.set 中的用户名）；密码从终端（不回显）或标准输入读取。"),
         "NAME"},
        {"full-name", ArgumentTexts::tr("签名上的姓名总是 fullnames.set 中该账户的姓名；给出时须与之相同。"),
         "NAME"},
        {"pdf", ArgumentTexts::tr("所签的报告 PDF 文件（须是档案给出的那份）；默认为档案最后给出的一份。"),
         "FILE"},
    };
}

// sign and verify-report work on a kept report, in an archive named.
QString keptReportArchive(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    if (QString reason = archiveChoice(parser, a); !reason.isEmpty())
        return reason;
    // These subcommands have no archive to fall back on, so one of the two options is required.
    // The first positional argument is the subcommand's own name, which lets both share this
    // message.
    if (a->archiveFile.isEmpty() && !a->archiveSet)
        return ArgumentTexts::tr("%1 需要 --archive FILE 或 --archive-set").arg(positional.first());
    return {};
}

// Returns an empty string when the options are accepted, otherwise the first reason found. The
// archive is checked first, then report, meaning and user.
QString readSignOptions(const QCommandLineParser& parser, const QStringList& positional, CliArguments* a) {
    if (QString reason = keptReportArchive(parser, positional, a); !reason.isEmpty())
        return reason;
    a->reportId = parser.value("report").trimmed();
    a->meaning = parser.value("meaning").trimmed();
    a->user = parser.value("user").trimmed();
    a->fullName = parser.value("full-name").trimmed();
    // Not trimmed, unlike the values above: spaces at the ends can belong to a file name.
    a->pdfFile = parser.value("pdf");
    if (a->reportId.isEmpty())
        return ArgumentTexts::tr("sign 需要 --report ID");
    // Accepts the spellings listed in the option's help. The typed text is then replaced by the
    // value returned, so runSign works with that form.
    const std::optional<QString> meaning = signatureMeaningOf(a->meaning);
    if (!meaning)
        return ArgumentTexts::tr("--meaning 应为 %1").arg(signatureMeanings().join(ArgumentTexts::tr("、")));
    a->meaning = *meaning;
    if (a->user.isEmpty())
        return ArgumentTexts::tr("sign 需要 --user NAME");
    return {};
}

QString readVerifyReportOptions(const QCommandLineParser& parser, const QStringList& positional,
                                CliArguments* a) {
    if (QString reason = keptReportArchive(parser, positional, a); !reason.isEmpty())
        return reason;
    // Position 0 holds the subcommand's name, so the PDF is at position 1 and fewer than two
    // entries means that no file was given.
    if (positional.size() < 2)
        return ArgumentTexts::tr("verify-report 需要 PDF 文件");
    a->reportFile = positional.at(1);
    return {};
}
} // namespace

// Built once on the first call and kept until the program ends, so callers may hold the reference.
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
        QT_TRANSLATE_NOOP(
            "kt::CliArguments",
            "核对 PDF 报告：是否档案给出的文件、记录和通道设置是否未改、签名是否相符；都是时退出码 "
            "0，否则 7（不用串口）"),
        false,
        2,
        [] {
            // A lambda without captures does for a named function, since verify-report takes only
            // the two archive options; its PDF is a positional argument.
            return QList<QCommandLineOption>{option::archive(), option::archiveSet()};
        },
        readVerifyReportOptions};
    return declared;
}

} // namespace kt
