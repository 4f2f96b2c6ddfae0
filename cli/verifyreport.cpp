/*
 * Checks a report PDF against the archive and answers three questions: whether the file is one the
 * archive gave out, whether the records and channel settings are unchanged, and whether the
 * signatures agree with the audit trail. runVerifyReport finds the report by the file's SHA-256,
 * or failing that by the id in the file, and loads what the archive keeps of it. Three check
 * functions then append differences to one Verdict, where an empty list means yes. Any difference
 * ends in Tampered, while an unreadable file or archive ends in Failure.
 */
#include "cli/archivetarget.h"
#include "cli/keptreport.h"
#include "cli/printedreport.h"
#include "cli/subcommands.h"
#include "reports/reportsigning.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

namespace kt {

namespace {
// Matches lowercase hex in groups of 8-4-4-4-12; the word boundaries keep it from matching inside
// a longer run of letters or digits. Page text and raw bytes are searched with the same pattern.
const QRegularExpression& idPattern() {
    static const QRegularExpression id(
        QStringLiteral("\\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\b"));
    return id;
}
} // namespace

// The results are sets, so an id repeated on every page counts once, and more than one entry means
// the pages disagree.
PrintedReport printedReportOf(const QString& pagesText) {
    PrintedReport printed;
    printed.readable = true;
    // Compatibility normalisation turns ligatures and full-width forms into plain characters. A
    // digest extracted with the single character "ﬀ" in it would otherwise not match as hex.
    const QString text = pagesText.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression digest(QStringLiteral("\\b[0-9a-f]{64}\\b"));
    for (const QRegularExpressionMatch& m : idPattern().globalMatch(text))
        printed.ids.insert(m.captured());
    for (const QRegularExpressionMatch& m : digest.globalMatch(text))
        printed.digests.insert(m.captured());
    return printed;
}

// Latin-1 maps each byte to exactly one character, so binary content can be searched without
// decoding errors. Only ids stored as plain, uncompressed ASCII are found this way.
QSet<QString> reportIdsInBytes(QByteArrayView bytes) {
    QSet<QString> ids;
    const QString text = QString::fromLatin1(bytes);
    for (const QRegularExpressionMatch& m : idPattern().globalMatch(text))
        ids.insert(m.captured());
    return ids;
}

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};

constexpr int kPdfTextWaitMs = 60000;

// The report ids the file's bytes hold; none when it cannot be read.
QSet<QString> idsInBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return reportIdsInBytes(file.readAll());
}

// Runs pdftotext with its output on stdout. When the program is missing, fails or takes longer
// than a minute, the result is a default PrintedReport, and the caller falls back on the file's
// hash and raw bytes. The absolute path also keeps a file name that begins with a dash from being
// read as an option.
PrintedReport readPrintedReport(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QFileInfo(path).absoluteFilePath(), QStringLiteral("-")});
    if (!pdftotext.waitForStarted() || !pdftotext.waitForFinished(kPdfTextWaitMs) ||
        pdftotext.exitStatus() != QProcess::NormalExit || pdftotext.exitCode() != 0) {
        // Needed for the timeout, when the process is still running; it does nothing to one that
        // has already ended.
        pdftotext.kill();
        return {};
    }
    return printedReportOf(QString::fromUtf8(pdftotext.readAllStandardOutput()));
}

// Separates a path that is no regular file or cannot be opened from a read error midway; *sha256
// is set only on success, as 64 lowercase hex digits.
StepResult fileSha256(const QString& path, QString* sha256) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {ExitStatus::Failure,
                Texts::tr("PDF 文件 %1 不存在或无法读取").arg(QDir::toNativeSeparators(path))};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {
            ExitStatus::Failure,
            Texts::tr("无法读取 PDF 文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString())};
    *sha256 = QString::fromLatin1(hash.result().toHex());
    return {};
}

// In UTC with the zone spelled out, so the messages read the same on every computer.
QString utcText(std::int64_t utcMs) {
    return QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"));
}

// The three answers, each with what differs.
struct Verdict {
    QStringList document;
    QStringList records;
    QStringList signatures;
    // True only when none of the three checks found a difference.
    bool whole() const { return document.isEmpty() && records.isEmpty() && signatures.isEmpty(); }
};

// Is this the document the archive gave out, byte for byte, and does it show what the report states?
void checkDocument(const KeptReport& kept, const QString& sha256, const PrintedReport& printed, Verdict* v) {
    const ReportStatement* stated = kept.stated();
    // Without a generation entry in the audit trail there is nothing to compare with; checkRecords
    // reports that absence.
    if (!stated)
        return;
    // A report may have been given out several times with different numbers of signatures, and a
    // match with any one of those files is enough. The message lists them all to show what was
    // expected.
    if (!kept.trail.document(sha256)) {
        QStringList given;
        for (const ReportDocument& d : kept.trail.documents)
            given
                << Texts::tr("%1（%2，%n 个签名）", nullptr, d.signatures).arg(d.document, utcText(d.utcMs));
        v->document
            << Texts::tr(
                   "该文件（SHA-256 %1）不是档案为报告 %2 给出的任何一份，已被改动或伪造；档案给出的是：%3")
                   .arg(sha256, stated->id, given.join(Texts::tr("；")));
    }
    // Exactly one id has to be printed: a page with a second id is a difference even when the
    // right one is there too. Text that could not be extracted skips this test and the next.
    if (printed.readable && (printed.ids.size() != 1 || !printed.ids.contains(stated->id)))
        v->document << Texts::tr("PDF 上的报告编号不是（或不只是）%1").arg(stated->id);
    // Only the presence of the digest is required, since other 64-digit values may be printed
    // beside it.
    if (printed.readable && (printed.digests.isEmpty() || !printed.digests.contains(stated->recordsDigest)))
        v->document << Texts::tr("PDF 上没有档案为该报告记下的记录摘要 %1").arg(stated->recordsDigest);
}

// Are the archive's records and profiles still those the report's chained entry states?
void checkRecords(const KeptReport& kept, Verdict* v) {
    const ReportStatement* stated = kept.stated();
    // Comes first because the comparisons below rely on the audit entries; a broken chain is noted
    // and the checks go on, so that all differences are listed.
    if (!kept.trail.chain.whole())
        v->records << Texts::tr("审计记录的摘要链断开：%1").arg(kept.trail.chain.reason);
    // Has to return, since everything below reads through stated.
    if (!stated) {
        v->records << Texts::tr("审计记录中没有报告的生成记录（档案中的报告记载未经摘要链确认）");
        return;
    }
    // The report's own row is held against the audit entry here, whereas the two tests after it
    // hold the present records and settings against that entry.
    if (!kept.row)
        v->records << Texts::tr("档案中没有报告 %1 的记载").arg(stated->id);
    else if (!kept.chained())
        v->records
            << Texts::tr(
                   "档案中报告 %1 的记载（%2 条记录，摘要 %3）与审计记录中的生成记录（%4 条，摘要 %5）不符")
                   .arg(stated->id, QString::number(kept.row->records), kept.row->digest,
                        QString::number(stated->records), stated->recordsDigest);
    if (!kept.recordsUnchanged())
        v->records << Texts::tr("档案中该报告的记录已被改动：报告时 %1 条，摘要 %2；现在 %3 条，摘要 %4")
                          .arg(QString::number(stated->records), stated->recordsDigest,
                               QString::number(kept.range.table.rowCount()), kept.digestNow);
    if (!kept.profilesUnchanged())
        v->records << Texts::tr("判定该报告记录的通道设置在报告生成后已被改动（设置摘要 %1，现为 %2）")
                          .arg(stated->profilesDigest, kept.profilesDigestNow);
}

// Are the report's signatures those the archive's chained entries hold, each of the report's content?
void checkSignatures(const KeptReport& kept, const std::vector<SignatureRow>& rows, Verdict* v) {
    const ReportStatement* stated = kept.stated();
    if (!stated)
        return;
    // The comparison runs both ways. This loop finds signatures that the audit trail has and the
    // table lost, the second one rows that no audit entry backs. A row altered in place matches
    // neither way and so yields two differences.
    for (const SignatureStatement& s : kept.trail.signatures) {
        const auto kept_ = std::find_if(rows.cbegin(), rows.cend(),
                                        [&s](const SignatureRow& row) { return sameSignature(s, row); });
        if (kept_ == rows.cend())
            v->signatures << Texts::tr("审计记录中 %1（%2）“%3”的签名（%4）在档案的签名中已不在或已被改动")
                                 .arg(s.fullName, s.account, s.meaning, utcText(s.utcMs));
        // Independent of the match above: the signature must be for this report's content and for
        // a document that the archive gave out.
        if (s.contentDigest != stated->contentDigest || !kept.trail.document(s.document))
            v->signatures << Texts::tr("%1（%2）“%3”的签名不是给这份报告的内容或档案给出的文件的")
                                 .arg(s.fullName, s.account, s.meaning);
    }
    for (const SignatureRow& row : rows) {
        const bool chained =
            std::any_of(kept.trail.signatures.cbegin(), kept.trail.signatures.cend(),
                        [&row](const SignatureStatement& s) { return sameSignature(s, row); });
        if (!chained)
            v->signatures << Texts::tr("档案中 %1（%2）“%3”的签名在审计记录中没有签署记录")
                                 .arg(row.fullName, row.account, row.meaning);
    }
}

QString answer(const QString& question, const QStringList& differences) {
    return question + (differences.isEmpty() ? Texts::tr("是") : Texts::tr("否"));
}
} // namespace

// Hashes the file before the archive is opened, so a wrong path fails early. The steps then run
// from report id to kept report to signatures, each needing the one before, and output starts only
// when all reads have succeeded.
StepResult runVerifyReport(const CliArguments& arguments, const QString& programDir, Output& out) {
    const QString file = QDir::toNativeSeparators(QFileInfo(arguments.reportFile).absoluteFilePath());
    QString sha256;
    if (StepResult r = fileSha256(arguments.reportFile, &sha256); !r.ok())
        return r;
    std::optional<ArchiveLocation> location;
    if (StepResult r = archiveLocation(arguments, programDir, &location); !r.ok())
        return r;
    Archive archive(*location);
    QString error;
    // An empty id without an error means the archive never gave out these exact bytes; the id is
    // then sought in the file itself.
    QString id = reportOfDocument(archive, sha256, &error);
    if (!error.isEmpty())
        return {ExitStatus::Failure, Texts::tr("无法读取档案：%1").arg(error)};
    // Read even when the hash has already named the report, because checkDocument also compares
    // what the pages show.
    const PrintedReport printed = readPrintedReport(arguments.reportFile);
    if (id.isEmpty()) {
        // A file pdftotext cannot read may still name its report in its metadata.
        const QSet<QString> ids = printed.readable ? printed.ids : idsInBytes(arguments.reportFile);
        if (ids.isEmpty())
            return {ExitStatus::Failure,
                    Texts::tr("%1 不是档案给出的文件，也不是本程序的报告：其中读不到报告编号").arg(file)};
        // With several ids no single report can be chosen for comparison, so this already counts
        // as tampering.
        if (ids.size() > 1)
            return {ExitStatus::Tampered, Texts::tr("%1 的各页给出不同的报告编号").arg(file)};
        id = *ids.cbegin();
    }
    KeptReport kept;
    if (StepResult r = readKeptReport(*location, archive, id, &kept); !r.ok())
        return r;
    const ArchiveSignatures rows = archive.signatures(id);
    if (!rows.ok)
        return {ExitStatus::Failure, Texts::tr("无法读取签名：%1").arg(rows.error)};

    Verdict verdict;
    // checkDocument says nothing when there is no statement, so without this the document question
    // would be answered yes for a report the archive does not know.
    if (!kept.row && !kept.stated())
        verdict.document << Texts::tr("档案中没有报告 %1").arg(id);
    checkDocument(kept, sha256, printed, &verdict);
    checkRecords(kept, &verdict);
    checkSignatures(kept, rows.signatures, &verdict);
    // Null when the file is not one the archive gave out; the signature count is then 0 in JSON
    // and its line is left out of the text.
    const ReportDocument* document = kept.trail.document(sha256);
    if (out.json()) {
        // The three booleans are true when nothing differs, and unchanged is true only when all
        // three are. Without a statement, digest and content are empty strings.
        out.object({{"archive", archive.name()},
                    {"pdf", file},
                    {"id", id},
                    {"sha256", sha256},
                    {"digest", kept.stated() ? kept.stated()->recordsDigest : QString()},
                    {"content", kept.stated() ? kept.stated()->contentDigest : QString()},
                    {"digestNow", kept.digestNow},
                    {"document", verdict.document.isEmpty()},
                    {"records", verdict.records.isEmpty()},
                    {"signatures", verdict.signatures.isEmpty()},
                    {"signaturesShown", document ? document->signatures : 0},
                    {"unchanged", verdict.whole()},
                    {"differences",
                     QJsonArray::fromStringList(verdict.document + verdict.records + verdict.signatures)}});
    } else {
        out.line(Texts::tr("报告：%1，编号 %2").arg(file, id));
        out.line(Texts::tr("文件 SHA-256：%1").arg(sha256));
        if (const ReportStatement* stated = kept.stated()) {
            out.line(Texts::tr("记录摘要：%1").arg(stated->recordsDigest));
            out.line(Texts::tr("内容摘要：%1").arg(stated->contentDigest));
        }
        out.line(answer(Texts::tr("文件与档案 %1 给出的逐字节相同：").arg(archive.name()), verdict.document));
        for (const QString& d : verdict.document)
            out.line(QStringLiteral("  ") + d);
        out.line(answer(Texts::tr("档案中的记录和通道设置未被改动："), verdict.records));
        for (const QString& d : verdict.records)
            out.line(QStringLiteral("  ") + d);
        // The number counts the signatures in the audit trail, not the rows of the signature
        // table.
        out.line(
            answer(Texts::tr("签名与档案所存的相符（%n 个）：", nullptr, int(kept.trail.signatures.size())),
                   verdict.signatures));
        for (const QString& d : verdict.signatures)
            out.line(QStringLiteral("  ") + d);
        if (document)
            out.line(Texts::tr("该文件上有 %n 个签名", nullptr, document->signatures));
    }
    if (!verdict.whole()) {
        // At least one list has an entry here, so constFirst has something to return. The reason
        // carries only that first difference, in the order document, records, signatures; the
        // output above has them all.
        const QStringList all = verdict.document + verdict.records + verdict.signatures;
        return {ExitStatus::Tampered, Texts::tr("报告 %1 与档案不符：%2").arg(id, all.constFirst())};
    }
    return {};
}

} // namespace kt
