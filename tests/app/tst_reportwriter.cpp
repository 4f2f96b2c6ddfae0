// The report's PDF read back by pdftotext: an id and a digest full of "ff" come back letter for letter, as
// verify-report and an auditor's copy rely on; the times of a clock set back an hour read apart.
#include "app/reportwriter.h"
#include "tests/support/clocksetback.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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
    void timesOfAClockSetBackReadApart() {
        QFETCH(bool, instants);
        QFETCH(bool, appendix);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        const auto table = std::make_shared<const RecordTable>(test::clockSetBackTable(instants));
        ReportContent content;
        content.recorder = QStringLiteral("冷库一号");
        content.analysis = analyseTable(*table, {{test::clockSetBackLimits()}});
        content.analysed = table;
        content.table = table;
        content.appendix = appendix;
        content.from = test::setBackDay(1, 0);
        content.to = test::setBackDay(3, 0);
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
