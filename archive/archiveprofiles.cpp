/*
 * Keeps the settings of each recorder channel as a history: a change inserts a new row and leaves
 * earlier rows untouched. The same transaction reads the channel's latest row, inserts the new one
 * and appends an audit entry that shows both in words. Reading returns the whole history in the
 * order of insertion, and a separate step groups it by channel and resolves each group into a
 * timeline. A shared column list ties the INSERT, the SELECTs and the row reader together.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

#include "records/decodedtable.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QTimeZone>

namespace kt {

namespace {

// A missing limit is stored as NULL and not as 0, which would be a real limit.
QVariant optionalReal(const std::optional<double>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}

// An invalid date becomes NULL; read back, its empty text parses to an invalid date again, so "no
// date" survives the round trip.
QVariant dateText(const QDate& date) {
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType::fromType<QString>());
}

// A profile's columns in the order profileAt reads them.
const char* const kProfileColumns = "valid_from, place, low, high, alarm_delay, cumulative, cal_offset, "
                                    "cal_gain, certificate, calibrated, due";

// The index of valid_from is passed in, since queries may select other columns before the profile:
// addProfile starts at 0, profiles at 3 after id, channel and set_at.
ChannelProfile profileAt(const QSqlQuery& query, int first) {
    ChannelProfile p;
    // NULL stands for a profile without a start time, the counterpart of the null that addProfile
    // binds for kNoTime.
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
    // The texts are filled in by a single call, so a place or certificate that itself contains
    // "%2" is not taken for a placeholder.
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

// Gives one timeline per channel slot, also for a channel without profiles, so the index in the
// result is the channel number. Within a channel the profiles keep the order of the history.
QVector<ProfileTimeline> ArchiveProfiles::timelines() const {
    QVector<QVector<ChannelProfile>> set(Archive::kChannels);
    for (const ArchivedProfile& p : history) {
        // The channel number comes from the database, and one outside the range would index past
        // the end of the list.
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
    ArchiveWrite result = inTransaction(ArchiveTexts::tr("存入通道设置"), [&](QSqlQuery& query) {
        // The highest id is the profile stored last, which need not be the one with the latest
        // valid_from.
        if (!query.prepare(QStringLiteral("SELECT %1 FROM profiles WHERE recorder = ? AND channel = ? "
                                          "ORDER BY id DESC LIMIT 1")
                               .arg(QLatin1String(kProfileColumns))))
            return sqlErrorText(query.lastError());
        query.addBindValue(recorder);
        query.addBindValue(channel);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        // The text must be built before finish(), which discards the row it is read from.
        const QString before =
            query.next() ? profileAuditText(profileAt(query, 0)) : QStringLiteral("未设置");
        query.finish();
        if (!query.prepare(QStringLiteral("INSERT INTO profiles (recorder, channel, set_at, %1) "
                                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .arg(QLatin1String(kProfileColumns))))
            return sqlErrorText(query.lastError());
        // Fourteen values: recorder, channel and time of setting, then the eleven of
        // kProfileColumns in their order.
        for (const QVariant& v :
             {QVariant(recorder), QVariant(channel), QVariant(qint64(setAt.toSecsSinceEpoch())),
              profile.validFrom == RecordTable::kNoTime ? QVariant(QMetaType::fromType<qint64>())
                                                        : QVariant(qint64(profile.validFrom)),
              textValue(profile.place), optionalReal(profile.low), optionalReal(profile.high),
              QVariant(profile.alarmDelayMinutes), QVariant(profile.cumulative ? 1 : 0),
              QVariant(profile.calibration.offset), QVariant(profile.calibration.gain),
              textValue(profile.calibration.certificate), dateText(profile.calibration.calibrated),
              dateText(profile.calibration.due)})
            query.addBindValue(v);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        // Channels count from 0 in the code and from 1 in the text, so channel 0 reads "通道 1". The
        // number goes in before the profile text, so percent signs in that text are not replaced
        // by a later call.
        const AuditEvent event{
            audit::kProfileSet, recorder, QStringLiteral("通道 %1：%2").arg(channel + 1).arg(before),
            QStringLiteral("通道 %1：%2").arg(channel + 1).arg(profileAuditText(profile)), reason};
        AuditEntry entry;
        // Its failure text is returned as the result of the transaction body, so a profile is not
        // kept without its audit entry.
        return appendAuditInTransaction(event, &entry);
    });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "profile of" << recorder << "channel" << channel + 1 << "kept in"
                                    << name();
    return result;
}

ArchiveProfiles Archive::profiles(const QString& recorder) {
    return read<ArchiveProfiles>(ArchiveTexts::tr("读取通道设置"), [&](ArchiveProfiles& result) {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        if (!query.prepare(
                QStringLiteral("SELECT id, channel, set_at, %1 FROM profiles WHERE recorder = ? ORDER BY id")
                    .arg(QLatin1String(kProfileColumns))))
            return sqlErrorText(query.lastError());
        query.addBindValue(recorder);
        if (!query.exec())
            return sqlErrorText(query.lastError());
        while (query.next()) {
            ArchivedProfile a;
            a.id = query.value(0).toLongLong();
            a.channel = query.value(1).toInt();
            // set_at holds whole seconds since the epoch, so milliseconds of the original time are
            // lost and the value comes back in UTC.
            a.setAt = QDateTime::fromSecsSinceEpoch(query.value(2).toLongLong(), QTimeZone::utc());
            a.profile = profileAt(query, 3);
            result.history.append(a);
        }
        return QString();
    });
}

} // namespace kt
