#include "archive/archive.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

#include "model/textfiles.h"
#include "records/decodedtable.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <QCoreApplication>
#include <vector>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Archive)
};
Q_LOGGING_CATEGORY(lcArchive, "kt.archive")

// Rows per INSERT. Few for SQLite: its driver looks each parameter's name up in a list, so a statement's
// cost grows with the square of its parameters; many for PostgreSQL, where each statement is a round trip.
constexpr int kSqliteRowsPerStatement = 32;
constexpr int kPostgresRowsPerStatement = 500;
constexpr int kColumnsPerRow = 3 + 2 * Archive::kChannels;
// Serialises schema changes of processes sharing one PostgreSQL database.
constexpr qint64 kMigrationLock = 0x4B543336;
// Serialises appends to the audit trail: each reads the last entry's hash and adds the next.
constexpr qint64 kAuditLock = 0x4B543337;
// The first schema version with the audit table.
constexpr int kAuditVersion = 3;

QAtomicInt connectionCounter;

QString sqlErrorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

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
    };
    return steps;
}

// A migration's statement with this computer's offset and the UTC second of the upgrade in place.
QString withUpgradeTime(const QString& sql, const QDateTime& now) {
    return QString(sql)
        .replace(QStringLiteral("{offset}"), QString::number(now.toLocalTime().offsetFromUtc()))
        .replace(QStringLiteral("{now}"), QString::number(now.toSecsSinceEpoch()));
}

QString insertStatement(int rows) {
    QString sql =
        QStringLiteral("INSERT INTO records (recorder, utc, time, type0, value0, type1, value1) VALUES ");
    const QString row = QStringLiteral("(?,?,?,?,?,?,?)");
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            sql += u',';
        sql += row;
    }
    sql += QStringLiteral(" ON CONFLICT DO NOTHING");
    return sql;
}

QVariant hundredths(double value) {
    if (!RecordTable::isValue(value))
        return QVariant(QMetaType::fromType<qint64>());
    return QVariant(qint64(std::llround(value * 100.0)));
}

QVariant typeOf(const RecordTable& table, int channel) {
    if (channel >= table.channelCount() || channel >= table.channelTypes.size())
        return QVariant(QMetaType::fromType<int>());
    return QVariant(table.channelTypes.at(channel));
}

QVariant optionalReal(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

// Text for a NOT NULL column: a null QString binds as NULL.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QVariant dateText(const QDate& date) {
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
}

std::optional<double> realAt(const QSqlQuery& query, int column) {
    const QVariant v = query.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// The SQLite file before the driver opens it: a link or a node in its place is refused, and a new file is
// made readable by its owner alone (the journal SQLite keeps beside it takes the same mode). Empty when the
// file can be opened, else the reason.
QString prepareSqliteFile(const QString& path) {
    if (QString unsafe = unsafeTargetReason(path); !unsafe.isEmpty())
        return unsafe;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
    // EEXIST: the file is there; any other reason the driver's open reports in its own words.
    return {};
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

inline std::optional<qint64> intAt(const QSqlQuery& query, int column) {
    const QVariant v = query.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}
} // namespace

ArchiveLocation ArchiveLocation::fromSettings(const ArchiveSettings& settings, const QString& sqlitePath,
                                              const QString& password) {
    ArchiveLocation location;
    location.backend = settings.backend;
    location.sqlitePath = sqlitePath;
    location.host = settings.host;
    location.port = settings.port;
    location.database = settings.database;
    location.user = settings.user;
    location.password = password;
    location.busyTimeoutMs = settings.lockWaitSeconds * 1000;
    location.lockTimeoutMs = settings.lockWaitSeconds * 1000;
    return location;
}

Archive::Archive(ArchiveLocation location)
    : m_location(std::move(location))
    , m_connection(QStringLiteral("kt_archive_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_actor(systemUserName()) {}

Archive::~Archive() {
    close();
}

QString Archive::name() const {
    if (isSqlite())
        return QDir::toNativeSeparators(m_location.sqlitePath);
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(m_location.user, m_location.host)
        .arg(m_location.port)
        .arg(m_location.database);
}

void Archive::close() {
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_open = false;
}

QString Archive::failure(const QString& what, const QString& reason) {
    QString text = Texts::tr("档案 %1：%2失败：%3").arg(name(), what, reason);
    qCWarning(lcArchive).noquote() << text;
    // Only closed here: the caller may still hold queries on the connection; the next open replaces it.
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::database(m_connection, false).close();
    m_open = false;
    return text;
}

ArchiveWrite Archive::inTransaction(const QString& what, const std::function<QString(QSqlQuery&)>& work) {
    ArchiveWrite result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    QString reason;
    if (!query.exec(isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        reason = sqlErrorText(query.lastError());
    if (reason.isEmpty())
        reason = work(query);
    if (reason.isEmpty() && !query.exec(QStringLiteral("COMMIT")))
        reason = sqlErrorText(query.lastError());
    if (!reason.isEmpty()) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        result.error = failure(what, reason);
        return result;
    }
    result.ok = true;
    return result;
}

bool Archive::open(QString* error) {
    if (m_open)
        return true;
    close();
    const QString driver = isSqlite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        const QString package =
            isSqlite() ? QStringLiteral("libqt6sql6-sqlite") : QStringLiteral("libqt6sql6-psql");
        *error =
            failure(Texts::tr("打开"), Texts::tr("缺少 Qt 数据库驱动 %1（软件包 %2）").arg(driver, package));
        return false;
    }
    if (isSqlite()) {
        if (const QString reason = prepareSqliteFile(m_location.sqlitePath); !reason.isEmpty()) {
            *error = failure(Texts::tr("打开"), reason);
            return false;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connection);
    if (isSqlite()) {
        db.setDatabaseName(m_location.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_location.busyTimeoutMs));
    } else {
        db.setHostName(m_location.host);
        db.setPort(m_location.port);
        db.setDatabaseName(m_location.database);
        db.setUserName(m_location.user);
        db.setPassword(m_location.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(m_location.connectTimeoutSeconds));
    }
    if (!db.open()) {
        *error = failure(Texts::tr("打开"), sqlErrorText(db.lastError()));
        return false;
    }
    m_open = true;
    if (isSqlite()) {
        // Range reads of a year go through memory-mapped pages rather than a read call per page.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -32768"));
    } else {
        QSqlQuery timeouts(db);
        for (const QString& sql :
             {QStringLiteral("SET lock_timeout = %1").arg(m_location.lockTimeoutMs),
              QStringLiteral("SET statement_timeout = %1").arg(m_location.statementTimeoutMs)}) {
            if (!timeouts.exec(sql)) {
                *error = failure(Texts::tr("打开"), sqlErrorText(timeouts.lastError()));
                return false;
            }
        }
    }
    if (!migrate(error) || !refuseForeignObjects(error))
        return false;
    qCInfo(lcArchive).noquote() << "archive open:" << name();
    return true;
}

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
        *error = failure(Texts::tr("建立或升级档案结构"), reason);
        return false;
    };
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
        return fail(Texts::tr("档案的结构版本“%1”无效")
                        .arg(stored.isNull() ? QStringLiteral("NULL") : stored.toString()));
    const qint64 version = *valid;
    if (version > kSchemaVersion) {
        return fail(Texts::tr("档案的结构版本为%1，本程序只认识到版本%2，请使用较新的程序")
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

namespace {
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
        *error = failure(Texts::tr("检查档案结构"), sqlErrorText(query.lastError()));
        return false;
    }
    QStringList foreign;
    while (query.next())
        foreign << query.value(0).toString() + u' ' + query.value(1).toString();
    if (foreign.isEmpty())
        return true;
    *error = failure(
        Texts::tr("打开"),
        Texts::tr("档案中有本程序没有建立的触发器或视图（%1），不予使用").arg(foreign.join(Texts::tr("、"))));
    return false;
}

namespace {
// A recorder time lies within a day of its instant (offsets run from -12 to +14 hours): a range of recorder
// times reads the records of the instants around it along the key, and keeps those of its times.
constexpr std::int64_t kInstantMargin = 86400;

std::int64_t widened(std::int64_t t, std::int64_t by) {
    constexpr std::int64_t low = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int64_t>::max();
    if (by < 0)
        return t < low - by ? low : t + by;
    return t > high - by ? high : t + by;
}

// The records of a recorder with from <= time <= to; the unary plus keeps SQLite on the key.
const char* const kRecordsBetween = "recorder = ? AND utc >= ? AND utc <= ? AND +time >= ? AND +time <= ?";

void bindBetween(QSqlQuery& query, const QString& recorder, std::int64_t from, std::int64_t to) {
    query.addBindValue(recorder);
    query.addBindValue(qint64(widened(from, -kInstantMargin)));
    query.addBindValue(qint64(widened(to, kInstantMargin)));
    query.addBindValue(qint64(from));
    query.addBindValue(qint64(to));
}
} // namespace

std::optional<std::int64_t> Archive::storedBetween(const QString& recorder, std::int64_t from,
                                                   std::int64_t to, Between between, QString* reason) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (between == Between::Instants) {
        query.prepare(
            QStringLiteral("SELECT COUNT(*) FROM records WHERE recorder = ? AND utc >= ? AND utc <= ?"));
        query.addBindValue(recorder);
        query.addBindValue(qint64(from));
        query.addBindValue(qint64(to));
    } else {
        query.prepare(
            QStringLiteral("SELECT COUNT(*) FROM records WHERE %1").arg(QLatin1String(kRecordsBetween)));
        bindBetween(query, recorder, from, to);
    }
    if (!query.exec() || !query.next()) {
        *reason = sqlErrorText(query.lastError());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

QString Archive::damage() {
    if (!isSqlite())
        return {};
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("PRAGMA quick_check(5)")))
        return sqlErrorText(query.lastError());
    QStringList problems;
    while (query.next())
        problems << query.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems.join(Texts::tr("；"));
}

QString Archive::outOfOrder() {
    const QString damaged = damage();
    return damaged.isEmpty() ? Texts::tr("记录不按时间先后，档案的索引已损坏")
                             : Texts::tr("记录不按时间先后（档案文件已损坏：%1）").arg(damaged);
}

ArchiveImport Archive::import(const QString& recorder, const RecordTable& table) {
    ArchiveImport result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    const auto fail = [&](const QString& reason) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        // A damaged file fails at the page it meets; the check says so instead of the driver's bare code.
        const QString damaged = damage();
        result.error =
            failure(Texts::tr("存入"),
                    damaged.isEmpty() ? reason : Texts::tr("%1（档案文件已损坏：%2）").arg(reason, damaged));
        result.added = 0;
        result.present = 0;
        result.instants.clear();
        return result;
    };
    if (!query.exec(isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return fail(sqlErrorText(query.lastError()));
    // The instants come from the recorder's clock settings; a recorder without one gets this computer's
    // offset now, kept, so that a later import places the same records at the same instants.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<ClockSetting> settings;
    if (QString reason = readClockSettings(recorder, &settings); !reason.isEmpty())
        return fail(reason);
    if (settings.empty()) {
        const ClockSetting first = computerSetting(now, QStringLiteral("首次存入"));
        if (QString reason = insertClockSetting(recorder, first); !reason.isEmpty())
            return fail(reason);
        settings.push_back(first);
    }
    result.instants = recordInstants(table.times, settings, now.toSecsSinceEpoch());

    // Readable rows in the order of their instants: two importers of overlapping downloads then take their
    // row locks in the same order and wait for each other instead of deadlocking.
    std::vector<int> rows;
    rows.reserve(std::size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        if (row < table.times.size() && table.times.at(row) != RecordTable::kNoTime)
            rows.push_back(row);
        else
            ++result.unreadable;
    }
    const QVector<std::int64_t>& instants = result.instants;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return instants.at(a) < instants.at(b); });
    // What the import stored is what the archive holds afterwards in the span of its records, counted in
    // the same transaction; the driver's count of affected rows is only checked against it.
    const std::int64_t first = rows.empty() ? 0 : instants.at(rows.front());
    const std::int64_t last = rows.empty() ? 0 : instants.at(rows.back());
    QString countError;
    const std::optional<std::int64_t> before =
        rows.empty() ? std::optional<std::int64_t>(0)
                     : storedBetween(recorder, first, last, Between::Instants, &countError);
    if (!before)
        return fail(countError);
    int affected = 0;

    const QVariant recorderValue(recorder);
    const QVariant types[Archive::kChannels] = {typeOf(table, 0), typeOf(table, 1)};
    QSqlQuery full(db);
    QSqlQuery partial(db);
    bool fullPrepared = false;
    const int rowsPerStatement = isSqlite() ? kSqliteRowsPerStatement : kPostgresRowsPerStatement;
    std::size_t done = 0;
    while (done < rows.size()) {
        const int batch = int(std::min<std::size_t>(rowsPerStatement, rows.size() - done));
        QSqlQuery& insert = batch == rowsPerStatement ? full : partial;
        if (batch != rowsPerStatement || !fullPrepared) {
            if (!insert.prepare(insertStatement(batch)))
                return fail(sqlErrorText(insert.lastError()));
            fullPrepared = fullPrepared || batch == rowsPerStatement;
        }
        for (int i = 0; i < batch; ++i) {
            const int row = rows[done + std::size_t(i)];
            const int base = i * kColumnsPerRow;
            insert.bindValue(base, recorderValue);
            insert.bindValue(base + 1, QVariant(qint64(instants.at(row))));
            insert.bindValue(base + 2, QVariant(qint64(table.times.at(row))));
            for (int c = 0; c < Archive::kChannels; ++c) {
                const bool has = c < table.channelCount() && row < table.values.at(c).size();
                insert.bindValue(base + 3 + 2 * c, types[c]);
                insert.bindValue(base + 4 + 2 * c,
                                 has ? hundredths(table.values.at(c).at(row)) : hundredths(std::nan("")));
            }
        }
        if (!insert.exec())
            return fail(sqlErrorText(insert.lastError()));
        affected += insert.numRowsAffected();
        done += std::size_t(batch);
    }
    const std::optional<std::int64_t> after =
        rows.empty() ? std::optional<std::int64_t>(0)
                     : storedBetween(recorder, first, last, Between::Instants, &countError);
    if (!after)
        return fail(countError);
    if (*after - *before != affected)
        return fail(
            Texts::tr("存入了 %n 条，档案中却多了 %1 条", nullptr, int(affected)).arg(*after - *before));
    result.added = affected;
    result.present = int(rows.size()) - result.added;
    AuditEvent event{audit::kRecordsStored,
                     recorder,
                     QStringLiteral("已有%1条").arg(result.present),
                     QStringLiteral("新存%1条").arg(result.added),
                     {}};
    if (!rows.empty()) {
        const auto shown = [&](int row) { return timeText(table.times.at(row)); };
        event.newValue += QStringLiteral("，范围 %1 至 %2").arg(shown(rows.front()), shown(rows.back()));
    }
    if (result.unreadable > 0)
        event.newValue += QStringLiteral("，%1条无有效时间未存").arg(result.unreadable);
    AuditEntry entry;
    if (const QString reason = appendAuditInTransaction(event, &entry); !reason.isEmpty())
        return fail(reason);
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(sqlErrorText(query.lastError()));
    result.ok = true;
    qCInfo(lcArchive).noquote() << "import into" << name() << "recorder" << recorder << "new" << result.added
                                << "present" << result.present << "unreadable" << result.unreadable;
    return result;
}

namespace {
// Collects rows of (time, utc, type0, value0, type1, value1) into a table. The rows of a year are half a
// million: the columns grow in steps and each row is written in place.
class RangeBuilder {
public:
    RangeBuilder(ArchiveRange& result, std::int64_t from, std::int64_t to)
        : m_result(result)
        , m_from(from)
        , m_to(to) {
        m_result.table.values.resize(Archive::kChannels);
    }
    // The read selects the instants around the range; only the rows of its recorder times belong to it.
    bool inRange(std::int64_t time) const { return time >= m_from && time <= m_to; }
    void add(std::int64_t time, std::int64_t utc, const std::optional<qint64> (&types)[Archive::kChannels],
             const std::optional<qint64> (&values)[Archive::kChannels]) {
        if (m_rows == m_capacity)
            grow();
        if (m_rows > 0 && utc <= m_instants[m_rows - 1])
            m_inOrder = false;
        m_times[m_rows] = time;
        m_instants[m_rows] = utc;
        for (int c = 0; c < Archive::kChannels; ++c) {
            if (m_rows == 0)
                m_types[c] = types[c];
            else if (types[c] != m_types[c])
                m_result.mixedTypes = true;
            m_values[c][m_rows] = values[c] ? double(*values[c]) / 100.0 : std::nan("");
        }
        ++m_rows;
    }
    // A row of kRangeSql whose columns `column(i)` reads, nothing for NULL.
    template <typename Column> void addRow(std::int64_t time, std::int64_t utc, const Column& column) {
        const std::optional<qint64> types[Archive::kChannels] = {column(2), column(4)};
        const std::optional<qint64> values[Archive::kChannels] = {column(3), column(5)};
        add(time, utc, types, values);
    }
    // Each instant after the one before, as the key and the ORDER BY promise; a damaged tree breaks it.
    bool inOrder() const { return m_inOrder; }
    void finish() {
        RecordTable& table = m_result.table;
        table.times.resize(m_rows);
        table.instants.resize(m_rows);
        // Channels that never had a type (a one-channel download) are not part of the table.
        int channels = Archive::kChannels;
        while (m_rows > 0 && channels > 0 && !m_types[channels - 1])
            --channels;
        table.values.resize(channels);
        for (int c = 0; c < channels; ++c) {
            table.values[c].resize(m_rows);
            table.channelTypes.push_back(m_types[c] ? int(*m_types[c]) : -1);
        }
        table.numbers.fill(0, m_rows);
        table.timeTexts.resize(m_rows);
        m_result.ok = true;
    }

private:
    void grow() {
        RecordTable& table = m_result.table;
        m_capacity = std::max<qsizetype>(4096, 2 * m_capacity);
        table.times.resize(m_capacity);
        table.instants.resize(m_capacity);
        m_times = table.times.data();
        m_instants = table.instants.data();
        for (int c = 0; c < Archive::kChannels; ++c) {
            table.values[c].resize(m_capacity);
            m_values[c] = table.values[c].data();
        }
    }

    ArchiveRange& m_result;
    const std::int64_t m_from;
    const std::int64_t m_to;
    qsizetype m_rows = 0;
    qsizetype m_capacity = 0;
    std::int64_t* m_times = nullptr;
    std::int64_t* m_instants = nullptr;
    double* m_values[Archive::kChannels] = {};
    std::optional<qint64> m_types[Archive::kChannels];
    bool m_inOrder = true;
};

// The instants around a range of recorder times, along the key and in its order; the builder keeps the
// rows of the range's recorder times. A filter on the time here would be evaluated for every row.
const char* const kRangeSql =
    "SELECT time, utc, type0, value0, type1, value1 FROM records WHERE recorder = ? "
    "AND utc >= ? AND utc <= ? ORDER BY utc";

// SQLite straight through its own interface: a year of records is half a million rows, and Qt's
// driver builds a QVariant per cell. Empty on success, else the reason.
QString sqliteRange(sqlite3* db, const QString& recorder, std::int64_t from, std::int64_t to,
                    RangeBuilder& builder) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, kRangeSql, -1, &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    const QByteArray name = recorder.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, widened(from, -kInstantMargin));
    sqlite3_bind_int64(statement, 3, widened(to, kInstantMargin));
    const auto column = [statement](int i) -> std::optional<qint64> {
        if (sqlite3_column_type(statement, i) == SQLITE_NULL)
            return std::nullopt;
        return sqlite3_column_int64(statement, i);
    };
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::int64_t time = sqlite3_column_int64(statement, 0);
        if (builder.inRange(time))
            builder.addRow(time, sqlite3_column_int64(statement, 1), column);
    }
    QString error;
    if (status != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return error;
}

// The same rows through Qt's driver. Empty on success, else the reason.
QString driverRange(const QSqlDatabase& db, const QString& recorder, std::int64_t from, std::int64_t to,
                    RangeBuilder& builder) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QString::fromLatin1(kRangeSql));
    query.addBindValue(recorder);
    query.addBindValue(qint64(widened(from, -kInstantMargin)));
    query.addBindValue(qint64(widened(to, kInstantMargin)));
    if (!query.exec())
        return sqlErrorText(query.lastError());
    const auto column = [&query](int i) { return intAt(query, i); };
    while (query.next()) {
        const std::int64_t time = query.value(0).toLongLong();
        if (builder.inRange(time))
            builder.addRow(time, query.value(1).toLongLong(), column);
    }
    return query.lastError().isValid() ? sqlErrorText(query.lastError()) : QString();
}
} // namespace

ArchiveRange Archive::range(const QString& recorder, std::int64_t from, std::int64_t to) {
    ArchiveRange result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    RangeBuilder builder(result, from, to);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString reason;
    if (isSqlite()) {
        const QVariant handle = db.driver()->handle();
        sqlite3* native = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
        reason =
            native ? sqliteRange(native, recorder, from, to, builder) : QStringLiteral("no SQLite handle");
    } else {
        reason = driverRange(db, recorder, from, to, builder);
    }
    if (reason.isEmpty() && !builder.inOrder())
        reason = outOfOrder();
    if (!reason.isEmpty()) {
        result.table = {};
        result.error = failure(Texts::tr("读取"), reason);
        return result;
    }
    builder.finish();
    return result;
}

ArchiveCount Archive::count(const QString& recorder, std::int64_t from, std::int64_t to) {
    ArchiveCount result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QString reason;
    const std::optional<std::int64_t> stored =
        storedBetween(recorder, from, to, Between::RecorderTimes, &reason);
    if (!stored) {
        result.error = failure(Texts::tr("读取"), reason);
        return result;
    }
    result.count = *stored;
    result.ok = true;
    return result;
}

ArchiveSpan Archive::span(const QString& recorder) {
    ArchiveSpan result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The first and last made are found on the key (recorder, utc).
    query.prepare(QStringLiteral("SELECT MIN(time), MAX(time), MIN(utc), MAX(utc), "
                                 "(SELECT time FROM records WHERE recorder = ? ORDER BY utc LIMIT 1), "
                                 "(SELECT time FROM records WHERE recorder = ? ORDER BY utc DESC LIMIT 1) "
                                 "FROM records WHERE recorder = ?"));
    for (int i = 0; i < 3; ++i)
        query.addBindValue(recorder);
    if (!query.exec() || !query.next()) {
        result.error = failure(Texts::tr("读取"), sqlErrorText(query.lastError()));
        return result;
    }
    if (!query.value(0).isNull()) {
        result.first = query.value(0).toLongLong();
        result.last = query.value(1).toLongLong();
        result.earliest = ArchivedMoment{query.value(4).toLongLong(), query.value(2).toLongLong()};
        result.latest = ArchivedMoment{query.value(5).toLongLong(), query.value(3).toLongLong()};
    }
    result.ok = true;
    return result;
}

ArchiveRecorders Archive::recorders() {
    ArchiveRecorders result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT DISTINCT recorder FROM records ORDER BY recorder"))) {
        result.error = failure(Texts::tr("读取"), sqlErrorText(query.lastError()));
        return result;
    }
    while (query.next())
        result.names << query.value(0).toString();
    result.ok = true;
    return result;
}

namespace {
QString localTimeText(const QDateTime& utc) {
    const QDateTime local = utc.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Qt binds a null QString as NULL; the audit's text columns hold empty texts instead.
QVariant textValue(const QString& text) {
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

const char* const kAuditColumns = "seq, utc_ms, local_time, user_name, kind, recorder, old_value, new_value, "
                                  "reason, previous, hash";

// A profile's columns in the order profileAt reads them.
const char* const kProfileColumns = "valid_from, place, low, high, alarm_delay, cumulative, cal_offset, "
                                    "cal_gain, certificate, calibrated, due";

ChannelProfile profileAt(const QSqlQuery& query, int first) {
    ChannelProfile p;
    p.validFrom = intAt(query, first).value_or(RecordTable::kNoTime);
    p.place = query.value(first + 1).toString();
    p.low = realAt(query, first + 2);
    p.high = realAt(query, first + 3);
    p.alarmDelayMinutes = query.value(first + 4).toInt();
    p.cumulative = query.value(first + 5).toInt() != 0;
    p.calibration.offset = query.value(first + 6).toDouble();
    p.calibration.gain = query.value(first + 7).toDouble();
    p.calibration.certificate = query.value(first + 8).toString();
    p.calibration.calibrated = QDate::fromString(query.value(first + 9).toString(), Qt::ISODate);
    p.calibration.due = QDate::fromString(query.value(first + 10).toString(), Qt::ISODate);
    return p;
}

// A profile as its audit entry shows it; every field, so that an entry never hides an earlier value.
QString profileAuditText(const ChannelProfile& p) {
    const auto limit = [](const std::optional<double>& v) {
        return v ? QString::number(*v) : QStringLiteral("不限");
    };
    const auto date = [](const QDate& d) {
        return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("无");
    };
    return QStringLiteral("测点“%1”，下限 %2，上限 %3，报警延时 %4 分钟（%5），校准偏移 %6，增益 %7，"
                          "证书“%8”，校准日期 %9，到期 %10，%11")
        .arg(p.place, limit(p.low), limit(p.high), QString::number(p.alarmDelayMinutes),
             p.cumulative ? QStringLiteral("累计") : QStringLiteral("单次"),
             QString::number(p.calibration.offset), QString::number(p.calibration.gain),
             p.calibration.certificate, date(p.calibration.calibrated), date(p.calibration.due),
             p.validFrom == RecordTable::kNoTime
                 ? QStringLiteral("对全部记录")
                 : QStringLiteral("自 %1 起").arg(timeText(p.validFrom, true)));
}
} // namespace

QString Archive::appendAuditInTransaction(const AuditEvent& event, AuditEntry* entry) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!isSqlite() && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kAuditLock)))
        return sqlErrorText(query.lastError());
    if (!query.exec(QStringLiteral("SELECT seq, hash FROM audit ORDER BY seq DESC LIMIT 1")))
        return sqlErrorText(query.lastError());
    entry->seq = 1;
    entry->previous = kAuditGenesis;
    if (query.next()) {
        entry->seq = query.value(0).toLongLong() + 1;
        entry->previous = query.value(1).toString();
    }
    query.finish();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    entry->utcMs = now.toMSecsSinceEpoch();
    entry->localTime = localTimeText(now);
    entry->user = m_actor;
    entry->event = event;
    entry->hash = auditHashOf(*entry);
    query.prepare(QStringLiteral("INSERT INTO audit (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                      .arg(QLatin1String(kAuditColumns)));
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
    const ArchiveWrite written = inTransaction(Texts::tr("记入审计记录"), [&](QSqlQuery&) {
        return appendAuditInTransaction(event, &result.entry);
    });
    result.ok = written.ok;
    result.error = written.error;
    if (result.ok)
        qCInfo(lcArchive).noquote() << "audit" << result.entry.seq << event.kind << "by" << m_actor;
    return result;
}

QString Archive::readAudit(const AuditFilter& filter, const std::function<bool(AuditEntry&&)>& take) {
    QString sql = QStringLiteral("SELECT %1 FROM audit").arg(QLatin1String(kAuditColumns));
    QStringList where;
    QVariantList values;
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
    if (query.lastError().isValid())
        return sqlErrorText(query.lastError());
    return {};
}

ArchiveAuditEntries Archive::auditEntries(const AuditFilter& filter) {
    ArchiveAuditEntries result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    const QString reason = readAudit(filter, [&result](AuditEntry&& e) {
        result.entries.push_back(std::move(e));
        return true;
    });
    if (!reason.isEmpty()) {
        result.entries.clear();
        result.error = failure(Texts::tr("读取审计记录"), reason);
        return result;
    }
    result.ok = true;
    return result;
}

ArchiveAuditCheck Archive::verifyAudit() {
    ArchiveAuditCheck result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    AuditChainCheck chain;
    const QString reason = readAudit({}, [&chain](AuditEntry&& e) { return chain.add(e); });
    if (!reason.isEmpty()) {
        result.error = failure(Texts::tr("读取审计记录"), reason);
        return result;
    }
    result.check = chain.result();
    result.ok = true;
    return result;
}

} // namespace kt

namespace kt {

QVector<ProfileTimeline> ArchiveProfiles::timelines() const {
    QVector<QVector<ChannelProfile>> set(Archive::kChannels);
    for (const ArchivedProfile& p : history) {
        if (p.channel >= 0 && p.channel < Archive::kChannels)
            set[p.channel].append(p.profile);
    }
    QVector<ProfileTimeline> out;
    for (const QVector<ChannelProfile>& channel : set)
        out.append(resolveProfiles(channel));
    return out;
}

ArchiveWrite Archive::addProfile(const QString& recorder, int channel, const ChannelProfile& profile,
                                 const QDateTime& setAt, const QString& reason) {
    ArchiveWrite result = inTransaction(Texts::tr("存入通道设置"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral("SELECT %1 FROM profiles WHERE recorder = ? AND channel = ? "
                                     "ORDER BY id DESC LIMIT 1")
                          .arg(QLatin1String(kProfileColumns)));
        query.addBindValue(recorder);
        query.addBindValue(channel);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        const QString before =
            query.next() ? profileAuditText(profileAt(query, 0)) : QStringLiteral("未设置");
        query.finish();
        query.prepare(QStringLiteral("INSERT INTO profiles (recorder, channel, set_at, %1) "
                                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                          .arg(QLatin1String(kProfileColumns)));
        for (const QVariant& v :
             {QVariant(recorder), QVariant(channel), QVariant(qint64(setAt.toSecsSinceEpoch())),
              profile.validFrom == RecordTable::kNoTime ? QVariant(QMetaType::fromType<qint64>())
                                                        : QVariant(qint64(profile.validFrom)),
              text(profile.place), optionalReal(profile.low), optionalReal(profile.high),
              QVariant(profile.alarmDelayMinutes), QVariant(profile.cumulative ? 1 : 0),
              QVariant(profile.calibration.offset), QVariant(profile.calibration.gain),
              text(profile.calibration.certificate), dateText(profile.calibration.calibrated),
              dateText(profile.calibration.due)})
            query.addBindValue(v);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        const AuditEvent event{
            audit::kProfileSet, recorder, QStringLiteral("通道 %1：%2").arg(channel + 1).arg(before),
            QStringLiteral("通道 %1：%2").arg(channel + 1).arg(profileAuditText(profile)), reason};
        AuditEntry entry;
        return appendAuditInTransaction(event, &entry);
    });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "profile of" << recorder << "channel" << channel + 1 << "kept in"
                                    << name();
    return result;
}

ArchiveWrite Archive::addReport(const ReportRow& report) {
    ArchiveWrite result = inTransaction(Texts::tr("存入报告"), [&](QSqlQuery& query) {
        query.prepare(
            QStringLiteral("INSERT INTO reports (id, recorder, from_time, to_time, records, digest, "
                           "made_utc_ms, made_by) VALUES (?,?,?,?,?,?,?,?)"));
        query.addBindValue(report.id);
        query.addBindValue(text(report.recorder));
        query.addBindValue(qint64(report.from));
        query.addBindValue(qint64(report.to));
        query.addBindValue(report.records);
        query.addBindValue(report.digest);
        query.addBindValue(qint64(report.madeAt.toMSecsSinceEpoch()));
        query.addBindValue(text(m_actor));
        if (!query.exec())
            return sqlErrorText(query.lastError());
        const AuditEvent event{audit::kReportMade,
                               report.recorder,
                               {},
                               QStringLiteral("报告 %1，%2 条记录，摘要 %3")
                                   .arg(report.id)
                                   .arg(report.records)
                                   .arg(report.digest),
                               {}};
        AuditEntry entry;
        return appendAuditInTransaction(event, &entry);
    });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "report" << report.id << "of" << report.recorder << "kept in"
                                    << name();
    return result;
}

ArchiveReport Archive::report(const QString& id) {
    ArchiveReport result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT recorder, from_time, to_time, records, digest, made_utc_ms "
                                 "FROM reports WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        result.error = failure(Texts::tr("读取报告"), sqlErrorText(query.lastError()));
        return result;
    }
    if (query.next()) {
        result.report =
            ReportRow{id,
                      query.value(0).toString(),
                      query.value(1).toLongLong(),
                      query.value(2).toLongLong(),
                      query.value(3).toInt(),
                      query.value(4).toString(),
                      QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong(), QTimeZone::utc())};
    }
    result.ok = true;
    return result;
}

ArchiveWrite Archive::addSignature(const SignatureRow& signature) {
    ArchiveWrite result = inTransaction(Texts::tr("存入签名"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral("SELECT recorder, digest FROM reports WHERE id = ?"));
        query.addBindValue(signature.reportId);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        if (!query.next())
            return Texts::tr("档案中没有报告 %1").arg(signature.reportId);
        const QString recorder = query.value(0).toString();
        if (query.value(1).toString() != signature.digest)
            return Texts::tr("签名的记录摘要与报告 %1 的不符").arg(signature.reportId);
        query.finish();
        const AuditEvent event{audit::kReportSigned,
                               recorder,
                               {},
                               QStringLiteral("报告 %1，%2（%3），含义“%4”，摘要 %5")
                                   .arg(signature.reportId, signature.account, signature.fullName,
                                        signature.meaning, signature.digest),
                               {}};
        AuditEntry entry;
        if (QString reason = appendAuditInTransaction(event, &entry); !reason.isEmpty())
            return reason;
        query.prepare(
            QStringLiteral("INSERT INTO signatures (report_id, account, full_name, meaning, utc_ms, "
                           "local_time, digest) VALUES (?,?,?,?,?,?,?)"));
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

ArchiveSignatures Archive::signatures(const QString& reportId) {
    ArchiveSignatures result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT account, full_name, meaning, utc_ms, local_time, digest "
                                 "FROM signatures WHERE report_id = ? ORDER BY seq"));
    query.addBindValue(reportId);
    if (!query.exec()) {
        result.error = failure(Texts::tr("读取签名"), sqlErrorText(query.lastError()));
        return result;
    }
    while (query.next())
        result.signatures.push_back({reportId, query.value(0).toString(), query.value(1).toString(),
                                     query.value(2).toString(), query.value(3).toLongLong(),
                                     query.value(4).toString(), query.value(5).toString()});
    result.ok = true;
    return result;
}

ArchiveProfiles Archive::profiles(const QString& recorder) {
    ArchiveProfiles result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT id, channel, set_at, %1 FROM profiles WHERE recorder = ? ORDER BY id")
            .arg(QLatin1String(kProfileColumns)));
    query.addBindValue(recorder);
    if (!query.exec()) {
        result.error = failure(Texts::tr("读取通道设置"), sqlErrorText(query.lastError()));
        return result;
    }
    while (query.next()) {
        ArchivedProfile a;
        a.id = query.value(0).toLongLong();
        a.channel = query.value(1).toInt();
        a.setAt = QDateTime::fromSecsSinceEpoch(query.value(2).toLongLong(), QTimeZone::utc());
        a.profile = profileAt(query, 3);
        result.history.append(a);
    }
    result.ok = true;
    return result;
}

ArchiveRegister Archive::registeredRecorders() {
    ArchiveRegister result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Each entry with its clock's latest setting, the one of the highest id.
    if (!query.exec(QStringLiteral(
            "SELECT r.name, r.port, r.station, r.baud, r.type0, r.type1, r.profile, c.set_utc, c.clock_time, "
            "c.offset_seconds, c.how FROM recorder_register r LEFT JOIN clock_settings c ON c.id = "
            "(SELECT MAX(id) FROM clock_settings WHERE recorder = r.name) ORDER BY r.name"))) {
        result.error = failure(QStringLiteral("读取记录仪登记"), sqlErrorText(query.lastError()));
        return result;
    }
    while (query.next()) {
        const auto type = [&query](int column) {
            return query.value(column).isNull() ? -1 : query.value(column).toInt();
        };
        result.recorders << RegisteredRecorder{query.value(0).toString(),
                                               query.value(1).toString(),
                                               query.value(2).toInt(),
                                               query.value(3).toInt(),
                                               type(4),
                                               type(5),
                                               query.value(6).toString()};
        result.latestClock << (query.value(7).isNull()
                                   ? std::optional<ClockSetting>()
                                   : ClockSetting{query.value(7).toLongLong(), query.value(8).toLongLong(),
                                                  query.value(9).toInt(), query.value(10).toString()});
    }
    result.ok = true;
    return result;
}

bool Archive::registerRecorder(const RegisteredRecorder& recorder, QString* error) {
    const ClockSetting first = computerSetting(QDateTime::currentDateTimeUtc(), QStringLiteral("登记"));
    const ArchiveWrite written = inTransaction(QStringLiteral("登记记录仪"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral(
            "INSERT INTO recorder_register (name, port, station, baud, type0, type1, profile) "
            "VALUES (?,?,?,?,?,?,?) "
            "ON CONFLICT (name) DO UPDATE SET port = excluded.port, station = excluded.station, "
            "baud = excluded.baud, "
            "type0 = excluded.type0, type1 = excluded.type1, profile = excluded.profile"));
        const auto type = [](int code) {
            return code < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(code);
        };
        for (const QVariant& v :
             {QVariant(recorder.name), QVariant(recorder.port), QVariant(recorder.station),
              QVariant(recorder.baud), type(recorder.type0), type(recorder.type1),
              QVariant(recorder.profile.isNull() ? QStringLiteral("") : recorder.profile)})
            query.addBindValue(v);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        query.finish();
        std::vector<ClockSetting> settings;
        if (QString reason = readClockSettings(recorder.name, &settings); !reason.isEmpty())
            return reason;
        return settings.empty() ? insertClockSetting(recorder.name, first) : QString();
    });
    if (!written.ok)
        *error = written.error;
    return written.ok;
}

ClockSetting Archive::computerSetting(const QDateTime& when, const QString& how) {
    const int offset = when.toLocalTime().offsetFromUtc();
    return {when.toSecsSinceEpoch(), when.toSecsSinceEpoch() + offset, offset, how};
}

QString Archive::readClockSettings(const QString& recorder, std::vector<ClockSetting>* settings) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT set_utc, clock_time, offset_seconds, how FROM clock_settings "
                                 "WHERE recorder = ? ORDER BY id"));
    query.addBindValue(recorder);
    if (!query.exec())
        return sqlErrorText(query.lastError());
    while (query.next())
        settings->push_back({query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt(),
                             query.value(3).toString()});
    return query.lastError().isValid() ? sqlErrorText(query.lastError()) : QString();
}

QString Archive::insertClockSetting(const QString& recorder, const ClockSetting& setting) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO clock_settings (recorder, set_utc, clock_time, offset_seconds, "
                                 "how) VALUES (?,?,?,?,?)"));
    for (const QVariant& v :
         {QVariant(recorder), QVariant(qint64(setting.setUtc)), QVariant(qint64(setting.clockTime)),
          QVariant(setting.offsetSeconds), textValue(setting.how)})
        query.addBindValue(v);
    return query.exec() ? QString() : sqlErrorText(query.lastError());
}

ArchiveClockSettings Archive::clockSettings(const QString& recorder) {
    ArchiveClockSettings result;
    QString error;
    if (!open(&error)) {
        result.error = error;
        return result;
    }
    if (const QString reason = readClockSettings(recorder, &result.settings); !reason.isEmpty()) {
        result.settings.clear();
        result.error = failure(Texts::tr("读取时钟设置"), reason);
        return result;
    }
    result.ok = true;
    return result;
}

ArchiveWrite Archive::addClockSetting(const QString& recorder, const ClockSetting& setting) {
    ArchiveWrite result = inTransaction(Texts::tr("存入时钟设置"),
                                        [&](QSqlQuery&) { return insertClockSetting(recorder, setting); });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "clock setting of" << recorder << "offset"
                                    << utcOffsetText(setting.offsetSeconds) << "kept in" << name();
    return result;
}

} // namespace kt
