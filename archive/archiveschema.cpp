#include "archive/archive.h"
#include "archive/archivesql.h"

#include "archive/audittrail.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <vector>

namespace kt {

namespace {

// Serialises schema changes of processes sharing one PostgreSQL database.
constexpr qint64 kMigrationLock = 0x4B543336;
// Serialises appends to the audit trail: each reads the last entry's hash and adds the next.
constexpr qint64 kAuditLock = 0x4B543337;
// The first schema version with the audit table.
constexpr int kAuditVersion = 3;

// Every recorder of the archive and of the register, each with a setting of its clock at the upgrade.
constexpr char kFirstSettingsSql[] =
    "INSERT INTO clock_settings (recorder, set_utc, clock_time, offset_seconds, how) "
    "SELECT name, {now}, {now} + {offset}, {offset}, '升级档案' FROM "
    "(SELECT DISTINCT recorder AS name FROM records UNION SELECT name FROM recorder_register) AS known "
    "ORDER BY name";

// The collector's tables, the same in both databases but for the download's id column.
QStringList collectorTables(const QString& idColumn) {
    return {
        QStringLiteral("CREATE TABLE current_values (recorder TEXT NOT NULL, utc_ms BIGINT NOT NULL, "
                       "type0 INTEGER, raw0 INTEGER, type1 INTEGER, raw1 INTEGER, "
                       "PRIMARY KEY (recorder, utc_ms))"),
        QStringLiteral("CREATE TABLE watched_recorders (name TEXT PRIMARY KEY, state TEXT NOT NULL, "
                       "last_contact_ms BIGINT, reading_ms BIGINT, type0 INTEGER, raw0 INTEGER, "
                       "type1 INTEGER, raw1 INTEGER, memory_fill DOUBLE PRECISION, clock_offset_s BIGINT, "
                       "last_download_ms BIGINT, records_archived BIGINT NOT NULL, "
                       "open_alarms INTEGER NOT NULL, missed_polls INTEGER NOT NULL, mark_pointer BIGINT, "
                       "mark_record TEXT)"),
        QStringLiteral("CREATE TABLE collector_run (id INTEGER PRIMARY KEY, running INTEGER NOT NULL, "
                       "since_ms BIGINT NOT NULL, beat_ms BIGINT NOT NULL, poll_ms BIGINT NOT NULL, "
                       "host TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE collector_downloads (id %1, recorder TEXT NOT NULL, "
                       "utc_ms BIGINT NOT NULL, clock_offset_s BIGINT, pointer BIGINT NOT NULL, "
                       "records INTEGER NOT NULL, added INTEGER NOT NULL, whole_reason TEXT NOT NULL)")
            .arg(idColumn),
        QStringLiteral("CREATE INDEX collector_downloads_recorder ON collector_downloads (recorder, id)")};
}

// The schema steps; step n brings version n-1 to n. SQLite keeps records clustered by their key.
struct Migration {
    QStringList sqlite;
    QStringList postgres;
};
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> steps{
        {{QStringLiteral("CREATE TABLE records (recorder TEXT NOT NULL, time INTEGER NOT NULL, "
                         "type0 INTEGER, value0 INTEGER, type1 INTEGER, value1 INTEGER, "
                         "PRIMARY KEY (recorder, time)) WITHOUT ROWID")},
         {QStringLiteral("CREATE TABLE records (recorder TEXT NOT NULL, time BIGINT NOT NULL, "
                         "type0 INTEGER, value0 INTEGER, type1 INTEGER, value1 INTEGER, "
                         "PRIMARY KEY (recorder, time))")}},
        // 2: the profiles of the channels, each kept as it was set; limits and calibration as entered.
        {{QStringLiteral(
              "CREATE TABLE profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, recorder TEXT NOT NULL, "
              "channel INTEGER NOT NULL, set_at INTEGER NOT NULL, valid_from INTEGER, "
              "place TEXT NOT NULL, low REAL, high REAL, alarm_delay INTEGER NOT NULL, "
              "cumulative INTEGER NOT NULL, cal_offset REAL NOT NULL, cal_gain REAL NOT NULL, "
              "certificate TEXT NOT NULL, calibrated TEXT, due TEXT)"),
          QStringLiteral("CREATE INDEX profiles_recorder ON profiles (recorder, id)")},
         {QStringLiteral("CREATE TABLE profiles (id BIGSERIAL PRIMARY KEY, recorder TEXT NOT NULL, "
                         "channel INTEGER NOT NULL, set_at BIGINT NOT NULL, valid_from BIGINT, "
                         "place TEXT NOT NULL, low DOUBLE PRECISION, high DOUBLE PRECISION, "
                         "alarm_delay INTEGER NOT NULL, cumulative INTEGER NOT NULL, "
                         "cal_offset DOUBLE PRECISION NOT NULL, cal_gain DOUBLE PRECISION NOT NULL, "
                         "certificate TEXT NOT NULL, calibrated TEXT, due TEXT)"),
          QStringLiteral("CREATE INDEX profiles_recorder ON profiles (recorder, id)")}},
        // 3: the audit trail, append-only; the reports made and their signatures.
        {{QStringLiteral("CREATE TABLE audit (seq INTEGER PRIMARY KEY, utc_ms INTEGER NOT NULL, "
                         "local_time TEXT NOT NULL, user_name TEXT NOT NULL, kind TEXT NOT NULL, "
                         "recorder TEXT NOT NULL, old_value TEXT NOT NULL, new_value TEXT NOT NULL, "
                         "reason TEXT NOT NULL, previous TEXT NOT NULL, hash TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX audit_time ON audit (utc_ms)"),
          QStringLiteral("CREATE TRIGGER audit_no_update BEFORE UPDATE ON audit "
                         "BEGIN SELECT RAISE(ABORT, 'audit entries are never changed'); END"),
          QStringLiteral("CREATE TRIGGER audit_no_delete BEFORE DELETE ON audit "
                         "BEGIN SELECT RAISE(ABORT, 'audit entries are never deleted'); END"),
          QStringLiteral("CREATE TABLE reports (id TEXT PRIMARY KEY, recorder TEXT NOT NULL, "
                         "from_time INTEGER NOT NULL, to_time INTEGER NOT NULL, records INTEGER NOT NULL, "
                         "digest TEXT NOT NULL, made_utc_ms INTEGER NOT NULL, made_by TEXT NOT NULL)"),
          QStringLiteral("CREATE TABLE signatures (seq INTEGER PRIMARY KEY, report_id TEXT NOT NULL, "
                         "account TEXT NOT NULL, full_name TEXT NOT NULL, meaning TEXT NOT NULL, "
                         "utc_ms INTEGER NOT NULL, local_time TEXT NOT NULL, digest TEXT NOT NULL)")},
         {QStringLiteral("CREATE TABLE audit (seq BIGINT PRIMARY KEY, utc_ms BIGINT NOT NULL, "
                         "local_time TEXT NOT NULL, user_name TEXT NOT NULL, kind TEXT NOT NULL, "
                         "recorder TEXT NOT NULL, old_value TEXT NOT NULL, new_value TEXT NOT NULL, "
                         "reason TEXT NOT NULL, previous TEXT NOT NULL, hash TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX audit_time ON audit (utc_ms)"),
          QStringLiteral("CREATE FUNCTION audit_refuse_change() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'audit entries are never changed or deleted'; END $$"),
          QStringLiteral("CREATE TRIGGER audit_append_only BEFORE UPDATE OR DELETE ON audit "
                         "FOR EACH ROW EXECUTE FUNCTION audit_refuse_change()"),
          QStringLiteral("CREATE TRIGGER audit_no_truncate BEFORE TRUNCATE ON audit "
                         "FOR EACH STATEMENT EXECUTE FUNCTION audit_refuse_change()"),
          QStringLiteral("CREATE TABLE reports (id TEXT PRIMARY KEY, recorder TEXT NOT NULL, "
                         "from_time BIGINT NOT NULL, to_time BIGINT NOT NULL, records BIGINT NOT NULL, "
                         "digest TEXT NOT NULL, made_utc_ms BIGINT NOT NULL, made_by TEXT NOT NULL)"),
          QStringLiteral("CREATE TABLE signatures (seq BIGSERIAL PRIMARY KEY, report_id TEXT NOT NULL, "
                         "account TEXT NOT NULL, full_name TEXT NOT NULL, meaning TEXT NOT NULL, "
                         "utc_ms BIGINT NOT NULL, local_time TEXT NOT NULL, digest TEXT NOT NULL)")}},
        // 4: the register of recorders.
        {{QStringLiteral("CREATE TABLE recorder_register (name TEXT PRIMARY KEY, port TEXT NOT NULL, "
                         "station INTEGER NOT NULL, baud INTEGER NOT NULL, type0 INTEGER, type1 INTEGER, "
                         "profile TEXT NOT NULL DEFAULT '')")},
         {QStringLiteral("CREATE TABLE recorder_register (name TEXT PRIMARY KEY, port TEXT NOT NULL, "
                         "station INTEGER NOT NULL, baud INTEGER NOT NULL, type0 INTEGER, type1 INTEGER, "
                         "profile TEXT NOT NULL DEFAULT '')")}},
        // 5: each record's UTC instant beside its recorder time, the instant its key, so that the hour a
        // clock set back repeats is kept twice; the settings of each recorder's clock. The records of before
        // are taken to have been made with this computer's offset at the upgrade ({offset} seconds, {now} the
        // upgrade's UTC second), and each recorder known then gets that as its first setting.
        {{QStringLiteral(
              "CREATE TABLE records_by_instant (recorder TEXT NOT NULL, utc INTEGER NOT NULL, "
              "time INTEGER NOT NULL, type0 INTEGER, value0 INTEGER, type1 INTEGER, value1 INTEGER, "
              "PRIMARY KEY (recorder, utc)) WITHOUT ROWID"),
          QStringLiteral("INSERT INTO records_by_instant (recorder, utc, time, type0, value0, type1, value1) "
                         "SELECT recorder, time - {offset}, time, type0, value0, type1, value1 FROM records"),
          QStringLiteral("DROP TABLE records"),
          QStringLiteral("ALTER TABLE records_by_instant RENAME TO records"),
          QStringLiteral("CREATE INDEX records_time ON records (recorder, time)"),
          QStringLiteral("CREATE TABLE clock_settings (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "recorder TEXT NOT NULL, set_utc INTEGER NOT NULL, clock_time INTEGER NOT NULL, "
                         "offset_seconds INTEGER NOT NULL, how TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX clock_settings_recorder ON clock_settings (recorder, id)"),
          QString::fromUtf8(kFirstSettingsSql)},
         {QStringLiteral("ALTER TABLE records ADD COLUMN utc BIGINT"),
          QStringLiteral("UPDATE records SET utc = time - {offset}"),
          QStringLiteral("ALTER TABLE records ALTER COLUMN utc SET NOT NULL"),
          QStringLiteral("ALTER TABLE records DROP CONSTRAINT records_pkey"),
          QStringLiteral("ALTER TABLE records ADD PRIMARY KEY (recorder, utc)"),
          QStringLiteral("CREATE INDEX records_time ON records (recorder, time)"),
          QStringLiteral(
              "CREATE TABLE clock_settings (id BIGSERIAL PRIMARY KEY, recorder TEXT NOT NULL, "
              "set_utc BIGINT NOT NULL, clock_time BIGINT NOT NULL, offset_seconds INTEGER NOT NULL, "
              "how TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX clock_settings_recorder ON clock_settings (recorder, id)"),
          QString::fromUtf8(kFirstSettingsSql)}},
        // 6: the collector service: current values apart from the records, each recorder's state, the
        // service's run and its downloads.
        {collectorTables(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")),
         collectorTables(QStringLiteral("BIGSERIAL PRIMARY KEY"))},
        // 7: the MQTT broker the collector publishes on, and whether it is connected.
        {{QStringLiteral("ALTER TABLE collector_run ADD COLUMN mqtt_broker TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("ALTER TABLE collector_run ADD COLUMN mqtt_connected INTEGER NOT NULL DEFAULT 0")},
         {QStringLiteral("ALTER TABLE collector_run ADD COLUMN mqtt_broker TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("ALTER TABLE collector_run ADD COLUMN mqtt_connected INTEGER NOT NULL DEFAULT 0")}},
    };
    return steps;
}

// A migration's statement with this computer's offset and the UTC second of the upgrade in place.
QString withUpgradeTime(const QString& sql, const QDateTime& now) {
    return QString(sql)
        .replace(QStringLiteral("{offset}"), QString::number(now.toLocalTime().offsetFromUtc()))
        .replace(QStringLiteral("{now}"), QString::number(now.toSecsSinceEpoch()));
}

// The schema version as the program writes it, a whole number from 0; nothing for anything else (negative,
// a text, a fraction, NULL), which names no schema to migrate from.
std::optional<qint64> storedVersion(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qint64 version = value.toLongLong();
        return version >= 0 ? std::optional<qint64>(version) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Every table the schema steps create, quoted for an SQL list.
QString programTables() {
    QStringList quoted;
    for (const char* table :
         {"archive_schema", "records", "profiles", "audit", "reports", "signatures", "recorder_register",
          "clock_settings", "current_values", "watched_recorders", "collector_run", "collector_downloads"})
        quoted << u'\'' + QLatin1String(table) + u'\'';
    return quoted.join(u", ");
}
} // namespace

bool Archive::migrate(QString* error) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // Most opens find the schema current and need no lock.
    if (query.exec(QStringLiteral("SELECT version FROM archive_schema")) && query.next() &&
        storedVersion(query.value(0)) == kSchemaVersion)
        return true;
    query.finish();

    const auto fail = [&](const QString& reason) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        *error = failure(ArchiveTexts::tr("建立或升级档案结构"), reason);
        return false;
    };
    if (m_location.creation == ArchiveLocation::Creation::Refused) {
        // An empty file or database holds no archive to read, and gets none.
        const bool exists =
            query.exec(isSqlite() ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                                   "AND name = 'archive_schema'")
                                  : QStringLiteral("SELECT to_regclass('archive_schema') IS NOT NULL")) &&
            query.next() && query.value(0).toBool();
        if (!query.isActive())
            return fail(sqlErrorText(query.lastError()));
        query.finish();
        if (!exists) {
            *error = failure(ArchiveTexts::tr("打开"), ArchiveTexts::tr("其中没有档案"));
            return false;
        }
    }
    const QString begin = isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    if (!query.exec(begin))
        return fail(sqlErrorText(query.lastError()));
    if (!isSqlite() && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kMigrationLock)))
        return fail(sqlErrorText(query.lastError()));
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS archive_schema (version INTEGER NOT NULL)")))
        return fail(sqlErrorText(query.lastError()));
    if (!query.exec(QStringLiteral("SELECT version FROM archive_schema")))
        return fail(sqlErrorText(query.lastError()));
    const bool hasVersion = query.next();
    const QVariant stored = hasVersion ? query.value(0) : QVariant(0);
    query.finish();
    const std::optional<qint64> valid = storedVersion(stored);
    if (!valid)
        return fail(ArchiveTexts::tr("档案的结构版本“%1”无效")
                        .arg(stored.isNull() ? QStringLiteral("NULL") : stored.toString()));
    const qint64 version = *valid;
    if (version > kSchemaVersion) {
        return fail(ArchiveTexts::tr("档案的结构版本为%1，本程序只认识到版本%2，请使用较新的程序")
                        .arg(version)
                        .arg(kSchemaVersion));
    }
    const QDateTime upgradeTime = QDateTime::currentDateTimeUtc();
    for (qint64 step = version; step < kSchemaVersion; ++step) {
        const Migration& migration = migrations().at(std::size_t(step));
        for (const QString& sql : isSqlite() ? migration.sqlite : migration.postgres) {
            if (!query.exec(withUpgradeTime(sql, upgradeTime)))
                return fail(sqlErrorText(query.lastError()));
        }
    }
    const QString setVersion =
        hasVersion ? QStringLiteral("UPDATE archive_schema SET version = %1").arg(kSchemaVersion)
                   : QStringLiteral("INSERT INTO archive_schema (version) VALUES (%1)").arg(kSchemaVersion);
    if (!query.exec(setVersion))
        return fail(sqlErrorText(query.lastError()));
    if (version < kSchemaVersion && kSchemaVersion >= kAuditVersion) {
        const AuditEvent event{audit::kArchiveSchema,
                               {},
                               version == 0 ? QStringLiteral("新档案")
                                            : QStringLiteral("版本%1").arg(version),
                               QStringLiteral("版本%1").arg(kSchemaVersion),
                               {}};
        AuditEntry entry;
        if (const QString reason = appendAuditInTransaction(event, &entry); !reason.isEmpty())
            return fail(reason);
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(sqlErrorText(query.lastError()));
    if (version < kSchemaVersion)
        qCInfo(lcArchive).noquote() << "archive schema" << version << "->" << kSchemaVersion << "in"
                                    << name();
    return true;
}

bool Archive::refuseForeignObjects(QString* error) {
    // The program makes no trigger, view or rule: one in the archive would change what an import stores or
    // a range reads behind the program's back. A migration that adds one of its own exempts it here.
    const QString sql =
        isSqlite()
            ? QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') "
                             "AND NOT (type = 'trigger' AND tbl_name = 'audit' "
                             "AND name IN ('audit_no_update', 'audit_no_delete')) ORDER BY type, name")
            // In a shared database only the program's own tables matter: a trigger or rule on any of them,
            // or a view in a table's place.
            : QStringLiteral(
                  "SELECT 'trigger', tgname FROM pg_trigger JOIN pg_class ON pg_class.oid = tgrelid "
                  "WHERE NOT tgisinternal AND relnamespace = current_schema()::regnamespace "
                  "AND relname IN (%1) "
                  "AND NOT (relname = 'audit' AND tgname IN ('audit_append_only', 'audit_no_truncate')) "
                  "UNION ALL SELECT 'rule', rulename FROM pg_rules WHERE schemaname = current_schema() "
                  "AND tablename IN (%1) "
                  "UNION ALL SELECT 'view', viewname FROM pg_views WHERE schemaname = current_schema() "
                  "AND viewname IN (%1) ORDER BY 1, 2")
                  .arg(programTables());
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(sql)) {
        *error = failure(ArchiveTexts::tr("检查档案结构"), sqlErrorText(query.lastError()));
        return false;
    }
    QStringList foreign;
    while (query.next())
        foreign << query.value(0).toString() + u' ' + query.value(1).toString();
    if (foreign.isEmpty())
        return true;
    *error = failure(ArchiveTexts::tr("打开"),
                     ArchiveTexts::tr("档案中有本程序没有建立的触发器或视图（%1），不予使用")
                         .arg(foreign.join(ArchiveTexts::tr("、"))));
    return false;
}

} // namespace kt
