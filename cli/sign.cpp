#include "archive/audittrail.h"
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/passwordinput.h"
#include "cli/subcommands.h"
#include "login/accountcheck.h"
#include "login/loginfiles.h"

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

// As many entries and as much hash work as one login attempt checks.
constexpr qsizetype kAccountEntries = 101;
constexpr quint64 kMaxHashWork = 2ULL * 256 * 1024 * 4;
constexpr int kPdfTextWaitMs = 60000;

// A file of the program folder; an absent one reads as empty, one that cannot be read names its reason.
bool readFolderFile(const QString& programDir, const char* name, QByteArray* content, QString* error) {
    QFile file(QDir(programDir).filePath(QLatin1String(name)));
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            Texts::tr("无法读取 %1：%2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    *content = file.readAll();
    return true;
}

// The signer's name: fullnames.set's, or --full-name where the file names none; the two must agree.
StepResult signerName(const CliArguments& a, const QString& programDir, QString* name) {
    QByteArray names;
    QString error;
    if (!readFolderFile(programDir, kFullNamesFileName, &names, &error))
        return {ExitStatus::Failure, error};
    const QString listed = accountFullName(names, a.user);
    if (!listed.isEmpty() && !a.fullName.isEmpty() && listed != a.fullName)
        return {
            ExitStatus::Usage,
            Texts::tr("账户“%1”在 fullnames.set 中的姓名是“%2”，不是“%3”").arg(a.user, listed, a.fullName)};
    *name = listed.isEmpty() ? a.fullName : listed;
    if (name->isEmpty())
        return {
            ExitStatus::Usage,
            Texts::tr("fullnames.set 中没有账户“%1”的姓名：请用 --full-name 给出签名上的姓名").arg(a.user)};
    return {};
}
} // namespace

StepResult runSign(const CliArguments& arguments, const QString& programDir, Output& out) {
    std::unique_ptr<Archive> opened;
    KeptReport kept;
    // A signature is given to the records the report showed; records changed since cannot be signed for it.
    if (StepResult r = readUnchangedReport(arguments, programDir, &opened, &kept, Texts::tr("未签署"));
        !r.ok())
        return r;
    Archive& archive = *opened;
    QString fullName;
    if (StepResult r = signerName(arguments, programDir, &fullName); !r.ok())
        return r;
    QByteArray accounts;
    QString error;
    if (!readFolderFile(programDir, kAccountFileName, &accounts, &error))
        return {ExitStatus::Failure, error};

    const std::optional<QString> password =
        readPassword(Texts::tr("账户“%1”的密码（签署报告 %2，%3）：")
                         .arg(arguments.user, arguments.reportId, arguments.meaning));
    if (!password)
        return {ExitStatus::Failure, Texts::tr("没有读到密码：未签署")};
    archive.setActor(arguments.user);
    const QString what = QStringLiteral("报告 %1，含义“%2”，kt3650ctl（系统用户 %3）")
                             .arg(arguments.reportId, arguments.meaning, systemUserName());
    if (!accountPasswordMatches(accounts, arguments.user, *password, kAccountEntries, kMaxHashWork)) {
        const ArchiveAuditAppend refused =
            archive.appendAudit({audit::kSignRefused, kept.row->recorder, {}, what, {}});
        if (!refused.ok)
            return {ExitStatus::Failure,
                    Texts::tr("用户名或密码不对：未签署；且未能记入审计记录：%1").arg(refused.error)};
        return {ExitStatus::Failure, Texts::tr("用户名或密码不对：未签署")};
    }
    SignatureRow signature;
    signature.reportId = arguments.reportId;
    signature.account = arguments.user;
    signature.fullName = fullName;
    signature.meaning = arguments.meaning;
    signature.digest = kept.row->digest;
    if (const ArchiveWrite signed_ = archive.addSignature(signature); !signed_.ok)
        return {ExitStatus::Failure, Texts::tr("未能存入签名：%1").arg(signed_.error)};
    if (out.json()) {
        out.object({{"archive", archive.name()},
                    {"report", arguments.reportId},
                    {"account", arguments.user},
                    {"fullName", fullName},
                    {"meaning", arguments.meaning},
                    {"digest", signature.digest}});
        return {};
    }
    out.line(Texts::tr("报告 %1 已由 %2（%3）签署：%4")
                 .arg(arguments.reportId, fullName, arguments.user, arguments.meaning));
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

} // namespace kt
