/*
 * Stores the clock settings of a recorder and reads them back in the order they were added. The
 * two helpers run a single statement on the open connection and return an empty string or the
 * reason; the public methods wrap them in a read or a transaction. Import calls the helpers
 * directly within its own transaction, to place recorder times at instants.
 */
#include "archive/archive.h"
#include "archive/archivesql.h"

#include "records/decodedtable.h"

#include <QDateTime>
#include <QSqlDatabase>

namespace kt {

// Describes a clock that shows this computer's local time at the given moment. With an offset of
// 28800 s, the instant 1000 gives a clock time of 29800: local time counted as if it were UTC
// seconds.
ClockSetting Archive::computerSetting(const QDateTime& when, const QString& how) {
    const int offset = when.toLocalTime().offsetFromUtc();
    return {when.toSecsSinceEpoch(), when.toSecsSinceEpoch() + offset, offset, how};
}

// Adds to the list without clearing it, so the caller passes an empty one. A recorder without
// settings leaves it unchanged and is no error.
QString Archive::readClockSettings(const QString& recorder, std::vector<ClockSetting>* settings) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT set_utc, clock_time, offset_seconds, how FROM clock_settings "
                                      "WHERE recorder = ? ORDER BY id")))
        return sqlErrorText(query.lastError());
    query.addBindValue(recorder);
    if (!query.exec())
        return sqlErrorText(query.lastError());
    while (query.next())
        settings->push_back({query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toInt(),
                             query.value(3).toString()});
    return query.lastError().isValid() ? sqlErrorText(query.lastError()) : QString();
}

// Opens no transaction itself; import relies on this to keep a first setting together with the
// records placed by it.
QString Archive::insertClockSetting(const QString& recorder, const ClockSetting& setting) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(
            QStringLiteral("INSERT INTO clock_settings (recorder, set_utc, clock_time, offset_seconds, "
                           "how) VALUES (?,?,?,?,?)")))
        return sqlErrorText(query.lastError());
    for (const QVariant& v :
         {QVariant(recorder), QVariant(qint64(setting.setUtc)), QVariant(qint64(setting.clockTime)),
          QVariant(setting.offsetSeconds), textValue(setting.how)})
        query.addBindValue(v);
    return query.exec() ? QString() : sqlErrorText(query.lastError());
}

ArchiveClockSettings Archive::clockSettings(const QString& recorder) {
    return read<ArchiveClockSettings>(ArchiveTexts::tr("读取时钟设置"), [&](ArchiveClockSettings& result) {
        return readClockSettings(recorder, &result.settings);
    });
}

ArchiveWrite Archive::addClockSetting(const QString& recorder, const ClockSetting& setting) {
    ArchiveWrite result = inTransaction(ArchiveTexts::tr("存入时钟设置"),
                                        [&](QSqlQuery&) { return insertClockSetting(recorder, setting); });
    if (result.ok)
        qCInfo(lcArchive).noquote() << "clock setting of" << recorder << "offset"
                                    << utcOffsetText(setting.offsetSeconds) << "kept in" << name();
    return result;
}

} // namespace kt
