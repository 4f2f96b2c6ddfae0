/*
 * Renames a recorder throughout the archive, or merges it into one that already exists. Inside one
 * transaction it first counts the rows of both names to decide whether the rename is allowed, then
 * moves the rows table by table, and last appends an audit entry with the counts. How a table is
 * treated depends on its key: where the name is part of the key, rows that would collide are
 * dropped in favour of the target's; elsewhere the name is simply replaced.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

namespace kt {

namespace {
// Rows of the table that name the recorder in that column.
QString countOf(QSqlQuery& query, const char* table, const char* column, const QString& recorder,
                qint64* count) {
    // Table and column names cannot be bound as values, so they go into the text and must be fixed
    // literals; the recorder's name is bound.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                      .arg(QLatin1String(table), QLatin1String(column)));
    query.addBindValue(recorder);
    if (!query.exec() || !query.next())
        return sqlErrorText(query.lastError());
    *count = query.value(0).toLongLong();
    query.finish();
    return {};
}

// Runs one statement with its values bound by position and returns an empty text on success. The
// affected count is written only after success, and only if asked for.
QString run(QSqlQuery& query, const QString& sql, const QVariantList& values, qint64* affected = nullptr) {
    query.prepare(sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        return sqlErrorText(query.lastError());
    if (affected)
        *affected = query.numRowsAffected();
    query.finish();
    return {};
}

// Rows keyed by (recorder, key): those of `from` whose key `to` does not hold take its name, the rest go.
QString mergeKeyed(QSqlQuery& query, const char* table, const char* key, const QString& from,
                   const QString& to, qint64* moved, qint64* duplicates) {
    const QString t = QLatin1String(table);
    const QString k = QLatin1String(key);
    // With keys 10 and 20 under the old name and 20 and 30 under the new one, this moves 10 and
    // leaves 20, so moved is 1.
    if (QString reason =
            run(query,
                QStringLiteral("UPDATE %1 SET recorder = ? WHERE recorder = ? AND NOT EXISTS "
                               "(SELECT 1 FROM %1 AS other WHERE other.recorder = ? AND other.%2 = %1.%2)")
                    .arg(t, k),
                {to, from, to}, moved);
        !reason.isEmpty())
        return reason;
    // What still bears the old name are the duplicates, 20 in that example. This must follow the
    // update, or it would delete the rows still to be moved.
    return run(query, QStringLiteral("DELETE FROM %1 WHERE recorder = ?").arg(t), {from}, duplicates);
}

// Tables keyed by the name: `to`'s entry stays where there is one.
QString mergeNamed(QSqlQuery& query, const char* table, const QString& from, const QString& to) {
    const QString t = QLatin1String(table);
    if (QString reason = run(query,
                             QStringLiteral("UPDATE %1 SET name = ? WHERE name = ? AND NOT EXISTS "
                                            "(SELECT 1 FROM %1 AS other WHERE other.name = ?)")
                                 .arg(t),
                             {to, from, to});
        !reason.isEmpty())
        return reason;
    // Finds nothing if the update has just renamed the entry.
    return run(query, QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(t), {from});
}
} // namespace

ArchiveRename Archive::renameRecorder(const QString& from, const QString& to, bool merge,
                                      const QString& reason) {
    ArchiveRename result;
    const ArchiveWrite written = inTransaction(ArchiveTexts::tr("记录仪改名"), [&](QSqlQuery& query) {
        // Equal names must stop here: mergeKeyed() would find each key already held, by the row
        // itself, and then delete all the recorder's rows.
        if (from == to || to.isEmpty())
            return ArchiveTexts::tr("新名称应不同于“%1”且不为空").arg(from);
        qint64 fromRecords = 0;
        qint64 fromProfiles = 0;
        qint64 fromRegistered = 0;
        qint64 toRecords = 0;
        qint64 toProfiles = 0;
        qint64 toRegistered = 0;
        // Each tuple carries the address of its own counter, so one loop fills all six.
        for (const auto& [table, column, recorder, count] :
             {std::tuple{"records", "recorder", from, &fromRecords},
              std::tuple{"profiles", "recorder", from, &fromProfiles},
              std::tuple{"recorder_register", "name", from, &fromRegistered},
              std::tuple{"records", "recorder", to, &toRecords},
              std::tuple{"profiles", "recorder", to, &toProfiles},
              std::tuple{"recorder_register", "name", to, &toRegistered}}) {
            if (QString r = countOf(query, table, column, recorder, count); !r.isEmpty())
                return r;
        }
        if (fromRecords + fromProfiles + fromRegistered == 0)
            return ArchiveTexts::tr("档案中没有记录仪“%1”").arg(from);
        // Checked before the first change, so a refused rename has touched no row.
        if (!merge && toRecords + toProfiles + toRegistered > 0)
            return ArchiveTexts::tr("档案中已有记录仪“%1”：合并两个名称请用 --merge").arg(to);
        // Only the counts of this table go into the result and the audit text.
        if (QString r = mergeKeyed(query, "records", "utc", from, to, &result.moved, &result.duplicates);
            !r.isEmpty())
            return r;
        qint64 ignored = 0;
        if (QString r = mergeKeyed(query, "current_values", "utc_ms", from, to, &ignored, &ignored);
            !r.isEmpty())
            return r;
        // These tables have their own id as key, so many rows may share a recorder and a plain
        // update cannot collide. After a merge, the clock setting with the highest id of either
        // recorder is the latest.
        for (const char* table : {"profiles", "clock_settings", "collector_downloads"}) {
            if (QString r = run(
                    query,
                    QStringLiteral("UPDATE %1 SET recorder = ? WHERE recorder = ?").arg(QLatin1String(table)),
                    {to, from});
                !r.isEmpty())
                return r;
        }
        // The name is the primary key here, so a plain update would fail where both recorders have
        // an entry.
        for (const char* table : {"recorder_register", "watched_recorders"}) {
            if (QString r = mergeNamed(query, table, from, to); !r.isEmpty())
                return r;
        }
        // The event is filed under the new name with the old one as its old value. Earlier audit
        // entries keep the old name, as the table's triggers refuse updates.
        const AuditEvent event{audit::kRecorderRenamed, to, from,
                               QStringLiteral("%1%2：%3 条记录改名，%4 条与之时刻相同的已在其中")
                                   .arg(to, merge ? QStringLiteral("（合并）") : QString(),
                                        QString::number(result.moved), QString::number(result.duplicates)),
                               reason};
        AuditEntry entry;
        return appendAuditInTransaction(event, &entry);
    });
    // After a failure the counts may already be filled, so they mean something only when ok is
    // true.
    result.ok = written.ok;
    result.error = written.error;
    if (result.ok)
        qCInfo(lcArchive).noquote() << "recorder" << from << "renamed" << to << "in" << name();
    return result;
}

} // namespace kt
