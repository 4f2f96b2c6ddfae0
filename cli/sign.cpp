#include "app/reportsigning.h"
#include "archive/audittrail.h"
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/passwordinput.h"
#include "cli/subcommands.h"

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
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {ExitStatus::Failure,
                Texts::tr("无法读取 PDF 文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString())};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {ExitStatus::Failure,
                Texts::tr("无法读取 PDF 文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString())};
    *sha256 = QString::fromLatin1(hash.result().toHex());
    return {};
}
} // namespace

StepResult runSign(const CliArguments& arguments, const QString& programDir, Output& out) {
    QString document;
    if (StepResult r = signedDocument(arguments.pdfFile, &document); !r.ok())
        return r;
    std::unique_ptr<Archive> opened;
    if (StepResult r = openReportArchive(arguments, programDir, &opened); !r.ok())
        return r;
    Archive& archive = *opened;
    ReportSigning signing(archive, programDir);
    if (const SigningStep ready = signing.prepare(arguments.reportId, arguments.user, arguments.meaning, document);
        !ready.ok())
        return {refusedStatus(ready.end), ready.reason};
    if (!arguments.fullName.isEmpty() && arguments.fullName != signing.fullName())
        return {ExitStatus::Usage, Texts::tr("账户“%1”在 fullnames.set 中的姓名是“%2”，不是“%3”：未签署")
                                       .arg(arguments.user, signing.fullName(), arguments.fullName)};
    const std::optional<QString> password =
        readPassword(Texts::tr("账户“%1”的密码（签署报告 %2，%3）：")
                         .arg(arguments.user, arguments.reportId, arguments.meaning));
    if (!password)
        return {ExitStatus::Failure, Texts::tr("没有读到密码：未签署")};
    const SigningStep signed_ =
        signing.sign(*password, QStringLiteral("kt3650ctl（系统用户 %1）").arg(systemUserName()));
    if (!signed_.ok())
        return {refusedStatus(signed_.end), signed_.reason};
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
    out.line(Texts::tr("报告 %1 已由 %2（%3）签署：%4")
                 .arg(arguments.reportId, signature.fullName, arguments.user, arguments.meaning));
    out.line(Texts::tr("记录摘要：%1").arg(signature.digest));
    out.line(Texts::tr("内容摘要：%1").arg(signature.contentDigest));
    out.line(Texts::tr("所签文件 SHA-256：%1").arg(signature.document));
    return {};
}

} // namespace kt
