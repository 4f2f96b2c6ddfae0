#pragma once

#include "archive/audittrail.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {

class Archive;

// A report as its chained "report.make" entry states it when it was first made.
struct ReportStatement {
    QString id;
    QString recorder;
    std::int64_t from = 0; // the range asked for, recorder time
    std::int64_t to = 0;
    int records = 0;
    QString recordsDigest;
    QString profilesDigest;
    QString contentDigest;
    QString document; // SHA-256 of the PDF given out
};

// A PDF given out for a report: when it was made, made again or written again after a signature.
struct ReportDocument {
    QString reportId;
    int signatures = 0; // how many it shows
    QString contentDigest;
    QString document; // its SHA-256
    std::int64_t utcMs = 0;
};

// A signature as its chained "report.sign" entry states it.
struct SignatureStatement {
    QString reportId;
    QString account;
    QString fullName;
    QString meaning;
    QString recordsDigest;
    QString contentDigest;
    QString document; // SHA-256 of the PDF that was signed
    std::int64_t utcMs = 0;
};

// The texts of the entries, as the trail keeps them; the parsers give nothing for any other text.
QString reportMadeText(const ReportStatement& report);
std::optional<ReportStatement> reportMadeFromEntry(const AuditEntry& entry);
QString reportDocumentText(const ReportDocument& document);
std::optional<ReportDocument> reportDocumentFromEntry(const AuditEntry& entry);
QString signatureText(const SignatureStatement& signature);
std::optional<SignatureStatement> signatureFromEntry(const AuditEntry& entry);

struct ArchiveAuditAppend;
struct SignatureRow;
// A signature's row says what its chained statement says.
bool sameSignature(const SignatureStatement& s, const SignatureRow& row);
// The archive's rows of a report's signatures are those its chained entries state, in the same order.
bool signaturesAgree(const QVector<SignatureStatement>& chained, const std::vector<SignatureRow>& rows);

// Keeps a PDF given out again for a report of the recorder, as its "report.make" entry.
ArchiveAuditAppend appendReportDocument(Archive& archive, const QString& recorder,
                                        const ReportDocument& document);

// What the chained entries of the trail say about one report, read up to where the chain breaks.
struct [[nodiscard]] ArchiveReportTrail {
    bool ok = false; // the trail could be read
    QString error;
    AuditCheck chain; // the whole trail's check
    std::optional<ReportStatement> made;
    QVector<ReportDocument> documents; // every PDF given out, in order, the first one made with the report
    QVector<SignatureStatement> signatures;
    // The name the report's recorder has now: its name as made, followed through every chained
    // "recorder.rename" entry after the report was made.
    QString recorderNow;
    // The document of that SHA-256 among them, or nullptr.
    const ReportDocument* document(const QString& sha256) const;
};
ArchiveReportTrail readReportTrail(Archive& archive, const QString& reportId);

// The reports whose row in the archive is missing or says other than their chained "report.make" entry, and
// those whose signatures' rows are not those their chained "report.sign" entries state.
struct [[nodiscard]] ArchiveReportRowsCheck {
    bool ok = false;
    QString error;
    QStringList missing; // report ids
    QStringList differing;
    QStringList signaturesDiffering;
    bool whole() const { return missing.isEmpty() && differing.isEmpty() && signaturesDiffering.isEmpty(); }
};
ArchiveReportRowsCheck checkReportRows(Archive& archive);

// The report whose document has that SHA-256, by the chained entries; empty when none has.
QString reportOfDocument(Archive& archive, const QString& sha256, QString* error);

} // namespace kt
