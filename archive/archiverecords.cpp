#include "archive/archive.h"
#include "archive/archivesql.h"

#include "records/decodedtable.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kt {

namespace {

// Rows per INSERT. Few for SQLite: its driver looks each parameter's name up in a list, so a statement's
// cost grows with the square of its parameters; many for PostgreSQL, where each statement is a round trip.
constexpr int kSqliteRowsPerStatement = 32;
constexpr int kPostgresRowsPerStatement = 500;
constexpr int kColumnsPerRow = 3 + 2 * Archive::kChannels;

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
        if (!query.prepare(QStringLiteral(
                "SELECT COUNT(*) FROM records WHERE recorder = ? AND utc >= ? AND utc <= ?"))) {
            *reason = sqlErrorText(query.lastError());
            return std::nullopt;
        }
        query.addBindValue(recorder);
        query.addBindValue(qint64(from));
        query.addBindValue(qint64(to));
    } else {
        if (!query.prepare(QStringLiteral("SELECT COUNT(*) FROM records WHERE %1")
                               .arg(QLatin1String(kRecordsBetween)))) {
            *reason = sqlErrorText(query.lastError());
            return std::nullopt;
        }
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
    return problems.join(ArchiveTexts::tr("；"));
}

QString Archive::outOfOrder() {
    const QString damaged = damage();
    return damaged.isEmpty() ? ArchiveTexts::tr("记录不按时间先后，档案的索引已损坏")
                             : ArchiveTexts::tr("记录不按时间先后（档案文件已损坏：%1）").arg(damaged);
}

ArchiveImport Archive::import(const QString& recorder, const RecordTable& table) {
    return whenOpen<ArchiveImport>([&](ArchiveImport& result) {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery query(db);
        const auto fail = [&](const QString& reason) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            // A damaged file fails at the page it meets; the check says so instead of the driver's bare code.
            const QString damaged = damage();
            result.error = failure(ArchiveTexts::tr("存入"),
                                   damaged.isEmpty()
                                       ? reason
                                       : ArchiveTexts::tr("%1（档案文件已损坏：%2）").arg(reason, damaged));
            result.added = 0;
            result.present = 0;
            result.instants.clear();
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

        // Readable rows in the order of their instants: two importers of overlapping downloads then take
        // their row locks in the same order and wait for each other instead of deadlocking.
        std::vector<int> rows;
        rows.reserve(std::size_t(table.rowCount()));
        for (int row = 0; row < table.rowCount(); ++row) {
            if (row < table.times.size() && table.times.at(row) != RecordTable::kNoTime)
                rows.push_back(row);
            else
                ++result.unreadable;
        }
        const QVector<std::int64_t>& instants = result.instants;
        std::stable_sort(rows.begin(), rows.end(),
                         [&](int a, int b) { return instants.at(a) < instants.at(b); });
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
            return fail(ArchiveTexts::tr("存入了 %n 条，档案中却多了 %1 条", nullptr, int(affected))
                            .arg(*after - *before));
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
        qCInfo(lcArchive).noquote() << "import into" << name() << "recorder" << recorder << "new"
                                    << result.added << "present" << result.present << "unreadable"
                                    << result.unreadable;
    });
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
    if (!query.prepare(QString::fromLatin1(kRangeSql)))
        return sqlErrorText(query.lastError());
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
    return read<ArchiveRange>(ArchiveTexts::tr("读取"), [&](ArchiveRange& result) {
        RangeBuilder builder(result, from, to);
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QString reason;
        if (isSqlite()) {
            const QVariant handle = db.driver()->handle();
            sqlite3* native = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
            reason = native ? sqliteRange(native, recorder, from, to, builder)
                            : QStringLiteral("no SQLite handle");
        } else {
            reason = driverRange(db, recorder, from, to, builder);
        }
        if (reason.isEmpty() && !builder.inOrder())
            reason = outOfOrder();
        if (reason.isEmpty())
            builder.finish();
        return reason;
    });
}

ArchiveCount Archive::count(const QString& recorder, std::int64_t from, std::int64_t to) {
    return read<ArchiveCount>(ArchiveTexts::tr("读取"), [&](ArchiveCount& result) {
        QString reason;
        const std::optional<std::int64_t> stored =
            storedBetween(recorder, from, to, Between::RecorderTimes, &reason);
        result.count = stored.value_or(0);
        return reason;
    });
}

ArchiveSpan Archive::span(const QString& recorder) {
    return read<ArchiveSpan>(ArchiveTexts::tr("读取"), [&](ArchiveSpan& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // The first and last made are found on the key (recorder, utc).
        if (!query.prepare(
                QStringLiteral("SELECT MIN(time), MAX(time), MIN(utc), MAX(utc), "
                               "(SELECT time FROM records WHERE recorder = ? ORDER BY utc LIMIT 1), "
                               "(SELECT time FROM records WHERE recorder = ? ORDER BY utc DESC LIMIT 1) "
                               "FROM records WHERE recorder = ?")))
            return sqlErrorText(query.lastError());
        for (int i = 0; i < 3; ++i)
            query.addBindValue(recorder);
        if (!query.exec() || !query.next())
            return sqlErrorText(query.lastError());
        if (!query.value(0).isNull()) {
            result.first = query.value(0).toLongLong();
            result.last = query.value(1).toLongLong();
            result.earliest = ArchivedMoment{query.value(4).toLongLong(), query.value(2).toLongLong()};
            result.latest = ArchivedMoment{query.value(5).toLongLong(), query.value(3).toLongLong()};
        }
        return QString();
    });
}

ArchiveRecorders Archive::recorders() {
    return read<ArchiveRecorders>(ArchiveTexts::tr("读取"), [&](ArchiveRecorders& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // Each name is the least one after the one before, a seek on the key (recorder, utc): neither
        // database skips along an index for DISTINCT, which reads every record.
        if (!query.exec(QStringLiteral(
                "WITH RECURSIVE names (name) AS (SELECT MIN(recorder) FROM records UNION ALL "
                "SELECT (SELECT MIN(recorder) FROM records WHERE recorder > names.name) FROM names "
                "WHERE names.name IS NOT NULL) "
                "SELECT name FROM names WHERE name IS NOT NULL ORDER BY name")))
            return sqlErrorText(query.lastError());
        while (query.next())
            result.names << query.value(0).toString();
        return QString();
    });
}

ArchiveKnown Archive::knows(const QString& recorder) {
    return read<ArchiveKnown>(ArchiveTexts::tr("读取"), [&](ArchiveKnown& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM records WHERE recorder = ?), "
                                          "EXISTS (SELECT 1 FROM recorder_register WHERE name = ?)")))
            return sqlErrorText(query.lastError());
        query.addBindValue(recorder);
        query.addBindValue(recorder);
        if (!query.exec() || !query.next())
            return sqlErrorText(query.lastError());
        result.hasRecords = query.value(0).toBool();
        result.registered = query.value(1).toBool();
        return QString();
    });
}

} // namespace kt
