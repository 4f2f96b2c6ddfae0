/*
 * Turns a list of audit entries into a paged PDF table and puts the filter that chose them into
 * words. auditReport() gathers the entries, the chain's state and the program's identity into one
 * value. auditPdf() renders that value in two passes: it first measures the summary and the rows
 * with the metrics of the PDF device, then paints at the positions this gave. AuditLayout holds
 * the column geometry both passes share, so measuring and painting must keep to the same fonts,
 * flags and padding.
 */
#include "reports/auditpdf.h"

#include "reports/pdfpages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>

#include <algorithm>
#include <array>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::AuditPdf)
};

constexpr double kMarginMm = 12;
// Taken off the bottom of the paint area on each page; the rows have to end above it.
constexpr double kFooterHeightMm = 8;
constexpr int kColumns = 9;
// Each column's share of the width: number, UTC, local time, user, event, recorder, old, new, reason. The
// event's is as wide as its longest code ("report.signRefused") needs, so that no code breaks inside.
constexpr std::array<double, kColumns> kShares{0.04, 0.11, 0.14, 0.07, 0.12, 0.08, 0.16, 0.17, 0.11};
// Shared by measuring and painting, which must wrap alike; wrapping anywhere lets a long text
// without spaces break inside its cell.
constexpr int kCellFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

QString offsetText(const QDateTime& t) {
    // The sign comes from the total minutes, not from the hours: an offset of -1800 s is -30
    // minutes and reads "-00:30", where the hours alone are 0 and would lose the minus.
    const int minutes = t.offsetFromUtc() / 60;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

// The offset is read from the converted value, because t may be in another zone whose offset would
// not belong to the time printed.
QString localWithOffset(const QDateTime& t) {
    const QDateTime local = t.toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + offsetText(local);
}

QString utcText(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// "2026-12-31T20:00:00.000+08:00" as "2026-12-31 20:00:00 +08:00"; another text as it stands.
QString storedLocalText(const QString& stored) {
    // An offset written in the text stays with the parsed value, so the time printed is the one
    // stored, whatever zone this computer is in.
    const QDateTime t = QDateTime::fromString(stored, Qt::ISODateWithMs);
    if (!t.isValid())
        return stored;
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + offsetText(t);
}

// The order of the tests matters: *broken is read only when there is a check and it found the
// chain not whole.
QString chainText(const AuditReport& r) {
    if (!r.chain)
        return Texts::tr("无法核对：%1").arg(r.chainError);
    if (r.chain->whole())
        return Texts::tr("完整：%n 条，摘要链无断开", nullptr, int(r.chain->checked));
    return Texts::tr("在第 %1 条断开：%2").arg(*r.chain->broken).arg(r.chain->reason);
}

// The stored fields with their line breaks shown escaped, as the command line's listing shows them; only the
// kind's two names are two lines.
QStringList cells(const AuditEntry& e) {
    // The order must match kShares and headerCells(), since all three are indexed by the same
    // column number.
    return {QString::number(e.seq),
            utcText(e.utcMs),
            storedLocalText(e.localTime),
            auditOneLine(e.user),
            auditKindText(e.event.kind) + u'\n' + e.event.kind,
            auditOneLine(e.event.recorder),
            auditOneLine(e.event.oldValue),
            auditOneLine(e.event.newValue),
            auditOneLine(e.event.reason)};
}

// The rows of the entries laid out on pages: the columns' places, each row's height and the rows of each
// page. The first page starts below the header block.
class AuditLayout {
public:
    AuditLayout(const QFont& font, QPaintDevice* device, double width, double bodyHeight, double firstTop)
        : m_metrics(font, device)
        , m_pad(m_metrics.height() * 0.25) {
        // Running sum of the widths. The shares add up to 1, so the last column ends at the right
        // edge; the third column, for instance, starts at 0.15 of the width.
        double left = 0;
        for (int c = 0; c < kColumns; ++c) {
            m_left[std::size_t(c)] = left;
            m_width[std::size_t(c)] = width * kShares[std::size_t(c)];
            left += m_width[std::size_t(c)];
        }
        m_bodyHeight = bodyHeight;
        m_firstTop = firstTop;
    }

    // The tallest cell decides the height, with padding above and below. The upper limit is the
    // room under the column headings on the first page; later pages have more, as no summary
    // stands on them, so the limit holds for whichever page the row lands on.
    double rowHeight(const QStringList& texts) const {
        double height = m_metrics.height();
        for (int c = 0; c < kColumns; ++c) {
            const QString& text = texts.at(c);
            const double inner = m_width[std::size_t(c)] - 2 * m_pad;
            // Only a text with a line break or one wider than its column needs measuring with
            // wrapping; any other fits the single line that height starts from.
            if (text.contains(u'\n') || m_metrics.horizontalAdvance(text) > inner)
                height = std::max(
                    height, m_metrics.boundingRect(QRectF(0, 0, inner, 1e6), kCellFlags, text).height());
        }
        // A row never needs more than a page; what does not fit there is cut.
        return std::min(height + 2 * m_pad, m_bodyHeight - m_firstTop - headerHeight());
    }

    // Room for one line of heading text; a translated heading that wraps would be cut.
    double headerHeight() const { return m_metrics.height() + 2 * m_pad; }

    // Page breaks: the first row of each page.
    QVector<int> paginate(const QVector<double>& heights) const {
        // Row 0 opens the first page even when there are no rows, so an empty report still has one
        // page.
        QVector<int> firsts{0};
        double y = m_firstTop + headerHeight();
        for (int r = 0; r < heights.size(); ++r) {
            // The second condition keeps at least one row on each page, so a row that is too tall
            // cannot leave an empty page behind. With a body of 1000, a first top of 300, headings
            // of 50 and six rows of 250, y runs 350, 600, 850; row 2 would end at 1100 and opens
            // page two at 50, which takes rows 2 to 4, and the result is {0, 2, 5}.
            if (y + heights[r] > m_bodyHeight && r > firsts.constLast()) {
                firsts << r;
                y = headerHeight();
            }
            y += heights[r];
        }
        return firsts;
    }

    double pad() const { return m_pad; }
    QRectF cell(int column, double top, double height) const {
        return {m_left[std::size_t(column)], top, m_width[std::size_t(column)], height};
    }
    double firstTop() const { return m_firstTop; }

private:
    // Must stay declared before m_pad, whose initializer reads it: members are initialized in the
    // order of declaration.
    QFontMetricsF m_metrics;
    double m_pad;
    std::array<double, kColumns> m_left{};
    std::array<double, kColumns> m_width{};
    double m_bodyHeight = 0;
    double m_firstTop = 0;
};

void drawRow(QPainter& painter, const AuditLayout& layout, const QStringList& texts, double top,
             double height, bool header) {
    painter.save();
    // Filled before the borders are drawn, because a later fill would cover them.
    if (header)
        painter.fillRect(QRectF(layout.cell(0, top, height).topLeft(),
                                layout.cell(kColumns - 1, top, height).bottomRight()),
                         QColor(230, 230, 230));
    painter.setPen(QPen(Qt::black, 1));
    for (int c = 0; c < kColumns; ++c) {
        const QRectF box = layout.cell(c, top, height);
        painter.drawRect(box);
        const double pad = layout.pad();
        // The inset takes 2 * pad off the width just as rowHeight() does, so the text wraps where
        // it was measured.
        painter.drawText(box.adjusted(pad, pad, -pad, -pad), kCellFlags, texts.at(c));
    }
    painter.restore();
}

QStringList headerCells() {
    return {Texts::tr("序号"), Texts::tr("时间（UTC）"), Texts::tr("本地时间"),
            Texts::tr("用户"), Texts::tr("事件"),        Texts::tr("记录仪"),
            Texts::tr("原值"), Texts::tr("新值"),        Texts::tr("原因")};
}

QStringList summaryLines(const AuditReport& r) {
    QStringList lines{Texts::tr("档案：%1").arg(r.archive),
                      Texts::tr("条目：%1；共 %n 条", nullptr, int(r.entries.size())).arg(r.selection)};
    // front() and back() need at least one entry, so an empty listing goes without the number
    // range and the hash.
    if (!r.entries.empty())
        lines << Texts::tr("序号 %1 至 %2").arg(r.entries.front().seq).arg(r.entries.back().seq)
              << Texts::tr("最后一条的摘要 SHA-256 %1").arg(r.entries.back().hash);
    lines << Texts::tr("摘要链（整个审计记录，生成时核对）：%1").arg(chainText(r))
          << Texts::tr("生成：%1，%2").arg(localWithOffset(r.made), r.madeBy);
    return lines;
}

QString footerText(const AuditReport& r, int page, int pages) {
    const QString chain = !r.chain           ? Texts::tr("摘要链未核对")
                          : r.chain->whole() ? Texts::tr("摘要链完整")
                                             : Texts::tr("摘要链在第 %1 条断开").arg(*r.chain->broken);
    // The four texts go in with a single arg() call, which replaces their markers in one pass; a
    // "%" with a digit in the archive's name is therefore not taken for a marker.
    return Texts::tr("第 %1 页 共 %2 页    %3 %4    审计记录 %5    %6")
        .arg(page)
        .arg(pages)
        .arg(r.program, r.version, r.archive, chain);
}
} // namespace

// The filter serves only for its wording here: the entries are taken as given and not filtered
// again.
AuditReport auditReport(QString archive, const AuditFilter& filter, std::vector<AuditEntry> entries,
                        const ArchiveAuditCheck& checked, QString madeBy) {
    AuditReport report;
    report.archive = std::move(archive);
    report.selection = auditSelectionText(filter);
    report.entries = std::move(entries);
    if (checked.ok)
        report.chain = checked.check;
    else
        report.chainError = checked.error;
    report.program = QCoreApplication::applicationName();
    report.version = QCoreApplication::applicationVersion();
    // Read once when the report is put together, so rendering the same report again prints the
    // same time.
    report.made = QDateTime::currentDateTime();
    report.madeBy = std::move(madeBy);
    return report;
}

// An empty text field sets no condition and is left out.
QString auditSelectionText(const AuditFilter& filter) {
    QStringList filters;
    if (!filter.recorder.isEmpty())
        filters << Texts::tr("记录仪“%1”").arg(filter.recorder);
    if (!filter.user.isEmpty())
        filters << Texts::tr("用户“%1”").arg(filter.user);
    if (!filter.kind.isEmpty())
        filters << Texts::tr("事件“%1”").arg(auditKindText(filter.kind));
    const auto time = [](std::int64_t ms) { return localWithOffset(QDateTime::fromMSecsSinceEpoch(ms)); };
    // The bounds are tested for being present, not for their value, so a bound at 0 ms is still
    // named.
    if (filter.fromUtcMs && filter.toUtcMs)
        filters << Texts::tr("%1 至 %2").arg(time(*filter.fromUtcMs), time(*filter.toUtcMs));
    else if (filter.fromUtcMs)
        filters << Texts::tr("%1 起").arg(time(*filter.fromUtcMs));
    else if (filter.toUtcMs)
        filters << Texts::tr("至 %1").arg(time(*filter.toUtcMs));
    return filters.isEmpty() ? Texts::tr("全部条目") : filters.join(Texts::tr("，"));
}

QByteArray auditPdf(const AuditReport& report, QString* error) {
    QByteArray bytes;
    // Declared ahead of the writer and the painter, which write through it, so that it outlives
    // both on every return.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        *error = buffer.errorString();
        return {};
    }
    QPdfWriter writer(&buffer);
    // Has to come before the page size or any font metrics are read, as these depend on the
    // resolution and the page layout.
    setUpPdfWriter(writer, Texts::tr("审计记录 %1").arg(report.archive),
                   QStringLiteral("%1 %2").arg(report.program, report.version), QPageLayout::Landscape,
                   kMarginMm);
    const QRect page = writer.pageLayout().paintRectPixels(kPdfResolution);
    const double footer = mmToPdfPixels(kFooterHeightMm);
    // A4 landscape less 12 mm on each side is 186 mm high; without the 8 mm footer the body has
    // 178 mm, about 2100 pixels.
    const double bodyHeight = page.height() - footer;
    const double width = page.width();

    const QFont titleFont = pdfFont(13);
    const QFont textFont = pdfFont(8);
    const QFont cellFont = pdfFont(7);
    const QFontMetricsF titleMetrics(titleFont, &writer);
    const QFontMetricsF textMetrics(textFont, &writer);
    const QStringList summary = summaryLines(report);
    QVector<double> summaryHeights;
    // Adds up the steps that y takes when the title and summary are painted further down. The two
    // must change together, or the table would overlap the summary or drift away from it.
    double top = titleMetrics.height() * 1.5;
    for (const QString& line : summary) {
        // The height of 1e6 stands for no limit, so that the width alone decides where the line
        // wraps.
        summaryHeights << textMetrics.boundingRect(QRectF(0, 0, width, 1e6), kCellFlags, line).height();
        top += summaryHeights.constLast();
    }
    // One empty line between the summary and the table.
    top += textMetrics.height();

    const AuditLayout layout(cellFont, &writer, width, bodyHeight, top);
    QVector<QStringList> rows;
    QVector<double> heights;
    rows.reserve(qsizetype(report.entries.size()));
    heights.reserve(qsizetype(report.entries.size()));
    for (const AuditEntry& e : report.entries) {
        rows << cells(e);
        heights << layout.rowHeight(rows.constLast());
    }
    // The page breaks are settled before painting starts, because each footer states the total
    // number of pages.
    const QVector<int> firsts = layout.paginate(heights);
    const int pages = int(firsts.size());

    // Declared after the writer, so an early return destroys the painter while the writer still
    // exists.
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = Texts::tr("无法开始写 PDF");
        return {};
    }
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 0, width, titleMetrics.height() * 1.5), Qt::AlignLeft | Qt::AlignTop,
                     Texts::tr("审计记录"));
    painter.setFont(textFont);
    double y = titleMetrics.height() * 1.5;
    for (int i = 0; i < summary.size(); ++i) {
        painter.drawText(QRectF(0, y, width, summaryHeights[i]), kCellFlags, summary[i]);
        y += summaryHeights[i];
    }
    const QStringList header = headerCells();
    for (int p = 0; p < pages; ++p) {
        // The writer begins with its first page open; a call before page one would leave a blank
        // page in front.
        if (p > 0)
            writer.newPage();
        painter.setFont(cellFont);
        // These starting points are the ones paginate() counted from; a different top here would
        // push rows into the footer.
        y = p == 0 ? layout.firstTop() : 0;
        drawRow(painter, layout, header, y, layout.headerHeight(), true);
        y += layout.headerHeight();
        // A page runs up to the first row of the next, the last page up to the row count: {0, 2,
        // 5} with six rows gives 0 to 1, 2 to 4, and 5.
        const int end = p + 1 < pages ? firsts[p + 1] : int(rows.size());
        // Without rows the loop below runs from 0 to 0, so this text stands in for the table's
        // content.
        if (rows.isEmpty())
            painter.drawText(QRectF(0, y + layout.pad(), width, layout.headerHeight()), kCellFlags,
                             Texts::tr("没有条目"));
        for (int r = firsts[p]; r < end; ++r) {
            drawRow(painter, layout, rows[r], y, heights[r], false);
            y += heights[r];
        }
        painter.setFont(cellFont);
        painter.drawText(QRectF(0, bodyHeight, width, footer), Qt::AlignLeft | Qt::AlignBottom,
                         footerText(report, p + 1, pages));
    }
    // Ending the painter writes the closing part of the PDF into the buffer, so bytes is complete
    // only after this.
    if (!painter.end()) {
        *error = Texts::tr("无法写完 PDF");
        return {};
    }
    return bytes;
}

} // namespace kt
