// The report's PDF read back by pdftotext: an id and a digest full of "ff" come back letter for letter, as
// verify-report and an auditor's copy rely on; the times of a clock set back an hour read apart.
#include "reports/auditpdf.h"
#include "reports/reportwriter.h"
#include "tests/support/clocksetback.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <tuple>

using namespace kt;

namespace {
// The report's text as pdftotext reads it back (laid out as on the page when layout is set); empty on
// failure.
QString pdfText(const ReportContent& content, bool layout = false) {
    QString error;
    const QByteArray pdf = reportPdf(content, &error);
    if (pdf.isEmpty()) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of the report's first page with their left and right edges (points), as pdftotext -bbox
// gives them, and the page's width; no words on failure.
struct PageWords {
    double width = 0;
    QVector<std::tuple<QString, double, double, double>> words; // text, left, right, top
};
PageWords pageWordsOf(const QByteArray& pdf, int number) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile file(path);
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(number), QStringLiteral("-l"),
             QString::number(number), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    PageWords page;
    const QRegularExpression width(QStringLiteral("<page width=\"([0-9.]+)\""));
    page.width = width.match(xml).captured(1).toDouble();
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        page.words.append(
            {m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()});
    }
    return page;
}
PageWords firstPageWords(const ReportContent& content) {
    QString error;
    return pageWordsOf(reportPdf(content, &error), 1);
}

// The text pdftotext reads from a PDF; empty on failure.
QString textOf(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile file(path);
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// A report of the clock-set-back records (with or without their instants), judged by its limits, from 01:00
// to 03:00 recorder time.
ReportContent clockSetBackReport(bool instants) {
    const auto table = std::make_shared<const RecordTable>(test::clockSetBackTable(instants));
    ReportContent content;
    content.recorder = QStringLiteral("冷库一号");
    content.analysis = analyseTable(*table, {{test::clockSetBackLimits()}});
    content.analysed = table;
    content.table = table;
    content.from = test::setBackDay(1, 0);
    content.to = test::setBackDay(3, 0);
    return content;
}

// Text without its white space: a cell's words come back on as many lines as the cell's width makes.
QString unspaced(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}
} // namespace

class TstReportWriter : public QObject {
    Q_OBJECT

private slots:
    void idAndDigestReadBackLetterForLetter() {
        ReportContent content;
        content.recorder = QStringLiteral("冷库一号");
        content.reportId = QStringLiteral("ffffffff-ffaf-4ff1-8ffb-ffffffffff0f");
        content.digest = QStringLiteral("ff") + QString(60, u'f') + QStringLiteral("0a");
        content.program = QStringLiteral("kt3650ctl");
        content.version = QStringLiteral("1.0");
        const QString text = pdfText(content);
        QVERIFY2(text.contains(content.reportId), qPrintable(text));
        QVERIFY2(text.contains(content.digest), qPrintable(text));
    }

    // The records of a clock set back an hour. With their instants each time carries its offset: in the
    // header, the statistics, the alarm, the excursion that runs through the set-back, the chart's time
    // axis and the appendix. A fresh download's table (no instants) shows the times alone, the excursion cut
    // in two, and no alarm.
    void timesOfAClockSetBackReadApart_data() {
        QTest::addColumn<bool>("instants");
        QTest::addColumn<bool>("appendix");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        QTest::newRow("with instants")
            << true << false
            << QStringList{"时区 UTC+02:00、UTC+01:00",
                           // 记录: the first and the last reading
                           "2026-10-25 01:00:00 +02:00 至 2026-10-25 03:00:00 +01:00",
                           // 统计: the lowest, the highest, the alarm at the fourth reading above
                           "1.50 ℃ 2026-10-25 02:30:00 +01:00", "9.50 ℃ 2026-10-25 02:00:00 +01:00",
                           "报警 2026-10-25 02:00:00 +01:00",
                           // 超限: 02:30 +02:00 to 02:10 +01:00, five readings, 50 minutes; one reading below
                           "超限：2 次", "2026-10-25 02:30:00 +02:00", "2026-10-25 02:10:00 +01:00",
                           "50 分钟",
                           // 曲线: by instant, the ticks of both 02:00 with their offsets
                           "10-25 02:00 +02:00", "10-25 02:00 +01:00"}
            // Were the set-back to cut the excursion: its first part's end, and no alarm.
            << QStringList{"2026-10-25 02:50:00 +02:00", "无报警"};
        QTest::newRow("with instants, the appendix")
            << true << true
            << QStringList{"2026-10-25 02:00:00 +02:00 5.00 ℃", "2026-10-25 02:00:00 +01:00 9.50 ℃",
                           "2026-10-25 02:50:00 +02:00 8.80 ℃", "2026-10-25 02:50:00 +01:00 5.00 ℃"}
            << QStringList{};
        QTest::newRow("without instants")
            << false << true
            << QStringList{"2026-10-25 01:00:00 至 2026-10-25 03:00:00", "9.50 ℃（2026-10-25 02:00:00）",
                           "无报警", "超限：3 次", "2026-10-25 02:00:00 9.50 ℃"}
            << QStringList{"时区", "+02:00", "+01:00"};
    }
    // The chart's first and last time labels, the widest with their offsets, stay inside the page's margins,
    // which the title's left edge shows, rather than running off the page.
    void chartTimeLabelsStayInsideTheMargins() {
        const ReportContent content = clockSetBackReport(true);
        const PageWords page = firstPageWords(content);
        QVERIFY(!page.words.isEmpty() && page.width > 0);
        const double margin = std::get<1>(page.words.first()); // the title, at the left margin
        double labelsTop = -1;
        for (const auto& [text, left, right, top] : page.words) {
            if (text == QStringLiteral("10-25"))
                labelsTop = top;
        }
        QVERIFY(labelsTop > 0);
        int labelWords = 0;
        for (const auto& [text, left, right, top] : page.words) {
            if (std::abs(top - labelsTop) > 0.5)
                continue;
            ++labelWords;
            QVERIFY2(
                left >= margin - 0.5 && right <= page.width - margin + 0.5,
                qPrintable(
                    QStringLiteral("%1 at %2..%3, margins %4").arg(text).arg(left).arg(right).arg(margin)));
        }
        QCOMPARE(labelWords, 4 * 3); // four ticks of "10-25 hh:mm +hh:mm"
    }
    // The header of an archive range: the port and the station the register names, the moment it was made
    // with its offset from UTC, how to check it; each channel's alarm mode, and the time above and below.
    void headerNamesWhereAndWhenAndHowToCheck() {
        ReportContent content = clockSetBackReport(false);
        content.download.archive = QStringLiteral("/srv/档案.sqlite");
        content.download.port = QStringLiteral("COM3");
        content.download.station = QStringLiteral("5");
        content.made = QDateTime(QDate(2026, 12, 31), QTime(10, 0), QTimeZone(8 * 3600));
        content.madeBy = QStringLiteral("zhang");
        const QString text = unspaced(pdfText(content));
        const ChannelProfile limits = test::clockSetBackLimits();
        for (const QString& shown :
             {QStringLiteral("端口COM3"), QStringLiteral("站号5"),
              QStringLiteral("2026-12-3110:00:00UTC+08:00，zhang"),
              QStringLiteral("核对kt3650ctlverify-report"),
              QStringLiteral("%1分钟（%2）")
                  .arg(limits.alarmDelayMinutes)
                  .arg(limits.cumulative ? QStringLiteral("累计") : QStringLiteral("单次")),
              QStringLiteral("通道1：超上限")})
            QVERIFY2(text.contains(shown), qPrintable(shown + u'\n' + text));
    }

    // The appendix's values stand on their time's line: each value's top is that of a time on its left.
    void appendixValuesStandOnTheirTimesLine() {
        ReportContent content = clockSetBackReport(false);
        content.appendix = true;
        QString error;
        const QByteArray pdf = reportPdf(content, &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        const PageWords page = pageWordsOf(pdf, int(textOf(pdf).count(u'\f')));
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
        static const QRegularExpression number(QStringLiteral("^-?\\d+\\.\\d\\d$"));
        int values = 0;
        for (const auto& [text, left, right, top] : page.words) {
            if (!number.match(text).hasMatch())
                continue;
            ++values;
            bool besideItsTime = false;
            for (const auto& [otherText, otherLeft, otherRight, otherTop] : page.words)
                besideItsTime = besideItsTime || (time.match(otherText).hasMatch() && otherRight < left &&
                                                  std::abs(otherTop - top) < 0.5);
            QVERIFY2(besideItsTime, qPrintable(QStringLiteral("%1 at %2").arg(text).arg(top)));
        }
        QVERIFY(values > 10);
    }

    // A code in the audit PDF's event column reads whole, "report.signRefused", not broken inside.
    void auditCodesAreNotBrokenInside() {
        AuditReport report;
        report.archive = QStringLiteral("/srv/档案.sqlite");
        report.selection = QStringLiteral("全部条目");
        AuditEntry entry;
        entry.seq = 1;
        entry.utcMs = QDateTime(QDate(2026, 12, 31), QTime(2, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        entry.localTime = QStringLiteral("2026-12-31T10:00:00.000+08:00");
        entry.user = QStringLiteral("wang");
        entry.event = {QStringLiteral("report.signRefused"),
                       QStringLiteral("冷库一号"),
                       {},
                       {},
                       QStringLiteral("密码不对")};
        report.entries.push_back(entry);
        report.chain = AuditCheck{1, std::nullopt, {}};
        report.program = QStringLiteral("kt3650ctl");
        report.version = QStringLiteral("1.0");
        QString error;
        const QString text = textOf(auditPdf(report, &error));
        QVERIFY2(text.contains(QStringLiteral("report.signRefused")), qPrintable(error + text));
    }

    void timesOfAClockSetBackReadApart() {
        QFETCH(bool, instants);
        QFETCH(bool, appendix);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        ReportContent content = clockSetBackReport(instants);
        content.appendix = appendix;
        content.reportId = QStringLiteral("00000000-0000-4000-8000-000000000000");
        content.program = QStringLiteral("kt3650ctl");
        content.version = QStringLiteral("1.0");
        // The tables read best as pdftotext orders them, the appendix's lines as laid out on the page.
        const QString text = unspaced(pdfText(content)) + u'|' + unspaced(pdfText(content, true));
        QVERIFY(text.size() > 1);
        for (const QString& s : shown)
            QVERIFY2(text.contains(unspaced(s)), qPrintable(s + u'\n' + text));
        for (const QString& s : notShown)
            QVERIFY2(!text.contains(unspaced(s)), qPrintable(s + u'\n' + text));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TstReportWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportwriter.moc"
