// The audit trail in the SQLite archive: the canonical text and its hash, the entries that imports and the
// schema upgrade append, the triggers that refuse changes, and the chain check after changes behind the
// program's back.
#include "archive/archive.h"
#include "archive/audittrail.h"
#include "tests/archive/archivetables.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdint>

#include <gtest/gtest.h>

using namespace kt;

namespace {
const QString kRecorder = QStringLiteral("冷库一号");
// The tables start here with rows a minute apart, so a table of five rows ends at 08:34, the upper
// end of the range expected further down.
const std::int64_t kMay = recorderTime(2024, 5, 17, 8, 30);

// Gives each test an archive file of its own in a temporary folder. The helpers open the file, do
// their work and close it again before they return, so a test can alternate between the program's
// view of the file and raw SQL on it.
class AuditTrail : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("archive.sqlite")); }

    // Runs statements on the file through a connection of the test's own; false with the reason printed
    // when one fails.
    bool sql(const QStringList& statements) {
        // Once this turns false the remaining statements are skipped, so a later statement can
        // rely on the earlier ones having run. A failed open also leaves it false, and then
        // nothing runs at all.
        bool ok = true;
        {
            // The handle and the query live in a block of their own because Qt wants every object
            // using a connection gone before removeDatabase; otherwise it warns and the name
            // "probe" is not cleanly free for the next call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
            db.setDatabaseName(path());
            ok = db.open();
            QSqlQuery query(db);
            for (const QString& s : statements) {
                if (ok && !query.exec(s)) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(s), qPrintable(query.lastError().text()));
                    ok = false;
                }
            }
            // Releases the last statement, which could otherwise still hold the file when the
            // connection is closed.
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return ok;
    }
    // Five entries: the new archive's, then four events.
    void appendFive() {
        // Opening a path without a file creates the archive and writes entry 1 about it, so the
        // loop's events get the numbers 2 to 5.
        Archive archive(ArchiveLocation::sqlite(path()));
        archive.setActor(QStringLiteral("张三"));
        // The values step by 60: entry 2 goes from 0 to 60, entry 3 from 60 to 120, and entry 5
        // from 180 to 240. Entry 3 is the one most of the tampering cases aim at.
        for (int i = 0; i < 4; ++i) {
            const ArchiveAuditAppend a = archive.appendAudit({audit::kIntervalWrite,
                                                              kRecorder,
                                                              QString::number(60 * i),
                                                              QString::number(60 * i + 60),
                                                              {}});
            // A failed ASSERT leaves only this helper; the calling test runs on, which is why
            // callers check the chain or the entry count themselves.
            ASSERT_TRUE(a.ok) << a.error.toStdString();
        }
    }
    AuditCheck verify() {
        Archive archive(ArchiveLocation::sqlite(path()));
        const ArchiveAuditCheck check = archive.verifyAudit();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // When the check could not be run, the failure is recorded and the result is still
        // returned.
        EXPECT_TRUE(check.ok) << check.error.toStdString();
        return check.check;
    }
};

TEST(AuditCanonicalText, IsTheDocumentedLinesAndItsHashIsSha256OfThem) {
    AuditEntry e;
    e.seq = 7;
    e.utcMs = 1767182400123;
    e.localTime = QStringLiteral("2026-12-31T20:00:00.123+08:00");
    e.user = QStringLiteral("张三");
    // The line break in the new value must come out as a backslash and an n, so that every field
    // stays on one line and a value cannot pass for a further field. The empty reason still gets
    // its line.
    e.event = {audit::kClockWrite,
               QStringLiteral("冷库一号"),
               QStringLiteral("仪器比电脑慢 12 秒"),
               QStringLiteral("2026-12-31 20:00:00\n第二行"),
               {}};
    // 64 characters, the length of a SHA-256 digest in hex.
    e.previous = QStringLiteral("ab").repeated(32);
    // The text is pinned to the byte, with the order of the lines and the final line feed, because
    // the hashes are taken over it: a changed layout would make entries already stored fail their
    // check.
    EXPECT_EQ(QString::fromUtf8(auditCanonicalText(e)),
              QStringLiteral("kt3650-audit-1\nseq=7\nutc=1767182400123\nlocal=2026-12-31T20:00:00.123+08:00\n"
                             "user=张三\nkind=clock.write\nrecorder=冷库一号\nold=仪器比电脑慢 12 秒\n"
                             "new=2026-12-31 20:00:00\\n第二行\nreason=\nprevious=") +
                  e.previous + u'\n');
    // sha256sum of the text above.
    EXPECT_EQ(auditHashOf(e),
              QStringLiteral("651bc915d42c03db4daed907d33b812aa855e79fa74c49cf1e913ce7c4d6476d"));
}

TEST_F(AuditTrail, ANewArchiveStartsWithItsCreationAndEachImportAddsOneEntry) {
    Archive archive(ArchiveLocation::sqlite(path()));
    archive.setActor(QStringLiteral("李四"));
    ASSERT_TRUE(archive.import(kRecorder, makeTable(3, kMay)).ok);
    // Both tables start at the same minute, so the first three of these five rows are already
    // stored and only two are new.
    ASSERT_TRUE(archive.import(kRecorder, makeTable(5, kMay)).ok);
    const ArchiveAuditEntries list = archive.auditEntries();
    ASSERT_TRUE(list.ok) << list.error.toStdString();
    // Entry 1 is the archive's creation, 2 the first import and 3 the second.
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].event.kind, audit::kArchiveSchema);
    EXPECT_EQ(list.entries[0].event.oldValue, QStringLiteral("新档案"));
    EXPECT_EQ(list.entries[0].previous,
              QStringLiteral("0000000000000000000000000000000000000000000000000000000000000000"))
        << "the chain starts from 64 zeros";
    const AuditEntry& second = list.entries[2];
    EXPECT_EQ(second.user, QStringLiteral("李四"));
    EXPECT_EQ(second.event.recorder, kRecorder);
    EXPECT_EQ(second.event.oldValue, QStringLiteral("已有3条"));
    // The count covers the new rows only, while the range spans the whole imported table, from its
    // first row at 08:30 to its fifth at 08:34.
    EXPECT_EQ(second.event.newValue,
              QStringLiteral("新存2条，范围 2024-05-17 08:30:00 至 2024-05-17 08:34:00"));
    EXPECT_EQ(second.previous, list.entries[1].hash);
    EXPECT_EQ(second.hash, auditHashOf(second));
    EXPECT_TRUE(checkAuditChain(list.entries).whole());
}

TEST_F(AuditTrail, AnArchiveOfTheFirstVersionIsMigratedOnceWithAnEntrySayingSo) {
    // Builds the old layout by hand: the version number 1, one record and no audit table, so the
    // upgrade has to create the trail before it can write to it.
    ASSERT_TRUE(sql({QStringLiteral("CREATE TABLE records (recorder TEXT NOT NULL, time INTEGER NOT NULL, "
                                    "type0 INTEGER, value0 INTEGER, type1 INTEGER, value1 INTEGER, "
                                    "PRIMARY KEY (recorder, time)) WITHOUT ROWID"),
                     QStringLiteral("CREATE TABLE archive_schema (version INTEGER NOT NULL)"),
                     QStringLiteral("INSERT INTO archive_schema VALUES (1)"),
                     QStringLiteral("INSERT INTO records VALUES ('%1', %2, 1, 2150, 2, 5500)")
                         .arg(kRecorder)
                         .arg(kMay)}));
    // The first pass upgrades the file and the second opens it already upgraded. One entry in both
    // passes shows that the upgrade is not repeated or logged again.
    for (int open = 0; open < 2; ++open) {
        Archive archive(ArchiveLocation::sqlite(path()));
        const ArchiveAuditEntries list = archive.auditEntries();
        ASSERT_TRUE(list.ok) << list.error.toStdString();
        ASSERT_EQ(list.entries.size(), 1u);
        EXPECT_EQ(list.entries[0].event.kind, audit::kArchiveSchema);
        EXPECT_EQ(list.entries[0].event.oldValue, QStringLiteral("版本1"));
        EXPECT_EQ(list.entries[0].event.newValue, QStringLiteral("版本%1").arg(Archive::kSchemaVersion));
        const ArchiveRange range = archive.range(kRecorder, kMay, kMay);
        ASSERT_TRUE(range.ok);
        // The stored 2150 of type 1 reads as 21.5, so the record came through the upgrade with its
        // value and scale intact.
        EXPECT_EQ(range.table.values.at(0).value(0), 21.5);
    }
}

TEST_F(AuditTrail, TheArchiveRefusesToChangeOrDeleteAnEntry) {
    appendFive();
    EXPECT_FALSE(sql({QStringLiteral("UPDATE audit SET new_value = 'x' WHERE seq = 2")}));
    EXPECT_FALSE(sql({QStringLiteral("DELETE FROM audit WHERE seq = 2")}));
    // The refused statements must leave no trace: the chain holds, and the count of 5 also shows
    // that opening the archive again adds no entry.
    EXPECT_TRUE(verify().whole());
    EXPECT_EQ(verify().checked, 5);
}

// Changes made with the triggers dropped: what someone with the file and a SQLite shell can do.
TEST_F(AuditTrail, AChangeBehindTheProgramsBackBreaksTheChainAtTheFirstEntryItTouches) {
    struct Case {
        const char* what;
        QString statement;
        // The number of the entry where the check stops. After a deletion this is the next entry
        // still there, since the deleted one can no longer be visited: with 3 gone, the break is
        // found at 4.
        std::int64_t broken;
        QString reasonHas;
    };
    // In the last case entry 5 takes the number 9223372036854775807, so the gap after entry 4 runs
    // from 5 to one less than that. The check has to work out both ends without overflowing 64
    // bits.
    const Case cases[] = {
        {"a value changed", QStringLiteral("UPDATE audit SET new_value = '30' WHERE seq = 3"), 3,
         QStringLiteral("内容与它的摘要不符")},
        {"an entry deleted", QStringLiteral("DELETE FROM audit WHERE seq = 3"), 4,
         QStringLiteral("第3条已不在档案中")},
        {"two deleted", QStringLiteral("DELETE FROM audit WHERE seq IN (2, 3)"), 4,
         QStringLiteral("第2至3条")},
        {"the first entry changed", QStringLiteral("UPDATE audit SET local_time = '' WHERE seq = 1"), 1,
         QStringLiteral("第1条的内容")},
        {"the last one numbered the largest there is",
         QStringLiteral("UPDATE audit SET seq = 9223372036854775807 WHERE seq = 5"), INT64_MAX,
         QStringLiteral("第9223372036854775807条之前的第5至9223372036854775806条已不在档案中")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new archive; without this the entries would be added to the one the
        // case before has damaged.
        QFile::remove(path());
        appendFive();
        // Shows the chain whole before the change, so the break found below can only come from the
        // case's statement.
        ASSERT_TRUE(verify().whole());
        ASSERT_TRUE(sql({QStringLiteral("DROP TRIGGER audit_no_update"),
                         QStringLiteral("DROP TRIGGER audit_no_delete"), c.statement}));
        const AuditCheck check = verify();
        // Must stop the test here, since broken is dereferenced next and holds a value only when
        // the chain is not whole.
        ASSERT_FALSE(check.whole());
        EXPECT_EQ(*check.broken, c.broken);
        EXPECT_TRUE(check.reason.contains(c.reasonHas)) << check.reason.toStdString();
    }
}

// After an entry numbered the largest there is, no entry can follow: the append is refused with the reason,
// and the entry's number is not carried past it.
TEST_F(AuditTrail, NoEntryFollowsTheLargestNumber) {
    appendFive();
    ASSERT_TRUE(sql({QStringLiteral("DROP TRIGGER audit_no_update"),
                     QStringLiteral("UPDATE audit SET seq = 9223372036854775807 WHERE seq = 5")}));
    Archive archive(ArchiveLocation::sqlite(path()));
    const ArchiveAuditAppend refused = archive.appendAudit({audit::kClockWrite, kRecorder, {}, {}, {}});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("审计记录的序号已到最大值 9223372036854775807")))
        << refused.error.toStdString();
    const ArchiveAuditEntries list = archive.auditEntries();
    ASSERT_TRUE(list.ok);
    // The refused append has left no row behind, and the list can still be read with the extreme
    // number in it.
    EXPECT_EQ(list.entries.size(), 5u);
    EXPECT_EQ(list.entries.back().seq, INT64_MAX);
}

TEST_F(AuditTrail, AChangedEntryWithItsHashMadeAnewBreaksTheLinkOfTheNextOne) {
    appendFive();
    AuditEntry third;
    {
        Archive archive(ArchiveLocation::sqlite(path()));
        // Index 2 is entry 3. The block closes the archive before the test's own connection writes
        // to the file.
        third = archive.auditEntries().entries.at(2);
    }
    third.user = QStringLiteral("王五");
    // The new hash matches the changed user, so entry 3 passes on its own. Entry 4 still carries
    // the old hash of 3 as its previous one, and that is where the check must stop.
    ASSERT_TRUE(sql({QStringLiteral("DROP TRIGGER audit_no_update"),
                     QStringLiteral("UPDATE audit SET user_name = '王五', hash = '%1' WHERE seq = 3")
                         .arg(auditHashOf(third))}));
    const AuditCheck check = verify();
    ASSERT_FALSE(check.whole());
    EXPECT_EQ(*check.broken, 4);
    EXPECT_TRUE(check.reason.contains(QStringLiteral("前一条摘要与第3条不符"))) << check.reason.toStdString();
}

TEST_F(AuditTrail, ListingsFilterByRecorderUserKindAndTime) {
    Archive archive(ArchiveLocation::sqlite(path()));
    archive.setActor(QStringLiteral("张三"));
    ASSERT_TRUE(archive.appendAudit({audit::kClockWrite, kRecorder, {}, {}, {}}).ok);
    archive.setActor(QStringLiteral("李四"));
    ASSERT_TRUE(archive.appendAudit({audit::kClockWrite, QStringLiteral("样品间"), {}, {}, {}}).ok);
    const ArchiveAuditAppend last = archive.appendAudit({audit::kLogin, {}, {}, {}, {}});
    ASSERT_TRUE(last.ok);
    // Lists the numbers a filter lets through; a field left empty does not restrict. Entry 1 is
    // the archive's creation, 2 is 张三's, and 3 and 4 are 李四's, of which 4 names no recorder.
    const auto seqs = [&](const AuditFilter& f) {
        std::vector<std::int64_t> s;
        for (const AuditEntry& e : archive.auditEntries(f).entries)
            s.push_back(e.seq);
        return s;
    };
    EXPECT_EQ(seqs({kRecorder, {}, {}, {}, {}}), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(seqs({{}, QStringLiteral("李四"), {}, {}, {}}), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(seqs({{}, {}, audit::kClockWrite, {}, {}}), (std::vector<std::int64_t>{2, 3}));
    EXPECT_EQ(seqs({{}, {}, {}, last.entry.utcMs + 1, {}}), (std::vector<std::int64_t>{}));
    // Both ends of the time range are inclusive. Only the last number is compared, because earlier
    // entries may have been written in the same millisecond.
    EXPECT_EQ(seqs({{}, {}, {}, last.entry.utcMs, last.entry.utcMs}).back(), 4);
    const QByteArray csv = auditCsv(archive.auditEntries().entries);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF序号,时间(UTC)"));
    // One line end for the heading and one for each of the four entries.
    EXPECT_EQ(csv.count("\r\n"), 5);
    EXPECT_TRUE(csv.contains(last.entry.hash.toLatin1()));
}
} // namespace
