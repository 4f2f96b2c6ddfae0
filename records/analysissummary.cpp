/*
 * Writes an analysis as lines of translated text for people to read. analysisSummary collects the
 * lines in one list: source and record count first, then a block per channel from channelLines,
 * the dew point figures when there are some, and a line per day, all joined at the end. Times are
 * fetched from the table by row number, so the table must be the one that was analysed.
 * summaryPathFor separately derives the name of the file that goes beside a CSV.
 */
#include "records/analysissummary.h"

#include "records/decodedtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kt {

namespace {
// Gives the free functions here a tr() with a translation context of their own, since they belong
// to no QObject.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::AnalysisSummary)
};

// The outer trim removes the space that is left at the end when the unit is empty.
QString value(double v, const QString& unit) {
    return QStringLiteral("%1 %2").arg(valueText(v), unit.trimmed()).trimmed();
}

// Whole minutes are shown as minutes and all else in seconds, so nothing is rounded: 120 gives 2
// minutes, 90 stays 90 seconds.
QString duration(std::int64_t seconds) {
    return seconds % 60 == 0 ? Texts::tr("%1 分钟").arg(seconds / 60) : Texts::tr("%1 秒").arg(seconds);
}

QString limit(const std::optional<double>& v, const QString& unit) {
    return v ? value(*v, unit) : Texts::tr("不限");
}

void channelLines(const ChannelAnalysis& c, const RecordTable& table, bool offsets, const QDate& today,
                  QStringList& out) {
    // With the offsets where the clock was set to another offset, so that a repeated hour reads apart.
    const auto at = [&table, offsets](int row) { return readingTimeText(table, row, offsets); };
    const ChannelFigures& f = c.figures;
    const ChannelProfile* p = c.currentProfile();
    out << Texts::tr("通道 %1：%2").arg(QString::number(c.channel + 1), shownChannelHeader(table, c.channel));
    if (p && !p->place.isEmpty())
        out << Texts::tr("  测点：%1").arg(p->place);
    // One limit is enough for this line; the side without one is shown as unlimited.
    out << (p && (p->low || p->high) ? Texts::tr("  限值：%1 至 %2，报警延时 %3 分钟（%4）")
                                           .arg(limit(p->low, c.unit), limit(p->high, c.unit),
                                                QString::number(p->alarmDelayMinutes),
                                                p->cumulative ? Texts::tr("累计") : Texts::tr("单次"))
                                     : Texts::tr("  限值：未设"));
    // The first profile is not a change: three profiles that judged readings make two changes.
    if (c.profiles.size() > 1)
        out << Texts::tr("  这段时间内通道设置有 %n 次变化，每条读数按当时的设置判断", nullptr,
                         int(c.profiles.size() - 1));
    // Must come before the figures: without readings they are NaN and their rows are -1, which
    // at() cannot look up. The calibration and excursion lines are left out as well.
    if (f.count == 0) {
        out << Texts::tr("  没有读数");
        return;
    }
    // Each arg() call fills the lowest markers still open, so the count takes %1 and the six
    // strings that follow take %2 to %7 in order.
    out << Texts::tr("  条数 %1，最小 %2（%3），最大 %4（%5），平均 %6，标准差 %7")
               .arg(f.count)
               .arg(value(f.minimum, c.unit), at(f.minimumRow), value(f.maximum, c.unit), at(f.maximumRow),
                    value(f.mean, c.unit), valueText(f.standardDeviation));
    if (f.mkt)
        out << Texts::tr("  平均动力学温度（MKT）%1").arg(value(*f.mkt, c.unit));
    out << Texts::tr("  超上限 %1，超下限 %2，范围内 %3%，%4")
               .arg(duration(f.timeAbove), duration(f.timeBelow))
               .arg(f.shareInRange() * 100, 0, 'f', 1)
               .arg(c.alarm.raised ? Texts::tr("报警（%1）").arg(at(c.alarm.row)) : Texts::tr("无报警"));
    // The strings go into one arg() call, which replaces all markers in a single pass, so a
    // percent sign in the certificate text is not taken for a marker.
    if (p && (p->calibration.changesValues() || !p->calibration.certificate.isEmpty())) {
        out << Texts::tr("  校准：读数 × %1 + %2，证书 %3，校准日期 %4，到期 %5%6")
                   .arg(QString::number(p->calibration.gain), QString::number(p->calibration.offset),
                        p->calibration.certificate, p->calibration.calibrated.toString(Qt::ISODate),
                        p->calibration.due.toString(Qt::ISODate),
                        c.corrected ? Texts::tr("；统计与超限按校准后的值") : QString());
    }
    for (const ChannelProfile& o : c.overdueCalibrations)
        out << Texts::tr("  注意：校准已过期（证书 %1，到期 %2，今天 %3）")
                   .arg(o.calibration.certificate, o.calibration.due.toString(Qt::ISODate),
                        today.toString(Qt::ISODate));
    for (const Excursion& e : c.excursions) {
        out << Texts::tr("  %1 %2 至 %3，%n 条，%4，峰值 %5（%6）", nullptr, int(e.readings))
                   .arg(e.side == ExcursionSide::High ? Texts::tr("超上限") : Texts::tr("超下限"),
                        at(e.firstRow), at(e.lastRow))
                   .arg(duration(e.duration), value(e.peak, c.unit), at(e.peakRow));
    }
}
} // namespace

QString analysisSummary(const TableAnalysis& analysis, const RecordTable& table, const QString& source,
                        const QString& checkSummary) {
    QStringList out;
    out << Texts::tr("来源：%1").arg(source);
    if (!checkSummary.isEmpty())
        out << Texts::tr("下载检查：%1").arg(checkSummary);
    // With no records the first and last rows are -1, so their times are looked up just when there
    // is a record.
    out << (analysis.records > 0
                ? Texts::tr("记录：%1 条，%2 至 %3，间隔 %4 秒")
                      .arg(analysis.records)
                      .arg(readingTimeText(table, analysis.firstRow, analysis.offsetsDiffer()),
                           readingTimeText(table, analysis.lastRow, analysis.offsetsDiffer()))
                      .arg(analysis.interval)
                : Texts::tr("记录：0 条"));
    // Read once, so that every overdue line names the same day even if midnight passes meanwhile.
    const QDate today = QDate::currentDate();
    for (const ChannelAnalysis& c : analysis.channels)
        channelLines(c, table, analysis.offsetsDiffer(), today, out);
    if (analysis.derived && analysis.derived->dewPointFigures.count > 0) {
        const ChannelFigures& d = analysis.derived->dewPointFigures;
        const ChannelFigures& h = analysis.derived->absoluteHumidityFigures;
        out << Texts::tr("露点：最小 %1，最大 %2，平均 %3")
                   .arg(value(d.minimum, QStringLiteral("℃")), value(d.maximum, QStringLiteral("℃")),
                        value(d.mean, QStringLiteral("℃")));
        out << Texts::tr("绝对湿度：最小 %1，最大 %2，平均 %3")
                   .arg(value(h.minimum, QStringLiteral("g/m³")), value(h.maximum, QStringLiteral("g/m³")),
                        value(h.mean, QStringLiteral("g/m³")));
    }
    out << Texts::tr("每日：");
    for (const DayAnalysis& day : analysis.days) {
        QStringList channels;
        for (int c = 0; c < day.channels.size(); ++c) {
            const ChannelFigures& f = day.channels[c];
            if (f.count == 0)
                continue;
            // A day's channels stand in the same order as the analysis's, so index c finds the
            // unit.
            const QString& unit = analysis.channels[c].unit;
            QString channelText =
                Texts::tr("通道 %1 最小 %2 最大 %3 平均 %4")
                    .arg(c + 1)
                    .arg(value(f.minimum, unit), value(f.maximum, unit), value(f.mean, unit));
            if (f.mkt)
                channelText += Texts::tr(" MKT %1").arg(value(*f.mkt, unit));
            // Excursions count on the day they start, but the time out of range comes from the
            // day's own readings. An excursion from 23:50 to 00:20 counts once on the first day,
            // and the second day can show 0 excursions with time out of range.
            channelText += Texts::tr(" 超限 %n 次 %1", nullptr, int(f.excursionCount))
                               .arg(duration(f.timeAbove + f.timeBelow));
            channels << channelText;
        }
        out << QStringLiteral("  %1  %2").arg(day.date.toString(Qt::ISODate), channels.join(Texts::tr("；")));
    }
    // Joining puts line ends between lines only, so the last one gets its own.
    return out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString summaryPathFor(const QString& csvPath) {
    // Only a csv suffix, in either case, is dropped, and only the last one: "a.b.CSV" keeps "a.b",
    // while "log.txt" keeps its whole name, so that it stays apart from the summary of "log.csv".
    const QFileInfo info(csvPath);
    const QString base = info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(base + Texts::tr("-汇总.txt"));
}

} // namespace kt
