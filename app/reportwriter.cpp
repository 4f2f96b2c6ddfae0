/*
 * Turns a report's content into the bytes of an A4 PDF, built in memory. The helpers each return a
 * piece of HTML, reportPdf() joins them into one QTextDocument, lets it break the text into pages
 * and paints these one by one with a footer below. Cells are escaped in row() and headings where
 * they are built, so the helpers hand plain text to row() and finished rows to table(). Channels
 * are counted from 0 in the data and shown from 1.
 */
#include "app/reportwriter.h"

#include "records/decodedtable.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace kt {

namespace {
// Gives the free functions below a tr() of their own, with kt::ReportWriter as translation
// context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ReportWriter)
};

constexpr int kResolution = 300;       // dots per inch of the PDF's layout
constexpr double kFooterHeightMm = 14; // the strip below the text that holds the page's footer
constexpr double kMarginMm = 15;

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// A missing time becomes an empty cell instead of the sentinel's number being formatted as a date.
QString minutes(std::int64_t t) {
    return t == RecordTable::kNoTime ? QString() : timeText(t, false);
}

// Two decimals and the trimmed unit: 5 with " ℃" gives "5.00 ℃". The outer trim drops the space
// left when there is no unit.
QString value(double v, const QString& unit) {
    return QStringLiteral("%1 %2").arg(v, 0, 'f', 2).arg(unit.trimmed()).trimmed();
}

// Whole minutes are shown as minutes, anything else in seconds, so nothing is rounded away: 5400
// gives "90 分钟", 90 gives "90 秒".
QString duration(std::int64_t seconds) {
    if (seconds % 60 == 0)
        return Texts::tr("%1 分钟").arg(seconds / 60);
    return Texts::tr("%1 秒").arg(seconds);
}

// Takes plain text and escapes it here; a caller that escaped it too would show the entities in
// the report.
QString row(const QStringList& cells, bool header = false) {
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString html = QStringLiteral("<tr>");
    for (const QString& c : cells)
        html += QStringLiteral("<%1>%2</%1>").arg(tag, esc(c));
    return html + QStringLiteral("</tr>");
}

// Takes rows made by row() and inserts them unescaped, since they are already HTML.
QString table(const QString& rows) {
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">%1</table>")
        .arg(rows);
}

// A single limit leaves the other side open: only a high of 8 in ℃ gives "不限 至 8.00 ℃". No profile
// and a profile without limits read the same.
QString limitText(const ChannelProfile* p, const QString& unit) {
    if (!p || (!p->low && !p->high))
        return Texts::tr("未设限值");
    return Texts::tr("%1 至 %2")
        .arg(p->low ? value(*p->low, unit) : Texts::tr("不限"),
             p->high ? value(*p->high, unit) : Texts::tr("不限"));
}

QString headerHtml(const ReportContent& c) {
    const TableAnalysis& a = c.analysis;
    QString rows;
    // The site is the one row left out when empty.
    if (!c.site.isEmpty())
        rows += row({Texts::tr("场所"), c.site});
    rows += row({Texts::tr("记录仪"), c.recorder});
    // The period asked for; the next row gives the first and last record found in it, which may
    // lie further in.
    rows += row({Texts::tr("时段"), Texts::tr("%1 至 %2").arg(minutes(c.from), minutes(c.to))});
    rows +=
        row({Texts::tr("记录"),
             a.records > 0
                 ? Texts::tr("%1 条，%2 至 %3").arg(a.records).arg(minutes(a.firstTime), minutes(a.lastTime))
                 : Texts::tr("0 条")});
    rows += row({Texts::tr("记录间隔"), Texts::tr("%1 秒").arg(a.interval)});
    rows += row({Texts::tr("下载"), c.source});
    rows += row({Texts::tr("生成"),
                 Texts::tr("%1，%2").arg(c.made.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c.madeBy)});
    QString html = QStringLiteral("<h2>%1</h2>").arg(esc(Texts::tr("记录报告"))) + table(rows);

    QString channels = row({Texts::tr("通道"), Texts::tr("测量"), Texts::tr("测点"), Texts::tr("限值"),
                            Texts::tr("报警延时"), Texts::tr("校准证书"), Texts::tr("校准到期")},
                           true);
    for (const ChannelAnalysis& ch : a.channels) {
        // Can be null for a channel without a profile; each cell that needs it then stays blank,
        // and limitText() accepts null.
        const ChannelProfile* p = ch.currentProfile();
        channels +=
            row({QString::number(ch.channel + 1), ch.quantity, p ? p->place : QString(),
                 limitText(p, ch.unit), p ? Texts::tr("%1 分钟").arg(p->alarmDelayMinutes) : QString(),
                 p ? p->calibration.certificate : QString(),
                 p && p->calibration.due.isValid() ? p->calibration.due.toString(Qt::ISODate) : QString()});
    }
    return html + QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("通道"))) + table(channels);
}

QString statisticsHtml(const TableAnalysis& a) {
    QString rows =
        row({Texts::tr("通道"), Texts::tr("读数"), Texts::tr("最低"), Texts::tr("最高"), Texts::tr("平均"),
             Texts::tr("MKT"), Texts::tr("在范围内"), Texts::tr("超限次数"), Texts::tr("报警")},
            true);
    for (const ChannelAnalysis& ch : a.channels) {
        const ChannelFigures& f = ch.figures;
        // Worked out before the check for no readings, because that short row shows the alarm
        // state as well.
        const QString alarm =
            ch.alarm.raised ? Texts::tr("报警（%1）").arg(minutes(ch.alarm.time)) : Texts::tr("无报警");
        // Without readings there is no minimum, maximum or mean to show. The six empty cells keep
        // the alarm under its own heading, the ninth.
        if (f.count == 0) {
            rows +=
                row({QString::number(ch.channel + 1), QStringLiteral("0"), {}, {}, {}, {}, {}, {}, alarm});
            continue;
        }
        // The share is a fraction, shown as a percentage with one decimal: 0.985 gives "98.5%".
        // The MKT is optional and reads "无" when absent.
        rows += row({QString::number(ch.channel + 1), QString::number(f.count),
                     Texts::tr("%1（%2）").arg(value(f.minimum, ch.unit), minutes(f.minimumTime)),
                     Texts::tr("%1（%2）").arg(value(f.maximum, ch.unit), minutes(f.maximumTime)),
                     value(f.mean, ch.unit), f.mkt ? value(*f.mkt, ch.unit) : Texts::tr("无"),
                     QStringLiteral("%1%").arg(f.shareInRange() * 100, 0, 'f', 1),
                     QString::number(ch.excursions.size()), alarm});
    }
    return QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("统计"))) + table(rows);
}

// The rows are collected first because the heading needs their number. With no excursion the
// heading alone remains, saying 0, so the report still states that there were none.
QString excursionsHtml(const TableAnalysis& a) {
    QString rows = row({Texts::tr("通道"), Texts::tr("方向"), Texts::tr("开始"), Texts::tr("结束"),
                        Texts::tr("读数"), Texts::tr("时长"), Texts::tr("峰值")},
                       true);
    int count = 0;
    for (const ChannelAnalysis& ch : a.channels) {
        for (const Excursion& e : ch.excursions) {
            ++count;
            rows += row({QString::number(ch.channel + 1),
                         e.side == ExcursionSide::High ? Texts::tr("超上限") : Texts::tr("超下限"),
                         minutes(e.start), minutes(e.end), QString::number(e.readings), duration(e.duration),
                         Texts::tr("%1（%2）").arg(value(e.peak, ch.unit), minutes(e.peakTime))});
        }
    }
    const QString title = QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("超限：%1 次").arg(count)));
    return count > 0 ? title + table(rows) : title;
}

QString daysHtml(const TableAnalysis& a) {
    // One column for the date and two for each channel, so two channels make five; the loop over
    // the days has to add its cells in the same order.
    QStringList header{Texts::tr("日期")};
    for (const ChannelAnalysis& ch : a.channels)
        header << Texts::tr("通道 %1 最低/最高/平均").arg(ch.channel + 1)
               << Texts::tr("通道 %1 MKT").arg(ch.channel + 1);
    QString rows = row(header, true);
    for (const DayAnalysis& day : a.days) {
        QStringList cells{day.date.toString(Qt::ISODate)};
        for (int c = 0; c < a.channels.size(); ++c) {
            // A day may list fewer channels than the analysis; default figures stand in for the
            // rest, so the index stays in bounds and the row keeps its width.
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

// The signatures block of the first page: who signed, with what meaning, when, and the digest they signed.
QString signaturesHtml(const ReportContent& c) {
    // An unsigned report gets no block at all, not even a heading.
    if (c.signatures.empty())
        return {};
    QString rows = row({Texts::tr("含义"), Texts::tr("签署人"), Texts::tr("账户"), Texts::tr("签署时间"),
                        Texts::tr("所签记录摘要")},
                       true);
    // The first 19 characters of a time written as yyyy-MM-ddTHH:mm:ss end with the seconds; the T
    // becomes a space. Only 16 characters of the digest are shown, to keep the column narrow; the
    // footer prints the records digest in full.
    for (const ReportSignature& s : c.signatures)
        rows += row({s.meaning, s.fullName, s.account, s.localTime.left(19).replace(u'T', u' '),
                     s.digest.left(16) + QStringLiteral("…")});
    return QStringLiteral("<h3>%1</h3>").arg(esc(Texts::tr("签名"))) + table(rows);
}

// Two lines of plain text for QPainter, so nothing is escaped here. Pages are counted from 1.
QString footerText(const ReportContent& c, int page, int pages) {
    return Texts::tr("第 %1 页 共 %2 页    %3 %4    报告编号 %5\n记录摘要 SHA-256 %6")
        .arg(page)
        .arg(pages)
        .arg(c.program, c.version, c.reportId, c.digest);
}
} // namespace

// Returns an empty array on failure, with the reason in *error, which must not be null; callers
// tell failure by the empty result.
QByteArray reportPdf(const ReportContent& content, QString* error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        *error = buffer.errorString();
        return {};
    }
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setTitle(Texts::tr("记录报告 %1").arg(content.reportId));
    writer.setCreator(QStringLiteral("%1 %2").arg(content.program, content.version));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));

    const QRect page = writer.pageLayout().paintRectPixels(kResolution);
    // 14 mm at 300 dots per inch is 165.35, cut to 165 pixels.
    const int footer = int(kFooterHeightMm / 25.4 * kResolution);
    QTextDocument document;
    document.setDocumentMargin(0);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    document.setHtml(headerHtml(content) + signaturesHtml(content) + statisticsHtml(content.analysis) +
                     excursionsHtml(content.analysis) + daysHtml(content.analysis));
    // Laid out in the writer's own pixels, so that what is measured is what is painted.
    document.documentLayout()->setPaintDevice(&writer);
    // The text's page is shorter than the paper's by the footer strip, so page breaks fall above
    // the footer.
    const QSizeF body(page.width(), page.height() - footer);
    document.setPageSize(body);
    // Counted only now, since the number depends on the fonts, the paint device and the page size
    // set above; the footer needs the total from its first page on.
    const int pages = document.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = Texts::tr("无法开始写 PDF");
        return {};
    }
    QFont footerFont = font;
    footerFont.setPointSizeF(7);
    for (int n = 0; n < pages; ++n) {
        // begin() has already opened the first page; a new page before it would leave a blank
        // sheet.
        if (n > 0)
            writer.newPage();
        painter.save();
        // The document is one long column of pages. With a body 2900 pixels high, n = 2 moves it
        // up by 5800 and draws only the strip from 5800 to 8700, at the top of the paper.
        painter.translate(0, -n * body.height());
        document.drawContents(&painter, QRectF(0, n * body.height(), body.width(), body.height()));
        // Undoes the shift, so the footer lands at the same place on each page.
        painter.restore();
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignLeft | Qt::AlignBottom,
                         footerText(content, n + 1, pages));
    }
    // Ending the painting completes the PDF, so the bytes are whole only after this succeeds.
    if (!painter.end()) {
        *error = Texts::tr("无法写完 PDF");
        return {};
    }
    return bytes;
}

} // namespace kt
