// kt3650ctl sign, report --report and verify-report: signatures checked against the account file, shown on
// the PDF made after signing, and a report's records checked against the archive after a change behind the
// program's back.
#include "archive/archive.h"
#include "archive/audittrail.h"
#include "login/passwordhash.h"
#include "records/decodedtable.h"
#include "tests/cli/ctlprocess.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace kt;

namespace {

const QDateTime kStart(QDate(2025, 3, 2), QTime(8, 0), QTimeZone::utc());
const QString kRecorder = QStringLiteral("冷库一号");
const QString kPassword = QStringLiteral("冷链-2025!");

// The text of a PDF as pdftotext reads it (UTF-8, pages separated by form feeds); empty when it cannot.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Runs a statement on a SQLite archive from a connection of the test's own.
void execOn(const QString& path, const QString& sql, int* rows = nullptr) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        if (rows) {
            QVERIFY(q.next());
            *rows = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

} // namespace

class TstCtlSign : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_archive;
    QString m_reportId;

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

    CtlRun sign(const QString& archive, const QString& user, const QString& meaning, const QString& password,
                const QStringList& more = {}) {
        return run(QStringList{"sign", "--archive", archive, "--report", m_reportId, "--user", user,
                               "--meaning", meaning} +
                       more,
                   password.toUtf8() + '\n');
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_archive = m_dir.filePath("archive.sqlite");
        RecordTable table;
        table.channelTypes = {1, 2};
        table.values = {{}, {}};
        for (int i = 0; i < 10; ++i) {
            table.numbers << i + 1;
            table.times << kStart.addSecs(60 * i).toSecsSinceEpoch();
            table.values[0] << 20.0 + i;
            table.values[1] << 50.0 + i;
        }
        Archive archive(ArchiveLocation::sqlite(m_archive));
        const ArchiveImport imported = archive.import(kRecorder, table);
        QVERIFY2(imported.ok, qPrintable(imported.error));
        // wang's password is kept as a hash, li's in clear form as a hand-made file may hold it.
        // zhao has no name in fullnames.set; nobody has a name but no account.
        writeFile(m_dir.filePath("login.set"), "\"wang\",\"" + hashPassword(kPassword).toUtf8() +
                                                   "\"\r\n\"li\",\"li-pass\"\r\n\"zhao\",\"zhao-pass\"\r\n");
        writeFile(m_dir.filePath("fullnames.set"),
                  "\"wang\",\"王小明\"\r\n\"li\",\"李四\"\r\n\"nobody\",\"某人\"\r\n");
        const CtlRun made = run({"report", "--archive", m_archive, "--recorder", kRecorder, "--pdf",
                                 m_dir.filePath("unsigned.pdf"), "--json"});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        m_reportId = made.json().value("id").toString();
        QVERIFY(!m_reportId.isEmpty());
    }

    // A wrong password or an unknown account signs nothing and leaves a refusal in the audit trail; the
    // right one signs, once per signing; the PDF made again shows each signature on its first page.
    void signaturesAreCheckedKeptAndShown() {
        const struct {
            const char* user;
            const char* password;
        } refused[] = {{"wang", "wrong"}, {"wang", ""}, {"nobody", "冷链-2025!"}, {"li", "LI-PASS"}};
        for (const auto& r : refused) {
            const QString user = QString::fromUtf8(r.user);
            const CtlRun s = sign(m_archive, user, QStringLiteral("编写"), QString::fromUtf8(r.password));
            QVERIFY2(s.exitCode == 1, qPrintable(r.user + s.err));
            QVERIFY2(s.err.contains(QStringLiteral("未签署")), qPrintable(s.err));
            // The wait after a wrong password passed (the row of failures gone).
            QFile::remove(m_dir.filePath("loginfailures.set"));
        }
        int count = -1;
        execOn(m_archive, "SELECT COUNT(*) FROM signatures", &count);
        QCOMPARE(count, 0);
        execOn(m_archive, "SELECT COUNT(*) FROM audit WHERE kind = 'report.signRefused'", &count);
        QCOMPARE(count, 4);

        const CtlRun first = sign(m_archive, "wang", QStringLiteral("编写"), kPassword);
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        const CtlRun second = sign(m_archive, "li", QStringLiteral("Approved"), "li-pass");
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        execOn(m_archive, "SELECT COUNT(*) FROM signatures", &count);
        QCOMPARE(count, 2);
        execOn(m_archive,
               QStringLiteral("SELECT COUNT(*) FROM audit WHERE kind = 'report.sign' AND user_name IN "
                              "('wang', 'li') AND new_value LIKE '%%1%'")
                   .arg(m_reportId),
               &count);
        QCOMPARE(count, 2);
        QFile stored(m_archive);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        QVERIFY(!bytes.contains(kPassword.toUtf8()) && !bytes.contains("li-pass"));

        const QString signedPdf = m_dir.filePath("signed.pdf");
        const CtlRun again =
            run({"report", "--archive", m_archive, "--report", m_reportId, "--pdf", signedPdf});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        const QStringList pages = pdfText(signedPdf).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(!pages.isEmpty());
        const QString page1 = pages.constFirst();
        for (const QString& shown : {QStringLiteral("签名"), QStringLiteral("编写"), QStringLiteral("王小明"),
                                     QStringLiteral("wang"), QStringLiteral("批准"), QStringLiteral("李四"),
                                     QStringLiteral("报告编号 ") + m_reportId})
            QVERIFY2(page1.contains(shown), qPrintable(shown + u'\n' + page1));
        QVERIFY(!pdfText(m_dir.filePath("unsigned.pdf")).contains(QStringLiteral("王小明")));
        QCOMPARE(run({"audit", "--archive", m_archive, "--verify"}).exitCode, 0);
    }

    // Wrong passwords in a row make the account wait, as after failed logins: a try within the wait is
    // refused with the time left and its password not checked, even the right one; the wait over, the right
    // password signs and ends the row.
    void wrongPasswordsInARowMakeTheSignerWait() {
        const QString failures = m_dir.filePath("loginfailures.set");
        QFile::remove(failures);
        const auto refusals = [&] {
            int n = -1;
            execOn(m_archive,
                   "SELECT COUNT(*) FROM audit WHERE kind = 'report.signRefused' AND user_name = 'li'", &n);
            return n;
        };
        const int before = refusals();
        const CtlRun wrong = sign(m_archive, "li", "Approved", "wrong");
        QVERIFY2(wrong.exitCode == 1 && wrong.err.contains(QStringLiteral("用户名或密码不对")),
                 qPrintable(wrong.err));
        for (int i = 0; i < 5; ++i) {
            const CtlRun soon = sign(m_archive, "li", "Approved", i == 4 ? "li-pass" : "wrong");
            QVERIFY2(soon.exitCode == 1 &&
                         soon.err.contains(QStringLiteral("账户“li”的密码刚输错过：请 1 秒后再签署")),
                     qPrintable(soon.err));
        }
        QCOMPARE(refusals(), before + 1); // the tries within the wait were not checked

        // Five failures in a row, the last 10 s ago: 16 s to wait, 6 s left. The last 20 s ago: over.
        const auto failedAgo = [&](int seconds) {
            const QString at = QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
            writeFile(failures, "\"li\",\"5," + at.toUtf8() + "\"\r\n");
        };
        failedAgo(10);
        const CtlRun waiting = sign(m_archive, "li", "Approved", "li-pass");
        QVERIFY2(waiting.exitCode == 1 && waiting.err.contains(QStringLiteral("请 6 秒后再签署")),
                 qPrintable(waiting.err));
        failedAgo(20);
        const CtlRun signedNow = sign(m_archive, "li", "Approved", "li-pass");
        QVERIFY2(signedNow.exitCode == 0, qPrintable(signedNow.err));
        QFile kept(failures);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(!kept.readAll().contains("\"li\""));
    }

    // A profile set from the command line leaves its "通道设置" entry: the channel's profile before, the new
    // one and the reason given.
    void profileChangesAreAudited() {
        const QString copy = m_dir.filePath("profiles.sqlite");
        QVERIFY(QFile::copy(m_archive, copy));
        for (const char* high : {"8", "6"}) {
            const CtlRun set =
                run({"profile", "--archive", copy, "--recorder", kRecorder, "--channel", "2", "--low", "2",
                     "--high", high, "--reason", QStringLiteral("冷库改为 2-%1 ℃").arg(high)});
            QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        }
        const CtlRun listed =
            run({"audit", "--archive", copy, "--kind", "profile.set", "--recorder", kRecorder, "--json"});
        QCOMPARE(listed.exitCode, 0);
        const QStringList lines = listed.lines();
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(lines.at(0).toUtf8()).object();
        const QJsonObject second = QJsonDocument::fromJson(lines.at(1).toUtf8()).object();
        QCOMPARE(first.value("old").toString(), QStringLiteral("通道 2：未设置"));
        QVERIFY2(first.value("new").toString().contains(QStringLiteral("下限 2，上限 8")),
                 qPrintable(listed.out));
        QCOMPARE(first.value("reason").toString(), QStringLiteral("冷库改为 2-8 ℃"));
        QCOMPARE(second.value("old").toString(), first.value("new").toString());
        QVERIFY2(second.value("new").toString().contains(QStringLiteral("下限 2，上限 6")),
                 qPrintable(listed.out));
    }

    // audit --pdf: the listed entries with their number, UTC and local time, user, event, old and new value
    // and reason, page n of m on every page, and the whole chain's state; a broken chain is still written,
    // shown and ends with 7.
    void auditEntriesGoIntoAPdf() {
        const QString copy = m_dir.filePath("audit-pdf.sqlite");
        QVERIFY(QFile::copy(m_archive, copy));
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        {
            Archive archive(ArchiveLocation::sqlite(copy));
            archive.setActor(QStringLiteral("审计员"));
            for (int i = 1; i <= 120; ++i) {
                const ArchiveAuditAppend added = archive.appendAudit(
                    {audit::kIntervalWrite, QStringLiteral("冷库二号"), QStringLiteral("旧值-%1").arg(i),
                     QStringLiteral("新值-%1").arg(i), QStringLiteral("原因-%1").arg(i)});
                QVERIFY2(added.ok, qPrintable(added.error));
            }
        }
        qputenv("TZ", zone);
        tzset();

        const QString pdf = m_dir.filePath("audit.pdf");
        const CtlRun made = run({"audit", "--archive", copy, "--recorder", "冷库二号", "--pdf", pdf});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const CtlRun listed = run({"audit", "--archive", copy, "--recorder", "冷库二号", "--json"});
        const QStringList lines = listed.lines();
        QCOMPARE(lines.size(), 120);
        const QString text = pdfText(pdf);
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(pages.size() > 1, qPrintable(text));
        // pdftotext may leave out the spaces between Chinese and digits.
        const auto shows = [](const QString& text, const QString& pattern) {
            return text.contains(QRegularExpression(pattern));
        };
        for (int p = 0; p < pages.size(); ++p)
            QVERIFY2(shows(pages[p], QStringLiteral("第 ?%1 ?页 ?共 ?%2 ?页").arg(p + 1).arg(pages.size())),
                     qPrintable(pages[p].right(300)));
        QVERIFY2(pages[0].contains(QStringLiteral("完整")) &&
                     pages[0].contains(QStringLiteral("记录仪“冷库二号”")),
                 qPrintable(pages[0]));
        for (const QString& line : lines) {
            const QJsonObject e = QJsonDocument::fromJson(line.toUtf8()).object();
            const QString utc = e.value("utc").toString().left(19).replace(u'T', u' ');
            const QString stored = e.value("local").toString();
            QVERIFY2(stored.endsWith(QStringLiteral("+08:00")), qPrintable(stored));
            const QString local = stored.left(19).replace(u'T', u' ') + QStringLiteral(" +08:00");
            for (const QString& shown : {utc, local, e.value("old").toString(), e.value("new").toString(),
                                         e.value("reason").toString(), QStringLiteral("审计员")})
                QVERIFY2(text.contains(shown), qPrintable(shown));
        }
        QVERIFY(text.contains(QStringLiteral("写记录间隔")) &&
                text.contains(QStringLiteral("interval.write")));
        QVERIFY(!text.contains(QStringLiteral("report.sign")));

        // An entry changed behind the program's back: the PDF says where the chain breaks.
        execOn(copy, "DROP TRIGGER IF EXISTS audit_no_update");
        execOn(copy, "UPDATE audit SET new_value = '新值-x' WHERE seq = 5");
        const CtlRun broken = run({"audit", "--archive", copy, "--pdf", pdf});
        QCOMPARE(broken.exitCode, 7);
        QVERIFY2(broken.err.contains(QStringLiteral("第5条")), qPrintable(broken.err));
        const QString brokenText = pdfText(pdf);
        QVERIFY2(shows(brokenText, QStringLiteral("：在第 ?5 ?条断开")), qPrintable(brokenText.left(2000)));
        QVERIFY(shows(brokenText, QStringLiteral("摘要链在第 ?5 ?条断开")));
    }

    // What the command line refuses before asking for a password.
    void refusedSignings_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("meaning") << QStringList{"--user", "wang", "--meaning", "同意"} << 2 << "--meaning";
        QTest::newRow("other full name")
            << QStringList{"--user", "wang", "--meaning", "编写", "--full-name", "王大明"} << 2 << "王小明";
        QTest::newRow("no full name")
            << QStringList{"--user", "zhao", "--meaning", "审核"} << 2 << "fullnames.set";
        QTest::newRow("second meaning")
            << QStringList{"--user", "wang", "--meaning", "reviewed"} << 2 << "已以“编写”签署";
        QTest::newRow("unknown report")
            << QStringList{"--user", "wang",     "--meaning",
                           "审核",   "--report", "00000000-0000-0000-0000-000000000000"}
            << 1 << "没有报告";
    }
    void refusedSignings() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        QStringList all{"sign", "--archive", m_archive};
        if (!arguments.contains("--report"))
            all << "--report" << m_reportId;
        const CtlRun r = run(all + arguments, kPassword.toUtf8() + '\n');
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    }

    // verify-report gives 0 on the archive as it is, 7 naming the change once one value of the report's
    // range was changed behind the program's back; such records are not signed, and a report made again
    // of them is a new one.
    void verifyReportSeesAChangedValue() {
        const QString pdf = m_dir.filePath("unsigned.pdf");
        const CtlRun whole = run({"verify-report", "--archive", m_archive, pdf});
        QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));
        QVERIFY2(whole.out.contains(m_reportId), qPrintable(whole.out));

        const QString changed = m_dir.filePath("changed.sqlite");
        QVERIFY(QFile::copy(m_archive, changed));
        execOn(changed, QStringLiteral("UPDATE records SET value0 = value0 + 1 WHERE time = %1")
                            .arg(kStart.addSecs(300).toSecsSinceEpoch()));
        const CtlRun tampered = run({"verify-report", "--archive", changed, pdf});
        QCOMPARE(tampered.exitCode, 7);
        QVERIFY2(tampered.out.contains(QStringLiteral("已被改动")), qPrintable(tampered.out));
        QCOMPARE(sign(changed, "wang", QStringLiteral("审核"), kPassword).exitCode, 7);
        // Made again over the changed records, it is another report, without the kept one's signatures.
        const CtlRun remade = run({"report", "--archive", changed, "--report", m_reportId, "--pdf",
                                   m_dir.filePath("x.pdf"), "--json"});
        QVERIFY2(remade.exitCode == 0, qPrintable(remade.err));
        QVERIFY2(remade.err.contains(QStringLiteral("另作新报告")), qPrintable(remade.err));
        QVERIFY(remade.json().value("id").toString() != m_reportId);
        QVERIFY(pdfText(m_dir.filePath("x.pdf")).contains(QStringLiteral("未签名")));

        // A report the archive never made, and a file that is no report.
        const QString other = m_dir.filePath("other.sqlite");
        QVERIFY(QFile::copy(m_archive, other));
        execOn(other, "DELETE FROM reports");
        QCOMPARE(run({"verify-report", "--archive", other, pdf}).exitCode, 7);
        writeFile(m_dir.filePath("not.pdf"), "%PDF-1.4\n");
        QCOMPARE(run({"verify-report", "--archive", m_archive, m_dir.filePath("not.pdf")}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(TstCtlSign)
#include "tst_ctlsign.moc"
