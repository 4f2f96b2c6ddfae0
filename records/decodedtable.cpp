#include "records/decodedtable.h"

#include "model/measurementtypes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace kt {

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr qint64 kUnixEpochJulianDay = 2440588;

// A run of two decimal digits at `at`, followed by `unit`; the position after the unit.
bool readPair(QStringView text, qsizetype& at, char16_t unit, int& out) {
    if (at + 3 > text.size())
        return false;
    const char16_t hi = text[at].unicode();
    const char16_t lo = text[at + 1].unicode();
    if (hi < u'0' || hi > u'9' || lo < u'0' || lo > u'9' || text[at + 2] != QChar(unit))
        return false;
    out = (hi - u'0') * 10 + (lo - u'0');
    at += 3;
    return true;
}
} // namespace

std::int64_t recorderTime(QStringView timeText) {
    // "20" YY "年" MM "月" DD "日" hh "时" mm "分" ss "秒": exactly 20 characters for a date.
    if (timeText.size() != 20 || !timeText.startsWith(u"20"))
        return RecordTable::kNoTime;
    static constexpr char16_t units[] = u"年月日时分秒";
    int parts[6];
    qsizetype at = 2;
    for (int i = 0; i < 6; ++i) {
        if (!readPair(timeText, at, units[i], parts[i]))
            return RecordTable::kNoTime;
    }
    const QDate date(2000 + parts[0], parts[1], parts[2]);
    if (!date.isValid() || parts[3] > 23 || parts[4] > 59 || parts[5] > 59)
        return RecordTable::kNoTime;
    return (date.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay + qint64(parts[3]) * 3600 +
           qint64(parts[4]) * 60 + parts[5];
}

RecordTable decodedTable(const DecodingResult& result, const QVector<int>& channelTypes) {
    RecordTable table;
    const int channels = int(channelTypes.size());
    const int rows = int(result.rows.size());
    table.channelTypes = channelTypes;
    table.numbers.reserve(rows);
    table.times.reserve(rows);
    table.timeTexts.reserve(rows);
    table.values = QVector<QVector<double>>(channels);
    for (QVector<double>& column : table.values)
        column.reserve(rows);
    for (const DecodedRow& row : result.rows) {
        const QString& time = result.recordTimes.at(row.chunk);
        table.numbers.append(row.chunk);
        table.times.append(recorderTime(time));
        table.timeTexts.append(time);
        for (int c = 0; c < channels; ++c) {
            const bool decoded = c < row.valueCount && c < result.recordValues.size();
            table.values[c].append(decoded ? readingValue(result.recordValues[c][row.chunk])
                                           : std::numeric_limits<double>::quiet_NaN());
        }
    }
    return table;
}

QString channelHeader(const RecordTable& table, int channel) {
    const auto type =
        channel < table.channelTypes.size() ? measurementType(table.channelTypes.at(channel)) : std::nullopt;
    if (!type)
        return QStringLiteral("通道%1").arg(channel + 1);
    const QString caption = type->caption.trimmed();
    const QString unit = type->unit.trimmed();
    return unit.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, unit);
}

QString markedChannelHeader(const RecordTable& table, int channel, const QString& mark) {
    const QString header = channelHeader(table, channel);
    if (header.endsWith(u')'))
        return header.chopped(1) + QStringLiteral("，%1)").arg(mark);
    return QStringLiteral("%1 (%2)").arg(header, mark);
}

QString shownChannelHeader(const RecordTable& table, int channel) {
    const auto type =
        channel < table.channelTypes.size() ? measurementType(table.channelTypes.at(channel)) : std::nullopt;
    if (!type)
        return QCoreApplication::translate("kt::RecordChartView", "通道%1").arg(channel + 1);
    const QString caption = shownCaption(type->caption).trimmed();
    const QString unit = shownUnit(type->unit).trimmed();
    return unit.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, unit);
}

QString timeText(std::int64_t time, bool iso) {
    if (time == RecordTable::kNoTime)
        return {};
    const QDateTime t = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    return t.toString(iso ? QStringLiteral("yyyy-MM-ddTHH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString utcOffsetText(std::int64_t offsetSeconds) {
    const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(QChar(offsetSeconds < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString instantText(std::int64_t time, std::int64_t instant) {
    if (time == RecordTable::kNoTime || instant == RecordTable::kNoTime)
        return timeText(time, true);
    return timeText(time, true) + utcOffsetText(time - instant);
}

QString rowInstantText(const RecordTable& table, int row) {
    if (table.hasInstants() && table.times.at(row) != RecordTable::kNoTime)
        return instantText(table.times.at(row), table.instants.at(row));
    return rowTimeText(table, row, true);
}

QString rowTimeText(const RecordTable& table, int row, bool iso) {
    const std::int64_t time = table.times.at(row);
    if (time != RecordTable::kNoTime)
        return timeText(time, iso);
    return row < table.timeTexts.size() ? table.timeTexts.at(row) : QString();
}

QString valueText(double value) {
    if (!RecordTable::isValue(value))
        return {};
    return QString::number(value, 'f', 2);
}

} // namespace kt
