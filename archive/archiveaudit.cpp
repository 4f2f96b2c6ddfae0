/*
 * Keeps a log in which each entry stores the hash of the one before it. An append reads the last
 * row, takes its number and hash over into the new entry, computes the new entry's own hash and
 * inserts it, all inside a transaction the caller has opened. Code that changes something else
 * calls the same append from its own transaction, so the change and its entry share one commit.
 * Reading runs one filtered query in number order and hands row after row to a callback, which
 * either collects the entries or feeds them to the chain check.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <limits>

namespace kt {

namespace {

// Serialises appends to the audit trail: each reads the last entry's hash and adds the next.
constexpr qint64 kAuditLock = 0x4B543337;

// Writes the offset into the text, so the instant can be recovered without knowing the time zone.
// An offset of 19800 s gives 330 minutes, so 330 / 60 = 5 and 330 % 60 = 30 yield +05:30. The sign
// is added separately because the division works on the absolute value: -12600 s gives -03:30.
QString localTimeText(const QDateTime& utc) {
    const QDateTime local = utc.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// The order is shared: the INSERT binds its eleven values by it and readAudit reads columns 0 to
// 10 by it. A change here must be made in both places.
const char* const kAuditColumns = "seq, utc_ms, local_time, user_name, kind, recorder, old_value, new_value, "
                                  "reason, previous, hash";

} // namespace

// Needs an open transaction. Returns an empty string on success, else the reason, which the caller
// passes on to abandon the transaction.
QString Archive::appendAuditInTransaction(const AuditEvent& event, AuditEntry* entry) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // PostgreSQL holds this lock until the transaction ends, so a second writer cannot read the
    // same last row and continue from it. SQLite has no such function.
    if (!isSqlite() && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kAuditLock)))
        return sqlErrorText(query.lastError());
    if (!query.exec(QStringLiteral("SELECT seq, hash FROM audit ORDER BY seq DESC LIMIT 1")))
        return sqlErrorText(query.lastError());
    entry->seq = 1;
    entry->previous = kAuditGenesis;
    if (query.next()) {
        const qint64 last = query.value(0).toLongLong();
        // Adding one to the largest value would overflow a signed integer, so the append is
        // refused instead.
        if (last == std::numeric_limits<qint64>::max())
            return ArchiveTexts::tr("审计记录的序号已到最大值 %1，不能再记入").arg(QString::number(last));
        entry->seq = last + 1;
        entry->previous = query.value(1).toString();
    }
    query.finish();
    // One reading of the clock feeds both time fields, so they name the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    entry->utcMs = now.toMSecsSinceEpoch();
    entry->localTime = localTimeText(now);
    entry->user = m_actor;
    entry->event = event;
    // Computed last, once the number, times, user, event and previous hash are in place.
    entry->hash = auditHashOf(*entry);
    if (!query.prepare(QStringLiteral("INSERT INTO audit (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                           .arg(QLatin1String(kAuditColumns))))
        return sqlErrorText(query.lastError());
    for (const QVariant& v : {QVariant(qint64(entry->seq)), QVariant(qint64(entry->utcMs)),
                              textValue(entry->localTime), textValue(entry->user), textValue(event.kind),
                              textValue(event.recorder), textValue(event.oldValue), textValue(event.newValue),
                              textValue(event.reason), textValue(entry->previous), textValue(entry->hash)})
        query.addBindValue(v);
    if (!query.exec())
        return sqlErrorText(query.lastError());
    return {};
}

ArchiveAuditAppend Archive::appendAudit(const AuditEvent& event) {
    ArchiveAuditAppend result;
    const ArchiveWrite written = inTransaction(ArchiveTexts::tr("记入审计记录"), [&](QSqlQuery&) {
        return appendAuditInTransaction(event, &result.entry);
    });
    // The entry is filled before the transaction ends, so it counts as stored only when ok is set.
    result.ok = written.ok;
    result.error = written.error;
    if (result.ok)
        qCInfo(lcArchive).noquote() << "audit" << result.entry.seq << event.kind << "by" << m_actor;
    return result;
}

// Filters that are not set add no condition. A callback that returns false ends the reading early,
// which counts as success.
QString Archive::readAudit(const AuditFilter& filter, const std::function<bool(AuditEntry&&)>& take) {
    QString sql = QStringLiteral("SELECT %1 FROM audit").arg(QLatin1String(kAuditColumns));
    QStringList where;
    QVariantList values;
    // Appends text and value together, so the values stay in the order of their placeholders.
    const auto condition = [&](const char* text, const QVariant& value) {
        where << QLatin1String(text);
        values << value;
    };
    if (!filter.recorder.isEmpty())
        condition("recorder = ?", filter.recorder);
    if (!filter.user.isEmpty())
        condition("user_name = ?", filter.user);
    if (!filter.kind.isEmpty())
        condition("kind = ?", filter.kind);
    // Tests whether a bound is present, not its value, so a bound of 0 still applies. Both bounds
    // are inclusive.
    if (filter.fromUtcMs)
        condition("utc_ms >= ?", qint64(*filter.fromUtcMs));
    if (filter.toUtcMs)
        condition("utc_ms <= ?", qint64(*filter.toUtcMs));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY seq");
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return sqlErrorText(query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return sqlErrorText(query.lastError());
    while (query.next()) {
        AuditEntry e;
        e.seq = query.value(0).toLongLong();
        e.utcMs = query.value(1).toLongLong();
        e.localTime = query.value(2).toString();
        e.user = query.value(3).toString();
        e.event.kind = query.value(4).toString();
        e.event.recorder = query.value(5).toString();
        e.event.oldValue = query.value(6).toString();
        e.event.newValue = query.value(7).toString();
        e.event.reason = query.value(8).toString();
        e.previous = query.value(9).toString();
        e.hash = query.value(10).toString();
        if (!take(std::move(e)))
            return {};
    }
    // next() returns false at the end of the rows and also on an error; this tells the two apart.
    if (query.lastError().isValid())
        return sqlErrorText(query.lastError());
    return {};
}

ArchiveAuditEntries Archive::auditEntries(const AuditFilter& filter) {
    return read<ArchiveAuditEntries>(ArchiveTexts::tr("读取审计记录"), [&](ArchiveAuditEntries& result) {
        return readAudit(filter, [&result](AuditEntry&& e) {
            result.entries.push_back(std::move(e));
            return true;
        });
    });
}

ArchiveAuditCheck Archive::verifyAudit() {
    return read<ArchiveAuditCheck>(ArchiveTexts::tr("读取审计记录"), [&](ArchiveAuditCheck& result) {
        AuditChainCheck chain;
        // Reads without a filter, since leaving entries out would break the link from one hash to
        // the next. What the check returns for an entry decides whether reading goes on.
        QString reason = readAudit({}, [&chain](AuditEntry&& e) { return chain.add(e); });
        result.check = chain.result();
        return reason;
    });
}

} // namespace kt
