// The PostgreSQL archive on a server the test starts itself: the same import contract as SQLite, two
// processes importing overlapping downloads at once, and a server that refuses or drops the connection.
#include "archive/archive.h"
#include "archive/reportentries.h"
#include "tests/archive/archiveinstants.h"
#include "tests/archive/archiveprofiles.h"
#include "tests/archive/archivetables.h"
#include "tests/archive/postgresserver.h"
#include "tests/archive/toolprocess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace kt;

namespace {
// The name mixes ASCII with a Chinese character, so each test that uses it also sends non-Latin
// text through the server's columns and back. kMay is 08:30 on the recorder's own clock, in
// seconds; the migration test at the end shows that the true instant lies eight hours earlier for
// a clock at UTC+8.
const QString kRecorder = QStringLiteral("COM1-2号站");
const std::int64_t kMay = recorderTime(2024, 5, 17, 8, 30);

// One server serves the whole suite, and its database outlives each test. SetUp empties only some
// of the tables, so a test that adds triggers, renames tables or switches triggers off has to undo
// that itself, or the next SetUp meets it when it opens the archive.
class PostgresArchive : public ::testing::Test {
protected:
    // Static because SetUpTestSuite and TearDownTestSuite are static and run once around all the
    // tests, while a new fixture object is made for each test.
    static inline std::unique_ptr<PostgresServer> server;

    static void SetUpTestSuite() {
        server = std::make_unique<PostgresServer>();
        // A failed start is only reported here. SetUp decides for each test whether it means a
        // skip or a failure.
        if (!server->start())
            std::fprintf(stderr, "PostgreSQL tests skipped: %s\n", qPrintable(server->why()));
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        // Only missing PostgreSQL binaries skip a test. If they are there and the server still
        // gave a reason for not running, the assertion below fails, so a broken start is not
        // passed off as a skip.
        if (server->binariesMissing())
            GTEST_SKIP() << server->why().toStdString();
        ASSERT_TRUE(server->why().isEmpty()) << server->why().toStdString();
        // Every test starts from an empty database.
        Archive archive(location());
        // Opening makes the archive's tables in a new database, so it has to come before the
        // TRUNCATE, which names tables that must exist.
        QString error;
        ASSERT_TRUE(archive.open(&error)) << error.toStdString();
        archive.close();
        // The audit trail, the reports and the signatures are not emptied and carry over from test
        // to test; the audit's triggers refuse a TRUNCATE anyway. Tests that read those tables
        // therefore clear them first or count from the end.
        withServer(
            [](QSqlQuery& q) { q.exec(QStringLiteral("TRUNCATE records, profiles, clock_settings")); });
    }

    // archive.set naming the test's server.
    static ArchiveSettings settings() {
        // The password is not part of the settings; location() hands it over separately.
        ArchiveSettings s;
        s.backend = ArchiveSettings::Backend::PostgreSql;
        // The host is a directory: the PostgreSQL client then connects through a Unix socket in
        // that directory, and the port only selects the socket file's name.
        s.host = server->socketDir();
        s.port = PostgresServer::kPort;
        s.database = QString::fromLatin1(PostgresServer::kDatabase);
        s.user = QString::fromLatin1(PostgresServer::kUser);
        return s;
    }
    // The password is a parameter so that one test can pass a wrong one with everything else
    // unchanged. The short connect timeout keeps a connection that gets no answer from holding up
    // the run.
    static ArchiveLocation
    location(const QString& password = QString::fromLatin1(PostgresServer::kPassword)) {
        ArchiveLocation l = ArchiveLocation::fromSettings(settings(), {}, password);
        l.connectTimeoutSeconds = 3;
        return l;
    }

    // A connection of the test's own, beside the archive's.
    static void withServer(const std::function<void(QSqlQuery&)>& work) {
        {
            // The inner block matters: the database handle and the query must be gone before
            // removeDatabase, or Qt warns that the connection is still in use. The connection name
            // is fixed, and adding a connection under a name already taken replaces the old one,
            // so work must not call withServer or stored() itself.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
            const ArchiveLocation l = location();
            db.setHostName(l.host);
            db.setPort(l.port);
            db.setDatabaseName(l.database);
            db.setUserName(l.user);
            db.setPassword(l.password);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            // An ASSERT inside work leaves only the lambda; the test that called withServer runs
            // on after it.
            work(query);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    }

    // Counts over a connection of its own, so it sees only what the archive has committed. It
    // returns -1 if the query fails, which matches no expected count. Comparing all rows with
    // distinct times finds duplicates only while the table holds a single recorder, since two
    // recorders may share a time.
    static std::int64_t stored() {
        std::int64_t n = -1;
        withServer([&](QSqlQuery& q) {
            if (q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT time) FROM records")) && q.next()) {
                EXPECT_EQ(q.value(0).toLongLong(), q.value(1).toLongLong()) << "a record is stored twice";
                n = q.value(0).toLongLong();
            }
        });
        return n;
    }
};

// Ten rows with the last one's time removed give 9 added and 1 unreadable. The second table has
// rows 0 to 11: rows 0 to 8 are present already, and 9, 10 and 11 are new, row 9 because its first
// copy had no time to be stored under.
TEST_F(PostgresArchive, ImportsSkipsAndReadsBackLikeTheFile) {
    Archive archive(location());
    RecordTable table = makeTable(10, kMay, 60, {5, 11});
    table.times[9] = RecordTable::kNoTime;
    table.values[1][0] = std::nan("");
    const ArchiveImport first = archive.import(kRecorder, table);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.added, 9);
    EXPECT_EQ(first.unreadable, 1);
    const ArchiveImport again = archive.import(kRecorder, makeTable(12, kMay, 60, {5, 11}));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.added, 3);
    EXPECT_EQ(again.present, 9);

    // Both ends of a range belong to it: kMay to kMay + 60 gives two rows at one-minute steps, and
    // kMay to kMay + 660 counts all twelve. The NaN comes back as NaN, so a missing value is not
    // turned into a number, and the second import has not replaced the first one's record.
    const ArchiveRange range = archive.range(kRecorder, kMay, kMay + 60);
    ASSERT_TRUE(range.ok) << range.error.toStdString();
    EXPECT_EQ(range.table.channelTypes, (QVector<int>{5, 11}));
    ASSERT_EQ(range.table.rowCount(), 2);
    EXPECT_DOUBLE_EQ(range.table.values[0][0], table.values[0][0]);
    EXPECT_TRUE(std::isnan(range.table.values[1][0]));
    EXPECT_EQ(archive.count(kRecorder, kMay, kMay + 11 * 60).count, 12);
}

TEST_F(PostgresArchive, KeepsProfilesWithTheirHistory) {
    Archive archive(location());
    expectProfilesKeptWithTheirHistory(archive);
}

// The trigger would empty the table after every insert, so an import could seem to succeed and
// keep nothing. It is created before the archive connects, because the check belongs to opening;
// import() opens the connection itself here.
TEST_F(PostgresArchive, ATriggerOnTheRecordsIsRefusedOnOpeningNamingIt) {
    withServer([](QSqlQuery& q) {
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE FUNCTION wipe() RETURNS trigger LANGUAGE plpgsql AS "
                                          "$$BEGIN DELETE FROM records; RETURN NULL; END$$")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON records "
                                          "FOR EACH STATEMENT EXECUTE FUNCTION wipe()")));
    });
    Archive archive(location());
    const ArchiveImport result = archive.import(kRecorder, makeTable(100, kMay));
    // Dropped before the results are judged, and in this order: PostgreSQL will not drop a
    // function that a trigger still uses. Left in place, the trigger would make the next test's
    // SetUp fail on opening.
    withServer([](QSqlQuery& q) {
        q.exec(QStringLiteral("DROP TRIGGER wipe ON records"));
        q.exec(QStringLiteral("DROP FUNCTION wipe()"));
    });
    EXPECT_FALSE(result.ok);
    // The message is what proves the refusal. A count of 0 alone would also follow from an import
    // that ran and was then wiped by the trigger.
    EXPECT_TRUE(result.error.contains(QStringLiteral("trigger wipe"))) << result.error.toStdString();
    EXPECT_EQ(stored(), 0);
}

// Beyond the records: a trigger or rule on any table of the program (the channel settings, the register,
// the reports) is refused too, and the audit's own triggers are not.
TEST_F(PostgresArchive, ForeignTriggersAndRulesOnEveryProgramTableAreRefused) {
    // One foreign object per case: the statement that makes it, the one that removes it, and the
    // words the error must contain.
    struct Case {
        const char* create;
        const char* drop;
        const char* named;
    };
    // Each of these loses data without an error: a BEFORE ROW trigger that returns NULL makes
    // PostgreSQL skip the row, and a rule DO INSTEAD NOTHING discards the insert.
    const Case cases[] = {
        {"CREATE TRIGGER keep_old BEFORE INSERT ON profiles FOR EACH ROW EXECUTE FUNCTION skip_row()",
         "DROP TRIGGER keep_old ON profiles", "trigger keep_old"},
        {"CREATE RULE no_register AS ON INSERT TO recorder_register DO INSTEAD NOTHING",
         "DROP RULE no_register ON recorder_register", "rule no_register"},
        {"CREATE TRIGGER hide_reports BEFORE INSERT ON reports FOR EACH ROW EXECUTE FUNCTION skip_row()",
         "DROP TRIGGER hide_reports ON reports", "trigger hide_reports"},
    };
    withServer([](QSqlQuery& q) {
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE FUNCTION skip_row() RETURNS trigger LANGUAGE plpgsql AS "
                                          "$$BEGIN RETURN NULL; END$$")));
    });
    for (const Case& c : cases) {
        withServer([&](QSqlQuery& q) { ASSERT_TRUE(q.exec(QString::fromLatin1(c.create))) << c.create; });
        Archive archive(location());
        QString error;
        const bool opened = archive.open(&error);
        archive.close();
        // Removed before the next case, so that each error can only name the object of its own
        // round.
        withServer([&](QSqlQuery& q) { q.exec(QString::fromLatin1(c.drop)); });
        EXPECT_FALSE(opened) << c.create;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.named))) << error.toStdString();
    }
    withServer([](QSqlQuery& q) { q.exec(QStringLiteral("DROP FUNCTION skip_row()")); });
    // The counter-check: with the foreign objects gone, only the program's own triggers are left
    // and opening must succeed. A check that refused every trigger would fail here.
    Archive archive(location());
    QString error;
    EXPECT_TRUE(archive.open(&error)) << "the program's own audit triggers: " << error.toStdString();
}

// A lock that keeps writers out ends an import; one that keeps readers out too (ACCESS EXCLUSIVE, as
// VACUUM FULL or ALTER TABLE take) ends a range read as well. Either way the reason is the lock's.
TEST_F(PostgresArchive, ATableLockedByAnotherSessionEndsTheImportWithAReason) {
    ArchiveLocation l = location();
    l.lockTimeoutMs = 300;
    Archive archive(l);
    // Stores one record before any lock is taken, so the reads below have something in their
    // range; the import also opens the archive while the table is still free.
    ASSERT_TRUE(archive.import(kRecorder, makeTable(1, kMay - 60)).ok);
    // Inserting takes a ROW EXCLUSIVE lock, which conflicts with both modes. A plain SELECT takes
    // ACCESS SHARE, which conflicts only with ACCESS EXCLUSIVE, so the read is expected to succeed
    // in the first round and fail in the second.
    for (const char* mode : {"SHARE ROW EXCLUSIVE", "ACCESS EXCLUSIVE"}) {
        SCOPED_TRACE(mode);
        ArchiveImport locked;
        ArchiveRange read;
        withServer([&](QSqlQuery& q) {
            // LOCK TABLE holds only within a transaction. The archive is called inside the lambda,
            // on the same thread, so the lock cannot be released until both calls have returned:
            // they have to end by their own timeout.
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
            ASSERT_TRUE(q.exec(QStringLiteral("LOCK TABLE records IN %1 MODE").arg(QLatin1String(mode))));
            locked = archive.import(kRecorder, makeTable(30, kMay));
            read = archive.range(kRecorder, kMay - 60, kMay);
            q.exec(QStringLiteral("ROLLBACK"));
        });
        EXPECT_FALSE(locked.ok);
        EXPECT_TRUE(locked.error.contains(QStringLiteral("lock timeout"))) << locked.error.toStdString();
        if (QLatin1String(mode) == QLatin1String("ACCESS EXCLUSIVE")) {
            EXPECT_FALSE(read.ok);
            EXPECT_TRUE(read.error.contains(QStringLiteral("lock timeout"))) << read.error.toStdString();
        } else {
            EXPECT_TRUE(read.ok) << read.error.toStdString();
        }
    }
    // The lock gone, the next import goes through on a new connection.
    const ArchiveImport later = archive.import(kRecorder, makeTable(30, kMay));
    ASSERT_TRUE(later.ok) << later.error.toStdString();
    // All 30 are new, which also shows that the two imports that timed out left no records behind;
    // otherwise some would count as present.
    EXPECT_EQ(later.added, 30);
}

// Opened by a command that only reads, a database without the archive's schema is no archive: none is
// made in it. (The schema's table is moved aside for the test, and back for the next.)
TEST_F(PostgresArchive, AReaderMakesNoArchiveInADatabaseWithoutOne) {
    withServer([](QSqlQuery& q) {
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE archive_schema RENAME TO archive_schema_aside")));
    });
    ArchiveLocation l = location();
    // With creation refused, verifyAudit() has to open the database without making the schema and
    // report that there is no archive in it.
    l.creation = ArchiveLocation::Creation::Refused;
    Archive reader(l);
    const ArchiveAuditCheck check = reader.verifyAudit();
    reader.close();
    // Starts as true so that a query that fails before setting it fails the test as well.
    bool made = true;
    withServer([&](QSqlQuery& q) {
        // to_regclass gives NULL for a name that does not exist instead of raising an error.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT to_regclass('archive_schema') IS NOT NULL")) && q.next());
        made = q.value(0).toBool();
        q.finish();
        // The table can only take its name back if the archive has not made a new one under it.
        if (!made) {
            ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE archive_schema_aside RENAME TO archive_schema")));
        }
    });
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.error.contains(QStringLiteral("其中没有档案"))) << check.error.toStdString();
    EXPECT_FALSE(made);
}

// As the window and the tool open the server's archive (from archive.set): a statement waits ten seconds for
// another session's lock, or what archive.set chose, and none runs over five minutes; read back from the
// archive's own session.
TEST_F(PostgresArchive, WaitsTenSecondsForAnotherSessionsLockAndFiveMinutesForAStatement) {
    ArchiveSettings chosen = settings();
    // Each pair holds the seconds chosen and the text PostgreSQL reports for them; it shows a time
    // in its largest whole unit, so 10 seconds read "10s" and the statement limit "5min". The
    // location comes straight from fromSettings, without the changes location() makes.
    for (const auto& [seconds, lockTimeout] : {std::pair{10, "10s"}, std::pair{3, "3s"}}) {
        chosen.lockWaitSeconds = seconds;
        Archive archive(
            ArchiveLocation::fromSettings(chosen, {}, QString::fromLatin1(PostgresServer::kPassword)));
        QString error;
        ASSERT_TRUE(archive.open(&error)) << error.toStdString();
        // These settings belong to a session, so a connection of the test's own would show its own
        // values. The archive's connection is found by its name prefix instead, and there must be
        // exactly one: the previous round's archive is destroyed at the end of its round.
        QStringList names = QSqlDatabase::connectionNames();
        names.removeIf([](const QString& name) { return !name.startsWith(QStringLiteral("kt_archive_")); });
        ASSERT_EQ(names.size(), 1);
        // The false asks Qt not to open the connection if it is closed, so the query can only run
        // on the session the archive opened.
        QSqlQuery query(QSqlDatabase::database(names.constFirst(), false));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT current_setting('lock_timeout'), "
                                              "current_setting('statement_timeout')")) &&
                    query.next());
        EXPECT_EQ(query.value(0).toString(), QString::fromLatin1(lockTimeout));
        EXPECT_EQ(query.value(1).toString(), QStringLiteral("5min"));
    }
}

TEST_F(PostgresArchive, TwoProcessesImportingOverlappingDownloadsStoreEveryRecordOnce) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the child processes through the environment, the rest of the location
    // through the arguments.
    env.insert(QStringLiteral("KT_ARCHIVE_PASSWORD"), QString::fromLatin1(PostgresServer::kPassword));
    const ArchiveLocation l = location();
    const auto arguments = [&](int count, std::int64_t first) {
        return QStringList{QStringLiteral("pgimport"),
                           l.host,
                           QString::number(l.port),
                           l.database,
                           l.user,
                           QString::number(count),
                           QString::number(first)};
    };
    // 0..5465 and 3000..8465: 2,466 records in common.
    QProcess a;
    QProcess b;
    for (QProcess* p : {&a, &b})
        p->setProcessEnvironment(env);
    a.start(archiveToolPath(), arguments(5466, kMay));
    b.start(archiveToolPath(), arguments(5466, kMay + 3000 * 60));
    // Both processes must have reported in before either is told to go, so that a difference in
    // their start-up time does not make one finish before the other begins.
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForReadyRead(30000));
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("started")) << p->readAll().toStdString();
    }
    a.write("go\n");
    b.write("go\n");
    int added = 0;
    int present = 0;
    // Each answers "ok", the number added and the number present. Which process stores the shared
    // records depends on timing, so only the sums are fixed: 2 × 5466 = 10932 rows offered, 8466
    // stored once and 2466 found present. value() gives an empty field for a missing one, so a
    // short answer fails a comparison instead of reading past the list.
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QList<QByteArray> fields = p->readAll().trimmed().split(' ');
        ASSERT_EQ(fields.value(0), QByteArray("ok")) << fields.join(' ').toStdString();
        added += fields.value(1).toInt();
        present += fields.value(2).toInt();
    }
    EXPECT_EQ(added, 8466);
    EXPECT_EQ(present, 2466);
    EXPECT_EQ(stored(), 8466);
}

// The error has to carry both the archive's name and the server's own mention of the password.
// stored() connects with the right password, so it can still confirm that nothing was written.
TEST_F(PostgresArchive, AWrongPasswordIsRefusedWithAReasonNamingTheArchive) {
    Archive archive(location(QStringLiteral("not-the-password")));
    const ArchiveImport result = archive.import(kRecorder, makeTable(5, kMay));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(archive.name())) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("password"))) << result.error.toStdString();
    EXPECT_EQ(stored(), 0);
}

// Here the connection itself fails, before any login, and the error must still name the archive.
TEST_F(PostgresArchive, AServerThatIsNotThereRefusesWithAReason) {
    ArchiveLocation l = location();
    l.port = PostgresServer::kPort + 1; // no socket of that number in the folder
    Archive archive(l);
    const ArchiveImport result = archive.import(kRecorder, makeTable(5, kMay));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(archive.name())) << result.error.toStdString();
}

TEST_F(PostgresArchive, ADroppedConnectionFailsThatImportWholeAndTheNextOneReconnects) {
    Archive archive(location());
    ASSERT_TRUE(archive.import(kRecorder, makeTable(10, kMay)).ok);
    // The server ends the archive's session (as after a restart or a network cut).
    withServer([](QSqlQuery& q) {
        // Ends every other session on this database; leaving out pg_backend_pid() keeps the query
        // from ending its own.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE pid <> pg_backend_pid() AND datname = current_database()")));
    });
    // The lost connection comes to light during this import, which fails instead of reconnecting
    // and retrying unseen. Its rows start an hour after the first ten, which cover nine minutes,
    // so none overlap: the count stays at 10 now and reaches 20 after the next import.
    const ArchiveImport dropped = archive.import(kRecorder, makeTable(10, kMay + 3600));
    EXPECT_FALSE(dropped.ok);
    EXPECT_TRUE(dropped.error.contains(archive.name())) << dropped.error.toStdString();
    EXPECT_EQ(stored(), 10);

    const ArchiveImport next = archive.import(kRecorder, makeTable(10, kMay + 3600));
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_EQ(next.added, 10);
    EXPECT_EQ(stored(), 20);
}

// The trail of a shared database: the triggers refuse changes; with them dropped (the database's owner can),
// a changed and a deleted entry in the middle break the chain there.
// Reports, their signatures and profile changes on the server: each kept with its audit entry in one
// transaction, a signature refused for a report the archive does not hold or for other records.
TEST_F(PostgresArchive, KeepsReportsSignaturesAndProfileChangesWithTheirEntries) {
    // SetUp leaves these two tables alone, and the report id below is fixed.
    withServer([](QSqlQuery& q) { ASSERT_TRUE(q.exec(QStringLiteral("TRUNCATE reports, signatures"))); });
    Archive archive(location());
    archive.setActor(QStringLiteral("wang"));
    const QString digest(64, u'a');
    // Each digest is a different repeated letter, so the checks further down show that none was
    // stored in another's field. The 11 records fit kMay to kMay + 600 at one-minute steps, both
    // ends counted.
    const ReportRow row{QStringLiteral("3f1c2a4e-0000-4000-8000-000000000001"),
                        kRecorder,
                        kMay,
                        kMay + 600,
                        11,
                        digest,
                        QDateTime::currentDateTimeUtc(),
                        QString(64, u'c'),
                        QString(64, u'd'),
                        QString(64, u'e')};
    ASSERT_TRUE(archive.addReport(row).ok);
    const ArchiveReport found = archive.report(row.id);
    ASSERT_TRUE(found.ok && found.report) << found.error.toStdString();
    EXPECT_EQ(found.report->recorder, kRecorder);
    EXPECT_EQ(found.report->from, kMay);
    EXPECT_EQ(found.report->to, kMay + 600);
    EXPECT_EQ(found.report->records, 11);
    EXPECT_EQ(found.report->digest, digest);
    EXPECT_FALSE(archive.report(QStringLiteral("no-such-report")).report);

    // Three attempts, each of the refused ones wrong in one respect: first the digest is not the
    // report's, then the digest is right but the report unknown, then both are right. The single
    // signature read back afterwards shows that the refused ones left no row.
    SignatureRow signature{
        row.id, QStringLiteral("wang"), QStringLiteral("王小明"), QStringLiteral("审核"), 0,
        {},     QString(64, u'b'),      QString(64, u'd'),        QString(64, u'e')};
    EXPECT_FALSE(archive.addSignature(signature).ok);
    signature.digest = digest;
    signature.reportId = QStringLiteral("no-such-report");
    EXPECT_FALSE(archive.addSignature(signature).ok);
    signature.reportId = row.id;
    const ArchiveWrite kept = archive.addSignature(signature);
    ASSERT_TRUE(kept.ok) << kept.error.toStdString();
    const ArchiveSignatures signatures = archive.signatures(row.id);
    ASSERT_TRUE(signatures.ok);
    ASSERT_EQ(signatures.signatures.size(), 1U);
    const SignatureRow& back = signatures.signatures.front();
    EXPECT_EQ(back.fullName, QStringLiteral("王小明"));
    EXPECT_EQ(back.meaning, QStringLiteral("审核"));
    // The chained entries state the report and its signature as they were kept.
    const ArchiveReportTrail trail = readReportTrail(archive, row.id);
    ASSERT_TRUE(trail.ok && trail.made) << trail.error.toStdString();
    EXPECT_EQ(trail.made->contentDigest, QString(64, u'd'));
    EXPECT_EQ(trail.made->profilesDigest, QString(64, u'c'));
    EXPECT_EQ(trail.made->from, kMay);
    ASSERT_EQ(trail.signatures.size(), 1);
    EXPECT_EQ(trail.signatures.front().document, QString(64, u'e'));
    EXPECT_EQ(trail.signatures.front().fullName, QStringLiteral("王小明"));

    ChannelProfile profile;
    profile.low = 2;
    profile.high = 8;
    ASSERT_TRUE(
        archive.addProfile(kRecorder, 0, profile, QDateTime::currentDateTimeUtc(), QStringLiteral("新冷库"))
            .ok);
    // Entries come oldest first and earlier tests may have left some, so these are found from the
    // end: the profile change is last and the signature just before it.
    const ArchiveAuditEntries entries = archive.auditEntries({});
    ASSERT_TRUE(entries.ok);
    ASSERT_GE(entries.entries.size(), 3U);
    const AuditEntry& signedEntry = entries.entries.at(entries.entries.size() - 2);
    EXPECT_EQ(signedEntry.event.kind, audit::kReportSigned);
    // The signature row and its audit entry must carry the same time, not two readings of the
    // clock.
    EXPECT_EQ(signedEntry.utcMs, back.utcMs);
    EXPECT_EQ(signedEntry.localTime, back.localTime);
    EXPECT_TRUE(signedEntry.event.newValue.contains(row.id));
    const AuditEntry& profileEntry = entries.entries.back();
    EXPECT_EQ(profileEntry.event.kind, audit::kProfileSet);
    // addProfile was called with channel 0, while the audit text counts channels from 1.
    EXPECT_EQ(profileEntry.event.oldValue, QStringLiteral("通道 1：未设置"));
    EXPECT_TRUE(profileEntry.event.newValue.contains(QStringLiteral("下限 2，上限 8")));
    EXPECT_EQ(profileEntry.event.reason, QStringLiteral("新冷库"));
    const ArchiveAuditCheck chain = archive.verifyAudit();
    // ok says that the trail could be read, whole() that its chain holds; both are needed.
    ASSERT_TRUE(chain.ok);
    EXPECT_TRUE(chain.check.whole()) << chain.check.reason.toStdString();
}

TEST_F(PostgresArchive, TheAuditTrailRefusesChangesAndItsChainShowsThemWhenForced) {
    Archive archive(location());
    archive.setActor(QStringLiteral("张三"));
    ASSERT_TRUE(archive.import(kRecorder, makeTable(3, kMay)).ok);
    std::int64_t middle = 0;
    for (int i = 0; i < 3; ++i) {
        const ArchiveAuditAppend a = archive.appendAudit(
            {audit::kClockWrite, kRecorder, QStringLiteral("旧"), QStringLiteral("新%1").arg(i), {}});
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        // Remembers the number of the second of the three entries, which has a neighbour on either
        // side. Its new value is "新1", needed later to restore it.
        middle = i == 1 ? a.entry.seq : middle;
    }
    // Uses EXPECT because an ASSERT cannot return from a lambda that has a result.
    const auto check = [&] {
        const ArchiveAuditCheck c = archive.verifyAudit();
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        return c.check;
    };
    ASSERT_TRUE(check().whole()) << check().reason.toStdString();
    withServer([&](QSqlQuery& q) {
        // With the triggers on, a change, a deletion and emptying the table must each fail, even
        // for a session outside the program.
        EXPECT_FALSE(q.exec(QStringLiteral("UPDATE audit SET new_value = 'x' WHERE seq = %1").arg(middle)));
        EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM audit WHERE seq = %1").arg(middle)));
        EXPECT_FALSE(q.exec(QStringLiteral("TRUNCATE audit")));
    });
    ASSERT_TRUE(check().whole());
    withServer([&](QSqlQuery& q) {
        // This is stored with the table, not the session, so the triggers stay off for the later
        // withServer calls until they are enabled at the end.
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE audit DISABLE TRIGGER USER")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE audit SET new_value = 'x' WHERE seq = %1").arg(middle)));
    });
    AuditCheck broken = check();
    ASSERT_FALSE(broken.whole());
    // A changed entry is reported under its own number.
    EXPECT_EQ(*broken.broken, middle);
    withServer([&](QSqlQuery& q) {
        // Putting the old text back makes the chain whole again: the check goes by what the
        // entries hold, not by whether they were ever touched.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE audit SET new_value = '新1' WHERE seq = %1").arg(middle)));
    });
    ASSERT_TRUE(check().whole());
    withServer([&](QSqlQuery& q) {
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM audit WHERE seq = %1").arg(middle)));
    });
    broken = check();
    ASSERT_FALSE(broken.whole());
    // A deleted entry can no longer be checked itself, so the break shows at the one after it,
    // while the reason names the number that is gone.
    EXPECT_EQ(*broken.broken, middle + 1);
    EXPECT_TRUE(broken.reason.contains(QStringLiteral("第%1条已不在档案中").arg(middle)))
        << broken.reason.toStdString();
    // Later tests start from a trail of their own.
    withServer([](QSqlQuery& q) {
        // Emptied while the triggers are still off; once enabled they would refuse the TRUNCATE.
        q.exec(QStringLiteral("TRUNCATE audit"));
        q.exec(QStringLiteral("ALTER TABLE audit ENABLE TRIGGER USER"));
    });
}

} // namespace

namespace {
TEST_F(PostgresArchive, TheHourAClockWasSetBackIsKeptOncePerReadingInOrder) {
    Archive archive(location());
    expectTheRepeatedHourKeptOncePerReading(archive, kRecorder);
}

// An archive of the first version on the server: its records get this computer's offset, once.
TEST_F(PostgresArchive, AnArchiveOfBeforeIsMigratedOnceWithTheComputersOffset) {
    // Fixes the computer's offset at eight hours, which the migration is expected to give to the
    // old records.
    useChinaTime();
    withServer([](QSqlQuery& q) {
        // Replaces the current schema with one marked version 1, holding a single record. The old
        // tables go first because two of the new ones reuse their names, and the audit's function
        // goes too, so that opening has to make everything again.
        for (const QString& statement :
             {QStringLiteral(
                  "DROP TABLE records, profiles, audit, reports, signatures, recorder_register, "
                  "clock_settings, current_values, watched_recorders, collector_run, collector_downloads, "
                  "archive_schema CASCADE"),
              QStringLiteral("DROP FUNCTION audit_refuse_change() CASCADE"),
              QStringLiteral("CREATE TABLE records (recorder TEXT NOT NULL, time BIGINT NOT NULL, "
                             "type0 INTEGER, value0 INTEGER, type1 INTEGER, value1 INTEGER, "
                             "PRIMARY KEY (recorder, time))"),
              QStringLiteral("CREATE TABLE archive_schema (version INTEGER NOT NULL)"),
              QStringLiteral("INSERT INTO archive_schema VALUES (1)"),
              QStringLiteral("INSERT INTO records VALUES ('%1', %2, 1, 2150, 2, 5500)")
                  .arg(kRecorder)
                  .arg(kMay)})
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    });
    // The first round migrates; the second finds the work done. Exactly one clock setting both
    // times shows that the offset was not added again.
    for (int open = 0; open < 2; ++open) {
        Archive archive(location());
        const ArchiveClockSettings settings = archive.clockSettings(kRecorder);
        ASSERT_TRUE(settings.ok) << settings.error.toStdString();
        ASSERT_EQ(settings.settings.size(), 1u);
        EXPECT_EQ(settings.settings.front().offsetSeconds, 8 * 3600);
    }
    Archive archive(location());
    const ArchiveRange range = archive.range(kRecorder, kMay, kMay);
    ASSERT_TRUE(range.ok) << range.error.toStdString();
    // The instant is the recorder's clock time less the offset: 08:30 at UTC+8 is 00:30 UTC.
    EXPECT_EQ(range.table.instants, QVector<std::int64_t>{kMay - 8 * 3600});
    const ArchiveImport again = archive.import(kRecorder, makeTable(2, kMay));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    // The migrated record is recognised as the same reading as the first of the two rows, so only
    // the row at kMay + 60 is added.
    EXPECT_EQ(again.present, 1);
    EXPECT_EQ(again.added, 1);
}
} // namespace
