/*
 * Keeps the register of recorders and reads it back together with each recorder's latest clock
 * setting. Reading is one joined query that fills two lists in step, recorders and latestClock.
 * Registering writes the entry by name and, in the same transaction, gives a recorder that has no
 * clock settings its first one.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

#include <QDateTime>
#include <QSqlDatabase>

namespace kt {

ArchiveRegister Archive::registeredRecorders() {
    return read<ArchiveRegister>(QStringLiteral("读取记录仪登记"), [&](ArchiveRegister& result) {
        // The false argument keeps Qt from opening the connection here if it is closed.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // Each entry with its clock's latest setting, the one of the highest id.
        if (!query.exec(
                QStringLiteral("SELECT r.name, r.port, r.station, r.baud, r.type0, r.type1, r.profile, "
                               "c.set_utc, c.clock_time, c.offset_seconds, c.how FROM recorder_register r "
                               "LEFT JOIN clock_settings c ON c.id = (SELECT MAX(id) FROM clock_settings "
                               "WHERE recorder = r.name) ORDER BY r.name")))
            return sqlErrorText(query.lastError());
        while (query.next()) {
            // A channel type stored as NULL becomes -1 in memory; registerRecorder() makes the
            // reverse conversion.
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
            // Every row adds one element, empty where the join found no setting, so latestClock[i]
            // belongs to recorders[i]. Skipping the empty ones would shift the later settings to
            // the wrong recorders.
            result.latestClock << (query.value(7).isNull()
                                       ? std::optional<ClockSetting>()
                                       : ClockSetting{query.value(7).toLongLong(),
                                                      query.value(8).toLongLong(), query.value(9).toInt(),
                                                      query.value(10).toString()});
        }
        return QString();
    });
}

bool Archive::registerRecorder(const RegisteredRecorder& recorder, QString* error) {
    const ClockSetting first = computerSetting(QDateTime::currentDateTimeUtc(), QStringLiteral("登记"));
    const ArchiveWrite written = inTransaction(QStringLiteral("登记记录仪"), [&](QSqlQuery& query) {
        // Registering a known name again overwrites its other columns, so there is one row per
        // name.
        if (!query.prepare(QStringLiteral(
                "INSERT INTO recorder_register (name, port, station, baud, type0, type1, profile) "
                "VALUES (?,?,?,?,?,?,?) "
                "ON CONFLICT (name) DO UPDATE SET port = excluded.port, station = excluded.station, "
                "baud = excluded.baud, "
                "type0 = excluded.type0, type1 = excluded.type1, profile = excluded.profile")))
            return sqlErrorText(query.lastError());
        // A negative code is bound as an integer NULL: -1 is stored as NULL, 3 as 3.
        const auto type = [](int code) {
            return code < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(code);
        };
        // The order follows the column list. A null QString would be bound as NULL, which the
        // profile column refuses, so it is replaced by an empty, non-null text.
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
        // Only a recorder without settings gets one; registering again leaves its clock history as
        // it is.
        return settings.empty() ? insertClockSetting(recorder.name, first) : QString();
    });
    // The error text is written on failure only, so the pointer must be valid then.
    if (!written.ok)
        *error = written.error;
    return written.ok;
}

} // namespace kt
