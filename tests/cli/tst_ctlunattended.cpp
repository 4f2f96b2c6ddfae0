// kt3650ctl as a timer runs it, with nobody watching: the files it writes, the archive it is given and what
// its result lines say, each against the simulator on a pty.
#include "tests/cli/ctlsite.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kt;

namespace {
// Runs statements on a SQLite file through a connection of the test's own.
void onSqlite(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(statement));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}
} // namespace

class TestCtlUnattended : public QObject {
    Q_OBJECT

private slots:
    void aDeviceNodeInPlaceOfTheCsvIsRefusedAndStays() {
        if (::geteuid() != 0)
            QSKIP("device nodes can only be made as root");
        START_SITE(site, {"--records", "20"});
        const QString node = site.path("null2");
        QCOMPARE(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const QString link = site.path("link.csv");
        QVERIFY(QFile::link(site.path("elsewhere.csv"), link));

        const CtlRun onNode = site.run({"download", "--csv", node});
        VERIFY_EXIT(onNode, 1);
        QVERIFY2(
            onNode.err.contains(
                QStringLiteral("无法写入 CSV 文件 %1：not a regular file (a character device)").arg(node)),
            qPrintable(describe(onNode)));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(node).constData(), &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));

        const CtlRun throughLink = site.run({"download", "--raw", link});
        VERIFY_EXIT(throughLink, 1);
        QVERIFY2(throughLink.err.contains(QStringLiteral("symbolic link")),
                 qPrintable(describe(throughLink)));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(!QFile::exists(site.path("elsewhere.csv")));
    }

    void aDashSendsTheCsvToStandardOutputAndTheResultsToStandardError() {
        START_SITE(site, {"--records", "12"});
        const CtlRun r = site.run({"download", "--csv", "-"});
        VERIFY_EXIT(r, 0);
        const QStringList rows = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 1 + 12);
        QCOMPARE(rows.first(), QStringLiteral("序号,时间,环境温度 (℃),环境湿度 (%RH)"));
        QVERIFY2(r.err.contains(QStringLiteral("条数：12")) &&
                     r.err.contains(QStringLiteral("CSV：标准输出")),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(site.path("-")));

        VERIFY_EXIT(site.run({"download", "--raw", site.path("raw.txt")}), 0);
        QFile raw(site.path("raw.txt"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const CtlRun json = site.run({"download", "--raw", "-", "--json"});
        VERIFY_EXIT(json, 0);
        QVERIFY(!json.out.isEmpty());
        QCOMPARE(json.out.toUtf8(), raw.readAll());
        QVERIFY2(json.err.contains(QStringLiteral("\"raw\":\"标准输出\"")), qPrintable(json.err));

        const CtlRun both = site.run({"download", "--raw", "-", "--csv", "-"});
        VERIFY_EXIT(both, 2);
    }

    void anArchiveWithANegativeSchemaVersionIsReportedAndTheCsvStillWritten() {
        START_SITE(site, {"--records", "10"});
        const QString archive = site.path("archive.sqlite");
        onSqlite(archive, {QStringLiteral("CREATE TABLE archive_schema(version INTEGER NOT NULL)"),
                           QStringLiteral("INSERT INTO archive_schema VALUES(-5)")});
        const CtlRun r = site.run({"download", "--archive", archive});
        VERIFY_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("结构版本“-5”无效")), qPrintable(describe(r)));
        const CtlRun exported = site.run(
            {"export", "--archive", archive, "--recorder", "COM1-2号站", "--csv", site.path("x.csv")});
        VERIFY_EXIT(exported, 1);
        QVERIFY2(exported.err.contains(QStringLiteral("结构版本“-5”无效")), qPrintable(describe(exported)));
    }

    void anArchiveWithATriggerIsRefusedNamingIt() {
        START_SITE(site, {"--records", "100"});
        const QString archive = site.path("archive.sqlite");
        const CtlRun first = site.run({"download", "--archive", archive});
        VERIFY_EXIT(first, 0);
        onSqlite(archive, {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM "
                                          "records WHERE time = NEW.time; END"),
                           QStringLiteral("DELETE FROM records")});
        const CtlRun r = site.run({"download", "--archive", archive});
        VERIFY_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("trigger wipe")), qPrintable(describe(r)));
        QVERIFY2(!r.out.contains(QStringLiteral("新增")), qPrintable(describe(r)));
    }
};

QTEST_GUILESS_MAIN(TestCtlUnattended)
#include "tst_ctlunattended.moc"
