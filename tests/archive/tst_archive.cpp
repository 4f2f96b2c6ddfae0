// The SQLite archive: first use, import counts, range queries, schema versions, and what a crash, a full
// disk, a read-only folder and another program's lock leave behind.
#include "archive/archive.h"
#include "tests/archive/archiveinstants.h"
#include "tests/archive/archiveprofiles.h"
#include "tests/archive/archivetables.h"
#include "tests/archive/toolprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace kt;

namespace {
const QString kRecorder = QStringLiteral("COM1-2号站");
// A reading of the recorder's own clock in seconds, not a UTC instant: for a clock at UTC+8 the
// same record lies at kMay - 8 * 3600.
const std::int64_t kMay = recorderTime(2024, 5, 17, 8, 30);

// Gives each test an empty temporary folder and the path of an archive that does not exist yet.
// sql() and stored() look at the file through connections of their own, beside any Archive the
// test has open, so they see what was committed and not what that Archive believes.
class SqliteArchive : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("archive.sqlite")); }

    // Runs one statement on the file through a connection of its own; the first column of the first row.
    QVariant sql(const QString& statement) {
        // Stays invalid when the file does not open, the statement fails or it gives no row, as
        // with UPDATE or CREATE; toInt() then yields 0.
        QVariant value;
        {
            // Opening creates the file if it is missing, which some tests use to prepare a
            // database before the archive sees it. The inner scope destroys the query and the
            // handle before removeDatabase(), which would otherwise find the connection still in
            // use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setDatabaseName(path());
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(statement) && query.next())
                    value = query.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return value;
    }
    // Counts through a fresh Archive, so the schema checks of opening run again and a refusal
    // shows up as a failed expectation here.
    std::int64_t stored(const QString& recorder = kRecorder) {
        Archive archive(ArchiveLocation::sqlite(path()));
        const ArchiveCount count = archive.count(recorder, std::numeric_limits<std::int64_t>::min() + 1,
                                                 std::numeric_limits<std::int64_t>::max());
        EXPECT_TRUE(count.ok) << count.error.toStdString();
        return count.count;
    }
};

TEST_F(SqliteArchive, IsCreatedOnFirstUseWithItsSchemaVersion) {
    // Proves that the import below makes the file, and not the fixture.
    ASSERT_FALSE(QFile::exists(path()));
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport result = archive.import(kRecorder, makeTable(3, kMay));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    archive.close();
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(sql(QStringLiteral("SELECT version FROM archive_schema")).toInt(), Archive::kSchemaVersion);
    EXPECT_EQ(sql(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// One row of the table below. In each case added, present and unreadable add up to secondCount,
// since a record of the second table falls under exactly one of them. With 10 records first and 10
// more from minute 6, minutes 6 to 9 are present (4) and minutes 10 to 15 are added (6).
struct ImportCase {
    const char* name;
    int firstCount;          // records imported first, from kMay
    int secondCount;         // then this many
    int secondOffsetMinutes; // starting this many minutes after kMay
    int unreadableRows;      // rows of the second table whose time is not a date
    int added, present, unreadable;
};

class ImportCounts : public SqliteArchive, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCounts, SaysHowManyAreNewAlreadyThereAndUnreadable) {
    const ImportCase& c = GetParam();
    Archive archive(ArchiveLocation::sqlite(path()));
    // Without a first import the archive does not exist yet, so the second one also has to create
    // it.
    if (c.firstCount > 0) {
        ASSERT_TRUE(archive.import(kRecorder, makeTable(c.firstCount, kMay)).ok);
    }
    RecordTable second = makeTable(c.secondCount, kMay + c.secondOffsetMinutes * 60);
    // Every other row from the top loses its time: three unreadable rows are rows 0, 2 and 4. The
    // second table therefore needs at least 2 * unreadableRows - 1 rows.
    for (int i = 0; i < c.unreadableRows; ++i)
        second.times[i * 2] = RecordTable::kNoTime;
    const ArchiveImport result = archive.import(kRecorder, second);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.added, c.added);
    EXPECT_EQ(result.present, c.present);
    EXPECT_EQ(result.unreadable, c.unreadable);
    // Read by another connection while the first Archive is still open, so the import must have
    // committed by the time it returns.
    EXPECT_EQ(stored(), c.firstCount + c.added);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportCounts,
                         ::testing::Values(ImportCase{"IntoAnEmptyArchive", 0, 10, 0, 0, 10, 0, 0},
                                           ImportCase{"TheSameDownloadAgain", 10, 10, 0, 0, 0, 10, 0},
                                           ImportCase{"OverlappingTheLastFour", 10, 10, 6, 0, 6, 4, 0},
                                           ImportCase{"RightAfterTheLastOne", 10, 5, 10, 0, 5, 0, 0},
                                           ImportCase{"WithTimesThatAreNotDates", 0, 10, 0, 3, 7, 0, 3},
                                           ImportCase{"AnEmptyTable", 4, 0, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteArchive, ARecordTwiceInOneDownloadIsStoredOnce) {
    RecordTable table = makeTable(4, kMay);
    // Row 3 now shares recorder and time with row 1. The archive was empty, yet the repeated row
    // counts as present, because the first of the two is already there when its turn comes.
    table.times[3] = table.times[1];
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport result = archive.import(kRecorder, table);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.present, 1);
}

TEST_F(SqliteArchive, KeepsValuesTypesAndMissingValuesPerRecorder) {
    RecordTable table = makeTable(3, kMay, 60, {4, 7});
    table.values[0] = {-529.92, 125.43, 0.05};
    // NaN stands for a missing value and has to come back as NaN, not as 0.
    table.values[1] = {25.9, std::nan(""), -0.01};
    Archive archive(ArchiveLocation::sqlite(path()));
    ASSERT_TRUE(archive.import(kRecorder, table).ok);
    // The same three times under another name must neither replace the first recorder's records
    // nor count as already present; the range below would show it.
    ASSERT_TRUE(archive.import(QStringLiteral("冷库一号"), makeTable(3, kMay)).ok);

    const ArchiveRange range = archive.range(kRecorder, kMay, kMay + 120);
    ASSERT_TRUE(range.ok) << range.error.toStdString();
    EXPECT_EQ(range.table.channelTypes, (QVector<int>{4, 7}));
    EXPECT_EQ(range.table.times, (QVector<std::int64_t>{kMay, kMay + 60, kMay + 120}));
    EXPECT_EQ(range.table.values[0], (QVector<double>{-529.92, 125.43, 0.05}));
    // Compared one by one, because NaN never equals itself and a comparison of the whole vector
    // would fail on the middle value.
    EXPECT_DOUBLE_EQ(range.table.values[1][0], 25.9);
    EXPECT_TRUE(std::isnan(range.table.values[1][1]));
    EXPECT_DOUBLE_EQ(range.table.values[1][2], -0.01);
    EXPECT_EQ(range.table.numbers, (QVector<int>{0, 0, 0}));
    EXPECT_EQ(range.table.timeTexts.size(), 3);
    EXPECT_FALSE(range.mixedTypes);

    const ArchiveRecorders names = archive.recorders();
    ASSERT_TRUE(names.ok);
    EXPECT_EQ(names.names, (QStringList{kRecorder, QStringLiteral("冷库一号")}));
}

TEST_F(SqliteArchive, RangeBoundsAreInclusiveAndSpanNamesTheEnds) {
    Archive archive(ArchiveLocation::sqlite(path()));
    ASSERT_TRUE(archive.import(kRecorder, makeTable(100, kMay)).ok);
    // Records lie a minute apart, so from 60 to 180 seconds there are three, at 60, 120 and 180.
    // Moving each bound inwards by a second, as in the next line, leaves only the one at 120.
    EXPECT_EQ(archive.range(kRecorder, kMay + 60, kMay + 180).table.rowCount(), 3);
    EXPECT_EQ(archive.range(kRecorder, kMay + 61, kMay + 179).table.rowCount(), 1);
    EXPECT_EQ(archive.range(kRecorder, kMay - 600, kMay - 1).table.rowCount(), 0);
    EXPECT_EQ(archive.count(kRecorder, kMay, kMay + 99 * 60).count, 100);
    const ArchiveSpan span = archive.span(kRecorder);
    ASSERT_TRUE(span.ok);
    EXPECT_EQ(span.first, kMay);
    EXPECT_EQ(span.last, kMay + 99 * 60);
    // A recorder the archive does not know has a span without ends, not one that starts at 0.
    EXPECT_FALSE(archive.span(QStringLiteral("nobody")).first.has_value());
}

TEST_F(SqliteArchive, ARangeAcrossAChangeOfTypesSaysSo) {
    Archive archive(ArchiveLocation::sqlite(path()));
    ASSERT_TRUE(archive.import(kRecorder, makeTable(2, kMay, 60, {1, 2})).ok);
    // Starts ten minutes after the first import, so the hour queried below holds records of both
    // pairs of types.
    ASSERT_TRUE(archive.import(kRecorder, makeTable(2, kMay + 600, 60, {0, 3})).ok);
    const ArchiveRange range = archive.range(kRecorder, kMay, kMay + 3600);
    EXPECT_TRUE(range.mixedTypes);
    // The table has room for one pair of types only: it names those of the earliest records, and
    // mixedTypes warns that they do not hold for all rows.
    EXPECT_EQ(range.table.channelTypes, (QVector<int>{1, 2}));
}

TEST_F(SqliteArchive, KeepsProfilesWithTheirHistory) {
    Archive archive(ArchiveLocation::sqlite(path()));
    expectProfilesKeptWithTheirHistory(archive);
}

TEST_F(SqliteArchive, ANewerSchemaIsRefusedNamingTheFile) {
    {
        // The scope closes this Archive before the version is changed, so that the next one reads
        // 99 when it opens.
        Archive archive(ArchiveLocation::sqlite(path()));
        ASSERT_TRUE(archive.import(kRecorder, makeTable(2, kMay)).ok);
    }
    sql(QStringLiteral("UPDATE archive_schema SET version = 99"));
    Archive archive(ArchiveLocation::sqlite(path()));
    // An hour later than the stored records, so none would count as present: had the import gone
    // through, the last check would find 4 records and not 2.
    const ArchiveImport result = archive.import(kRecorder, makeTable(2, kMay + 3600));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path()))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("版本为99"))) << result.error.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM records")).toInt(), 2);
}

TEST_F(SqliteArchive, AnArchiveWithoutSchemaTableIsBroughtUpToDate) {
    // Makes a valid SQLite database that has a table but no archive_schema; opening must add the
    // schema to it and not take the file for a foreign one.
    sql(QStringLiteral("CREATE TABLE unrelated (x INTEGER)"));
    Archive archive(ArchiveLocation::sqlite(path()));
    ASSERT_TRUE(archive.import(kRecorder, makeTable(2, kMay)).ok);
    archive.close();
    EXPECT_EQ(sql(QStringLiteral("SELECT version FROM archive_schema")).toInt(), Archive::kSchemaVersion);
}

TEST_F(SqliteArchive, AFileThatIsNoDatabaseGivesAReasonAndStaysAsItWas) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first bytes lack the header that begins a SQLite database, so SQLite rejects the file at
    // its first access.
    file.write(QByteArray(4096, 'x'));
    file.close();
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport result = archive.import(kRecorder, makeTable(2, kMay));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path())));
    // An archive that started afresh over the file would change its size.
    EXPECT_EQ(QFileInfo(path()).size(), 4096);
}

// --- An archive file that was changed by hand or damaged ---

struct VersionCase {
    // value is pasted into the INSERT as it stands, so a text needs its own SQL quotes: 'one' is
    // stored, and the refusal shows it as one.
    const char* name;
    const char* value; // SQL for the stored version
    const char* shown; // how the refusal names it
};

class InvalidSchemaVersion : public SqliteArchive, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(InvalidSchemaVersion, IsRefusedAndTheNextOperationGivesTheSameReason) {
    sql(QStringLiteral("CREATE TABLE archive_schema(version INTEGER NOT NULL)"));
    // The column made above is NOT NULL and would reject the value, so the table is made again
    // without that constraint.
    if (std::string(GetParam().value) == "NULL") {
        sql(QStringLiteral("DROP TABLE archive_schema"));
        sql(QStringLiteral("CREATE TABLE archive_schema(version INTEGER)"));
    }
    sql(QStringLiteral("INSERT INTO archive_schema VALUES(%1)").arg(QLatin1String(GetParam().value)));
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport result = archive.import(kRecorder, makeTable(3, kMay));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(path()))) << result.error.toStdString();
    const QString expected = QStringLiteral("结构版本“%1”无效").arg(QLatin1String(GetParam().shown));
    EXPECT_TRUE(result.error.contains(expected)) << result.error.toStdString();
    // The same Archive object is used again: a refused opening must not leave it half open, so
    // that a later operation goes ahead without the version check.
    const ArchiveRecorders names = archive.recorders();
    EXPECT_FALSE(names.ok);
    EXPECT_TRUE(names.error.contains(expected)) << names.error.toStdString();
    // The refusal has to come before any table is created, so the file gains no records table.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'records'")).toInt(), 0);
}

// SQLite accepts all of these in an INTEGER column: a value that does not convert to an integer
// without loss, such as 0.5 or 'one', keeps its own type. The archive therefore cannot rely on the
// column's declaration and has to check the value.
INSTANTIATE_TEST_SUITE_P(Versions, InvalidSchemaVersion,
                         ::testing::Values(VersionCase{"Negative", "-5", "-5"},
                                           VersionCase{"Text", "'one'", "one"},
                                           VersionCase{"Fraction", "0.5", "0.5"},
                                           VersionCase{"Null", "NULL", "NULL"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An object that someone added to the archive's database; named is its kind followed by its name,
// as the refusal must contain it.
struct ForeignObjectCase {
    const char* name;
    const char* sql;
    const char* named; // how the refusal names the object
};

class ForeignObject : public SqliteArchive, public ::testing::WithParamInterface<ForeignObjectCase> {};

TEST_P(ForeignObject, IsRefusedOnOpeningNamingItAndNothingIsStored) {
    {
        // The first import creates the records table, which the triggers and the view need to
        // exist.
        Archive archive(ArchiveLocation::sqlite(path()));
        ASSERT_TRUE(archive.import(kRecorder, makeTable(2, kMay)).ok);
    }
    sql(QString::fromUtf8(GetParam().sql));
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport result = archive.import(kRecorder, makeTable(100, kMay + 3600));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QLatin1String(GetParam().named))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("不予使用"))) << result.error.toStdString();
    // Reading is refused as well, not only importing.
    EXPECT_FALSE(archive.range(kRecorder, kMay, kMay + 7200).ok);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM records")).toInt(), 2);
}

// The first trigger deletes each record right after it went in, the second makes the INSERT do
// nothing without an error: in both cases the statements succeed and the records are missing. The
// view would not touch an import, but is refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Objects, ForeignObject,
    ::testing::Values(
        ForeignObjectCase{"DeletingTrigger",
                          "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records WHERE "
                          "time = NEW.time; END",
                          "trigger wipe"},
        ForeignObjectCase{"IgnoringTrigger",
                          "CREATE TRIGGER skip BEFORE INSERT ON records BEGIN SELECT RAISE(IGNORE); END",
                          "trigger skip"},
        ForeignObjectCase{"View", "CREATE VIEW latest AS SELECT * FROM records", "view latest"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteArchive, AnImportCountsWhatTheArchiveReallyHoldsAfterwards) {
    // A trigger made while the archive is open, behind the check of the opening: the count inside the
    // transaction still tells the import that its records did not stay.
    Archive archive(ArchiveLocation::sqlite(path()));
    // This import opens the archive, so the check for foreign objects has passed before the
    // trigger exists, and the Archive stays open across the next statement.
    ASSERT_TRUE(archive.import(kRecorder, makeTable(2, kMay)).ok);
    sql(QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records WHERE "
                       "time = NEW.time; END"));
    const ArchiveImport result = archive.import(kRecorder, makeTable(100, kMay + 3600));
    // All 100 inserts report success while the trigger removes each record again. Only comparing
    // the number of records before and after shows 0 more instead of 100, so the import fails.
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("存入了 100 条，档案中却多了 0 条")))
        << result.error.toStdString();
    EXPECT_EQ(result.added, 0);
    // The trigger deletes by time, and the new times start an hour later, so the two records of
    // the first import are out of its reach.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM records")).toInt(), 2);
}

TEST_F(SqliteArchive, ADamagedPageFailsTheImportAndSaysTheFileIsDamaged) {
    {
        Archive archive(ArchiveLocation::sqlite(path()));
        // Enough records to spread their tree over many pages; the check of the page count below
        // makes sure of it.
        ASSERT_TRUE(archive.import(kRecorder, makeTable(20000, kMay)).ok);
    }
    const int pageSize = sql(QStringLiteral("PRAGMA page_size")).toInt();
    const int pages = sql(QStringLiteral("PRAGMA page_count")).toInt();
    ASSERT_GT(pages, 20);
    {
        // Garbage over a page in the middle of the records' tree.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Of 200 pages of 4096 bytes, this would overwrite the one at offset 409600. The first
        // page, with the header and the schema, stays whole, so the file still passes for a
        // database.
        ASSERT_TRUE(file.seek(qint64(pageSize) * (pages / 2)));
        ASSERT_EQ(file.write(QByteArray(pageSize, '\x5A')), pageSize);
    }
    Archive archive(ArchiveLocation::sqlite(path()));
    // Shifted by 30 seconds, each new record belongs between two stored ones. The import thus has
    // to go through the whole tree and cannot miss the damaged page, as one that only appended at
    // the end might.
    const ArchiveImport result = archive.import(kRecorder, makeTable(20000, kMay + 30));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("档案文件已损坏"))) << result.error.toStdString();
    EXPECT_EQ(result.added, 0);
}

TEST_F(SqliteArchive, ANewArchiveIsReadableByItsOwnerAlone) {
    // With this mask a file created in the usual way would get mode 0644, so the 0600 expected
    // below can only come from the archive itself. The mask belongs to the whole process; it is
    // put back before the first ASSERT, which would leave the test early.
    const mode_t mask = ::umask(022);
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport result = archive.import(kRecorder, makeTable(3, kMay));
    ::umask(mask);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
    // The mask 07777 drops the file type and keeps the permission bits along with setuid, setgid
    // and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(SqliteArchive, ALinkOrADeviceInPlaceOfTheFileIsRefused) {
    // The link's target does not exist. Opening it the plain way would create elsewhere.sqlite
    // through the link, which the check further down rules out.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.sqlite")), path()));
    Archive linked(ArchiveLocation::sqlite(path()));
    const ArchiveImport throughLink = linked.import(kRecorder, makeTable(3, kMay));
    EXPECT_FALSE(throughLink.ok);
    EXPECT_TRUE(throughLink.error.contains(QStringLiteral("symbolic link")))
        << throughLink.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("elsewhere.sqlite"))));
    if (::geteuid() != 0)
        GTEST_SKIP() << "a device node can only be made as root";
    const QString node = dir.filePath(QStringLiteral("null2"));
    // Character device 1, 3 is the null device on Linux, here under a name of its own in the
    // temporary folder.
    ASSERT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    Archive device(ArchiveLocation::sqlite(node));
    const ArchiveImport onDevice = device.import(kRecorder, makeTable(3, kMay));
    EXPECT_FALSE(onDevice.ok);
    EXPECT_TRUE(onDevice.error.contains(QStringLiteral("character device"))) << onDevice.error.toStdString();
}

// --- A second process: crash, full disk, read-only folder, lock ---

TEST_F(SqliteArchive, AKillInTheMiddleOfAnImportLeavesTheRecordsOfBefore) {
    {
        // Puts minutes 0 to 999 in place; the import that gets killed starts at minute 500 and so
        // overlaps the last 500 of them.
        Archive archive(ArchiveLocation::sqlite(path()));
        ASSERT_TRUE(archive.import(kRecorder, makeTable(1000, kMay)).ok);
    }
    // Half a million records take long enough to kill the import while its journal is open.
    QProcess tool;
    tool.start(archiveToolPath(), {QStringLiteral("import"), path(), QStringLiteral("500000"),
                                   QString::number(kMay + 500 * 60)});
    ASSERT_TRUE(tool.waitForStarted());
    const QString journal = path() + QStringLiteral("-journal");
    QDeadlineTimer deadline(60000);
    // SQLite creates the journal when the transaction first writes, so its presence means the
    // import is under way. The loop also ends if the tool exits or a minute passes, and the check
    // after it tells these apart.
    while (!QFile::exists(journal) && !deadline.hasExpired() && tool.state() == QProcess::Running)
        QThread::usleep(200);
    ASSERT_TRUE(QFile::exists(journal)) << "the import never opened its journal";
    QThread::msleep(20);
    ::kill(pid_t(tool.processId()), SIGKILL);
    tool.waitForFinished();
    // Qt reports CrashExit for a process ended by a signal. A normal exit would mean that the
    // import had finished, and the test would prove nothing.
    ASSERT_EQ(tool.exitStatus(), QProcess::CrashExit) << "the import ended before it was killed";

    // This is the first access after the kill: SQLite finds the journal left behind and rolls the
    // unfinished transaction back before it answers.
    EXPECT_EQ(sql(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(stored(), 1000);
    // The archive goes on: the same import now completes.
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveImport again = archive.import(kRecorder, makeTable(2000, kMay + 500 * 60));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    // Minutes 500 to 2499 are imported: 500 to 999 were there before (500), 1000 to 2499 are new
    // (1500). A record left over from the killed import would move the counts towards present.
    EXPECT_EQ(again.added, 1500);
    EXPECT_EQ(again.present, 500);
}

TEST_F(SqliteArchive, AFullDiskLeavesTheArchiveAsItWasAndSaysWhy) {
    {
        Archive archive(ArchiveLocation::sqlite(path()));
        ASSERT_TRUE(archive.import(kRecorder, makeTable(100, kMay)).ok);
    }
    const qint64 before = QFileInfo(path()).size();
    // The limit holds for each file the tool writes, and leaves the archive 64 KiB to grow. 50000
    // records need far more, so the writes begin to fail in the middle of the import.
    const QString line =
        runArchiveTool({QStringLiteral("import"), path(), QStringLiteral("50000"), QString::number(kMay),
                        QStringLiteral("--fsize"), QString::number(before + 64 * 1024)});
    EXPECT_TRUE(line.startsWith(QStringLiteral("error "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QDir::toNativeSeparators(path()))) << line.toStdString();
    EXPECT_EQ(sql(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The new records start at kMay too, so the 100 old ones lie within them; anything above 100
    // would be a part of the failed import.
    EXPECT_EQ(stored(), 100);
}

TEST_F(SqliteArchive, AReadOnlyFolderGivesAReasonNamingTheArchive) {
    // As root the folder's permissions would not stop the writer, so the tool drops to nobody.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
    // The option acts only when the tool runs as root; any other user is already stopped by the
    // missing write permission.
    const QString line = runArchiveTool({QStringLiteral("import"), path(), QStringLiteral("10"),
                                         QString::number(kMay), QStringLiteral("--as-nobody")});
    // Given back before the checks, since the temporary folder could not be deleted cleanly
    // without write permission.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(line.startsWith(QStringLiteral("error "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QDir::toNativeSeparators(path()))) << line.toStdString();
    EXPECT_FALSE(QFile::exists(path()));
}

// The first column of the first row of a statement on the one archive the test has open, through the
// archive's own connection: what it set on opening.
QVariant onOpenArchive(const QString& statement) {
    // The busy timeout belongs to a connection, not to the file, so sql() would only report its
    // own. With none or several archive connections open the result is an invalid QVariant, which
    // fails the comparison.
    QStringList names = QSqlDatabase::connectionNames();
    names.removeIf([](const QString& name) { return !name.startsWith(QStringLiteral("kt_archive_")); });
    if (names.size() != 1)
        return {};
    // The false keeps Qt from opening a closed connection, which would then lack what the archive
    // had set.
    QSqlQuery query(QSqlDatabase::database(names.constFirst(), false));
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

// An import waits ten seconds for another program's lock, as the window and the tool open the archive,
// unless archive.set chooses another wait.
TEST_F(SqliteArchive, WaitsTenSecondsForAnotherProgramsLockUnlessArchiveSetSaysOtherwise) {
    ArchiveSettings chosen;
    chosen.lockWaitSeconds = 3;
    const struct {
        const char* name;
        ArchiveLocation location;
        int waitMs;
    } cases[] = {
        {"a file named on the command line", ArchiveLocation::sqlite(path()), 10000},
        {"archive.set without a wait", ArchiveLocation::fromSettings({}, path(), {}), 10000},
        {"archive.set with \"lockWait\",3", ArchiveLocation::fromSettings(chosen, path(), {}), 3000},
    };
    for (const auto& c : cases) {
        // Destroyed at the end of each round, so that onOpenArchive() finds exactly one archive
        // connection in the next.
        Archive archive(c.location);
        QString error;
        ASSERT_TRUE(archive.open(&error)) << error.toStdString();
        EXPECT_EQ(onOpenArchive(QStringLiteral("PRAGMA busy_timeout")), QVariant(c.waitMs)) << c.name;
    }
}

// The wait for another program's lock is the one chosen, once: opening under the lock does not wait for it
// again at each of its steps. (SQLite waits in real time; the bound leaves the chosen wait's worth of slack.)
TEST_F(SqliteArchive, ADatabaseLockedByAnotherProgramGivesAReasonAndTheNextImportWorks) {
    {
        Archive archive(ArchiveLocation::sqlite(path()));
        ASSERT_TRUE(archive.import(kRecorder, makeTable(10, kMay)).ok);
    }
    QProcess holder;
    holder.start(archiveToolPath(), {QStringLiteral("lock"), path()});
    // The tool prints its line only once it holds the exclusive lock, so the import below cannot
    // get in first.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("locked"));

    ArchiveLocation location = ArchiveLocation::sqlite(path());
    location.busyTimeoutMs = 500;
    Archive archive(location);
    QElapsedTimer waited;
    waited.start();
    const ArchiveImport locked = archive.import(kRecorder, makeTable(10, kMay + 3600));
    // A single wait takes about 500 ms; a second one at a later step of opening would bring the
    // total to 1000 ms and break the bound.
    EXPECT_LT(waited.elapsed(), 2 * location.busyTimeoutMs);
    EXPECT_FALSE(locked.ok);
    EXPECT_TRUE(locked.error.contains(QDir::toNativeSeparators(path()))) << locked.error.toStdString();
    EXPECT_TRUE(locked.error.contains(QStringLiteral("locked"))) << locked.error.toStdString();

    // End of input releases the tool from its getline(); it then rolls back and exits, which frees
    // the lock.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    // The same Archive, whose opening failed under the lock, has to try again by itself. Its
    // records start at minute 60, clear of minutes 0 to 9, so all ten are new and the total is 20.
    const ArchiveImport later = archive.import(kRecorder, makeTable(10, kMay + 3600));
    ASSERT_TRUE(later.ok) << later.error.toStdString();
    EXPECT_EQ(later.added, 10);
    EXPECT_EQ(stored(), 20);
}

} // namespace

namespace {
// The register keeps one entry per name: registering a name again replaces its entry; no types read back
// as -1; the list comes sorted by name.
TEST_F(SqliteArchive, TheRegisterKeepsOneEntryPerName) {
    Archive archive(ArchiveLocation::sqlite(path()));
    const RegisteredRecorder cold{
        QStringLiteral("冷库一号"), QStringLiteral("tcp://10.0.0.7:4001"), 5, 9600, 1, 2,
        QStringLiteral("冷库")};
    // The two -1 are the channel types of a recorder for which none are known.
    RegisteredRecorder barn{QStringLiteral("A 仓"), QStringLiteral("COM1"), 2, 19200, -1, -1, {}};
    QString error;
    ASSERT_TRUE(archive.registerRecorder(cold, &error)) << error.toStdString();
    ASSERT_TRUE(archive.registerRecorder(barn, &error)) << error.toStdString();
    // Same name, other station: the second registration must overwrite the first, and the
    // comparison below expects station 7.
    barn.station = 7;
    ASSERT_TRUE(archive.registerRecorder(barn, &error)) << error.toStdString();
    archive.close();

    // A new Archive, so the entries come from the file and not from anything the first one
    // remembered.
    Archive again(ArchiveLocation::sqlite(path()));
    const ArchiveRegister listed = again.registeredRecorders();
    ASSERT_TRUE(listed.ok) << listed.error.toStdString();
    ASSERT_EQ(listed.recorders.size(), 2);
    EXPECT_EQ(listed.recorders.at(0), barn);
    EXPECT_EQ(listed.recorders.at(1), cold);
    // The archive turns a missing type back into -1, so only a look at the column itself shows how
    // it is stored.
    EXPECT_TRUE(sql(QStringLiteral("SELECT type0 FROM recorder_register WHERE station = 7")).isNull())
        << "no type is stored as NULL";
}
} // namespace

namespace {
TEST_F(SqliteArchive, TheHourAClockWasSetBackIsKeptOncePerReadingInOrder) {
    Archive archive(ArchiveLocation::sqlite(path()));
    expectTheRepeatedHourKeptOncePerReading(archive, kRecorder);
}

// An archive of before: its records are taken to have been made with this computer's offset, once; an import
// of the same records afterwards finds them at the same instants.
TEST_F(SqliteArchive, AnArchiveOfBeforeIsMigratedOnceWithTheComputersOffset) {
    // Has to come before the archive is opened, because the migration takes the computer's offset
    // at that moment; the checks below count on UTC+8.
    useChinaTime();
    {
        // Builds a version 1 archive by hand: its records carry the recorder's clock time alone,
        // without the utc column that the migration adds.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement :
             {QStringLiteral("CREATE TABLE records (recorder TEXT NOT NULL, time INTEGER NOT NULL, "
                             "type0 INTEGER, value0 INTEGER, type1 INTEGER, value1 INTEGER, "
                             "PRIMARY KEY (recorder, time)) WITHOUT ROWID"),
              QStringLiteral("CREATE TABLE archive_schema (version INTEGER NOT NULL)"),
              QStringLiteral("INSERT INTO archive_schema VALUES (1)"),
              QStringLiteral("INSERT INTO records VALUES ('%1', %2, 1, 2150, 2, 5500)")
                  .arg(kRecorder)
                  .arg(kMay)})
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    // Opened twice: the first round migrates, the second must find the same single setting. A
    // migration that ran again would add another or shift the records once more.
    for (int open = 0; open < 2; ++open) {
        Archive archive(ArchiveLocation::sqlite(path()));
        const ArchiveClockSettings settings = archive.clockSettings(kRecorder);
        ASSERT_TRUE(settings.ok) << settings.error.toStdString();
        ASSERT_EQ(settings.settings.size(), 1u);
        EXPECT_EQ(settings.settings.front().offsetSeconds, 8 * 3600);
        EXPECT_EQ(settings.settings.front().how, QStringLiteral("升级档案"));
    }
    // The clock showed 08:30 at UTC+8, so the record was made at 00:30 UTC.
    EXPECT_EQ(sql(QStringLiteral("SELECT utc FROM records")).toLongLong(), kMay - 8 * 3600);
    Archive archive(ArchiveLocation::sqlite(path()));
    // Minutes 0 and 1: the first meets the migrated record at the same instant, the second is new.
    // Had the migration used another offset than the import, both would count as added.
    const ArchiveImport again = archive.import(kRecorder, makeTable(2, kMay));
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.present, 1);
    EXPECT_EQ(again.added, 1);
}

// Downloaded a minute after its clock was set back an hour, a recorder on a 58-minute interval: its newest
// reading, of the repeated hour, was made in summer time, since in winter time it would be made after the
// download. The import takes the download's moment as the latest.
TEST_F(SqliteArchive, ADownloadRightAfterTheClockWasSetBackKeepsTheSummerReadingOfTheRepeatedHour) {
    Archive archive(ArchiveLocation::sqlite(path()));
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::int64_t set = now - 60;
    // A setting holds the UTC instant, what the clock showed from then on, the difference of the
    // two in seconds, and how it came about. This one puts the clock at UTC+2, 100 days back, long
    // before the oldest reading below.
    ASSERT_TRUE(
        archive.addClockSetting(kRecorder, {set - 100 * 86400, set - 100 * 86400 + 7200, 7200, "写时钟"}).ok);
    ASSERT_TRUE(archive.addClockSetting(kRecorder, {set, set + 3600, 3600, "同步时钟"}).ok);
    const std::int64_t step = 58 * 60;
    // The true instants, in minutes from the setting back: -172, -114 and -56. The next reading
    // would fall at +2, after the download at +1, so these are the newest a 58-minute interval can
    // give.
    const QVector<std::int64_t> made{set - 56 * 60 - 2 * step, set - 56 * 60 - step, set - 56 * 60};
    RecordTable table = makeTable(3, 0);
    // What the clock showed, still at UTC+2. Read as UTC+1, the newest would have been made at -56
    // + 60 = +4 minutes, three minutes after the download, which rules that reading out and leaves
    // -56.
    for (int row = 0; row < 3; ++row)
        table.times[row] = made.at(row) + 7200;
    const ArchiveImport imported = archive.import(kRecorder, table);
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(imported.instants, made);
}

// Registering or first archiving a recorder gives it this computer's offset then, unless its clock has a
// setting already; nothing later changes that first setting.
TEST_F(SqliteArchive, ARecorderWithoutASettingTakesTheComputersOffsetWhenRegisteredOrFirstArchived) {
    // Before any registration or import, as the offset is taken from the computer when a recorder
    // first appears.
    useChinaTime();
    Archive archive(ArchiveLocation::sqlite(path()));
    QString error;
    const RegisteredRecorder cold{QStringLiteral("冷库一号"), QStringLiteral("COM1"), 5, 9600, 1, 2, {}};
    ASSERT_TRUE(archive.registerRecorder(cold, &error)) << error.toStdString();
    // Registered a second time, and below archived a second time, to show that a repetition adds
    // no further setting.
    ASSERT_TRUE(archive.registerRecorder(cold, &error)) << error.toStdString();
    ASSERT_TRUE(archive.import(QStringLiteral("仓库"), makeTable(3, kMay)).ok);
    ASSERT_TRUE(archive.import(QStringLiteral("仓库"), makeTable(3, kMay)).ok);
    // An offset of one hour, unlike the computer's eight, so that a registration which replaced it
    // would show.
    const ClockSetting set{kMay, kMay + 3600, 3600, QStringLiteral("clock --sync")};
    ASSERT_TRUE(archive.addClockSetting(QStringLiteral("冷库二号"), set).ok);
    ASSERT_TRUE(archive.registerRecorder(
        {QStringLiteral("冷库二号"), QStringLiteral("COM1"), 6, 9600, 1, 2, {}}, &error))
        << error.toStdString();
    const auto settingsOf = [&](const char* recorder) {
        const ArchiveClockSettings read = archive.clockSettings(QString::fromUtf8(recorder));
        EXPECT_TRUE(read.ok) << read.error.toStdString();
        return read.settings;
    };
    const std::vector<ClockSetting> registered = settingsOf("冷库一号");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered.front().offsetSeconds, 8 * 3600);
    // The difference between the clock's time and UTC must agree with the stored offset, whatever
    // moment the registration took place.
    EXPECT_EQ(registered.front().clockTime - registered.front().setUtc, 8 * 3600);
    EXPECT_EQ(registered.front().how, QStringLiteral("登记"));
    const std::vector<ClockSetting> archived = settingsOf("仓库");
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived.front().offsetSeconds, 8 * 3600);
    // The setting made before the registration is still the only one, unchanged in all its fields.
    EXPECT_EQ(settingsOf("冷库二号"), std::vector<ClockSetting>{set});
    // Kept at UTC+08:00: the CSV of the archive gives the records that offset.
    const ArchiveRange range = archive.range(QStringLiteral("仓库"), kMay, kMay);
    ASSERT_TRUE(range.ok);
    // Both bounds are kMay, so the range holds one record, whose instant is the clock time less
    // eight hours.
    EXPECT_EQ(range.table.instants, QVector<std::int64_t>{kMay - 8 * 3600});
}
} // namespace
