// kt3650ctl as a timer runs it, with nobody watching: the files it writes, the archive it is given and what
// its result lines say, each against the simulator on a pty.
#include "tests/cli/ctlsite.h"

#include <QJsonArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kt;

namespace {
// Runs statements on a SQLite file through a connection of the test's own.
void onSqlite(const QString& path, const QStringList& statements) {
    {
        // The inner scope matters: the QSqlDatabase and QSqlQuery objects must be gone before
        // removeDatabase(), or Qt warns that the connection is still in use. The connection name
        // "setup" is free again afterwards, so a later call can add it anew.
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

// A download whose import failed for `reason`: exit 1 naming it, the records not stored, and the CSV of
// all ten records written.
void expectNotStoredButWritten(const Site& site, const CtlRun& r, const QString& reason) {
    VERIFY_EXIT(r, 1);
    // Both parts are required: the fixed prefix shows that the import failed, and `reason` that it
    // failed for the cause the test set up and not for another one.
    QVERIFY2(r.err.contains(QStringLiteral("未能存入档案：")) && r.err.contains(reason),
             qPrintable(describe(r)));
    QVERIFY2(r.out.contains(QStringLiteral("记录仪“COM1-2号站”：记录未存入")), qPrintable(describe(r)));
    // The header row plus ten records. The count is fixed here, so a caller has to start its
    // simulator with "--records 10" and write its CSV to kept.csv in the site's directory.
    QCOMPARE(csvRows(site.path("kept.csv")).size(), 1 + 10);
}
} // namespace

// Qt Test runs the private slots in turn. The class has no fields, so nothing passes from one test
// to the next: each slot starts a site of its own with the record count it needs, prepares files
// or archives there, runs the program and checks its exit code, output and files.
class TestCtlUnattended : public QObject {
    Q_OBJECT

private slots:
    // Checks that an output path which is not a regular file is refused, whether it is a device
    // node given to --csv or a symbolic link given to --raw, and that the refused object is left
    // as it was.
    void aDeviceNodeInPlaceOfTheCsvIsRefusedAndStays() {
        if (::geteuid() != 0)
            QSKIP("device nodes can only be made as root");
        START_SITE(site, {"--records", "20"});
        const QString node = site.path("null2");
        // Major 1, minor 3 is the null device on Linux. Writing to it would succeed and lose the
        // data, so the exit code of 1 has to come from a check of the file's type and not from a
        // failed write.
        QCOMPARE(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const QString link = site.path("link.csv");
        // The link's target is never created. If the program wrote through the link, elsewhere.csv
        // would appear, which the last check of this test would catch.
        QVERIFY(QFile::link(site.path("elsewhere.csv"), link));

        const CtlRun onNode = site.run({"download", "--csv", node});
        VERIFY_EXIT(onNode, 1);
        QVERIFY2(
            onNode.err.contains(
                QStringLiteral("无法写入 CSV 文件 %1：not a regular file (a character device)").arg(node)),
            qPrintable(describe(onNode)));
        struct stat info {};
        // lstat() looks at the node itself and does not follow a link. Had the program renamed a
        // finished file over the path, the node would now be a regular file and S_ISCHR would
        // fail.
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
        // Rows end in CRLF, so the split leaves an empty piece after the last one, which
        // SkipEmptyParts drops. Twelve records therefore give 13 rows with the header.
        const QStringList rows = r.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 1 + 12);
        QCOMPARE(rows.first(), QStringLiteral("序号,时间,环境温度 (℃),环境湿度 (%RH)"));
        QVERIFY2(r.err.contains(QStringLiteral("条数：12")) &&
                     r.err.contains(QStringLiteral("CSV：标准输出")),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(site.path("-")));

        // The raw data written to a file is the reference for the next run: the same download sent
        // to standard output must give the same bytes, with the JSON result on standard error so
        // that it does not mix with them.
        VERIFY_EXIT(site.run({"download", "--raw", site.path("raw.txt")}), 0);
        QFile raw(site.path("raw.txt"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const CtlRun json = site.run({"download", "--raw", "-", "--json"});
        VERIFY_EXIT(json, 0);
        QVERIFY(!json.out.isEmpty());
        QCOMPARE(json.out.toUtf8(), raw.readAll());
        QVERIFY2(json.err.contains(QStringLiteral("\"raw\":\"标准输出\"")), qPrintable(json.err));

        // Standard output can carry only one of the two files, so asking for both ends with exit
        // code 2, unlike the 1 that the failed downloads in these tests give.
        const CtlRun both = site.run({"download", "--raw", "-", "--csv", "-"});
        VERIFY_EXIT(both, 2);
    }

    void anArchiveWithANegativeSchemaVersionIsReportedAndTheCsvStillWritten() {
        START_SITE(site, {"--records", "10"});
        const QString archive = site.path("archive.sqlite");
        // The table and its single value are well formed, and only the number is out of range. The
        // download, which would write to the archive, and the export, which only reads it, must
        // both reject it with the same words.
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
        // The first download made the tables, so the trigger can be attached to records. It would
        // delete each row just inserted, and an import could then count rows that the archive does
        // not hold. Emptying the table gives the second download 100 records to add again; the
        // trigger fires on INSERT only, so this DELETE does not set it off.
        onSqlite(archive, {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM "
                                          "records WHERE time = NEW.time; END"),
                           QStringLiteral("DELETE FROM records")});
        const CtlRun r = site.run({"download", "--archive", archive});
        VERIFY_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("trigger wipe")), qPrintable(describe(r)));
        // The word checked here belongs to the result line of a successful import, so its absence
        // shows that no records were reported as added.
        QVERIFY2(!r.out.contains(QStringLiteral("新增")), qPrintable(describe(r)));
    }
    void aFileSizeLimitGivesAReasonAndLeavesWholeLines() {
        START_SITE(site, {"--records", "300"});
        // The shell's own file size limit, as a timer's unit or an operator's ulimit sets it: 4 blocks of 512
        // bytes, room for a few lines of page.txt and not for the CSV.
        QProcess process;
        // With "sh -c", the first argument after the script becomes $0, here the program, and the
        // rest become "$@", so paths with spaces stay whole. exec replaces the shell with the
        // program, which keeps the limit, and the exit status read below is the program's own.
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("ulimit -f 4; exec \"$0\" \"$@\""),
                       ctlExecutable(), QStringLiteral("download"), QStringLiteral("--dir"), site.dir.path(),
                       QStringLiteral("--csv"), site.path("out.csv")});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Writing past the limit raises SIGXFSZ, which kills a process by default. A normal exit
        // shows that the program outlived it and got the error "File too large" to report instead.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 1, qPrintable(err));
        QVERIFY2(
            err.contains(QStringLiteral("无法写入 CSV 文件 %1：File too large").arg(site.path("out.csv"))),
            qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("page.txt")), qPrintable(err));
        // The CSV is all or nothing: no cut-off file may stay under its name. page.txt, in
        // contrast, keeps the lines that fitted.
        QVERIFY(!QFile::exists(site.path("out.csv")));
        QFile page(site.path("page.txt"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray content = page.readAll();
        QVERIFY(!content.isEmpty());
        QVERIFY(content.size() <= 4 * 512);
        // Splitting at the newline leaves the carriage return on each line, so a whole line starts
        // with a quote and ends with a quote and "\r". A line cut off at byte 2048 would lack that
        // ending. The empty piece after the last newline is skipped.
        for (const QByteArray& line : content.split('\n')) {
            if (!line.isEmpty())
                QVERIFY2(line.startsWith('"') && line.endsWith("\"\r"), line.constData());
        }
        // The loop alone would accept a file cut between "\r" and "\n", since its last piece still
        // ends with a quote and "\r". This check rules that out.
        QVERIFY(content.endsWith("\"\r\n"));
    }

    void placeholdersInARecorderNameStayAsTheyAre() {
        START_SITE(site, {"--records", "30"});
        // QString::arg() replaces the lowest numbered marker it finds. If the name were filled in
        // first and the counts in later calls, the count 30 would land on the %1 inside the name.
        // The expected line has the name untouched and the counts 30, 0 and 0 in their own places.
        const CtlRun r =
            site.run({"download", "--archive", site.path("a.sqlite"), "--recorder", "%1%2%3%4%5"});
        VERIFY_EXIT(r, 0);
        QVERIFY2(r.out.contains(QStringLiteral("记录仪“%1%2%3%4%5”：新增 30 条，已有 0 条，时间无效 0 条")),
                 qPrintable(r.out));
    }

    void aFailedImportSaysTheRecordsWereNotStored() {
        START_SITE(site, {"--records", "10"});
        const QString archive = site.path("archive.sqlite");
        // An archive of the newest schema whose records table lost its columns behind the program's back.
        VERIFY_EXIT(site.run({"download", "--archive", archive}), 0);
        // The table is made again and not just dropped, so the import meets a records table of the
        // right name but with the wrong columns. The rest of the archive stays as the first
        // download left it.
        onSqlite(archive, {QStringLiteral("DROP TABLE records"),
                           QStringLiteral("CREATE TABLE records(recorder, utc, time, x)")});
        const CtlRun r = site.run({"download", "--archive", archive, "--csv", site.path("kept.csv")});
        VERIFY_EXIT(r, 1);
        QVERIFY2(r.out.contains(QStringLiteral("记录仪“COM1-2号站”：记录未存入")), qPrintable(describe(r)));
        QVERIFY2(r.err.contains(QStringLiteral("未能存入档案：")), qPrintable(describe(r)));
        // The records that could not be stored are still in the CSV that was asked for.
        QCOMPARE(csvRows(site.path("kept.csv")).size(), 1 + 10);
        QVERIFY2(!r.out.contains(QStringLiteral("新增")), qPrintable(describe(r)));
        const CtlRun json = site.run({"download", "--archive", archive, "--json"});
        VERIFY_EXIT(json, 1);
        // The default of true makes a missing "stored" key fail the comparison, so only an
        // explicit false passes. "added" must be absent, not 0, so that a failed import cannot be
        // read as one that found nothing new.
        QCOMPARE(json.json().value("stored").toBool(true), false);
        QVERIFY(!json.json().contains("added"));
    }

    // Another program holds the archive's write lock: the import gives up after the wait archive.set gives
    // (one second here) with the database's reason, and the CSV asked for is written all the same.
    void aLockedSqliteArchiveIsReportedAndTheCsvStillWritten() {
        START_SITE(site, {"--records", "10"});
        QVERIFY(site.write("archive.set", "\"lockWait\",1\r\n"));
        // This run creates the archive while nobody holds a lock, so the locked run below meets a
        // finished database and fails only because of the lock.
        VERIFY_EXIT(site.run({"download", "--archive-set"}), 0);
        // Declared outside the block so that the result outlives the connection, whose handles
        // must be destroyed before removeDatabase().
        CtlRun r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(site.path("archive.sqlite"));
            QVERIFY(db.open());
            QSqlQuery writer(db);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, whereas a plain BEGIN takes none
            // until the first statement needs it. The lock has to be held for the whole run, so
            // the ROLLBACK comes only after site.run() has returned.
            QVERIFY(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
            r = site.run({"download", "--archive-set", "--csv", site.path("kept.csv")});
            writer.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        expectNotStoredButWritten(site, r, QStringLiteral("database is locked"));
    }

    // The same with a PostgreSQL archive whose records table another session has locked.
    void aLockedPostgresTableIsReportedAndTheCsvStillWritten() {
        START_POSTGRES(server);
        START_SITE(site, {"--records", "10"});
        QVERIFY(site.write("archive.set", postgresArchiveSet(server, "\"lockWait\",1\r\n")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The PostgreSQL client library takes the password from PGPASSWORD. Both runs of the
        // program need this environment, while the test's own connection below sets its password
        // directly.
        environment.insert("PGPASSWORD", PostgresServer::kPassword);
        VERIFY_EXIT(site.run({"download", "--archive-set"}, 60000, environment), 0);
        CtlRun r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("locker"));
            // A host name that is an absolute path means a directory of Unix sockets to the
            // PostgreSQL client library. The port is still needed, as it is part of the socket's
            // file name.
            db.setHostName(server.socketDir());
            db.setPort(PostgresServer::kPort);
            db.setDatabaseName(PostgresServer::kDatabase);
            db.setUserName(PostgresServer::kUser);
            db.setPassword(PostgresServer::kPassword);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery locker(db);
            // LOCK TABLE works only inside a transaction, and the lock lasts until that
            // transaction ends, so the program has to run between this BEGIN and the ROLLBACK.
            QVERIFY(locker.exec(QStringLiteral("BEGIN")));
            // This mode conflicts with the lock an INSERT takes but not with the one a SELECT
            // takes. The program can still read the table, and it is the storing of records that
            // waits until the timeout ends it.
            QVERIFY(locker.exec(QStringLiteral("LOCK TABLE records IN SHARE ROW EXCLUSIVE MODE")));
            r = site.run({"download", "--archive-set", "--csv", site.path("kept.csv")}, 60000, environment);
            locker.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        expectNotStoredButWritten(site, r, QStringLiteral("lock timeout"));
    }

    void aBlockThatDidNotComeIsNotCountedAsRead() {
        START_SITE(site, {"--records", "40"}); // 480 bytes: three blocks of 200
        // The blocks start at addresses 0, 200 and 400, the last one holding the remaining 80
        // bytes. The fault sits at the start of the third, so two blocks arrive and the third gets
        // no answer.
        QVERIFY(site.sim.command("faultat 400 99 silent"));
        const CtlRun r = site.run({"download"});
        VERIFY_EXIT(r, 5);
        // The second line of output must count the blocks that arrived, 2 of 3, and not those
        // asked for. value(1) gives an empty string when there are too few lines, so the check
        // fails without an out-of-range access.
        QVERIFY2(r.lines().value(1).startsWith(QStringLiteral("读取：2/3 块，")), qPrintable(r.out));
        QVERIFY2(r.err.contains(QStringLiteral("第 3 块（地址 400）")), qPrintable(r.err));
    }

    void unreadableRecorderNamesAreWarnedAbout() {
        START_SITE(site, {"--records", "8"});
        // The first line has no name and the second has text where a number belongs, which makes
        // the two unreadable lines of the warning. The third is well formed but names station 3,
        // so the recorder at station 2 keeps its default name.
        QVERIFY(site.write("recorders.set", "1,2\r\nCOM1,2,\"冷库\"\r\n1,3,\"冷库三号\"\r\n"));
        const CtlRun r = site.run({"download", "--archive", site.path("a.sqlite")});
        VERIFY_EXIT(r, 0);
        QVERIFY2(r.err.contains(
                     QStringLiteral("记录仪名称文件 %1 有 2 行无法读取").arg(site.path("recorders.set"))),
                 qPrintable(describe(r)));
        QVERIFY2(r.out.contains(QStringLiteral("记录仪“COM1-2号站”：新增 8 条")), qPrintable(describe(r)));

        // The same archive is used again with a valid name for station 2. All 8 records count as
        // new although the archive holds the same ones under the default name, because records are
        // matched within one recorder name.
        QVERIFY(site.write("recorders.set", "1,2,\"冷库二号\"\r\n"));
        const CtlRun named = site.run({"download", "--archive", site.path("a.sqlite")});
        VERIFY_EXIT(named, 0);
        QVERIFY2(!named.err.contains(QStringLiteral("记录仪名称文件")), qPrintable(describe(named)));
        QVERIFY2(named.out.contains(QStringLiteral("记录仪“冷库二号”：新增 8 条")),
                 qPrintable(describe(named)));
    }

    void theChannelTypesAreReadAlsoWhenTheStationIsGiven() {
        // ModSet.set names channel 1 环境湿度 and channel 2 环境温度, and a station the recorder is not.
        START_SITE(site, {"--records", "6"}, "2,1,9\r\n");
        const QString archive = site.path("a.sqlite");
        // The given station 2 replaces the 9 in ModSet.set, but the file's type codes must still
        // be used: 2 then 1, which puts humidity before temperature in the header.
        const CtlRun r =
            site.run({"download", "--station", "2", "--archive", archive, "--csv", site.path("d.csv")});
        VERIFY_EXIT(r, 0);
        const QString swapped = QStringLiteral("序号,时间,环境湿度 (%RH),环境温度 (℃)");
        QCOMPARE(csvRows(site.path("d.csv")).value(0), swapped);
        // The archive keeps the type codes too: its export names the channels the same way.
        VERIFY_EXIT(site.run({"export", "--archive", archive, "--recorder", "COM1-2号站", "--csv",
                              site.path("e.csv")}),
                    0);
        QCOMPARE(csvRows(site.path("e.csv")).value(0), swapped);

        // Types given on the command line win over the file: "1,2" brings temperature back to the
        // first channel. ModSet.set must then not be mentioned on standard error.
        const CtlRun typed =
            site.run({"download", "--station", "2", "--types", "1,2", "--csv", site.path("t.csv")});
        VERIFY_EXIT(typed, 0);
        QCOMPARE(csvRows(site.path("t.csv")).value(0),
                 QStringLiteral("序号,时间,环境温度 (℃),环境湿度 (%RH)"));
        QVERIFY2(!typed.err.contains(QStringLiteral("ModSet.set")), qPrintable(describe(typed)));
    }

    // Only the commands that store records make an archive: every other one, on a mistyped path, says
    // there is none and leaves none behind.
    void aCommandThatReadsAnArchiveNeedsTheFileAndTheRecorder() {
        START_SITE(site, {"--records", "5"});
        const QString missing = site.path("mistyped.sqlite");
        const QStringList recorder{"--recorder", "COM1-2号站"};
        // Each command comes with the other arguments it needs, so the missing archive is what
        // makes it fail. The audit commands take no recorder.
        const QList<QStringList> readers{
            QStringList{"export", "--csv", site.path("x.csv")} + recorder,
            QStringList{"analyse"} + recorder,
            QStringList{"report", "--pdf", site.path("x.pdf")} + recorder,
            {"audit"},
            {"audit", "--verify"},
            {"audit", "--pdf", site.path("x.pdf")},
            QStringList{"profile", "--channel", "1"} + recorder,
            QStringList{"profile", "--channel", "1", "--high", "8"} + recorder,
        };
        for (const QStringList& command : readers) {
            const CtlRun noFile = site.run(command + QStringList{"--archive", missing});
            QVERIFY2(
                noFile.finished && noFile.exitCode == 1 &&
                    noFile.err.contains(QStringLiteral("档案 %1：打开失败：档案文件不存在").arg(missing)),
                qPrintable(command.join(u' ') + u'\n' + describe(noFile)));
            // SQLite creates a missing file when it opens one for writing, so a mistyped path
            // could easily leave an empty database behind. This is checked after each command, so
            // the message names the one that did it.
            QVERIFY2(!QFile::exists(missing), qPrintable(command.join(u' ')));
        }
        QVERIFY(!QFile::exists(site.path("x.csv")));
        QVERIFY(!QFile::exists(site.path("x.pdf")));

        const QString archive = site.path("archive.sqlite");
        // The same five records are stored under two names, the default one and "Tank B", so that
        // the error for an unknown recorder has two names to list.
        VERIFY_EXIT(site.run({"download", "--archive", archive}), 0);
        VERIFY_EXIT(site.run({"download", "--archive", archive, "--recorder", "Tank B"}), 0);
        const CtlRun unknown =
            site.run({"export", "--archive", archive, "--recorder", "nosuch", "--csv", site.path("x.csv")});
        VERIFY_EXIT(unknown, 1);
        QVERIFY2(unknown.err.contains(QStringLiteral("没有记录仪“nosuch”；其中的记录仪：COM1-2号站、Tank B")),
                 qPrintable(unknown.err));
        QVERIFY(!QFile::exists(site.path("x.csv")));
        for (const QStringList& command :
             {QStringList{"analyse"}, QStringList{"profile", "--channel", "1", "--high", "8"}}) {
            const CtlRun refused =
                site.run(command + QStringList{"--archive", archive, "--recorder", "nosuch"});
            VERIFY_EXIT(refused, 1);
            QVERIFY2(refused.err.contains(QStringLiteral("没有记录仪“nosuch”")), qPrintable(refused.err));
        }
        // A known recorder without profiles is no error: the exit code is 0 and the list is empty,
        // unlike the unknown recorder above, which gives 1.
        const CtlRun profiles =
            site.run({"profile", "--archive", archive, "--recorder", "Tank B", "--channel", "1", "--json"});
        VERIFY_EXIT(profiles, 0);
        QCOMPARE(profiles.json().value("profiles").toArray().size(), 0);
    }
};

// The guiless main creates a QCoreApplication, which the SQL drivers and the process handling can
// rely on, and needs no display.
QTEST_GUILESS_MAIN(TestCtlUnattended)
#include "tst_ctlunattended.moc"
