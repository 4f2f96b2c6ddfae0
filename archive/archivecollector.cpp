/*
 * Stores what a polling service learns about its recorders and reads it back: current readings,
 * the latest state of each recorder, the service's own run state and a list of downloads. Readings
 * and downloads accumulate as rows, while recorder states and the run state are replaced in place.
 * Writes go through a transaction whose body returns an empty string or the reason for failure.
 * Values that may be missing are stored as NULL, and the reading side turns NULL back into an
 * absent value, so the binding order and the column indexes must agree.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace kt {

namespace {

QString reasonOf(const QSqlQuery& query) {
    return sqlErrorText(query.lastError());
}

// A null that still carries its type, so the driver knows what kind of column value is missing.
QVariant nullLong() {
    return QVariant(QMetaType::fromType<qint64>());
}
QVariant nullInt() {
    return QVariant(QMetaType::fromType<int>());
}
// The caller supplies the typed null to bind when there is no value.
template <typename T> QVariant optional(const std::optional<T>& v, QVariant none) {
    return v ? QVariant::fromValue(*v) : none;
}
// Qt's qint64 is long long, while std::int64_t is long on some platforms, so the optional is
// rebuilt with the other type.
std::optional<std::int64_t> longAt(const QSqlQuery& query, int column) {
    const std::optional<qint64> v = intAt(query, column);
    return v ? std::optional<std::int64_t>(*v) : std::nullopt;
}

// The two channels of a reading as (type, raw) column pairs; a channel that did not come is NULL in both.
void bindChannels(QSqlQuery& query, const CurrentReading& reading) {
    // Binds two values per channel slot whatever the reading holds, so that the placeholders after
    // it keep their positions. A reading with one channel binds its type and raw value, then two
    // nulls; channels beyond the slots are not stored.
    for (int c = 0; c < Archive::kChannels; ++c) {
        const bool has = std::size_t(c) < reading.channels.size();
        query.addBindValue(has ? optional(reading.channels[std::size_t(c)].type, nullInt()) : nullInt());
        query.addBindValue(has ? QVariant(qint64(reading.channels[std::size_t(c)].raw)) : nullLong());
    }
}

// Reads the (type, raw) pairs from `column` on; the reading ends at the first channel without a value.
std::vector<CurrentReading::Channel> channelsAt(const QSqlQuery& query, int column) {
    std::vector<CurrentReading::Channel> channels;
    for (int c = 0; c < Archive::kChannels; ++c) {
        // The raw value decides whether the channel exists, because a channel may be present
        // without a type. With column = 1, channel 0 has its type at 1 and raw value at 2, channel
        // 1 at 3 and 4.
        const QVariant raw = query.value(column + 2 * c + 1);
        if (raw.isNull())
            break;
        const QVariant type = query.value(column + 2 * c);
        channels.push_back({type.isNull() ? std::nullopt : std::optional<int>(type.toInt()), raw.toInt()});
    }
    return channels;
}

// A reading that collides with a stored one leaves the stored row as it is and still counts as
// success, so keeping the same reading again does no harm.
QString insertReading(QSqlQuery& query, const QString& recorder, const CurrentReading& reading) {
    query.prepare(QStringLiteral("INSERT INTO current_values (recorder, utc_ms, type0, raw0, type1, raw1) "
                                 "VALUES (?,?,?,?,?,?) ON CONFLICT DO NOTHING"));
    query.addBindValue(recorder);
    query.addBindValue(qint64(reading.utcMs));
    bindChannels(query, reading);
    return query.exec() ? QString() : reasonOf(query);
}

// putWatched binds in this order and watched reads by these positions. The name must stay first,
// as the update list skips the first column, and the separator must stay a comma and one space,
// since the list is split on exactly that, also where the two literals join.
constexpr char kWatchedColumns[] =
    "name, state, last_contact_ms, reading_ms, type0, raw0, type1, raw1, memory_fill, clock_offset_s, "
    "last_download_ms, records_archived, open_alarms, missed_polls, mark_pointer, mark_record";

// Inserts the recorder's row or overwrites all of it but the name. A value missing from the given
// state replaces an earlier one with NULL, so callers must pass the full state and not just what
// changed.
QString putWatched(QSqlQuery& query, const WatchedRecorder& w) {
    QString updates;
    const QStringList columns = QString::fromLatin1(kWatchedColumns).split(QStringLiteral(", "));
    // Builds "state = excluded.state, last_contact_ms = excluded.last_contact_ms" and so on, where
    // excluded is the row that the INSERT tried to add. A new column joins the update by itself,
    // but needs its own placeholder and binding.
    for (const QString& column : columns.mid(1))
        updates += (updates.isEmpty() ? QString() : QStringLiteral(", ")) + column +
                   QStringLiteral(" = excluded.") + column;
    query.prepare(
        QStringLiteral("INSERT INTO watched_recorders (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
                       "ON CONFLICT (name) DO UPDATE SET %2")
            .arg(QLatin1String(kWatchedColumns), updates));
    query.addBindValue(w.name);
    query.addBindValue(w.state);
    query.addBindValue(optional(w.lastContactMs, nullLong()));
    // This time also marks whether there is a reading at all: watched restores one only when it is
    // not NULL.
    query.addBindValue(w.lastReading ? QVariant(qint64(w.lastReading->utcMs)) : nullLong());
    // Without a reading, an empty one binds nulls for every channel slot, which keeps the later
    // values in their columns.
    bindChannels(query, w.lastReading.value_or(CurrentReading{}));
    query.addBindValue(optional(w.memoryFill, QVariant(QMetaType::fromType<double>())));
    query.addBindValue(optional(w.clockOffsetS, nullLong()));
    query.addBindValue(optional(w.lastDownloadMs, nullLong()));
    query.addBindValue(qint64(w.recordsArchived));
    query.addBindValue(w.openAlarms);
    query.addBindValue(w.missedPolls);
    // The pointer and the record are written together or both left NULL; on reading, the pointer
    // alone decides whether there is a mark.
    query.addBindValue(w.mark ? QVariant(qint64(w.mark->pointer)) : nullLong());
    // The raw bytes are kept as hexadecimal text: the bytes 0A FF become "0aff", and watched turns
    // them back.
    query.addBindValue(w.mark ? QVariant(QString::fromLatin1(w.mark->lastRecord.toHex()))
                              : QVariant(QMetaType::fromType<QString>()));
    return query.exec() ? QString() : reasonOf(query);
}

} // namespace

// Both ends of the range are inclusive, in milliseconds. A range without readings gives an empty
// list and no error.
ArchiveCurrentReadings Archive::currentReadings(const QString& recorder, std::int64_t fromMs,
                                                std::int64_t toMs) {
    return read<ArchiveCurrentReadings>(ArchiveTexts::tr("读取当前值"), [&](ArchiveCurrentReadings& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.prepare(QStringLiteral("SELECT utc_ms, type0, raw0, type1, raw1 FROM current_values "
                                     "WHERE recorder = ? AND utc_ms >= ? AND utc_ms <= ? ORDER BY utc_ms"));
        query.addBindValue(recorder);
        query.addBindValue(qint64(fromMs));
        query.addBindValue(qint64(toMs));
        if (!query.exec())
            return reasonOf(query);
        // Column 0 is the time, so the channel pairs start at column 1.
        while (query.next())
            result.readings.push_back({query.value(0).toLongLong(), channelsAt(query, 1)});
        return QString();
    });
}

// Readings and states of one poll share a transaction, so that a stored state does not appear
// without the readings kept with it. The first failure ends the work and its text is returned.
ArchiveWrite Archive::keepPoll(const std::vector<std::pair<QString, CurrentReading>>& readings,
                               const std::vector<WatchedRecorder>& states) {
    return inTransaction(ArchiveTexts::tr("存入当前值"), [&](QSqlQuery& query) {
        for (const auto& [recorder, reading] : readings) {
            if (QString reason = insertReading(query, recorder, reading); !reason.isEmpty())
                return reason;
        }
        for (const WatchedRecorder& state : states) {
            if (QString reason = putWatched(query, state); !reason.isEmpty())
                return reason;
        }
        return QString();
    });
}

ArchiveWatched Archive::watched() {
    return read<ArchiveWatched>(ArchiveTexts::tr("读取记录仪状态"), [&](ArchiveWatched& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.exec(QStringLiteral("SELECT %1 FROM watched_recorders ORDER BY name")
                            .arg(QLatin1String(kWatchedColumns))))
            return reasonOf(query);
        while (query.next()) {
            WatchedRecorder w;
            w.name = query.value(0).toString();
            w.state = query.value(1).toString();
            w.lastContactMs = longAt(query, 2);
            // channelsAt starts at column 4, right after the reading's time. A reading without
            // channels comes back with its time and an empty channel list.
            if (const auto at = longAt(query, 3))
                w.lastReading = CurrentReading{*at, channelsAt(query, 4)};
            if (!query.value(8).isNull())
                w.memoryFill = query.value(8).toDouble();
            w.clockOffsetS = longAt(query, 9);
            w.lastDownloadMs = longAt(query, 10);
            w.recordsArchived = query.value(11).toLongLong();
            w.openAlarms = query.value(12).toInt();
            w.missedPolls = query.value(13).toInt();
            if (const auto pointer = longAt(query, 14))
                w.mark = MemoryMark{*pointer, QByteArray::fromHex(query.value(15).toString().toLatin1())};
            result.recorders.push_back(std::move(w));
        }
        return QString();
    });
}

// The table holds the run state in a single row with id 1: the first call inserts it, later calls
// overwrite its other columns. No history is kept.
ArchiveWrite Archive::putCollectorRun(const CollectorRun& run) {
    return inTransaction(ArchiveTexts::tr("存入采集服务状态"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral(
            "INSERT INTO collector_run (id, running, since_ms, beat_ms, poll_ms, host, mqtt_broker, "
            "mqtt_connected) VALUES (1,?,?,?,?,?,?,?) "
            "ON CONFLICT (id) DO UPDATE SET running = excluded.running, since_ms = excluded.since_ms, "
            "beat_ms = excluded.beat_ms, poll_ms = excluded.poll_ms, host = excluded.host, "
            "mqtt_broker = excluded.mqtt_broker, mqtt_connected = excluded.mqtt_connected"));
        query.addBindValue(run.running ? 1 : 0);
        query.addBindValue(qint64(run.sinceMs));
        query.addBindValue(qint64(run.beatMs));
        query.addBindValue(qint64(run.pollMs));
        query.addBindValue(run.host);
        // Qt's drivers bind a null QString as SQL NULL, so a null one is replaced by a string that
        // is not null.
        query.addBindValue(run.mqttBroker.isNull() ? QStringLiteral("") : run.mqttBroker);
        query.addBindValue(run.mqttConnected ? 1 : 0);
        return query.exec() ? QString() : reasonOf(query);
    });
}

ArchiveCollectorRun Archive::collectorRun() {
    return read<ArchiveCollectorRun>(ArchiveTexts::tr("读取采集服务状态"), [&](ArchiveCollectorRun& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.exec(QStringLiteral("SELECT running, since_ms, beat_ms, poll_ms, host, mqtt_broker, "
                                       "mqtt_connected FROM collector_run "
                                       "WHERE id = 1")))
            return reasonOf(query);
        // Without a row the result keeps its initial run and the read still succeeds, so a service
        // that has not yet stored its state is not an error.
        if (query.next())
            result.run = CollectorRun{query.value(0).toInt() != 0, query.value(1).toLongLong(),
                                      query.value(2).toLongLong(), query.value(3).toLongLong(),
                                      query.value(4).toString(),   query.value(5).toString(),
                                      query.value(6).toInt() != 0};
        return QString();
    });
}

// Adds a row for each call without looking for an equal one, so storing the same download twice
// lists it twice.
ArchiveWrite Archive::addCollectorDownload(const CollectorDownload& download) {
    return inTransaction(ArchiveTexts::tr("存入下载记录"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral("INSERT INTO collector_downloads (recorder, utc_ms, clock_offset_s, "
                                     "pointer, records, added, whole_reason) VALUES (?,?,?,?,?,?,?)"));
        query.addBindValue(download.recorder);
        query.addBindValue(qint64(download.utcMs));
        // An unknown clock offset is stored as NULL, which keeps it distinct from a measured
        // offset of 0.
        query.addBindValue(optional(download.clockOffsetS, nullLong()));
        query.addBindValue(qint64(download.pointer));
        query.addBindValue(download.records);
        query.addBindValue(download.added);
        query.addBindValue(download.wholeReason.isNull() ? QStringLiteral("") : download.wholeReason);
        return query.exec() ? QString() : reasonOf(query);
    });
}

ArchiveCollectorDownloads Archive::collectorDownloads(const QString& recorder) {
    return read<ArchiveCollectorDownloads>(
        ArchiveTexts::tr("读取下载记录"), [&](ArchiveCollectorDownloads& result) {
            QSqlQuery query(QSqlDatabase::database(m_connection, false));
            query.prepare(
                QStringLiteral("SELECT utc_ms, clock_offset_s, pointer, records, added, whole_reason "
                               "FROM collector_downloads WHERE recorder = ? ORDER BY id"));
            query.addBindValue(recorder);
            if (!query.exec())
                return reasonOf(query);
            // The recorder is not selected, since the WHERE clause fixes it; the name comes from
            // the argument. The braces fill the fields by position, so the column order here
            // follows the order of the struct.
            while (query.next())
                result.downloads.push_back({recorder, query.value(0).toLongLong(), longAt(query, 1),
                                            query.value(2).toLongLong(), query.value(3).toInt(),
                                            query.value(4).toInt(), query.value(5).toString()});
            return QString();
        });
}

} // namespace kt
