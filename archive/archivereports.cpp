/*
 * Stores reports and their signatures and reads them back. A report or signature is written in one
 * transaction with its audit entry, so that the tables and the trail agree. A signature is
 * accepted only for a stored report whose digest it repeats, so addReport() has to come before
 * addSignature(). The tables hold only part of each row's fields; the others go into the audit
 * text and come back empty when read.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"
#include "archive/reportentries.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QTimeZone>

namespace kt {

// The id is the table's primary key, so storing a second report under the same id fails at the
// insert, before an audit entry is appended.
ArchiveWrite Archive::addReport(const ReportRow& report) {
    ArchiveWrite result = inTransaction(ArchiveTexts::tr("存入报告"), [&](QSqlQuery& query) {
        if (!query.prepare(
                QStringLiteral("INSERT INTO reports (id, recorder, from_time, to_time, records, digest, "
                               "made_utc_ms, made_by) VALUES (?,?,?,?,?,?,?,?)")))
            return sqlErrorText(query.lastError());
        // The bindings are positional and must keep the order of the column list.
        query.addBindValue(report.id);
        query.addBindValue(textValue(report.recorder));
        query.addBindValue(qint64(report.from));
        query.addBindValue(qint64(report.to));
        query.addBindValue(report.records);
        query.addBindValue(report.digest);
        // Kept as UTC milliseconds; report() turns them back into a UTC time.
        query.addBindValue(qint64(report.madeAt.toMSecsSinceEpoch()));
        // The maker is the archive's current actor, not a field of the report.
        query.addBindValue(textValue(m_actor));
        if (!query.exec())
            return sqlErrorText(query.lastError());
        // The profiles digest, content digest and document have no column in the reports table;
        // they are handed over for the audit text only.
        const AuditEvent event{
            audit::kReportMade,
            report.recorder,
            {},
            reportMadeText({report.id, report.recorder, report.from, report.to, report.records, report.digest,
                            report.profilesDigest, report.contentDigest, report.document}),
            {}};
        AuditEntry entry;
        return appendAuditInTransaction(event, &entry);
    });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "report" << report.id << "of" << report.recorder << "kept in"
                                    << name();
    return result;
}

// An unknown id is no error: the read succeeds and result.report is left as it was created, so a
// caller has to tell the two cases apart by that field.
ArchiveReport Archive::report(const QString& id) {
    return read<ArchiveReport>(ArchiveTexts::tr("读取报告"), [&](ArchiveReport& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.prepare(QStringLiteral("SELECT recorder, from_time, to_time, records, digest, made_utc_ms "
                                          "FROM reports WHERE id = ?")))
            return sqlErrorText(query.lastError());
        query.addBindValue(id);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        if (query.next()) {
            // The last three fields are the ones the table has no columns for.
            result.report =
                ReportRow{id,
                          query.value(0).toString(),
                          query.value(1).toLongLong(),
                          query.value(2).toLongLong(),
                          query.value(3).toInt(),
                          query.value(4).toString(),
                          QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong(), QTimeZone::utc()),
                          {},
                          {},
                          {}};
        }
        return QString();
    });
}

ArchiveWrite Archive::addSignature(const SignatureRow& signature) {
    ArchiveWrite result = inTransaction(ArchiveTexts::tr("存入签名"), [&](QSqlQuery& query) {
        // The report is looked up inside the transaction that stores the signature, so the check
        // and the insert belong together.
        if (!query.prepare(QStringLiteral("SELECT recorder, digest FROM reports WHERE id = ?")))
            return sqlErrorText(query.lastError());
        query.addBindValue(signature.reportId);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        if (!query.next())
            return ArchiveTexts::tr("档案中没有报告 %1").arg(signature.reportId);
        // Copied out now, because the query is finished and prepared anew below, while the audit
        // event still needs the recorder.
        const QString recorder = query.value(0).toString();
        // The texts must match exactly, so a signature made over other records, or over another
        // report's digest, is refused.
        if (query.value(1).toString() != signature.digest)
            return ArchiveTexts::tr("签名的记录摘要与报告 %1 的不符").arg(signature.reportId);
        query.finish();
        const AuditEvent event{
            audit::kReportSigned,
            recorder,
            {},
            signatureText({signature.reportId, signature.account, signature.fullName, signature.meaning,
                           signature.digest, signature.contentDigest, signature.document}),
            {}};
        AuditEntry entry;
        // The audit entry comes first, unlike in addReport(), because it supplies the time of
        // signing: the row below takes utcMs and localTime from it, so both carry the same
        // instant.
        if (QString reason = appendAuditInTransaction(event, &entry); !reason.isEmpty())
            return reason;
        // The seq column is left out, so the database assigns it; signatures() sorts by it.
        if (!query.prepare(
                QStringLiteral("INSERT INTO signatures (report_id, account, full_name, meaning, utc_ms, "
                               "local_time, digest) VALUES (?,?,?,?,?,?,?)")))
            return sqlErrorText(query.lastError());
        for (const QVariant& v :
             {textValue(signature.reportId), textValue(signature.account), textValue(signature.fullName),
              textValue(signature.meaning), QVariant(qint64(entry.utcMs)), textValue(entry.localTime),
              textValue(signature.digest)})
            query.addBindValue(v);
        return query.exec() ? QString() : sqlErrorText(query.lastError());
    });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "signature of report" << signature.reportId << "by"
                                    << signature.account << "kept in" << name();
    return result;
}

// A report without signatures and an unknown id both give an empty list and no error.
ArchiveSignatures Archive::signatures(const QString& reportId) {
    return read<ArchiveSignatures>(ArchiveTexts::tr("读取签名"), [&](ArchiveSignatures& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // The rows are read once from first to last, so Qt need not cache them for moving back.
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT account, full_name, meaning, utc_ms, local_time, digest "
                                          "FROM signatures WHERE report_id = ? ORDER BY seq")))
            return sqlErrorText(query.lastError());
        query.addBindValue(reportId);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        // The report id is taken from the argument, as the query does not select it; the last two
        // fields have no column and stay empty.
        while (query.next())
            result.signatures.push_back({reportId,
                                         query.value(0).toString(),
                                         query.value(1).toString(),
                                         query.value(2).toString(),
                                         query.value(3).toLongLong(),
                                         query.value(4).toString(),
                                         query.value(5).toString(),
                                         {},
                                         {}});
        return QString();
    });
}

} // namespace kt
