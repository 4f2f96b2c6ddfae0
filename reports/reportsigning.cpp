#include "reports/reportsigning.h"

#include "archive/audittrail.h"
#include "login/accountcheck.h"
#include "login/loginfiles.h"
#include "records/recorddigest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <utility>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ReportSigning)
};

// As many entries and as much hash work as one login attempt checks.
constexpr qsizetype kAccountEntries = 101;
constexpr quint64 kMaxHashWork = 2ULL * 256 * 1024 * 4;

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
} // namespace

bool readKeptReport(Archive& archive, const QString& id, KeptReport* kept, QString* error) {
    const ArchiveReport found = archive.report(id);
    if (!found.ok) {
        *error = found.error;
        return false;
    }
    kept->row = found.report;
    if (!kept->row)
        return true;
    kept->range = archive.range(kept->row->recorder, kept->row->from, kept->row->to);
    if (!kept->range.ok) {
        *error = kept->range.error;
        return false;
    }
    kept->digestNow = recordsDigest(kept->row->recorder, kept->range.table);
    return true;
}

bool listedFullName(const QString& programDir, const QString& account, QString* name, QString* error) {
    QByteArray names;
    if (!readFolderFile(programDir, kFullNamesFileName, &names, error))
        return false;
    *name = accountFullName(names, account);
    return true;
}

ReportSigning::ReportSigning(Archive& archive, QString programDir)
    : m_archive(archive)
    , m_programDir(std::move(programDir)) {}

SigningStep ReportSigning::prepare(const QString& reportId, const QString& account,
                                   const QString& givenName) {
    using End = SigningStep::End;
    m_reportId = reportId;
    m_account = account;
    m_kept = {};
    QString error;
    if (!readKeptReport(m_archive, reportId, &m_kept, &error))
        return {End::Failed, Texts::tr("无法读取档案：%1").arg(error)};
    if (!m_kept.row)
        return {End::NoReport, Texts::tr("档案 %1 中没有报告 %2").arg(m_archive.name(), reportId)};
    if (m_kept.range.table.rowCount() == 0)
        return {End::RecordsChanged,
                Texts::tr("档案中没有报告 %1 的记录（未存入档案或已被删除）：未签署").arg(reportId)};
    if (!m_kept.unchanged())
        return {End::RecordsChanged, Texts::tr("报告 %1 的记录在档案中已被改动（摘要 %2，现为 %3）：未签署")
                                         .arg(reportId, m_kept.row->digest, m_kept.digestNow)};
    QString listed;
    if (!listedFullName(m_programDir, account, &listed, &error))
        return {End::Failed, error};
    const QString given = givenName.trimmed();
    if (!listed.isEmpty() && !given.isEmpty() && listed != given)
        return {End::NameDiffers,
                Texts::tr("账户“%1”在 fullnames.set 中的姓名是“%2”，不是“%3”").arg(account, listed, given)};
    m_fullName = listed.isEmpty() ? given : listed;
    if (m_fullName.isEmpty())
        return {End::NameMissing, Texts::tr("fullnames.set 中没有账户“%1”的姓名").arg(account)};
    return {End::Ready, {}};
}

SigningStep ReportSigning::sign(const QString& meaning, const QString& password, const QString& via) {
    using End = SigningStep::End;
    QByteArray accounts;
    QString error;
    if (!readFolderFile(m_programDir, kAccountFileName, &accounts, &error))
        return {End::Failed, error};
    m_archive.setActor(m_account);
    if (!accountPasswordMatches(accounts, m_account, password, kAccountEntries, kMaxHashWork)) {
        const QString what = QStringLiteral("报告 %1，含义“%2”，%3").arg(m_reportId, meaning, via);
        const ArchiveAuditAppend refused =
            m_archive.appendAudit({audit::kSignRefused, m_kept.row->recorder, {}, what, {}});
        if (!refused.ok)
            return {End::WrongPassword,
                    Texts::tr("用户名或密码不对：未签署；且未能记入审计记录：%1").arg(refused.error)};
        return {End::WrongPassword, Texts::tr("用户名或密码不对：未签署")};
    }
    m_signature = {};
    m_signature.reportId = m_reportId;
    m_signature.account = m_account;
    m_signature.fullName = m_fullName;
    m_signature.meaning = meaning;
    m_signature.digest = m_kept.row->digest;
    if (const ArchiveWrite kept = m_archive.addSignature(m_signature); !kept.ok)
        return {End::Failed, Texts::tr("未能存入签名：%1").arg(kept.error)};
    return {End::Signed, {}};
}

} // namespace kt
