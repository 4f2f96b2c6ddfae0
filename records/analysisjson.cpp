/*
 * Turns a finished analysis into nested JSON objects. analysisJson builds the top level, calls
 * channelJson for each channel and addFigures for each channel of a day, and these write times and
 * optional values through small helpers that map what is absent to null. The analysis must have
 * been made from the same table, because reading times are looked up by the row numbers it holds.
 * Neither input is changed.
 */
#include "records/analysisjson.h"

#include "records/decodedtable.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

#include <limits>

namespace kt {

namespace {
// The time of a table row's reading, with the offset its instant gives where the table knows it.
QJsonValue readingTime(const RecordTable& table, int row, std::int64_t t) {
    // A missing time becomes null, so that a range without readings does not show the sentinel as
    // a date.
    if (t == RecordTable::kNoTime)
        return {};
    // The bounds check keeps row -1, which stands for no reading, away from at().
    if (row >= 0 && row < table.rowCount() && table.hasInstants())
        return instantText(t, table.instants.at(row));
    return isoTime(t);
}

QJsonValue number(const std::optional<double>& v) {
    return v ? QJsonValue(*v) : QJsonValue();
}

QString sideName(ExcursionSide side) {
    return side == ExcursionSide::High ? QStringLiteral("high") : QStringLiteral("low");
}

// The figures a range and a day share.
void addFigures(QJsonObject& o, const ChannelFigures& f, const RecordTable& table) {
    // Without readings the minimum, maximum and mean are NaN, which JSON cannot hold, and their
    // rows are -1, so these fields are written as null. One reading is enough to fill them: its
    // standard deviation is then 0, not null.
    const bool any = f.count > 0;
    o.insert("count", f.count);
    o.insert("min", any ? QJsonValue(f.minimum) : QJsonValue());
    o.insert("min_time", any ? readingTime(table, f.minimumRow, f.minimumTime) : QJsonValue());
    o.insert("max", any ? QJsonValue(f.maximum) : QJsonValue());
    o.insert("max_time", any ? readingTime(table, f.maximumRow, f.maximumTime) : QJsonValue());
    o.insert("mean", any ? QJsonValue(f.mean) : QJsonValue());
    o.insert("stddev", any ? QJsonValue(f.standardDeviation) : QJsonValue());
    o.insert("mkt", number(f.mkt));
    // The cast picks one QJsonValue constructor; where std::int64_t is a long, the call would
    // otherwise be ambiguous.
    o.insert("time_above_s", qint64(f.timeAbove));
    o.insert("time_below_s", qint64(f.timeBelow));
    o.insert("share_in_range", any ? QJsonValue(f.shareInRange()) : QJsonValue());
    o.insert("excursion_count", f.excursionCount);
}

QJsonObject excursionJson(const Excursion& e, const RecordTable& table) {
    return {{"side", sideName(e.side)},
            {"start", readingTime(table, e.firstRow, e.start)},
            {"end", readingTime(table, e.lastRow, e.end)},
            {"readings", e.readings},
            {"duration_s", qint64(e.duration)},
            {"peak", e.peak},
            {"peak_time", readingTime(table, e.peakRow, e.peakTime)}};
}

QJsonValue dateValue(const QDate& d) {
    return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue();
}

QJsonObject channelJson(const ChannelAnalysis& c, const RecordTable& table) {
    QJsonObject o{{"channel", c.channel + 1}, {"quantity", c.quantity}, {"unit", c.unit}};
    addFigures(o, c.figures, table);
    // The last profile that judged a reading, so the limits written below are the latest ones,
    // while earlier excursions may have been judged by other profiles. When there is none, the
    // five settings are null.
    const ChannelProfile* p = c.currentProfile();
    o.insert("place", p ? QJsonValue(p->place) : QJsonValue());
    o.insert("low", p ? number(p->low) : QJsonValue());
    o.insert("high", p ? number(p->high) : QJsonValue());
    o.insert("alarm_delay_min", p ? QJsonValue(p->alarmDelayMinutes) : QJsonValue());
    o.insert("cumulative", p ? QJsonValue(p->cumulative) : QJsonValue());
    QJsonArray excursions;
    for (const Excursion& e : c.excursions)
        excursions.append(excursionJson(e, table));
    o.insert("excursions", excursions);
    o.insert("alarm", c.alarm.raised);
    o.insert("alarm_time", c.alarm.raised ? readingTime(table, c.alarm.row, c.alarm.time) : QJsonValue());
    o.insert("corrected", c.corrected);
    // A calibration with gain 1 and offset 0 is still written when it names a certificate; with
    // neither a change nor a certificate the key is left out.
    if (p && (p->calibration.changesValues() || !p->calibration.certificate.isEmpty())) {
        o.insert("calibration", QJsonObject{{"offset", p->calibration.offset},
                                            {"gain", p->calibration.gain},
                                            {"certificate", p->calibration.certificate},
                                            {"calibrated", dateValue(p->calibration.calibrated)},
                                            {"due", dateValue(p->calibration.due)}});
    }
    QJsonArray overdue;
    for (const ChannelProfile& o2 : c.overdueCalibrations)
        overdue.append(
            QJsonObject{{"certificate", o2.calibration.certificate}, {"due", dateValue(o2.calibration.due)}});
    o.insert("overdue_calibrations", overdue);
    o.insert("profiles", int(c.profiles.size()));
    return o;
}

QJsonObject seriesJson(const ChannelFigures& f) {
    const bool any = f.count > 0;
    return {{"count", f.count},
            {"min", any ? QJsonValue(f.minimum) : QJsonValue()},
            {"max", any ? QJsonValue(f.maximum) : QJsonValue()},
            {"mean", any ? QJsonValue(f.mean) : QJsonValue()}};
}

// The range asked for is recorder time, which selects the readings; an open end is the reading's.
QJsonValue rangeEnd(std::int64_t asked, std::int64_t open, const RecordTable& table, int row,
                    std::int64_t reading) {
    // An end equal to that of a default TimeRange counts as open. With from open and a first
    // reading at 08:00, the result is the time of that reading; with no reading either, it is
    // null.
    return asked == open ? readingTime(table, row, reading) : QJsonValue(isoTime(asked));
}
} // namespace

QString isoTime(std::int64_t t) {
    // Recorder time counts the clock's own digits as if they were UTC, so formatting in UTC gives
    // them back unshifted, where the local zone would move them. A t of 0 gives
    // 1970-01-01T00:00:00.
    return QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonObject analysisJson(const TableAnalysis& analysis, const RecordTable& table, const QString& recorder,
                         const AnalysisOptions& options) {
    QJsonObject o;
    o.insert("recorder", recorder);
    o.insert("from",
             rangeEnd(options.range.from, TimeRange{}.from, table, analysis.firstRow, analysis.firstTime));
    o.insert("to", rangeEnd(options.range.to, TimeRange{}.to, table, analysis.lastRow, analysis.lastTime));
    o.insert("interval_s", analysis.interval);
    o.insert("interval_guessed", analysis.intervalGuessed);
    o.insert("records", analysis.records);
    o.insert("mkt_activation_k", options.activationEnergyK);
    o.insert("alarm", analysis.anyAlarm());
    QJsonArray channels;
    for (const ChannelAnalysis& c : analysis.channels)
        channels.append(channelJson(c, table));
    o.insert("channels", channels);
    QJsonArray days;
    for (const DayAnalysis& d : analysis.days) {
        QJsonArray dayChannels;
        // The position in the day's list is the channel, so index 0 is written as channel 1, the
        // same numbering as in channelJson.
        for (int c = 0; c < d.channels.size(); ++c) {
            QJsonObject figures{{"channel", c + 1}};
            addFigures(figures, d.channels[c], table);
            dayChannels.append(figures);
        }
        days.append(QJsonObject{{"date", d.date.toString(Qt::ISODate)}, {"channels", dayChannels}});
    }
    o.insert("days", days);
    // Without a derived series the key is absent, not null.
    if (analysis.derived) {
        o.insert("derived",
                 QJsonObject{{"dew_point", seriesJson(analysis.derived->dewPointFigures)},
                             {"absolute_humidity", seriesJson(analysis.derived->absoluteHumidityFigures)}});
    }
    return o;
}

} // namespace kt
