/*
 * Signs kept reports once the archive is found to hold what the report stated. readKeptReport()
 * loads the archive's row, the chained entries and the stated range, and computes the digests
 * afresh. prepare() tests these in a fixed order and leaves the report, account, meaning, document
 * and full name in members; sign() works on those members, checks the password and stores the
 * signature. A sign() therefore belongs to the latest prepare(), which must have ended Ready.
 */
#include "reports/reportsigning.h"

#include "archive/audittrail.h"
#include "login/accountcheck.h"
#include "login/loginfiles.h"
#include "login/loginlog.h"
#include "model/textfiles.h"
#include "records/recorddigest.h"
#include "records/reportdigest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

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
    // Absence is not a failure: *content stays as it was, so callers pass an empty array.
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

bool KeptReport::chained() const {
    // The statement and the row are both tested for presence before their fields are compared; a
    // single difference in recorder, range, record count or digest makes the result false.
    const ReportStatement* s = stated();
    return trail.chain.whole() && s && row && row->recorder == s->recorder && row->from == s->from &&
           row->to == s->to && row->records == s->records && row->digest == s->recordsDigest;
}

bool readKeptReport(Archive& archive, const QString& id, KeptReport* kept, QString* error) {
    const ArchiveReport found = archive.report(id);
    if (!found.ok) {
        *error = found.error;
        return false;
    }
    kept->row = found.report;
    kept->trail = readReportTrail(archive, id);
    if (!kept->trail.ok) {
        *error = kept->trail.error;
        return false;
    }
    // Without a chained entry no range is known to read again. The result is still true, with the
    // range and both digests left empty, and callers tell the case by stated().
    const ReportStatement* stated = kept->stated();
    if (!stated)
        return true;
    // The records and profiles under the recorder's name now; the digest as the report named them.
    kept->range = archive.range(kept->trail.recorderNow, stated->from, stated->to);
    if (!kept->range.ok) {
        *error = kept->range.error;
        return false;
    }
    const ArchiveProfiles profiles = archive.profiles(kept->trail.recorderNow);
    if (!profiles.ok) {
        *error = profiles.error;
        return false;
    }
    // recordsDigest() takes the name as an input, so the present name could give another digest
    // after a renaming although the records are the same.
    kept->digestNow = recordsDigest(stated->recorder, kept->range.table);
    AnalysisOptions options;
    // The analysis covers the stated range, so that its profiles digest can be compared with the
    // one the report stated.
    options.range.from = stated->from;
    options.range.to = stated->to;
    kept->profilesDigestNow = profilesDigest(analyseTable(kept->range.table, profiles.timelines(), options));
    return true;
}

bool listedFullName(const QString& programDir, const QString& account, QString* name, QString* error) {
    QByteArray names;
    if (!readFolderFile(programDir, kFullNamesFileName, &names, error))
        return false;
    *name = accountFullName(names, account);
    return true;
}

bool dutiesSeparated(const QString& programDir, bool* separated, QString* error) {
    QByteArray content;
    if (!readFolderFile(programDir, kSigningFileName, &content, error))
        return false;
    *separated = true;
    static const QRegularExpression entry(QStringLiteral("^\\s*\"separateDuties\"\\s*,\\s*([01])\\s*$"));
    // The byte order mark is removed because it would keep the first line from matching. If the
    // entry occurs more than once, the last one counts.
    for (const QString& line : QString::fromUtf8(content).remove(QChar(0xFEFF)).split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // trimmed() also takes off the CR of a line that ends in CRLF.
        const QRegularExpressionMatch m = entry.match(line.trimmed());
        // A line that does not match stops the reading instead of being skipped, so a misspelt
        // entry cannot pass for an absent one.
        if (!m.hasMatch()) {
            *error = Texts::tr("%1 中的“%2”不是 \"separateDuties\",0 或 1")
                         .arg(QLatin1String(kSigningFileName), line.trimmed());
            return false;
        }
        *separated = m.captured(1) == u"1";
    }
    return true;
}

ReportSigning::ReportSigning(Archive& archive, QString programDir, Clock clock)
    : m_archive(archive)
    , m_programDir(std::move(programDir))
    , m_clock(clock ? std::move(clock)
                    : [] { return std::chrono::milliseconds(QDateTime::currentMSecsSinceEpoch()); }) {}

// A failed write is only logged and not reported to sign(), whose result stays the same.
void ReportSigning::keepFailures(const FailedLoginTable& table) const {
    const QString path = QDir(m_programDir).filePath(QLatin1String(kFailedLoginsFileName));
    QString error;
    if (!writeFileAtomically(path, failedLoginsText(table), &error, FileAccess::OwnerOnly))
        qCWarning(lcLogin) << path << "could not be written:" << error
                           << "- the wait after wrong passwords starts again";
}

SigningStep ReportSigning::prepare(const QString& reportId, const QString& account, const QString& meaning,
                                   const QString& document) {
    using End = SigningStep::End;
    m_reportId = reportId;
    m_account = account;
    m_meaning = meaning;
    // Cleared first, because readKeptReport() fills the struct step by step and may return early,
    // which would leave values of an earlier report in it.
    m_kept = {};
    QString error;
    if (!readKeptReport(m_archive, reportId, &m_kept, &error))
        return {End::Failed, Texts::tr("无法读取档案：%1").arg(error)};
    // Only an id missing from both the row and the chained entries is unknown. One found in just
    // one of them goes on to chained(), which needs both and refuses it.
    if (!m_kept.row && !m_kept.stated())
        return {End::NoReport, Texts::tr("档案 %1 中没有报告 %2").arg(m_archive.name(), reportId)};
    if (!m_kept.chained())
        return {End::NotChained,
                Texts::tr("报告 %1 在档案中的记载与审计记录中的生成记录不符（或审计记录已断开）：未签署")
                    .arg(reportId)};
    // Tested ahead of the digests, so that records that are gone get their own message instead of
    // the one for altered records.
    if (m_kept.range.table.rowCount() == 0)
        return {End::RecordsChanged,
                Texts::tr("档案中没有报告 %1 的记录（未存入档案或已被删除）：未签署").arg(reportId)};
    // stated() can be dereferenced from here on, as chained() is true only when there is a
    // statement.
    if (!m_kept.recordsUnchanged())
        return {End::RecordsChanged, Texts::tr("报告 %1 的记录在档案中已被改动（摘要 %2，现为 %3）：未签署")
                                         .arg(reportId, m_kept.stated()->recordsDigest, m_kept.digestNow)};
    if (!m_kept.profilesUnchanged())
        return {End::RecordsChanged,
                Texts::tr("报告 %1 生成后，判定其记录的通道设置已被改动：未签署；请再次生成报告后签署新报告")
                    .arg(reportId)};
    m_document = document.isEmpty() ? m_kept.trail.documents.constLast().document : document;
    if (!m_kept.trail.document(m_document))
        return {
            End::UnknownDocument,
            Texts::tr("该 PDF（SHA-256 %1）不是档案为报告 %2 给出的文件：未签署").arg(m_document, reportId)};
    if (!listedFullName(m_programDir, account, &m_fullName, &error))
        return {End::Failed, error};
    if (m_fullName.isEmpty())
        return {End::NameMissing, Texts::tr("fullnames.set 中没有账户“%1”的姓名：未签署").arg(account)};
    return checkDuties();
}

SigningStep ReportSigning::checkDuties() const {
    using End = SigningStep::End;
    bool separated = true;
    QString error;
    if (!dutiesSeparated(m_programDir, &separated, &error))
        return {End::Failed, error};
    if (!separated)
        return {End::Ready, {}};
    for (const SignatureStatement& s : m_kept.trail.signatures) {
        // Signing again under the same meaning passes; only another meaning by the same account on
        // this report is refused.
        if (s.account == m_account && s.meaning != m_meaning)
            return {End::DutiesJoined,
                    Texts::tr("账户“%1”已以“%2”签署报告 %3，不能再以“%4”签署（%5）")
                        .arg(m_account, s.meaning, m_reportId, m_meaning, QLatin1String(kSigningFileName))};
    }
    return {End::Ready, {}};
}

SigningStep ReportSigning::sign(const QString& password, const QString& via) {
    using End = SigningStep::End;
    QByteArray accounts;
    QString error;
    if (!readFolderFile(m_programDir, kAccountFileName, &accounts, &error))
        return {End::Failed, error};
    QByteArray failuresFile;
    if (!readFolderFile(m_programDir, kFailedLoginsFileName, &failuresFile, &error))
        return {End::Failed, error};
    FailedLoginTable failures = parseFailedLogins(failuresFile);
    const std::chrono::milliseconds now = m_clock();
    // The wait is tested before the password, so a try made too early learns nothing about the
    // password and is not counted as a further failure.
    if (const auto it = failures.constFind(m_account); it != failures.constEnd()) {
        // The milliseconds are rounded up: 1500 left reads 2 and 1 left reads 1, so a refusal does
        // not tell the operator to wait 0 seconds.
        if (const std::chrono::milliseconds left = waitLeft(*it, now); left.count() > 0)
            return {End::TooSoon, Texts::tr("账户“%1”的密码刚输错过：请 %2 秒后再签署")
                                      .arg(m_account, QString::number((left.count() + 999) / 1000))};
    }
    // Set ahead of both archive writes below, the refusal entry and the signature.
    m_archive.setActor(m_account);
    if (!accountPasswordMatches(accounts, m_account, password, kAccountEntries, kMaxHashWork)) {
        // operator[] creates the account's entry on its first failure.
        FailedLogins& failed = failures[m_account];
        // The count stops at 1000, so it cannot overflow however many tries follow.
        failed.count = std::min(failed.count + 1, 1000);
        failed.lastFailureMs = now.count();
        // Written before the audit entry is appended, so the wait applies even when the archive
        // refuses the entry.
        keepFailures(failures);
        const QString what = QStringLiteral("报告 %1，含义“%2”，%3").arg(m_reportId, m_meaning, via);
        const ArchiveAuditAppend refused =
            m_archive.appendAudit({audit::kSignRefused, m_kept.row->recorder, {}, what, {}});
        if (!refused.ok)
            return {End::WrongPassword,
                    Texts::tr("用户名或密码不对：未签署；且未能记入审计记录：%1").arg(refused.error)};
        return {End::WrongPassword, Texts::tr("用户名或密码不对：未签署")};
    }
    // remove() returns the number of entries it took out, so the file is rewritten only if there
    // were failures to forget. The right password ends the series even when storing the signature
    // then fails.
    if (failures.remove(m_account) > 0)
        keepFailures(failures);
    m_signature = {};
    m_signature.reportId = m_reportId;
    m_signature.account = m_account;
    m_signature.fullName = m_fullName;
    m_signature.meaning = m_meaning;
    // Both digests are taken from the chained statement; prepare() has already found the records
    // digest equal to the one computed from the archive.
    m_signature.digest = m_kept.stated()->recordsDigest;
    m_signature.contentDigest = m_kept.stated()->contentDigest;
    m_signature.document = m_document;
    // m_signature stays filled after a failed write too, so signature() holds a kept signature
    // only when the result is Signed.
    if (const ArchiveWrite kept = m_archive.addSignature(m_signature); !kept.ok)
        return {End::Failed, Texts::tr("未能存入签名：%1").arg(kept.error)};
    return {End::Signed, {}};
}

} // namespace kt
