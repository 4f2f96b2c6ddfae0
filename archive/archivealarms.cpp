/*
 * Writes alarms to the archive, marks them cleared and reads them back together with their
 * deliveries. Raising and clearing each pair one change to the alarms table with one audit entry
 * inside a single transaction, so a failed entry also undoes the row. Within those lambdas an
 * empty string means success and other text is the reason that rolls the work back. Reading
 * collects the alarms first, then attaches the delivery rows to them in memory by alarm id.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace kt {

namespace {

// Never empty, since sqlErrorText falls back to a fixed text; a lambda returning it is therefore
// always taken as failed, even if the driver gave no message.
QString reasonOf(const QSqlQuery& query) {
    return sqlErrorText(query.lastError());
}

// An absent value becomes a null QVariant that still carries the integer type, so the column is
// bound as SQL NULL rather than 0, which would be a real reading.
QVariant longOrNull(const std::optional<std::int64_t>& v) {
    return v ? QVariant(qint64(*v)) : QVariant(QMetaType::fromType<qint64>());
}
std::optional<std::int64_t> longAt(const QSqlQuery& query, int column) {
    const std::optional<qint64> v = intAt(query, column);
    return v ? std::optional<std::int64_t>(*v) : std::nullopt;
}

// Hundredths as the audit trail shows them: "853" as "8.53".
QString hundredthsText(const std::optional<std::int64_t>& v) {
    if (!v)
        return QStringLiteral("-");
    // The sign is split off first because integer division drops it below one unit: -5 gives
    // magnitude 5, then "-", 0 and "05", so "-0.05".
    const std::int64_t magnitude = *v < 0 ? -*v : *v;
    return QStringLiteral("%1%2.%3")
        .arg(*v < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The alarm as its audit entries name it (the trail is kept in the program's language).
QString alarmText(std::int64_t id, const RaisedAlarm& a) {
    QString text = QStringLiteral("报警%1 %2").arg(id).arg(a.kind);
    // Channels are 0-based in the data and 1-based in the text; a negative channel is left out.
    if (a.channel >= 0)
        text += QStringLiteral(" 通道%1").arg(a.channel + 1);
    if (a.valueHundredths)
        text += QStringLiteral(" 值%1%2").arg(hundredthsText(a.valueHundredths), a.unit);
    if (a.limitHundredths)
        text += QStringLiteral(" 限值%1%2").arg(hundredthsText(a.limitHundredths), a.unit);
    return text;
}

// alarmAt reads these columns by position, so a column added or moved here must be changed there
// too.
constexpr char kAlarmColumns[] =
    "id, recorder, channel, kind, value_h, limit_h, unit, place, raised_ms, cleared_ms, acknowledged_by, "
    "acknowledged_ms, comment";

StoredAlarm alarmAt(const QSqlQuery& query) {
    StoredAlarm a;
    a.id = query.value(0).toLongLong();
    a.raised = {query.value(1).toString(), query.value(2).toInt(),     query.value(3).toString(),
                longAt(query, 4),          longAt(query, 5),           query.value(6).toString(),
                query.value(7).toString(), query.value(8).toLongLong()};
    a.clearedMs = longAt(query, 9);
    a.acknowledgedBy = query.value(10).toString();
    a.acknowledgedMs = longAt(query, 11);
    a.comment = query.value(12).toString();
    return a;
}

} // namespace

ArchiveAlarmRaise Archive::raiseAlarm(const RaisedAlarm& alarm) {
    ArchiveAlarmRaise result;
    const ArchiveWrite write = inTransaction(ArchiveTexts::tr("存入报警"), [&](QSqlQuery& query) {
        query.prepare(QStringLiteral("INSERT INTO alarms (recorder, channel, kind, value_h, limit_h, unit, "
                                     "place, raised_ms, acknowledged_by, comment) "
                                     "VALUES (?,?,?,?,?,?,?,?,'','') RETURNING id"));
        query.addBindValue(alarm.recorder);
        query.addBindValue(alarm.channel);
        query.addBindValue(alarm.kind);
        query.addBindValue(longOrNull(alarm.valueHundredths));
        query.addBindValue(longOrNull(alarm.limitHundredths));
        query.addBindValue(textValue(alarm.unit));
        query.addBindValue(textValue(alarm.place));
        query.addBindValue(qint64(alarm.raisedMs));
        if (!query.exec() || !query.next())
            return reasonOf(query);
        // Set before the audit entry and the commit, so the id names a stored alarm only when ok
        // is true.
        result.id = query.value(0).toLongLong();
        // Only one row of the RETURNING statement has been fetched; finishing it releases the
        // statement before the audit append uses the same connection.
        query.finish();
        AuditEntry entry;
        return appendAuditInTransaction(
            {audit::kAlarmRaised, alarm.recorder, QString(), alarmText(result.id, alarm), alarm.place},
            &entry);
    });
    result.ok = write.ok;
    result.error = write.error;
    return result;
}

ArchiveWrite Archive::clearAlarm(const StoredAlarm& alarm, std::int64_t clearedMs,
                                 const std::optional<std::int64_t>& valueHundredths) {
    return inTransaction(ArchiveTexts::tr("存入报警解除"), [&](QSqlQuery& query) {
        // The NULL condition keeps the first clearing time: a row already cleared is not
        // overwritten.
        query.prepare(QStringLiteral("UPDATE alarms SET cleared_ms = ? WHERE id = ? AND cleared_ms IS NULL"));
        query.addBindValue(qint64(clearedMs));
        query.addBindValue(qint64(alarm.id));
        if (!query.exec())
            return reasonOf(query);
        // The second text describes the alarm at clearing: same id, kind and channel, the new
        // value, no limit. With unit "C", value 853 and limit 800, cleared at 790, the first ends
        // "值8.53C 限值8.00C" and the second "值7.90C".
        RaisedAlarm now = alarm.raised;
        now.valueHundredths = valueHundredths;
        now.limitHundredths.reset();
        AuditEntry entry;
        return appendAuditInTransaction({audit::kAlarmCleared, alarm.raised.recorder,
                                         alarmText(alarm.id, alarm.raised), alarmText(alarm.id, now),
                                         QString()},
                                        &entry);
    });
}

ArchiveAlarms Archive::alarms(AlarmFilter filter) {
    return read<ArchiveAlarms>(ArchiveTexts::tr("读取报警"), [&](ArchiveAlarms& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        // An alarm stays open until it is both cleared and acknowledged; either one alone keeps it
        // listed.
        const QString where = filter == AlarmFilter::Open
                                  ? QStringLiteral(" WHERE cleared_ms IS NULL OR acknowledged_ms IS NULL")
                                  : QString();
        if (!query.exec(QStringLiteral("SELECT %1 FROM alarms%2 ORDER BY id")
                            .arg(QLatin1String(kAlarmColumns), where)))
            return reasonOf(query);
        while (query.next())
            result.alarms.push_back(alarmAt(query));
        query.finish();
        if (!query.exec(QStringLiteral(
                "SELECT alarm_id, to_address, via, at_ms, result FROM alarm_deliveries ORDER BY id")))
            return reasonOf(query);
        while (query.next()) {
            const std::int64_t id = query.value(0).toLongLong();
            // Deliveries are read for all alarms whatever the filter, so those of an alarm
            // filtered out match nothing here and are dropped. The ORDER BY keeps each alarm's
            // deliveries in id order.
            for (StoredAlarm& a : result.alarms) {
                if (a.id == id)
                    a.deliveries.push_back({query.value(1).toString(), query.value(2).toString(),
                                            query.value(3).toLongLong(), query.value(4).toString()});
            }
        }
        return QString();
    });
}

} // namespace kt
