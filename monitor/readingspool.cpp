/*
 * Holds readings in an SQLite file, first in, first out, until they can be passed on. The file is
 * opened by the first call that needs it. A reader takes a batch with waiting(), stores it
 * elsewhere and then calls remove() with the batch's lastSeq; in this order, a stop in between
 * hands the batch out again instead of losing it.
 */
#include "monitor/readingspool.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kt {

namespace {
// Qt's connection names are shared by the whole process, and adding a name twice replaces the
// first connection, so each spool gets its own number.
QAtomicInt spoolCounter;

QString reasonOf(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

QVariant optionalInt(const std::optional<int>& v) {
    // A null of type int is bound as SQL NULL, which keeps a missing type apart from type 0.
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
} // namespace

ReadingSpool::ReadingSpool(QString path)
    : m_path(std::move(path))
    , m_connection(QStringLiteral("kt-spool-%1").arg(spoolCounter.fetchAndAddRelaxed(1))) {}

ReadingSpool::~ReadingSpool() {
    if (QSqlDatabase::contains(m_connection)) {
        // The handle is a temporary that is gone after this statement; removeDatabase needs that
        // no handle is left in use.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool ReadingSpool::open(QString* error) {
    if (m_open)
        return true;
    // After a failed open the connection is still registered, so the next attempt takes it up
    // again.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // Each batch is whole in the file or not at all, through a power cut too.
    for (const char* sql : {"PRAGMA synchronous = FULL",
                            "CREATE TABLE IF NOT EXISTS readings (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "recorder TEXT NOT NULL, utc_ms INTEGER NOT NULL, type0 INTEGER, raw0 INTEGER, "
                            "type1 INTEGER, raw1 INTEGER)"}) {
        if (!query.exec(QString::fromLatin1(sql))) {
            *error = reasonOf(query);
            return false;
        }
    }
    m_open = true;
    return true;
}

bool ReadingSpool::add(const std::vector<std::pair<QString, CurrentReading>>& readings, QString* error) {
    if (readings.empty())
        return true;
    if (!open(error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO readings (recorder, utc_ms, type0, raw0, type1, raw1) VALUES (?,?,?,?,?,?)"));
    for (const auto& [recorder, reading] : readings) {
        query.addBindValue(recorder);
        query.addBindValue(qint64(reading.utcMs));
        for (std::size_t c = 0; c < 2; ++c) {
            // A channel that is not there gets a NULL raw value, which waiting() takes as the end
            // of the channels; a missing type alone does not end them.
            const bool has = c < reading.channels.size();
            query.addBindValue(has ? optionalInt(reading.channels[c].type)
                                   : QVariant(QMetaType::fromType<int>()));
            query.addBindValue(has ? QVariant(reading.channels[c].raw)
                                   : QVariant(QMetaType::fromType<int>()));
        }
        if (!query.exec()) {
            *error = reasonOf(query);
            // One failed row takes back the whole batch, so the caller can offer all of it again
            // without doubling rows.
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

std::optional<ReadingSpool::Waiting> ReadingSpool::waiting(int limit, QString* error) {
    if (!open(error))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral(
        "SELECT seq, recorder, utc_ms, type0, raw0, type1, raw1 FROM readings ORDER BY seq LIMIT ?"));
    query.addBindValue(limit);
    if (!query.exec()) {
        *error = reasonOf(query);
        return std::nullopt;
    }
    Waiting out;
    while (query.next()) {
        out.lastSeq = query.value(0).toLongLong();
        CurrentReading reading{query.value(2).toLongLong(), {}};
        for (int c = 0; c < 2; ++c) {
            if (query.value(4 + 2 * c).isNull())
                break;
            const QVariant type = query.value(3 + 2 * c);
            reading.channels.push_back({type.isNull() ? std::nullopt : std::optional<int>(type.toInt()),
                                        query.value(4 + 2 * c).toInt()});
        }
        out.readings.emplace_back(query.value(1).toString(), std::move(reading));
    }
    return out;
}

bool ReadingSpool::remove(std::int64_t throughSeq, QString* error) {
    if (!open(error))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Rows added after waiting() have higher numbers and stay, as do those its limit left out.
    query.prepare(QStringLiteral("DELETE FROM readings WHERE seq <= ?"));
    query.addBindValue(qint64(throughSeq));
    if (!query.exec()) {
        *error = reasonOf(query);
        return false;
    }
    return true;
}

} // namespace kt
