/*
 * Turns a decoding pass into a table stored by column, and supplies the texts for its headers,
 * times and values. The row functions choose between a formatted date and the text kept from the
 * pass, and rest on timeText and utcOffsetText. Headers come in a fixed Chinese form and a
 * translated one, both falling back to a channel number when the type is unknown.
 */
#include "records/decodedtable.h"

#include "model/measurementtypes.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace kt {

// The chunk number of a row, not its position, indexes the pass's times and values, so every chunk
// must be a valid index there.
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
        table.times.append(row.time);
        table.timeTexts.append(time);
        for (int c = 0; c < channels; ++c) {
            // Channels beyond the line's values or the pass's columns get NaN instead of being
            // skipped, which keeps every column as long as the row list.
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
    // Channels count from 0 in code and from 1 in the text.
    if (!type)
        return QStringLiteral("通道%1").arg(channel + 1);
    const QString caption = type->caption.trimmed();
    const QString unit = type->unit.trimmed();
    return unit.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, unit);
}

QString markedChannelHeader(const RecordTable& table, int channel, const QString& mark) {
    const QString header = channelHeader(table, channel);
    // Reopens the unit's bracket by dropping its last character, so "(℃)" becomes "(℃，已校准)" and
    // not a second pair.
    if (header.endsWith(u')'))
        return header.chopped(1) + QStringLiteral("，%1)").arg(mark);
    return QStringLiteral("%1 (%2)").arg(header, mark);
}

QString shownChannelHeader(const RecordTable& table, int channel) {
    const auto type =
        channel < table.channelTypes.size() ? measurementType(table.channelTypes.at(channel)) : std::nullopt;
    // The context string is part of the translation lookup; changing it would lose the translated
    // text.
    if (!type)
        return QCoreApplication::translate("kt::RecordChartView", "通道%1").arg(channel + 1);
    const QString caption = shownCaption(type->caption).trimmed();
    const QString unit = shownUnit(type->unit).trimmed();
    return unit.isEmpty() ? caption : QStringLiteral("%1 (%2)").arg(caption, unit);
}

QString timeText(std::int64_t time, bool iso) {
    if (time == RecordTable::kNoTime)
        return {};
    // Seconds are laid out as UTC so that the computer's own time zone and summer time never shift
    // a recorder time.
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
    // Recorder time minus instant is the offset: a clock 28800 s ahead of UTC yields "+08:00".
    return timeText(time, true) + utcOffsetText(time - instant);
}

QString rowInstantText(const RecordTable& table, int row) {
    // A dated row with no known instant still goes this way and comes back without an offset; an
    // undated one needs the pass's text.
    if (table.hasInstants() && table.times.at(row) != RecordTable::kNoTime)
        return instantText(table.times.at(row), table.instants.at(row));
    return rowTimeText(table, row, true);
}

QString readingTimeText(const RecordTable& table, int row, bool withOffset) {
    if (row < 0 || row >= table.rowCount())
        return {};
    QString text = timeText(table.times.at(row), false);
    // Text is empty for a row without a date, which keeps the missing-time marker out of the
    // subtraction below.
    if (!withOffset || !table.hasInstants() || table.instants.at(row) == RecordTable::kNoTime ||
        text.isEmpty())
        return text;
    return text + u' ' + utcOffsetText(table.times.at(row) - table.instants.at(row));
}

QString rowTimeText(const RecordTable& table, int row, bool iso) {
    const std::int64_t time = table.times.at(row);
    if (time != RecordTable::kNoTime)
        return timeText(time, iso);
    // The text list may be shorter than the table, so a row past its end reads as empty.
    return row < table.timeTexts.size() ? table.timeTexts.at(row) : QString();
}

QString valueText(double value) {
    if (!RecordTable::isValue(value))
        return {};
    // QString::number ignores the locale, so the decimal sign is a point on every system.
    return QString::number(value, 'f', 2);
}

} // namespace kt
