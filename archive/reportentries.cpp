/*
 * Turns reports, reissued PDFs and signatures into fixed Chinese sentences kept as the new value
 * of audit entries, and parses those sentences back with patterns. Each writer and its parser form
 * a pair: wording, punctuation and the order of values have to change together, and entries
 * already stored parse only with the wording they were written in. On top of the parsers, one
 * function collects the history of a single report from the verified part of the chain, one
 * compares the archive's rows with the entries, and one finds the report a PDF hash belongs to.
 */
#include "archive/reportentries.h"

#include "archive/archive.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

namespace kt {

namespace {
// A recorder time as the entries write it: ISO 8601 without a zone.
QString timeText(std::int64_t t) {
    // In UTC the ISO text ends in "Z", as in "2024-01-01T00:00:00Z"; the first 19 characters keep
    // the date and time and drop that mark.
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(Qt::ISODate).left(19);
}

std::optional<std::int64_t> timeOf(const QString& text) {
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    // Text without a zone is parsed as local time. Setting the zone keeps the clock reading and
    // only changes what it is counted from, so "2024-01-01T00:00:00" gives the same seconds on a
    // machine in any zone, the inverse of timeText.
    QDateTime utc = t;
    utc.setTimeZone(QTimeZone::utc());
    return utc.toSecsSinceEpoch();
}

// Both patterns bring their own capture group, so every use of them in a sentence shifts the
// numbers of the groups after it. Only lower-case hex digits match.
const QString kId = QStringLiteral("([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})");
const QString kDigest = QStringLiteral("([0-9a-f]{64})");

QRegularExpressionMatch matched(const QString& pattern, const QString& text) {
    // Anchoring makes the pattern cover the whole text; a sentence with anything before or after
    // it is no match.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(text);
}
} // namespace

// Gives the meaning in the wording of signatureMeanings(), whichever language it was typed in.
// Spaces around it are ignored; English also matches in any case, so " approved " gives the third
// meaning. Anything else gives nothing.
std::optional<QString> signatureMeaningOf(const QString& given) {
    static const char* const english[] = {"Prepared", "Reviewed", "Approved"};
    const QStringList meanings = signatureMeanings();
    // The two lists are paired by index, so the English words must stay in the order of
    // signatureMeanings() and be at least as many.
    for (int i = 0; i < meanings.size(); ++i) {
        if (given.trimmed() == meanings.at(i) ||
            given.trimmed().compare(QLatin1String(english[i]), Qt::CaseInsensitive) == 0)
            return meanings.at(i);
    }
    return std::nullopt;
}

// All values go into one arg() call, which fills the places in a single pass; a "%1" inside a
// value is therefore not replaced in turn.
QString reportMadeText(const ReportStatement& report) {
    return QStringLiteral(
               "报告 %1，%2 条记录，摘要 %3；时段 %4 至 %5；限值摘要 %6；内容摘要 %7；文件 SHA-256 %8")
        .arg(report.id, QString::number(report.records), report.recordsDigest, timeText(report.from),
             timeText(report.to), report.profilesDigest, report.contentDigest, report.document);
}

std::optional<ReportStatement> reportMadeFromEntry(const AuditEntry& entry) {
    if (entry.event.kind != audit::kReportMade)
        return std::nullopt;
    // With the groups inside kId and kDigest the numbering is: 1 id, 2 record count, 3 records
    // digest, 4 and 5 the range, 6 limits digest, 7 content digest, 8 file hash. A reissue has the
    // same kind of entry but reads "再次生成" after the id, so it fails here and is left to
    // reportDocumentFromEntry.
    const QRegularExpressionMatch m = matched(
        QStringLiteral("报告 %1，(\\d+) 条记录，摘要 %2；时段 (\\S+) 至 (\\S+)；限值摘要 %2；内容摘要 "
                       "%2；文件 SHA-256 %2")
            .arg(kId, kDigest),
        entry.event.newValue);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<std::int64_t> from = timeOf(m.captured(4));
    const std::optional<std::int64_t> to = timeOf(m.captured(5));
    if (!from || !to)
        return std::nullopt;
    return ReportStatement{m.captured(1), entry.event.recorder,  *from,
                           *to,           m.captured(2).toInt(), m.captured(3),
                           m.captured(6), m.captured(7),         m.captured(8)};
}

// The time is not part of the sentence: document.utcMs is ignored here, and reading back takes the
// entry's own time instead.
QString reportDocumentText(const ReportDocument& document) {
    return QStringLiteral("报告 %1 再次生成，%2 个签名，内容摘要 %3，文件 SHA-256 %4")
        .arg(document.reportId, QString::number(document.signatures), document.contentDigest,
             document.document);
}

std::optional<ReportDocument> reportDocumentFromEntry(const AuditEntry& entry) {
    if (entry.event.kind != audit::kReportMade)
        return std::nullopt;
    const QRegularExpressionMatch m = matched(
        QStringLiteral("报告 %1 再次生成，(\\d+) 个签名，内容摘要 %2，文件 SHA-256 %2").arg(kId, kDigest),
        entry.event.newValue);
    if (!m.hasMatch())
        return std::nullopt;
    return ReportDocument{m.captured(1), m.captured(2).toInt(), m.captured(3), m.captured(4), entry.utcMs};
}

QString signatureText(const SignatureStatement& signature) {
    return QStringLiteral("报告 %1，%2（%3），含义“%4”，摘要 %5；内容摘要 %6；所签文件 SHA-256 %7")
        .arg(signature.reportId, signature.account, signature.fullName, signature.meaning,
             signature.recordsDigest, signature.contentDigest, signature.document);
}

std::optional<SignatureStatement> signatureFromEntry(const AuditEntry& entry) {
    // The account in the sentence must equal the user recorded on the entry, or the pattern does
    // not match. It is escaped because it may hold characters that mean something in a regular
    // expression.
    if (entry.event.kind != audit::kReportSigned)
        return std::nullopt;
    // The account is the entry's user, so a name holding "（" still reads back.
    const QString prefix = QStringLiteral("报告 %1，%2（").arg(kId, QRegularExpression::escape(entry.user));
    // arg() applies to the second literal alone, before the two are joined, so a "%1" in the
    // account within the prefix stays untouched. The first group is greedy and runs to the last
    // "），含义“", which lets a full name contain "）".
    const QRegularExpressionMatch m = matched(
        prefix + QStringLiteral("(.*)），含义“(.*)”，摘要 %1；内容摘要 %1；所签文件 SHA-256 %1").arg(kDigest),
        entry.event.newValue);
    if (!m.hasMatch())
        return std::nullopt;
    return SignatureStatement{m.captured(1), entry.user,    m.captured(2), m.captured(3),
                              m.captured(4), m.captured(5), m.captured(6), entry.utcMs};
}

ArchiveAuditAppend appendReportDocument(Archive& archive, const QString& recorder,
                                        const ReportDocument& document) {
    return archive.appendAudit({audit::kReportMade, recorder, {}, reportDocumentText(document), {}});
}

// The pointer leads into this trail's own list: it lasts no longer than the trail and is invalid
// once documents changes. With duplicates the earliest one is returned.
const ReportDocument* ArchiveReportTrail::document(const QString& sha256) const {
    for (const ReportDocument& d : documents) {
        if (d.document == sha256)
            return &d;
    }
    return nullptr;
}

ArchiveReportTrail readReportTrail(Archive& archive, const QString& reportId) {
    ArchiveReportTrail trail;
    const ArchiveAuditCheck check = archive.verifyAudit();
    if (!check.ok) {
        trail.error = check.error;
        return trail;
    }
    // A broken chain is not an error here. The result can be ok with a break recorded in chain, so
    // callers have to look at both.
    trail.chain = check.check;
    std::int64_t madeSeq = 0;
    // The order of kinds matters: the report's first entry sets recorderNow and madeSeq, and the
    // renames, read last, are compared with them.
    for (const QString& kind : {audit::kReportMade, audit::kReportSigned, audit::kRecorderRenamed}) {
        AuditFilter filter;
        filter.kind = kind;
        const ArchiveAuditEntries listed = archive.auditEntries(filter);
        if (!listed.ok) {
            trail.error = listed.error;
            return trail;
        }
        for (const AuditEntry& e : listed.entries) {
            // Only entries the chain vouches for count: those before any break, as they were checked.
            if (e.seq > check.check.checked)
                break;
            // The entries were listed by a separate call after the check, so the hash is computed
            // again on what was actually read. One that does not fit is passed over and the later
            // ones still count.
            if (auditHashOf(e) != e.hash)
                continue;
            if (e.event.kind == audit::kRecorderRenamed) {
                // A rename counts only if it starts from the current name and comes after the
                // report. Made under A, then A to B and B to C gives C; a rename of D changes
                // nothing, nor does one of A from before the report.
                if (trail.made && e.seq > madeSeq && e.event.oldValue == trail.recorderNow)
                    trail.recorderNow = e.event.recorder;
            } else if (const std::optional<ReportStatement> made = reportMadeFromEntry(e);
                       made && made->id == reportId && !trail.made) {
                // The first statement for the id wins; a later one with the same id matches no
                // branch and is dropped.
                trail.made = made;
                trail.recorderNow = made->recorder;
                madeSeq = e.seq;
                // The PDF made with the report carries no signatures yet, hence the 0.
                trail.documents.append({reportId, 0, made->contentDigest, made->document, e.utcMs});
            } else if (const std::optional<ReportDocument> again = reportDocumentFromEntry(e);
                       again && again->reportId == reportId) {
                trail.documents.append(*again);
            } else if (const std::optional<SignatureStatement> s = signatureFromEntry(e);
                       s && s->reportId == reportId) {
                trail.signatures.append(*s);
            }
        }
    }
    // Also reached when no entry names the report; made is then empty.
    trail.ok = true;
    return trail;
}

bool sameSignature(const SignatureStatement& s, const SignatureRow& row) {
    return s.account == row.account && s.fullName == row.fullName && s.meaning == row.meaning &&
           s.utcMs == row.utcMs && s.recordsDigest == row.digest;
}

bool signaturesAgree(const QVector<SignatureStatement>& chained, const std::vector<SignatureRow>& rows) {
    // Equal sizes are required first, which keeps the indexing of rows below in range.
    if (qsizetype(rows.size()) != chained.size())
        return false;
    for (qsizetype i = 0; i < chained.size(); ++i) {
        if (!sameSignature(chained.at(i), rows.at(size_t(i))))
            return false;
    }
    return true;
}

ArchiveReportRowsCheck checkReportRows(Archive& archive) {
    ArchiveReportRowsCheck check;
    AuditFilter filter;
    filter.kind = audit::kReportSigned;
    const ArchiveAuditEntries signedEntries = archive.auditEntries(filter);
    filter.kind = audit::kReportMade;
    const ArchiveAuditEntries listed = archive.auditEntries(filter);
    if (!listed.ok || !signedEntries.ok) {
        check.error = listed.ok ? signedEntries.error : listed.error;
        return check;
    }
    // Grouping the signatures by report once avoids listing the entries again for every report;
    // appending keeps their listed order, which signaturesAgree compares.
    QHash<QString, QVector<SignatureStatement>> signatures;
    for (const AuditEntry& e : signedEntries.entries) {
        if (const std::optional<SignatureStatement> s = signatureFromEntry(e))
            signatures[s->reportId].append(*s);
    }
    for (const AuditEntry& e : listed.entries) {
        // Reissues share this kind but do not parse as a first statement, so each is skipped and
        // only the original entry is compared.
        const std::optional<ReportStatement> made = reportMadeFromEntry(e);
        if (!made)
            continue;
        // A failed read ends the check with ok still false, and the lists may then be partly
        // filled. A successful read without a report means the row is missing.
        const ArchiveReport row = archive.report(made->id);
        if (!row.ok) {
            check.error = row.error;
            return check;
        }
        if (!row.report)
            check.missing << made->id;
        else if (row.report->recorder != made->recorder || row.report->from != made->from ||
                 row.report->to != made->to || row.report->records != made->records ||
                 row.report->digest != made->recordsDigest)
            check.differing << made->id;
        // Signatures are compared even when the report's row is missing, so one id can appear in
        // two lists.
        const ArchiveSignatures rows = archive.signatures(made->id);
        if (!rows.ok) {
            check.error = rows.error;
            return check;
        }
        // value() gives an empty list for a report without signature entries: it agrees with no
        // rows, while any row there counts as a difference.
        if (!signaturesAgree(signatures.value(made->id), rows.signatures))
            check.signaturesDiffering << made->id;
    }
    check.ok = true;
    return check;
}

// An empty result means either no match or a failed listing. Only the failure writes to error,
// which must not be null, so a caller should pass an empty string to tell them apart.
QString reportOfDocument(Archive& archive, const QString& sha256, QString* error) {
    AuditFilter filter;
    filter.kind = audit::kReportMade;
    const ArchiveAuditEntries listed = archive.auditEntries(filter);
    if (!listed.ok) {
        *error = listed.error;
        return {};
    }
    for (const AuditEntry& e : listed.entries) {
        if (const std::optional<ReportStatement> made = reportMadeFromEntry(e);
            made && made->document == sha256)
            return made->id;
        if (const std::optional<ReportDocument> again = reportDocumentFromEntry(e);
            again && again->document == sha256)
            return again->reportId;
    }
    return {};
}

} // namespace kt
