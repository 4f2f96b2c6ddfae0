/*
 * Turns a ReportContent into the bytes of a PDF held in memory. The header, statistics, excursions
 * and daily figures become one HTML string that a QTextDocument lays out; each chart starts as a
 * text marker that is swapped for an object, which the document later asks to be drawn. The
 * optional appendix of readings bypasses the document and is painted directly on the pages after
 * it. The page total stands in each footer, so the charts must be placed and both parts counted
 * before painting begins. The content is held by reference throughout and must outlive the call.
 */
#include "reports/reportwriter.h"

#include "reports/coveragetext.h"
#include "reports/pdfpages.h"

#include "model/measurementtypes.h"
#include "records/chartdata.h"
#include "records/decodedtable.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace kt {

namespace {
// Gives the free functions below a tr() whose context is kt::ReportWriter, the same context that
// meaningText names in its QT_TRANSLATE_NOOP entries. The two must stay equal or the marked texts
// would not be found.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ReportWriter)
};

constexpr double kFooterHeightMm = 14; // the strip below the text that holds the page's footer
// The page's paint rectangle lies inside this margin, and the footer strip is then taken from the
// bottom of that rectangle.
constexpr double kMarginMm = 15;
constexpr double kChartHeightMm = 62;
// Ties an inserted object character to its drawing code: placeCharts sets this type and reportPdf
// registers the handler under the same number.
constexpr int kChartObject = QTextFormat::UserObject + 1;
// Holds a position in the analysis's list of channels, not the recorder's channel number, which
// can differ from it.
constexpr int kChartChannel = QTextFormat::UserProperty + 1;

// row() escapes its cells through here, so callers hand it plain text; text escaped beforehand
// would show its entities in print.
QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// A time that is not set becomes an empty string, so a period with an open end prints a blank on
// that side.
QString minutes(std::int64_t t) {
    return t == RecordTable::kNoTime ? QString() : timeText(t, false);
}

// A reading's time, by its row in the analysed table: with its offset where the range's offsets differ, so
// that the two readings of an hour a clock was set back read apart.
QString readingTime(const ReportContent& c, int row, std::int64_t time) {
    // Without an analysed table, or with a row outside it, the time is printed without an offset
    // instead of indexing the table.
    if (!c.analysed || row < 0 || row >= c.analysed->rowCount())
        return minutes(time);
    // The flag describes the whole range, not this reading, so the times of one report share one
    // format.
    return readingTimeText(*c.analysed, row, c.analysis.offsetsDiffer());
}

// The zone of the recorder's clock over the range, "UTC+08:00"; each one, and that the times carry theirs,
// where the clock was set to another offset.
QString zoneText(const TableAnalysis& a) {
    QStringList zones;
    for (const std::int64_t offset : a.offsets)
        zones << Texts::tr("UTC%1").arg(utcOffsetText(offset));
    const QString list = zones.join(Texts::tr("、"));
    return a.offsetsDiffer() ? Texts::tr("%1（仪器时钟在这段时间内改过时区，时间后注明其时区）").arg(list)
                             : list;
}

// Two decimals, then the unit. The outer trim serves channels without a unit: 9.5 gives "9.50 "
// and then "9.50".
QString value(double v, const QString& unit) {
    return QStringLiteral("%1 %2").arg(v, 0, 'f', 2).arg(shownUnit(unit).trimmed()).trimmed();
}

// A value and the time of its reading, "9.50 ℃（2026-10-25 02:00:00）". With its offset the time is long: the
// value, the date and the time each take a line of the cell, so that the table's columns keep their width.
QString valueAt(const ReportContent& c, const QString& shown, int row, std::int64_t time) {
    QString at = readingTime(c, row, time);
    if (!c.analysis.offsetsDiffer())
        return Texts::tr("%1（%2）").arg(shown, at);
    // Replaces the first space alone, the one between date and time: "2026-10-25 02:00:00 +02:00"
    // breaks after the date, and the offset stays beside its time. The separator is a plain
    // character here, because a tag would be escaped by row(), which makes the line break itself.
    const qsizetype space = at.indexOf(u' ');
    if (space >= 0)
        at[space] = QChar::LineSeparator;
    return shown + QChar::LineSeparator + at;
}

// Whole minutes print as minutes and anything else as seconds, so nothing is rounded: 5400 gives
// 90 minutes, 90 stays 90 seconds, and 0 gives 0 minutes.
QString duration(std::int64_t seconds) {
    if (seconds % 60 == 0)
        return Texts::tr("%1 分钟").arg(seconds / 60);
    return Texts::tr("%1 秒").arg(seconds);
}

// Uses the time zone of the computer making the report, not that of the recorder's clock.
QString localTime(const QDateTime& t) {
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A table row; a line separator (U+2028) in a cell's text breaks the cell's line.
QString row(const QStringList& cells, bool header = false) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString html = QStringLiteral("<tr>");
    // The cell is escaped before its separators become <br/>; in the other order the tag itself
    // would be escaped and printed. Tag and text go into one arg call, so a "%2" inside a cell is
    // not taken for a placeholder.
    for (const QString& c : cells)
        html += QStringLiteral("<%1>%2</%1>")
                    .arg(tag, esc(c).replace(QChar::LineSeparator, QStringLiteral("<br/>")));
    return html + QStringLiteral("</tr>");
}

// Expects finished rows from row() and does not escape them. The percent sign of "100%" is
// followed by a quote, not a digit, so arg leaves it alone.
QString table(const QString& rows) {
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">%1</table>")
        .arg(rows);
}

// A missing profile and a profile without limits read the same. With one limit set, the other side
// is named as unlimited: low 2 and no high gives "2.00 ℃ 至 不限" for a channel in ℃.
QString limitText(const ChannelProfile* p, const QString& unit) {
    if (!p || (!p->low && !p->high))
        return Texts::tr("未设限值");
    return Texts::tr("%1 至 %2")
        .arg(p->low ? value(*p->low, unit) : Texts::tr("不限"),
             p->high ? value(*p->high, unit) : Texts::tr("不限"));
}

QString downloadRows(const ReportDownload& d) {
    QString rows;
    // The two branches treat gaps differently. A download from an archive lists port and station
    // if they are known and prints no clock row; the other branch prints all four rows and says so
    // where a value is unknown.
    if (!d.archive.isEmpty()) {
        rows += row({Texts::tr("下载"), Texts::tr("从档案（%1）").arg(d.archive)});
        // Where the register has the recorder: the port and the station its records were read from.
        if (!d.port.isEmpty())
            rows += row({Texts::tr("端口"), d.port});
        if (!d.station.isEmpty())
            rows += row({Texts::tr("站号"), d.station});
    } else {
        rows += row({Texts::tr("端口"), d.port.isEmpty() ? Texts::tr("未知") : d.port});
        rows += row({Texts::tr("站号"), d.station.isEmpty() ? Texts::tr("未知") : d.station});
        const QString when = d.at.isValid() ? localTime(d.at) : Texts::tr("时间未知");
        rows += row({Texts::tr("下载"), d.by.isEmpty() ? when : Texts::tr("%1，%2").arg(when, d.by)});
        rows += row({Texts::tr("仪器时钟"),
                     d.clockOffset.isEmpty() ? Texts::tr("下载时未读取仪器时钟") : d.clockOffset});
    }
    // Applies to both branches; an empty check leaves its row out.
    if (!d.check.isEmpty())
        rows += row({Texts::tr("下载检查"), d.check});
    return rows;
}

// A signature's meaning as the archive keeps it, in the report's language.
QString meaningText(const QString& meaning) {
    // The literals are source texts marked for the translation tools, which cannot see a string
    // passed to tr() through a variable. A stored meaning is compared with the untranslated text,
    // so changing a literal here would stop the match with signatures already stored.
    static const char* const meanings[] = {QT_TRANSLATE_NOOP("kt::ReportWriter", "编写"),
                                           QT_TRANSLATE_NOOP("kt::ReportWriter", "审核"),
                                           QT_TRANSLATE_NOOP("kt::ReportWriter", "批准")};
    for (const char* known : meanings) {
        if (meaning == QString::fromUtf8(known))
            return Texts::tr(known);
    }
    // A meaning outside the list is printed as it is stored, not dropped.
    return meaning;
}

// An unsigned report says so in a paragraph under the same title, in place of a table that has
// headings alone. Signing times are in the computer's zone, with the zone's abbreviation after
// them.
QString signaturesHtml(const QVector<ReportSignature>& signatures) {
    const QString title = QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("签名")));
    if (signatures.isEmpty())
        return title + QStringLiteral("<p>%1</p>").arg(esc(Texts::tr("未签名")));
    QString rows = row({Texts::tr("含义"), Texts::tr("姓名"), Texts::tr("账户"), Texts::tr("时间")}, true);
    for (const ReportSignature& s : signatures)
        rows += row({meaningText(s.meaning), s.fullName, s.account,
                     s.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"))});
    return title + table(rows);
}

// Joins three blocks: the facts of the report, the table of channels with their profiles, and the
// signatures. Rows for the site, coverage and time zone are left out where there is nothing to
// tell.
QString headerHtml(const ReportContent& c) {
    const TableAnalysis& a = c.analysis;
    QString rows;
    if (!c.site.isEmpty())
        rows += row({Texts::tr("场所"), c.site});
    rows += row({Texts::tr("记录仪"), c.recorder});
    rows += row({Texts::tr("时段"), Texts::tr("%1 至 %2").arg(minutes(c.from), minutes(c.to))});
    // The first and last reading are looked at only when there are records; with none, their rows
    // and times are not used.
    rows += row({Texts::tr("记录"), a.records > 0 ? Texts::tr("%1 条，%2 至 %3")
                                                        .arg(a.records)
                                                        .arg(readingTime(c, a.firstRow, a.firstTime),
                                                             readingTime(c, a.lastRow, a.lastTime))
                                                  : Texts::tr("0 条")});
    // Coverage is worked out on the full table when the content has one, else on the analysed one,
    // and the row is dropped when neither is present.
    if (const RecordTable* records = c.table ? c.table.get() : c.analysed.get()) {
        const PeriodCoverage coverage = periodCoverage(*records, c.from, c.to, a.interval);
        rows +=
            row({Texts::tr("覆盖"), Texts::tr("%1；%2").arg(coveredText(coverage), missingText(coverage))});
    }
    rows += row({Texts::tr("记录间隔"), Texts::tr("%1 秒").arg(a.interval)});
    if (!a.offsets.isEmpty())
        rows += row({Texts::tr("时区"), zoneText(a)});
    rows += downloadRows(c.download);
    // The time is printed in the zone it carries, and the offset comes from the same value, so the
    // two agree whatever zone that is.
    rows += row({Texts::tr("生成"), Texts::tr("%1 UTC%2，%3")
                                        .arg(c.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                             utcOffsetText(c.made.offsetFromUtc()), c.madeBy)});
    rows += row({Texts::tr("核对"),
                 Texts::tr("kt3650ctl verify-report 本文件：按报告编号和记录摘要对照档案核对记录与签名")});
    QString html = QStringLiteral("<h2>%1</h2>").arg(esc(Texts::tr("记录报告"))) + table(rows);

    QString channels = row({Texts::tr("通道"), Texts::tr("测量"), Texts::tr("测点"), Texts::tr("限值"),
                            Texts::tr("报警延时"), Texts::tr("校准证书"), Texts::tr("校准到期")},
                           true);
    // Channels are counted from 0 in the data and from 1 in print. The cells follow the order of
    // the seven headings above, and a channel without a current profile keeps its row with blanks,
    // apart from the limits, which read as not set.
    for (const ChannelAnalysis& ch : a.channels) {
        const ChannelProfile* p = ch.currentProfile();
        // The delay with the alarm's mode: the time of one excursion, or all the time on one side.
        const QString delay = p ? Texts::tr("%1 分钟（%2）")
                                      .arg(QString::number(p->alarmDelayMinutes),
                                           p->cumulative ? Texts::tr("累计") : Texts::tr("单次"))
                                : QString();
        channels +=
            row({QString::number(ch.channel + 1), shownCaption(ch.quantity), p ? p->place : QString(),
                 limitText(p, ch.unit), delay, p ? p->calibration.certificate : QString(),
                 p && p->calibration.due.isValid() ? p->calibration.due.toString(Qt::ISODate) : QString()});
    }
    return html + QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("通道"))) + table(channels) +
           signaturesHtml(c.signatures);
}

QString statisticsHtml(const ReportContent& c) {
    const TableAnalysis& a = c.analysis;
    QString rows =
        row({Texts::tr("通道"), Texts::tr("读数"), Texts::tr("最低"), Texts::tr("最高"), Texts::tr("平均"),
             Texts::tr("MKT"), Texts::tr("在范围内"), Texts::tr("超限次数"), Texts::tr("报警")},
            true);
    for (const ChannelAnalysis& ch : a.channels) {
        const ChannelFigures& f = ch.figures;
        // Worked out ahead of the test for readings, because both kinds of row below end with it.
        const QString alarm = ch.alarm.raised ? valueAt(c, Texts::tr("报警"), ch.alarm.row, ch.alarm.time)
                                              : Texts::tr("无报警");
        // Without readings there is no minimum, maximum or mean to show. The row still fills its
        // nine cells, so that the alarm stays under its own heading.
        if (f.count == 0) {
            rows +=
                row({QString::number(ch.channel + 1), QStringLiteral("0"), {}, {}, {}, {}, {}, {}, alarm});
            continue;
        }
        // Extremes carry the time of their reading, the mean has none. The share is a fraction and
        // is printed as a percentage with one decimal: 0.985 gives 98.5%. A missing MKT is stated
        // in words, not left blank.
        rows += row({QString::number(ch.channel + 1), QString::number(f.count),
                     valueAt(c, value(f.minimum, ch.unit), f.minimumRow, f.minimumTime),
                     valueAt(c, value(f.maximum, ch.unit), f.maximumRow, f.maximumTime),
                     value(f.mean, ch.unit), f.mkt ? value(*f.mkt, ch.unit) : Texts::tr("无"),
                     QStringLiteral("%1%").arg(f.shareInRange() * 100, 0, 'f', 1),
                     QString::number(ch.excursions.size()), alarm});
    }
    return QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("统计"))) + table(rows);
}

QString excursionsHtml(const ReportContent& c) {
    const TableAnalysis& a = c.analysis;
    QString rows = row({Texts::tr("通道"), Texts::tr("方向"), Texts::tr("开始"), Texts::tr("结束"),
                        Texts::tr("读数"), Texts::tr("时长"), Texts::tr("峰值")},
                       true);
    // Counts over all channels together. The title quotes the total and is therefore built after
    // the loop, and a total of 0 leaves the table out.
    int count = 0;
    for (const ChannelAnalysis& ch : a.channels) {
        for (const Excursion& e : ch.excursions) {
            ++count;
            rows += row({QString::number(ch.channel + 1),
                         e.side == ExcursionSide::High ? Texts::tr("超上限") : Texts::tr("超下限"),
                         readingTime(c, e.firstRow, e.start), readingTime(c, e.lastRow, e.end),
                         QString::number(e.readings), duration(e.duration),
                         valueAt(c, value(e.peak, ch.unit), e.peakRow, e.peakTime)});
        }
    }
    // Each limited channel's time above and below, on a line of its own under the title.
    QString times;
    // Runs apart from the loop above so that a limited channel without excursions still gets its
    // line, with 0 minutes on both sides. Whether a channel counts as limited is decided by its
    // current profile.
    for (const ChannelAnalysis& ch : a.channels) {
        const ChannelProfile* p = ch.currentProfile();
        if (p && (p->low || p->high))
            times += QStringLiteral("<p>%1</p>")
                         .arg(esc(Texts::tr("通道 %1：超上限 %2，超下限 %3")
                                      .arg(QString::number(ch.channel + 1), duration(ch.figures.timeAbove),
                                           duration(ch.figures.timeBelow))));
    }
    const QString title = QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("超限：%1 次").arg(count)));
    return title + times + (count > 0 ? table(rows) : QString());
}

QString daysHtml(const TableAnalysis& a) {
    // One heading for the date and two for each channel, so three channels make seven columns; the
    // rows below must add the same number of cells.
    QStringList header{Texts::tr("日期")};
    for (const ChannelAnalysis& ch : a.channels)
        header << Texts::tr("通道 %1 最低/最高/平均").arg(ch.channel + 1)
               << Texts::tr("通道 %1 MKT").arg(ch.channel + 1);
    QString rows = row(header, true);
    for (const DayAnalysis& day : a.days) {
        QStringList cells{day.date.toString(Qt::ISODate)};
        for (int c = 0; c < a.channels.size(); ++c) {
            // A day may hold figures for fewer channels than the analysis. The rest get default
            // figures, which keeps the later cells in their columns. A channel without readings
            // that day gets a blank, not zeros.
            const ChannelFigures f = c < day.channels.size() ? day.channels[c] : ChannelFigures{};
            const QString& unit = a.channels[c].unit;
            cells << (f.count > 0
                          ? Texts::tr("%1 / %2 / %3")
                                .arg(value(f.minimum, unit), value(f.maximum, unit), value(f.mean, unit))
                          : QString())
                  << (f.mkt ? value(*f.mkt, unit) : QString());
        }
        rows += row(cells);
    }
    return QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("每日数据"))) + table(rows);
}

// Pages are counted from 1 here. The line feed makes a second line, since the text is drawn into a
// rectangle. The last four texts go in with one call, so that a percent sign in one of them is not
// filled by the next.
QString footerText(const ReportContent& c, int page, int pages) {
    return Texts::tr("第 %1 页 共 %2 页    %3 %4    报告编号 %5\n记录摘要 SHA-256 %6")
        .arg(page)
        .arg(pages)
        .arg(c.program, c.version, c.reportId, c.digest);
}

// Tick values for a value axis: about `count` round steps (1, 2 or 5 times a power of ten) over [lo, hi].
QVector<double> valueTicks(double lo, double hi, int count) {
    // Needs hi above lo and a positive count, or the logarithm has no finite result; drawChart
    // pads its range first. For 1.52 to 8.48 and 5 ticks the raw step is 1.392, its power of ten
    // is 1, and the first round step not below it is 2, which gives ticks at 2, 4, 6 and 8.
    const double raw = (hi - lo) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    // The 10 covers a raw step above five times the power: 7 becomes 10.
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw)
            break;
    }
    QVector<double> ticks;
    // Ticks are whole multiples of the step, not sums of it, so rounding errors do not build up
    // along the axis. The small addition keeps a top tick whose division ends just under a whole
    // number.
    const auto first = std::int64_t(std::ceil(lo / step));
    const auto last = std::int64_t(std::floor(hi / step + 1e-9));
    for (std::int64_t k = first; k <= last; ++k)
        ticks << double(k) * step;
    return ticks;
}

// The spans of the channel's profiles over [x0, x1]: each holds from its start to the next one's.
struct LimitSpan {
    double from = 0;
    double to = 0;
    const ChannelProfile* profile = nullptr;
};
// The spans point into the channel's own profiles, which must stay unchanged while the spans are
// in use. The profiles are taken to be in order of their start.
QVector<LimitSpan> limitSpans(const ChannelAnalysis& ch, const ChartData& data, double x0, double x1) {
    QVector<LimitSpan> spans;
    for (int i = 0; i < ch.profiles.size(); ++i) {
        const ChannelProfile& p = ch.profiles[i];
        // Clips the profile to the chart. On a chart from 0 to 100, profiles starting at -50 and
        // 40 give the spans 0 to 40 and 40 to 100.
        const double from = std::max(x0, chartX(data, p.validFrom));
        const double to =
            i + 1 < ch.profiles.size() ? std::min(x1, chartX(data, ch.profiles[i + 1].validFrom)) : x1;
        // Drops a profile that lies outside the chart, and one without limits, whose time then
        // shows no line.
        if (to > from && (p.low || p.high))
            spans.append({from, to, &p});
    }
    return spans;
}

// One channel's chart: its readings in [x0, x1] as a line broken at gaps, and its limits as dashed red
// lines over the time each profile held, labelled at their right end.
void drawChart(QPainter& painter, const QRectF& rect, const ChannelAnalysis& ch, const ChartData& data,
               double x0, double x1) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPointSizeF(7);
    painter.setFont(font);
    // Measured on the painter's device, so that the widths are in the units being painted. The
    // plot's margins and the label boxes below all build on this line height.
    const QFontMetricsF fm(font, painter.device());
    const double line = fm.height();
    // Leaves room on the left for the value labels, above for the title and below for the time
    // labels.
    const QRectF plot = rect.adjusted(fm.horizontalAdvance(QStringLiteral("-0000.0")) + line * 0.5,
                                      line * 1.6, -line, -line * 1.8);
    painter.setPen(Qt::black);
    const QString unit = shownUnit(ch.unit).trimmed();
    const QString quantity = shownCaption(ch.quantity);
    const QString title = unit.isEmpty()
                              ? Texts::tr("通道 %1 %2").arg(ch.channel + 1).arg(quantity)
                              : Texts::tr("通道 %1 %2（%3）").arg(ch.channel + 1).arg(quantity, unit);
    painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), line * 1.4), Qt::AlignLeft | Qt::AlignTop,
                     title);

    const QVector<LimitSpan> spans = limitSpans(ch, data, x0, x1);
    std::optional<std::pair<double, double>> range = valueRange(data, {ch.channel}, x0, x1);
    // The limits widen the value range, so they are in view even when the readings keep well
    // inside them: readings from 4 to 6 with limits 2 and 8 give 2 to 8. With no readings in the
    // range, the limits alone make one.
    for (const LimitSpan& s : spans) {
        for (const std::optional<double>& limit : {s.profile->low, s.profile->high}) {
            if (!limit)
                continue;
            range = range ? std::pair{std::min(range->first, *limit), std::max(range->second, *limit)}
                          : std::pair{*limit, *limit};
        }
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(plot);
    // A chart without values or without width would divide by zero in the scales below, so it
    // shows the empty frame with a note. This exit has to undo the save at the top itself.
    if (!range || x1 <= x0) {
        painter.drawText(plot, Qt::AlignCenter, Texts::tr("无读数"));
        painter.restore();
        return;
    }
    double lo = range->first;
    double hi = range->second;
    // Eight percent of air on both sides: 2 to 8 becomes 1.52 to 8.48. A flat line gets 1 instead,
    // so 5 becomes 4 to 6 and the scale below never divides by zero.
    const double pad = hi > lo ? (hi - lo) * 0.08 : 1.0;
    lo -= pad;
    hi += pad;
    // The painter's y grows downwards, so values are measured up from the bottom edge.
    const auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    const auto xOf = [&](double x) { return plot.left() + (x - x0) / (x1 - x0) * plot.width(); };

    const QPen grid(QColor(200, 200, 200), 1);
    for (const double v : valueTicks(lo, hi, 5)) {
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        painter.setPen(Qt::black);
        // The box is two lines high around the grid line, which centres the label on it, and it
        // ends a little short of the frame.
        painter.drawText(QRectF(rect.left(), yOf(v) - line, plot.left() - rect.left() - line * 0.3, 2 * line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 6));
    }
    // Labels that carry their offsets are wider: fewer of them.
    for (const TimeTick& tick : chartTimeTicks(data, x0, x1, data.offsets.size() > 1 ? 4 : 6)) {
        const double x = xOf(tick.at);
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        // Centred under its tick, but moved inside the chart where the first or last would run off it.
        const double width = painter.fontMetrics().horizontalAdvance(tick.label);
        // The inner max keeps the upper bound from falling below the lower one when a label is
        // wider than the chart; std::clamp requires that order.
        const double left =
            std::clamp(x - width / 2, rect.left(), std::max(rect.left(), rect.right() - width));
        painter.drawText(QRectF(left, plot.bottom() + line * 0.2, width, line * 1.4),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, tick.label);
    }

    painter.save();
    // Keeps the trace and the limits inside the frame. Intersecting adds to the clip already set
    // for the page, where replacing it would let the chart paint outside. The save before it ends
    // this clip at the first restore below.
    painter.setClipRect(plot, Qt::IntersectClip);
    // Takes the same bounds and rectangle as yOf and xOf, so that the trace and the limit lines
    // share one scale.
    ChartViewport view;
    view.x0 = x0;
    view.x1 = x1;
    view.y0 = lo;
    view.y1 = hi;
    view.plot = plot;
    painter.setPen(QPen(QColor(0, 70, 170), 3));
    for (const QVector<QPointF>& polyline : chartTrace(data, ch.channel, view))
        painter.drawPolyline(polyline.constData(), int(polyline.size()));
    QPen limitPen(QColor(200, 0, 0), 3, Qt::DashLine);
    for (const LimitSpan& s : spans) {
        // Each label outside the band, above the upper line and below the lower one, where the readings
        // within the limits do not run.
        for (const auto& [limit, label, above] : {std::tuple{s.profile->high, Texts::tr("上限 %1"), true},
                                                  std::tuple{s.profile->low, Texts::tr("下限 %1"), false}}) {
            if (!limit)
                continue;
            const double y = yOf(*limit);
            painter.setPen(limitPen);
            painter.drawLine(QPointF(xOf(s.from), y), QPointF(xOf(s.to), y));
            painter.setPen(QColor(200, 0, 0));
            // A smaller y is higher on the page: the upper label's box ends on its line and the
            // lower one's starts just beneath. Both end at the right of the profile's span, so
            // each profile's labels stay with its own lines.
            painter.drawText(QRectF(xOf(s.from), above ? y - line * 1.2 : y + line * 0.1,
                                    xOf(s.to) - xOf(s.from) - line * 0.3, line * 1.2),
                             Qt::AlignRight | (above ? Qt::AlignBottom : Qt::AlignTop),
                             label.arg(value(*limit, ch.unit)));
        }
    }
    // The first restore drops the clip, the second the font, pen and antialiasing set for this
    // chart.
    painter.restore();
    painter.restore();
}

} // namespace

// The charts inside the document's flow, one object per channel.
class ReportChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Keeps a reference to the analysis but owns the chart data. One object serves all the
    // channels; the character's format tells it which one to draw.
    ReportChartObject(const TableAnalysis& analysis, ChartData data, double x0, double x1, QSizeF size)
        : m_analysis(analysis)
        , m_data(std::move(data))
        , m_x0(x0)
        , m_x1(x1)
        , m_size(size) {}

    // The layout reserves this size for each chart, and it does not depend on the channel or its
    // readings.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return m_size; }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        // The slack of one unit in the test below lets a chart that touches the edge of the page's
        // clip still count as held whole.
        const int c = format.property(kChartChannel).toInt();
        // A chart never spans pages: one that the page's clip does not hold whole is another page's.
        const bool whole =
            !painter->hasClipping() || painter->clipBoundingRect().adjusted(-1, -1, 1, 1).contains(rect);
        if (whole && c >= 0 && c < m_analysis.channels.size())
            drawChart(*painter, rect, m_analysis.channels[c], m_data, m_x0, m_x1);
    }

private:
    const TableAnalysis& m_analysis;
    ChartData m_data;
    double m_x0;
    double m_x1;
    QSizeF m_size;
};

namespace {
// The closing signs matter: without them the search for chart 1 would also match chart 10.
QString chartMarker(int channel) {
    return QStringLiteral("@@chart%1@@").arg(channel);
}

// Numbers the markers by position in the list of channels, as placeCharts does. A paragraph of its
// own puts each chart on its own line.
QString chartsHtml(const TableAnalysis& a) {
    QString html = QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("曲线")));
    for (int c = 0; c < a.channels.size(); ++c)
        html += QStringLiteral("<p>%1</p>").arg(chartMarker(c));
    return html;
}

// Puts each channel's chart object where its marker stands.
void placeCharts(QTextDocument& document, int channels) {
    for (int c = 0; c < channels; ++c) {
        // The cursor comes back with the marker selected, so the insertion below replaces the
        // marker instead of standing beside it.
        QTextCursor at = document.find(chartMarker(c));
        if (at.isNull())
            continue;
        QTextCharFormat format;
        // Qt hands this character to the handler registered for its object type, both to measure
        // it and to draw it.
        format.setObjectType(kChartObject);
        format.setProperty(kChartChannel, c);
        at.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
}

// The rows of the appendix: the table's rows with a date in the range, in table order.
QVector<int> appendixRows(const ReportContent& c) {
    QVector<int> rows;
    // No rows means no appendix pages, so the Appendix is then never asked to draw and does not
    // reach for a missing table.
    if (!c.appendix || !c.table)
        return rows;
    const RecordTable& t = *c.table;
    for (int r = 0; r < t.rowCount(); ++r) {
        const std::int64_t time = t.times[r];
        // Both ends belong to the range, and rows without a time are left out.
        if (time != RecordTable::kNoTime && time >= c.from && time <= c.to)
            rows << r;
    }
    return rows;
}

// The appendix "全部读数", painted directly (a text table of a year's readings would take minutes to lay
// out): columns of "time  value  value" lines, page after page.
class Appendix {
public:
    Appendix(const ReportContent& c, QVector<int> rows, const QFont& font, QPaintDevice* device, QSizeF body)
        : m_content(c)
        , m_rows(std::move(rows))
        , m_font(font)
        , m_body(body)
        , m_offsets(c.analysis.offsetsDiffer()) {
        // Measured on the device that will be painted, with sample texts that stand for the widths
        // of a time and a value.
        const QFontMetricsF fm(m_font, device);
        m_line = fm.height() * 1.15;
        m_timeWidth = fm.horizontalAdvance(m_offsets ? QStringLiteral("0000-00-00 00:00:00 +00:00 ")
                                                     : QStringLiteral("0000-00-00 00:00:00 "));
        m_valueWidth = fm.horizontalAdvance(QStringLiteral(" -0000.00 %RH"));
        // Width of one line of readings with a gap after it, counting at least one value. With a
        // time of 100, two values of 60 and a gap of 10 it is 230, so a body 1000 wide holds 4
        // columns. At least one column is kept even if it does not fit.
        const double entry = m_timeWidth + m_valueWidth * std::max<qsizetype>(1, c.analysis.channels.size()) +
                             fm.horizontalAdvance(QStringLiteral("    "));
        m_columns = std::max(1, int(body.width() / entry));
        for (const ChannelAnalysis& ch : c.analysis.channels)
            m_units << shownUnit(ch.unit);
        // Three lines go to the title and the column headings. In a body 100 lines high this
        // leaves 97 readings, the last with its baseline at 99.5 lines, just above the footer.
        m_linesPerColumn = std::max(1, int((body.height() - 3 * m_line) / m_line));
    }

    int pageCount() const {
        // Rounds up: with 4 columns of 97 lines a page holds 388 readings, so 389 need two pages.
        // An empty list gives 0 rather than a page with nothing but a title.
        const int perPage = m_columns * m_linesPerColumn;
        return m_rows.isEmpty() ? 0 : int((m_rows.size() + perPage - 1) / perPage);
    }

    void drawPage(QPainter& painter, int page) const {
        painter.save();
        painter.setFont(m_font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, m_line), Texts::tr("附录：全部读数（%1 条）").arg(m_rows.size()));
        const int perPage = m_columns * m_linesPerColumn;
        const double columnWidth = m_body.width() / m_columns;
        const QVector<ChannelAnalysis>& channels = m_content.analysis.channels;
        const RecordTable& t = *m_content.table;
        for (int col = 0; col < m_columns; ++col) {
            // Readings run down a column before moving to the next. At 4 columns of 97, page 1 and
            // column 2, both counted from 0, start at 388 + 194 = 582.
            const qsizetype first = qsizetype(page) * perPage + qsizetype(col) * m_linesPerColumn;
            // Later columns start further on still, so the rest of the page stays empty, without
            // headings.
            if (first >= m_rows.size())
                break;
            const double left = col * columnWidth;
            double y = 2.5 * m_line;
            painter.drawText(QPointF(left, y), Texts::tr("时间"));
            for (int ch = 0; ch < channels.size(); ++ch)
                drawRightAligned(painter, left, ch, y, Texts::tr("通道 %1").arg(channels[ch].channel + 1));
            const qsizetype last = std::min<qsizetype>(m_rows.size(), first + m_linesPerColumn);
            for (qsizetype i = first; i < last; ++i) {
                y += m_line;
                const int r = m_rows[i];
                // Uses the same flag that chose the sample for the time's width, so the text fits
                // the room kept for it.
                painter.drawText(QPointF(left, y), readingTimeText(t, r, m_offsets));
                for (int ch = 0; ch < channels.size(); ++ch) {
                    // Two indexes are at work: the position in the analysis picks the cell and the
                    // unit, the channel number picks the table's column. A value the table does
                    // not hold is treated like NaN and leaves its cell blank.
                    const int c = channels[ch].channel;
                    const double v = c < t.values.size() && r < t.values[c].size() ? t.values[c][r] : NAN;
                    if (!std::isnan(v))
                        drawRightAligned(painter, left, ch, y, value(v, m_units[ch]));
                }
            }
        }
        painter.restore();
    }

private:
    // Channel ch's text on the line whose baseline is y, flush with the right of its cell: on the baseline
    // of the time beside it (a rectangle's text would sit at the rectangle's top).
    void drawRightAligned(QPainter& painter, double left, int ch, double y, const QString& text) const {
        // With the column at 0, a time width of 100 and values of 60, channel position 1 ends at
        // 100 + 2 * 60 = 220.
        const double right = left + m_timeWidth + (ch + 1) * m_valueWidth;
        painter.drawText(
            QPointF(right - QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text), y),
            text);
    }

    const ReportContent& m_content;
    QVector<int> m_rows;
    QFont m_font;
    QSizeF m_body;
    double m_line = 0;
    double m_timeWidth = 0;
    double m_valueWidth = 0;
    // This and the lines per column are at least 1, which the divisions in pageCount and drawPage
    // rely on.
    int m_columns = 1;
    int m_linesPerColumn = 1;
    bool m_offsets = false; // each time with its offset
    QStringList m_units;    // [channel] as shown
};

// The first and last time of the chart: the readings' within the range asked for (recorder time, which by
// instant need not rise from point to point).
std::pair<double, double> chartSpan(const ReportContent& c, const ChartData& data) {
    // Stays empty until a reading falls inside the range. The result is then 0 to 0, which
    // drawChart takes as a chart without readings.
    std::optional<std::pair<double, double>> span;
    for (int point = 0; point < data.pointCount(); ++point) {
        const std::int64_t t = c.table->times.at(data.rows.at(point));
        if (t < c.from || t > c.to)
            continue;
        // Keeps the first x found and moves the second on with each point inside: of points at 10,
        // 20 and 30 with the last out of range, the span is 10 to 20. A point outside is skipped,
        // not taken as the end.
        span = {span ? span->first : data.x.at(point), data.x.at(point)};
    }
    return span.value_or(std::pair{0.0, 0.0});
}
} // namespace

// On failure returns an empty array and writes the reason to error, which must not be null.
QByteArray reportPdf(const ReportContent& content, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        *error = buffer.errorString();
        return {};
    }
    // The writer sends its output through the buffer into the byte array, so both are declared
    // before it and outlive it.
    QPdfWriter writer(&buffer);
    setUpPdfWriter(writer, Texts::tr("记录报告 %1").arg(content.reportId),
                   QStringLiteral("%1 %2").arg(content.program, content.version), QPageLayout::Portrait,
                   kMarginMm);
    // The part of the page inside the margins, in the writer's pixels. Without the footer strip it
    // is the body, the one page size used by the document and the appendix alike.
    const QRect page = writer.pageLayout().paintRectPixels(kPdfResolution);
    const int footer = int(mmToPdfPixels(kFooterHeightMm));
    const QSizeF body(page.width(), page.height() - footer);
    const QFont font = pdfFont(9);

    const TableAnalysis& analysis = content.analysis;
    // The charts need the table itself, not just its analysis, and at least one channel; otherwise
    // the section with its title is left out.
    const bool charts = content.table && !analysis.channels.isEmpty();
    // By instant where the table knows them: each reading of an hour the clock was set back drawn once.
    ChartData data = charts ? instantChartData(*content.table, analysis.interval) : ChartData{};
    // Must come before the data is moved into the chart object below.
    const auto [x0, x1] = chartSpan(content, data);
    ReportChartObject chartObject(analysis, std::move(data), x0, x1,
                                  QSizeF(body.width(), mmToPdfPixels(kChartHeightMm)));

    QTextDocument document;
    // With no margin of its own, the document's pages are exactly one body high, which the
    // painting loop counts on.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    // The layout keeps a pointer to the object, which is declared before the document and so
    // outlives it.
    document.documentLayout()->registerHandler(kChartObject, &chartObject);
    document.setHtml(headerHtml(content) + statisticsHtml(content) +
                     (charts ? chartsHtml(analysis) : QString()) + excursionsHtml(content) +
                     daysHtml(analysis));
    // Done before the pages are counted, since a chart takes far more height than the marker it
    // replaces.
    if (charts)
        placeCharts(document, int(analysis.channels.size()));
    // Laid out in the writer's own pixels, so that what is measured is what is painted.
    document.documentLayout()->setPaintDevice(&writer);
    // Fixes width and page height together; the page count that follows depends on both, so no
    // content may change after it.
    document.setPageSize(body);
    const int documentPages = document.pageCount();
    QFont appendixFont = font;
    appendixFont.setPointSizeF(7);
    const Appendix appendix(content, appendixRows(content), appendixFont, &writer, body);
    const int pages = documentPages + appendix.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = Texts::tr("无法开始写 PDF");
        return {};
    }
    QFont footerFont = font;
    footerFont.setPointSizeF(7);
    for (int n = 0; n < pages; ++n) {
        // Beginning to paint opens the first page, so a call here for n = 0 would leave a blank
        // sheet in front.
        if (n > 0)
            writer.newPage();
        if (n < documentPages) {
            painter.save();
            // The document is one tall strip and page n is its slice from n to n + 1 body heights.
            // With a body of 1000, page 2 is shifted up by 2000 and the slice from 2000 to 3000
            // lands at the top of the sheet. The rectangle also sets the clip by which the chart
            // object tells whether a chart is on this page.
            painter.translate(0, -n * body.height());
            document.drawContents(&painter, QRectF(0, n * body.height(), body.width(), body.height()));
            painter.restore();
        } else {
            // The appendix counts its own pages from 0: after 5 document pages, n = 5 is its page
            // 0.
            appendix.drawPage(painter, n - documentPages);
        }
        // Painted after the page's shift has been undone, so the strip below the body is in sheet
        // coordinates for both kinds of page.
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignLeft | Qt::AlignBottom,
                         footerText(content, n + 1, pages));
    }
    // Ending the painter completes the PDF, so the bytes are returned only after it succeeds.
    if (!painter.end()) {
        *error = Texts::tr("无法写完 PDF");
        return {};
    }
    return bytes;
}

} // namespace kt

#include "reportwriter.moc"
