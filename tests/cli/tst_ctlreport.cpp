// kt3650ctl report: an archive range judged against its profile as a PDF, read back with pdftotext.
#include "archive/archive.h"
#include "records/decodedtable.h"
#include "tests/cli/ctlprocess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>

#include <cmath>

using namespace kt;

namespace {

// Ten readings a minute apart from 08:00: channel 1 temperature, channel 2 humidity.
const QList<double> kTemperatures{20, 21, 26, 27, 22, 21, 19.5, 19, 20, 20};
// The time is built in UTC so that its epoch seconds stand for the recorder's own clock reading.
// 08:00 is stored and printed as 08:00, whatever zone the test machine is in.
const QDateTime kStart(QDate(2025, 3, 2), QTime(8, 0), QTimeZone::utc());

// Gives an empty string when the tool cannot start, runs past 30 seconds or exits with an error.
// Callers can't tell this from empty output, so each has to check for text it expects.
QString popplerOutput(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The last argument "-" sends the text to standard output, where popplerOutput collects it.
// pdftotext ends a page with a form feed, which the tests use to split pages.
QString pdfText(const QString& path) {
    return popplerOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

// The pages of the text, each checked for "第 n 页 共 m 页" (or its English) with the right n and m.
QStringList checkedPages(const QString& text, const QString& pageLine) {
    // The form feed after the last page would leave an empty last piece, so empty parts are
    // dropped. Otherwise the count m would be one too high.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    for (int i = 0; i < pages.size(); ++i) {
        // The first arg() fills %1 and the second %2, so the second of three pages must hold "第 2
        // 页 共 3 页". One page that fails empties the whole result, which callers take as the
        // failure.
        if (!pages.at(i).contains(pageLine.arg(i + 1).arg(pages.size())))
            return {};
    }
    return pages;
}

} // namespace

// The tests share one directory and one archive, and Qt Test runs them in the order they are
// declared. reportOfARange expects a single row in reports, so it must stay ahead of the tests
// that make further reports in m_archive.
class TstCtlReport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_archive;

    // Puts --dir ahead of the command, so the program works on the test's own directory, where
    // site.set lies. Options such as --lang also go before the command's name.
    CtlRun run(const QStringList& arguments) {
        return runCtl(QStringList{"--dir", m_dir.path()} + arguments);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QFile site(m_dir.filePath("site.set"));
        QVERIFY(site.open(QIODevice::WriteOnly));
        site.write("\"华东冷链 3 号库\"\r\n");
        // Closing flushes the buffered text to disk, which must happen before the program is
        // started and reads the site name.
        site.close();
        m_archive = m_dir.filePath("archive.sqlite");
        RecordTable table;
        table.channelTypes = {1, 2};
        // One empty column for each channel type must exist before the loop appends to values[0]
        // and values[1].
        table.values = {{}, {}};
        for (int i = 0; i < kTemperatures.size(); ++i) {
            table.numbers << i + 1;
            table.times << kStart.addSecs(60 * i).toSecsSinceEpoch();
            table.values[0] << kTemperatures.at(i);
            table.values[1] << 50.0 + i;
        }
        Archive archive(ArchiveLocation::sqlite(m_archive));
        const ArchiveImport imported = archive.import(QStringLiteral("冷库一号"), table);
        QVERIFY2(imported.ok, qPrintable(imported.error));
        QCOMPARE(imported.added, 10);
        QString why;
        QVERIFY2(archive.registerRecorder(
                     {QStringLiteral("冷库一号"), QStringLiteral("/dev/ttyUSB0"), 5, 9600, 1, 2, {}}, &why),
                 qPrintable(why));
        // With limits 20 to 25 the fixture has two excursions: 26 and 27 at 08:02 and 08:03 are
        // above, 19.5 and 19 at 08:06 and 08:07 below. The readings of exactly 20 lie on the limit
        // and don't count. Changing the temperatures or limits changes the counts and the alarm
        // time expected below.
        const CtlRun set = run({"profile", "--archive", m_archive, "--recorder", "冷库一号", "--channel", "1",
                                "--place", "冷库 2 号 上层", "--low", "20", "--high", "25", "--delay", "1",
                                "--certificate", "JL-2025-0113", "--due", "2027-06-30"});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
    }

    // The header, the statistics with MKT, the excursions, the footer on every page, the digest; the
    // report's row and its audit entry in the archive.
    void reportOfARange() {
        const QString pdf = m_dir.filePath("report.pdf");
        // Both ends of the range are included: 08:00:00 to 08:09:00 must give all ten readings,
        // not nine.
        const CtlRun r = run({"report", "--archive", m_archive, "--recorder", "冷库一号", "--from",
                              "2025-03-02 08:00:00", "--to", "2025-03-02 08:09:00", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

        for (const char* field : {"华东冷链 3 号库",
                                  "未签名",
                                  "曲线",
                                  "通道 1 环境温度（℃）",
                                  "上限 25.00 ℃",
                                  "下限 20.00 ℃",
                                  "10 条，2025-03-02 08:00 至 2025-03-02 08:09",
                                  "冷库一号",
                                  "环境温度",
                                  "环境湿度",
                                  "冷库 2 号 上层",
                                  "20.00 ℃ 至 25.00 ℃",
                                  "1 分钟",
                                  "JL-2025-0113",
                                  "2027-06-30",
                                  "2025-03-02 08:00:00 至 2025-03-02 08:09:00",
                                  "10 条",
                                  "60 秒",
                                  "从档案",
                                  "超限：2 次",
                                  "2025-03-02"})
            QVERIFY2(text.contains(QString::fromUtf8(field)),
                     qPrintable(QString::fromUtf8(field) + u'\n' + text));

        // The mean kinetic temperature is worked out here apart from the program: each reading
        // goes to kelvin, and the mean is taken over exp(-10000 / T). Warm readings weigh more, so
        // the result lies above the plain mean of 21.55 ℃.
        double expSum = 0;
        for (const double t : kTemperatures)
            expSum += std::exp(-10000.0 / (t + 273.15));
        // The logarithm undoes the exponential of the mean, and subtracting 273.15 returns to
        // Celsius.
        const double mkt = -10000.0 / std::log(expSum / kTemperatures.size()) - 273.15;
        QVERIFY2(text.contains(QStringLiteral("%1 ℃").arg(mkt, 0, 'f', 2)), qPrintable(text));
        // The count of two excursions would also fit two of the same kind, so both directions are
        // looked for.
        QVERIFY(text.contains(QStringLiteral("超上限")) && text.contains(QStringLiteral("超下限")));
        // The register's port and station of the recorder.
        QVERIFY2(text.simplified().contains(QStringLiteral("端口 /dev/ttyUSB0 站号 5")), qPrintable(text));
        QVERIFY(
            text.contains(QStringLiteral("报警（2025-03-02 08:02:00）"))); // a minute above 25 ℃ from 08:02

        // The digest is rebuilt from the text form of the records: three header lines, then a line
        // for each reading, such as "2025-03-02T08:00:00,20.00,50.00". Separators, the two
        // decimals and the final newline all count, so any change to that form in the program
        // fails here.
        QByteArray canonical = "kt3650-records-1\nrecorder=冷库一号\ntypes=1,2\n";
        for (int i = 0; i < kTemperatures.size(); ++i)
            canonical += QStringLiteral("%1,%2,%3\n")
                             .arg(kStart.addSecs(60 * i).toString("yyyy-MM-ddTHH:mm:ss"))
                             .arg(kTemperatures.at(i), 0, 'f', 2)
                             .arg(50.0 + i, 0, 'f', 2)
                             .toUtf8();
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex());

        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(!pages.isEmpty());
        // Stays empty until the first page supplies the id; after that every page has to repeat
        // the same one.
        QString id;
        for (int i = 0; i < pages.size(); ++i) {
            const QString& page = pages.at(i);
            QVERIFY2(page.contains(QStringLiteral("第 %1 页 共 %2 页").arg(i + 1).arg(pages.size())),
                     qPrintable(page));
            QVERIFY2(page.contains(digest), qPrintable(page));
            QVERIFY(page.contains(QStringLiteral("kt3650ctl ")));
            const qsizetype at = page.indexOf(QStringLiteral("报告编号 "));
            QVERIFY(at >= 0);
            // "报告编号 " is five characters long with its space, and a UUID without braces is 36.
            // QUuid gives a null value for text it can't parse, so a cut or wrapped id fails the
            // next check.
            const QString pageId = page.mid(at + 5, 36);
            QVERIFY2(!QUuid(pageId).isNull(), qPrintable(pageId));
            QVERIFY(id.isEmpty() || id == pageId);
            id = pageId;
        }
        QVERIFY2(r.out.contains(id) && r.out.contains(digest), qPrintable(r.out));

        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(m_archive);
        QVERIFY(db.open());
        {
            // The query lives in its own block so that it is destroyed before the connection is
            // closed and removed.
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT id, recorder, records, digest, made_by FROM reports")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), id);
            QCOMPARE(q.value(1).toString(), QStringLiteral("冷库一号"));
            QCOMPARE(q.value(2).toInt(), 10);
            QCOMPARE(q.value(3).toString(), digest);
            QVERIFY(!q.value(4).toString().isEmpty());
            // Exactly one report may be in the archive at this point.
            QVERIFY(!q.next());
            QVERIFY(q.exec(QStringLiteral("SELECT new_value FROM audit WHERE kind = 'report.make'")));
            QVERIFY(q.next());
            QVERIFY(q.value(0).toString().contains(id));
        }
        db.close();
        // Drops the last handle on the connection; Qt warns that a connection is still in use if
        // removeDatabase is called while one exists.
        db = {};
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        // Making the report added an audit entry, and the chain must still verify with it.
        const CtlRun whole = run({"audit", "--archive", m_archive, "--verify"});
        QCOMPARE(whole.exitCode, 0);
    }

    // Records that end in the hour a clock was set back: 01:00 to 02:30 at +02:00, then 02:00 at +01:00, the
    // last by its instant but not the latest recorder time. The report of all of them spans 01:00 to 02:30,
    // shows each time with its offset and the clock's two zones, and reads back whole with verify-report.
    void recordsEndingInTheRepeatedHour() {
        // A separate archive keeps these records and clock settings out of the counts the other
        // tests make on m_archive.
        const QString archivePath = m_dir.filePath("autumn.sqlite");
        // Encodes a clock reading on the 25th of the given month in 2026 as if it were UTC, the
        // same way as kStart.
        const auto at = [](int month, int hour, int minute) {
            return QDateTime(QDate(2026, month, 25), QTime(hour, minute), QTimeZone::utc())
                .toSecsSinceEpoch();
        };
        {
            Archive archive(ArchiveLocation::sqlite(archivePath));
            QVERIFY(archive
                        .addClockSetting(QStringLiteral("冷库二号"),
                                         {at(7, 10, 0), at(7, 12, 0), 7200, QStringLiteral("同步时钟")})
                        .ok);
            // At 01:00 UTC the clock, then showing 03:00, is set to 02:00, an offset of 3600
            // seconds. The hour from 02:00 to 03:00 is therefore passed through twice.
            QVERIFY(archive
                        .addClockSetting(QStringLiteral("冷库二号"),
                                         {at(10, 1, 0), at(10, 2, 0), 3600, QStringLiteral("同步时钟")})
                        .ok);
            RecordTable table;
            table.channelTypes = {1};
            table.values = {{}};
            // The third and fifth times are equal as numbers but an hour apart: 02:00 at +02:00 is
            // 00:00 UTC, 02:00 at +01:00 is 01:00 UTC. The import must keep both, hence five added
            // records.
            const QList<std::int64_t> times{at(10, 1, 0), at(10, 1, 30), at(10, 2, 0), at(10, 2, 30),
                                            at(10, 2, 0)};
            for (int i = 0; i < times.size(); ++i) {
                table.numbers << i + 1;
                table.times << times.at(i);
                table.values[0] << 10.0 + i;
            }
            const ArchiveImport imported = archive.import(QStringLiteral("冷库二号"), table);
            QVERIFY2(imported.ok, qPrintable(imported.error));
            QCOMPARE(imported.added, 5);
        }
        const QString pdf = m_dir.filePath("autumn.pdf");
        // Without --from and --to the range comes from the records. It has to reach the latest
        // clock reading, 02:30, although the last record shows 02:00.
        const CtlRun r =
            run({"report", "--archive", archivePath, "--recorder", "冷库二号", "--appendix", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        for (const char* shown :
             {"2026-10-25 01:00:00 至 2026-10-25 02:30:00", "UTC+02:00、UTC+01:00", "附录：全部读数（5 条）",
              "5 条，2026-10-25 01:00:00 +02:00 至 2026-10-25 02:00:00 +01:00", "2026-10-25 02:30:00 +02:00"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)),
                     qPrintable(QString::fromUtf8(shown) + u'\n' + text));
        const CtlRun verified = run({"verify-report", "--archive", archivePath, pdf});
        QVERIFY2(verified.exitCode == 0, qPrintable(verified.out + verified.err));
    }

    // PDF/A-1b as far as poppler shows it: version 1.4 and the XMP identification. The charts and the
    // digest are what the other tests read.
    void pdfA() {
        const QString pdf = m_dir.filePath("pdfa.pdf");
        const CtlRun r = run({"report", "--archive", m_archive, "--recorder", "冷库一号", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("PDF version:\\s+1\\.4"))),
                 qPrintable(info));
        const QString meta = popplerOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        // XMP may write the property as an element or as an attribute, so the pattern takes both
        // pdfaid:part>1 and pdfaid:part="1".
        QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("pdfaid:part(>|=\"|='|\\s*=\\s*\")1"))),
                 qPrintable(meta));
        QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("pdfaid:conformance(>|=\"|=')B"))),
                 qPrintable(meta));
    }

    // --appendix: every reading after the report's pages, each page still counted in "共 m 页"; without it
    // there is no appendix.
    void appendixOfAllReadings() {
        const QString plain = m_dir.filePath("plain.pdf");
        const QString full = m_dir.filePath("appendix.pdf");
        const QStringList common{"report", "--archive", m_archive, "--recorder", "冷库一号"};
        QCOMPARE(run(common + QStringList{"--pdf", plain}).exitCode, 0);
        const CtlRun r = run(common + QStringList{"--appendix", "--pdf", full});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString without = pdfText(plain);
        const QString with = pdfText(full);
        QVERIFY(!without.contains(QStringLiteral("附录")));
        const QStringList pages = checkedPages(with, QStringLiteral("第 %1 页 共 %2 页"));
        QVERIFY2(!pages.isEmpty(), qPrintable(with));
        // The ten readings fit on one appendix page, so the full report is exactly one page
        // longer. A fixture with many more readings would break this and the use of the last page
        // below.
        QCOMPARE(pages.size(), checkedPages(without, QStringLiteral("第 %1 页 共 %2 页")).size() + 1);
        const QString& appendix = pages.constLast();
        QVERIFY2(appendix.contains(QStringLiteral("附录：全部读数（10 条）")), qPrintable(appendix));
        for (int i = 0; i < kTemperatures.size(); ++i) {
            const QString time = kStart.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            QVERIFY2(appendix.contains(time), qPrintable(time + u'\n' + appendix));
            QVERIFY(appendix.contains(QStringLiteral("%1 ℃").arg(kTemperatures.at(i), 0, 'f', 2)));
            // Only %1 is a place marker here; "%RH" stays as it is. The seventh reading, for
            // example, must show "19.50 ℃" and "56.00 %RH".
            QVERIFY(appendix.contains(QStringLiteral("%1 %RH").arg(50.0 + i, 0, 'f', 2)));
        }
    }

    // The report in English (--lang en): the same figures under English captions, no Chinese but the
    // names the operator gave (recorder, site, place).
    void reportInEnglish() {
        const QString pdf = m_dir.filePath("english.pdf");
        const CtlRun r = run({"--lang", "en", "report", "--archive", m_archive, "--recorder", "冷库一号",
                              "--from", "2025-03-02 08:00:00", "--to", "2025-03-02 08:09:00", "--pdf", pdf});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        const QStringList pages = checkedPages(text, QStringLiteral("Page %1 of %2"));
        QVERIFY2(!pages.isEmpty(), qPrintable(text));
        const QString flat = text.simplified(); // cells wrap at other places than in Chinese
        for (const char* field :
             {"Site", "Recorder", "From the archive", "Air temperature", "Excursions: 2", "Not signed",
              "Upper limit 25.00 °C", "Report id", "Alarm (2025-03-02 08:02:00)", "20.00 °C to 25.00 °C"})
            QVERIFY2(flat.contains(QString::fromUtf8(field)),
                     qPrintable(QString::fromUtf8(field) + u'\n' + text));
        // The operator's names are taken out first, since they stay Chinese in an English report.
        // Any Han character left after that is an untranslated caption.
        QString rest = text;
        for (const char* name : {"华东冷链 3 号库", "冷库一号", "冷库 2 号 上层"})
            rest.remove(QString::fromUtf8(name));
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        const QRegularExpressionMatch left = han.match(rest);
        QVERIFY2(!left.hasMatch(),
                 qPrintable(rest.mid(std::max<qsizetype>(0, left.capturedStart() - 40), 80)));
    }

    // A symbolic link in the PDF's place is refused and left pointing where it did; nothing is kept.
    void symbolicLinkRefused() {
        const QString target = m_dir.filePath("elsewhere.txt");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("keep");
        t.close();
        const QString link = m_dir.filePath("link.pdf");
        QVERIFY(QFile::link(target, link));
        const CtlRun r = run({"report", "--archive", m_archive, "--recorder", "冷库一号", "--pdf", link});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("无法写入 PDF 文件")), qPrintable(r.err));
        QFile back(target);
        // Reads the target itself rather than the link: had the program written through the link,
        // "keep" would be gone.
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("keep"));
    }
};

// Runs the tests with a QCoreApplication, so this test process needs no display.
QTEST_GUILESS_MAIN(TstCtlReport)
#include "tst_ctlreport.moc"
