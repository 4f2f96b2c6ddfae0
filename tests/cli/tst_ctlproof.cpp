// A report that proves itself: a signature stays with the content it was given (a profile changed later
// makes a new report), verify-report knows the very file the archive gave out and refuses any other (an
// edited figure, an edited signer, a flipped byte, edited metadata, a forged page, an appended update), and
// the chained audit entries outrank the archive's rows of reports and signatures.
#include "archive/archive.h"
#include "records/analysis.h"
#include "records/recorddigest.h"
#include "reports/reportwriter.h"
#include "tests/cli/ctlprocess.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <functional>

using namespace kt;

namespace {

const QDateTime kStart(QDate(2025, 3, 2), QTime(8, 0), QTimeZone::utc());
const QString kRecorder = QStringLiteral("冷库一号");

// 60 readings a minute apart: 5.00 ℃ but for readings 10 to 19 at 9.50 ℃, and 50 %RH.
RecordTable minuteRecords() {
    RecordTable table;
    table.channelTypes = {1, 2};
    table.values = {{}, {}};
    for (int i = 0; i < 60; ++i) {
        table.numbers << i + 1;
        table.times << kStart.addSecs(60 * i).toSecsSinceEpoch();
        table.values[0] << (i >= 10 && i < 20 ? 9.5 : 5.0);
        table.values[1] << 50.0;
    }
    return table;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void execOn(const QString& path, const QString& sql) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The bytes of a PDF with one byte inside its first content stream changed (the stream's length kept).
QByteArray flippedStreamByte(QByteArray pdf) {
    const qsizetype stream = pdf.indexOf("stream\n");
    const qsizetype end = pdf.indexOf("endstream", stream);
    if (stream < 0 || end < 0)
        return {};
    const qsizetype at = (stream + 7 + end) / 2;
    pdf[at] = char(pdf.at(at) ^ 0x01);
    return pdf;
}

// The bytes with the last occurrence of `from` replaced by `to` (same length).
QByteArray replacedLast(QByteArray pdf, const QByteArray& from, const QByteArray& to) {
    const qsizetype at = pdf.lastIndexOf(from);
    if (at < 0)
        return {};
    pdf.replace(at, from.size(), to);
    return pdf;
}

// A one-page PDF holding only the report's id and records digest beside made-up text.
QByteArray forgedPage(const QString& id, const QString& digest) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("记录报告 ") + id);
        QPainter painter(&writer);
        painter.drawText(
            QRect(0, 0, 9000, 3000), Qt::TextWordWrap,
            QStringLiteral("无超限，无报警，批准：王小明\n报告编号 %1\n记录摘要 SHA-256 %2").arg(id, digest));
    }
    return buffer.data();
}

} // namespace

class TstCtlProof : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_archive;
    QString m_reportId;
    QString m_digest;
    QString m_signedPdf;

    CtlRun run(const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        process.start(ctlExecutable(), QStringList{"--dir", m_dir.path()} + arguments);
        process.write(input);
        process.closeWriteChannel();
        CtlRun r;
        r.finished = process.waitForFinished(60000);
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    CtlRun verify(const QString& archive, const QString& pdf) {
        return run({"verify-report", "--archive", archive, pdf});
    }

    // A copy of the archive for a test that changes it.
    QString archiveCopy(const QString& name) {
        const QString copy = m_dir.filePath(name);
        QFile::remove(copy);
        if (!QFile::copy(m_archive, copy))
            return {};
        return copy;
    }

    // The report's content as the program would lay it out, for forgeries made with the program itself.
    ReportContent contentOfTheReport() {
        const RecordTable records = minuteRecords();
        ChannelProfile profile;
        profile.low = 2;
        profile.high = 8;
        ReportContent content;
        content.recorder = kRecorder;
        content.analysis = analyseTable(records, {{profile}, {}});
        content.from = records.times.constFirst();
        content.to = records.times.constLast();
        content.reportId = m_reportId;
        content.digest = m_digest;
        content.program = QStringLiteral("kt3650ctl");
        content.version = QStringLiteral("1.0");
        content.made = QDateTime::currentDateTime();
        content.signatures = {{QStringLiteral("批准"), QStringLiteral("li"), QStringLiteral("李四"),
                               QDateTime::currentDateTime()}};
        return content;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_archive = m_dir.filePath("archive.sqlite");
        {
            Archive archive(ArchiveLocation::sqlite(m_archive));
            const ArchiveImport imported = archive.import(kRecorder, minuteRecords());
            QVERIFY2(imported.ok, qPrintable(imported.error));
            ChannelProfile profile;
            profile.low = 2;
            profile.high = 8;
            QVERIFY(archive.addProfile(kRecorder, 0, profile, kStart.addDays(-1)).ok);
        }
        writeFile(m_dir.filePath("login.set"), "\"li\",\"li-pass\"\r\n");
        writeFile(m_dir.filePath("fullnames.set"), "\"li\",\"李四\"\r\n");
        const CtlRun made = run({"report", "--archive", m_archive, "--recorder", kRecorder, "--pdf",
                                 m_dir.filePath("made.pdf"), "--json"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        m_reportId = made.json().value("id").toString();
        m_digest = made.json().value("digest").toString();
        const CtlRun signed_ = run({"sign", "--archive", m_archive, "--report", m_reportId, "--user", "li",
                                    "--meaning", "批准", "--pdf", m_dir.filePath("made.pdf")},
                                   "li-pass\n");
        QVERIFY2(signed_.exitCode == 0, qPrintable(signed_.err));
        m_signedPdf = m_dir.filePath("signed.pdf");
        const CtlRun again =
            run({"report", "--archive", m_archive, "--report", m_reportId, "--pdf", m_signedPdf, "--json"});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(again.json().value("id").toString(), m_reportId);
        QVERIFY(pdfText(m_signedPdf).contains(QStringLiteral("李四")));
    }

    // Both documents the archive gave out verify, and say how many signatures each shows.
    void theDocumentsGivenOutVerify() {
        for (const auto& [file, shown] :
             {std::pair{QStringLiteral("made.pdf"), 0}, std::pair{QStringLiteral("signed.pdf"), 1}}) {
            const CtlRun r = run({"verify-report", "--archive", m_archive, m_dir.filePath(file), "--json"});
            QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
            const QJsonObject o = r.json();
            QCOMPARE(o.value("id").toString(), m_reportId);
            QVERIFY(o.value("document").toBool() && o.value("records").toBool() &&
                    o.value("signatures").toBool());
            QCOMPARE(o.value("signaturesShown").toInt(), shown);
        }
    }

    // A profile changed after the signature: the report made again states other excursions, so it is a new
    // report without the signature; the signed one fails on its profiles, the new one verifies.
    void aProfileChangedAfterASignatureMakesANewReport() {
        const QString archive = archiveCopy("profile.sqlite");
        QVERIFY(!archive.isEmpty());
        const CtlRun set = run({"profile", "--archive", archive, "--recorder", kRecorder, "--channel", "1",
                                "--high", "10", "--reason", "限值放宽"});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        const QString remadePdf = m_dir.filePath("remade.pdf");
        const CtlRun remade =
            run({"report", "--archive", archive, "--report", m_reportId, "--pdf", remadePdf, "--json"});
        QVERIFY2(remade.exitCode == 0, qPrintable(remade.err));
        const QString newId = remade.json().value("id").toString();
        QVERIFY2(!newId.isEmpty() && newId != m_reportId, qPrintable(remade.out));
        QVERIFY2(remade.err.contains(QStringLiteral("通道设置")), qPrintable(remade.err));
        const QString text = pdfText(remadePdf);
        QVERIFY2(text.contains(QStringLiteral("未签名")) && !text.contains(QStringLiteral("李四")),
                 qPrintable(text.left(2000)));
        QVERIFY(text.contains(newId) && !text.contains(m_reportId));

        const CtlRun old = verify(archive, m_signedPdf);
        QCOMPARE(old.exitCode, 7);
        QVERIFY2(old.out.contains(QStringLiteral("通道设置在报告生成后已被改动")), qPrintable(old.out));
        const CtlRun fresh = verify(archive, remadePdf);
        QVERIFY2(fresh.exitCode == 0, qPrintable(fresh.out + fresh.err));
        // The signed report and its signature stay as they were.
        Archive kept(ArchiveLocation::sqlite(archive));
        const ArchiveSignatures signatures = kept.signatures(m_reportId);
        QVERIFY(signatures.ok);
        QCOMPARE(int(signatures.signatures.size()), 1);
        QVERIFY(kept.signatures(newId).signatures.empty());
        QCOMPARE(run({"audit", "--archive", archive, "--verify"}).exitCode, 0);
    }

    // Any file that is not, byte for byte, one the archive gave out is refused naming the report: a PDF made
    // with other figures or another signer under the same id and digest, a byte of a stream, the metadata,
    // a forged page, an appended update.
    void anEditedDocumentIsRefused_data() {
        QTest::addColumn<QString>("edit");
        for (const char* edit :
             {"mkt", "signer", "stream byte", "metadata", "forged page", "appended update"})
            QTest::newRow(edit) << QString::fromLatin1(edit);
    }
    void anEditedDocumentIsRefused() {
        QFETCH(QString, edit);
        const QByteArray original = readAll(m_signedPdf);
        QVERIFY(!original.isEmpty());
        QByteArray edited;
        QString error;
        if (edit == u"mkt" || edit == u"signer") {
            ReportContent content = contentOfTheReport();
            if (edit == u"mkt")
                content.analysis.channels[0].figures.mkt = *content.analysis.channels[0].figures.mkt - 1;
            else
                content.signatures[0].fullName = QStringLiteral("王大明");
            edited = reportPdf(content, &error);
        } else if (edit == u"stream byte") {
            edited = flippedStreamByte(original);
        } else if (edit == u"metadata") {
            edited = replacedLast(original, "kt3650ctl", "kt3650ctk");
        } else if (edit == u"forged page") {
            edited = forgedPage(m_reportId, m_digest);
        } else {
            edited = original + "\n1 0 obj\n<< /Producer (kt3650ctl) >>\nendobj\n%%EOF\n";
        }
        QVERIFY2(!edited.isEmpty() && edited != original, qPrintable(error));
        const QString path = m_dir.filePath(QStringLiteral("edited.pdf"));
        writeFile(path, edited);
        const CtlRun r = verify(m_archive, path);
        QCOMPARE(r.exitCode, 7);
        QVERIFY2(r.out.contains(QStringLiteral("不是档案为报告 %1 给出的任何一份").arg(m_reportId)),
                 qPrintable(r.out + r.err));
        // The records are still those the report stated.
        QVERIFY2(r.out.contains(QStringLiteral("档案中的记录和通道设置未被改动：是")), qPrintable(r.out));
        // Nor is such a file signed.
        const CtlRun signing = run({"sign", "--archive", m_archive, "--report", m_reportId, "--user", "li",
                                    "--meaning", "批准", "--pdf", path},
                                   "li-pass\n");
        QCOMPARE(signing.exitCode, 7);
        QVERIFY2(signing.err.contains(QStringLiteral("不是档案为报告")), qPrintable(signing.err));
    }

    // Rows changed behind the program's back fail against the chained entries: the report's records with
    // its row's digest, a signature's printed name, a signature removed.
    void theChainedEntriesOutrankTheRows_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("audited"); // what audit --verify names
        // The excursion's readings lowered by 1 ℃, and the row given those records' digest.
        RecordTable lowered = minuteRecords();
        for (double& v : lowered.values[0])
            v = v > 9 ? v - 1 : v;
        QTest::newRow("records and the report's digest")
            << QStringList{QStringLiteral("UPDATE records SET value0 = value0 - 100 WHERE value0 > 900"),
                           QStringLiteral("UPDATE reports SET digest = '%1'")
                               .arg(recordsDigest(kRecorder, lowered))}
            << QStringLiteral("与审计记录中的生成记录") << QStringLiteral("记载与审计记录中的生成记录不符");
        QTest::newRow("signer's name")
            << QStringList{QStringLiteral("UPDATE signatures SET full_name = '王大明'")}
            << QStringLiteral("在档案的签名中已不在或已被改动")
            << QStringLiteral("签名与审计记录中的签署记录不符");
        QTest::newRow("signature removed")
            << QStringList{QStringLiteral("DELETE FROM signatures")} << QStringLiteral("在档案的签名中已不在")
            << QStringLiteral("签名与审计记录中的签署记录不符");
    }
    void theChainedEntriesOutrankTheRows() {
        QFETCH(QStringList, statements);
        QFETCH(QString, named);
        QFETCH(QString, audited);
        const QString archive = archiveCopy("rows.sqlite");
        QVERIFY(!archive.isEmpty());
        for (const QString& sql : statements)
            execOn(archive, sql);
        const CtlRun r = verify(archive, m_signedPdf);
        QCOMPARE(r.exitCode, 7);
        QVERIFY2(r.out.contains(named), qPrintable(r.out));
        const CtlRun audit = run({"audit", "--archive", archive, "--verify"});
        QCOMPARE(audit.exitCode, 7);
        QVERIFY2(audit.out.contains(audited), qPrintable(audit.out));
    }

    // A month asked for over 12 hours of records on one day: the report's header and the analysis say how
    // little is covered and name the stretches without records at the month's start and end.
    void aMonthWithTwelveHoursOfRecords() {
        const QString archive = m_dir.filePath("month.sqlite");
        const QDateTime first(QDate(2024, 5, 17), QTime(8, 30), QTimeZone::utc());
        RecordTable table;
        table.channelTypes = {1, 2};
        table.values = {{}, {}};
        for (int i = 0; i <= 12 * 60; ++i) {
            table.numbers << i + 1;
            table.times << first.addSecs(60 * i).toSecsSinceEpoch();
            table.values[0] << 5.0;
            table.values[1] << 50.0;
        }
        {
            Archive kept(ArchiveLocation::sqlite(archive));
            const ArchiveImport imported = kept.import(QStringLiteral("冷库三号"), table);
            QVERIFY2(imported.ok, qPrintable(imported.error));
        }
        const QStringList month{"--archive", archive,      "--recorder", "冷库三号",
                                "--from",    "2024-05-01", "--to",       "2024-05-31"};
        const QString pdf = m_dir.filePath("month.pdf");
        const CtlRun made = run(QStringList{"report"} + month + QStringList{"--pdf", pdf});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        // pdftotext may break a table cell's line or leave out spaces beside Chinese.
        const QString text = pdfText(pdf).simplified().remove(u' ');
        for (const char* shown :
             {"记录覆盖12小时，共31天", "缺2段：2024-05-0100:00至05-1708:30，2024-05-1720:30至05-3123:59"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(text.left(1500)));

        const CtlRun analysed = run(QStringList{"analyse"} + month + QStringList{"--json"});
        QVERIFY2(analysed.exitCode == 0, qPrintable(analysed.err));
        const QJsonObject coverage = analysed.json().value("coverage").toObject();
        QCOMPARE(coverage.value("period_s").toInteger(), 31 * 86400);
        QCOMPARE(coverage.value("covered_s").toInteger(), 12 * 3600);
        const QJsonArray missing = coverage.value("missing").toArray();
        QCOMPARE(missing.size(), 2);
        QCOMPARE(missing.at(0).toObject().value("from").toString(), QStringLiteral("2024-05-01T00:00:00"));
        QCOMPARE(missing.at(0).toObject().value("to").toString(), QStringLiteral("2024-05-17T08:30:00"));
        QCOMPARE(missing.at(1).toObject().value("from").toString(), QStringLiteral("2024-05-17T20:30:00"));
        QCOMPARE(missing.at(1).toObject().value("to").toString(), QStringLiteral("2024-05-31T23:59:59"));
        const CtlRun said = run(QStringList{"analyse"} + month);
        QVERIFY2(said.out.contains(
                     QStringLiteral("记录覆盖 12 小时，共 31 天；缺 2 段：2024-05-01 00:00 至 05-17 08:30")),
                 qPrintable(said.out));
    }

    // One recorder kept under two names: a rename to a name in use is refused, a merge keeps the records of
    // both, each instant once, under the one name, audited; a report made under the old name still verifies.
    void twoNamesOfOneRecorderAreMerged() {
        const QString archive = m_dir.filePath("names.sqlite");
        const QString scanned = QStringLiteral("COM1-2号站");
        const QString named = QStringLiteral("冷库五号");
        const auto minutes = [](int first, int last) {
            RecordTable table;
            table.channelTypes = {1, 2};
            table.values = {{}, {}};
            for (int i = first; i <= last; ++i) {
                table.numbers << int(table.numbers.size()) + 1;
                table.times << kStart.addSecs(60 * i).toSecsSinceEpoch();
                table.values[0] << 5.0 + i;
                table.values[1] << 50.0;
            }
            return table;
        };
        {
            Archive kept(ArchiveLocation::sqlite(archive));
            QVERIFY(kept.import(scanned, minutes(0, 9)).ok);
            QVERIFY(kept.import(named, minutes(5, 14)).ok);
        }
        const QString pdf = m_dir.filePath("scanned.pdf");
        QCOMPARE(run({"report", "--archive", archive, "--recorder", scanned, "--pdf", pdf}).exitCode, 0);

        const QStringList rename{"rename", "--archive", archive,    "--recorder",   scanned,
                                 "--name", named,       "--reason", "同一台记录仪", "--json"};
        const CtlRun refused = run(rename);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("--merge")), qPrintable(refused.err));
        const CtlRun merged = run(rename + QStringList{"--merge"});
        QVERIFY2(merged.exitCode == 0, qPrintable(merged.err));
        QCOMPARE(merged.json().value("moved").toInteger(), 5);
        QCOMPARE(merged.json().value("duplicates").toInteger(), 5);

        Archive kept(ArchiveLocation::sqlite(archive));
        const ArchiveRange all =
            kept.range(named, kStart.toSecsSinceEpoch(), kStart.addDays(1).toSecsSinceEpoch());
        QVERIFY(all.ok);
        QCOMPARE(all.table.rowCount(), 15);
        for (int i = 0; i < 15; ++i)
            QCOMPARE(all.table.times.at(i), kStart.addSecs(60 * i).toSecsSinceEpoch());
        QCOMPARE(kept.range(scanned, kStart.toSecsSinceEpoch(), kStart.addDays(1).toSecsSinceEpoch())
                     .table.rowCount(),
                 0);
        const ArchiveAuditEntries renames =
            kept.auditEntries({{}, {}, QStringLiteral("recorder.rename"), {}, {}});
        QVERIFY(renames.ok);
        QCOMPARE(int(renames.entries.size()), 1);
        QCOMPARE(renames.entries.front().event.oldValue, scanned);
        QCOMPARE(renames.entries.front().event.recorder, named);
        QCOMPARE(renames.entries.front().event.reason, QStringLiteral("同一台记录仪"));
        const CtlRun verified = verify(archive, pdf);
        QVERIFY2(verified.exitCode == 0, qPrintable(verified.out + verified.err));
    }
};

QTEST_MAIN(TstCtlProof)
#include "tst_ctlproof.moc"
