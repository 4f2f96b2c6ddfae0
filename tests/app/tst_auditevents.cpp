// The audit entries the window's commands leave against the recorder simulator: "写时钟", "写参数" and
// "清条数" with the value before and the one written, and none for a write that sent nothing.
#include "archive/archive.h"
#include "tests/app/recordframes.h"
#include "tests/support/programrig.h"

#include <QtTest>

using namespace kt;

namespace {
// The program under test with its questions answered Yes, so a command that asks for confirmation
// goes on. Call start() first; entries() then opens the archive file anew at each call, so a test
// judges what was stored and not what the controller holds in memory.
struct AuditRig : ProgramRig {
    AuditRig() {
        model.setAnswerer([](const Question&) { return Answer::Yes; });
    }
    std::vector<AuditEntry> entries(const QString& kind) {
        Archive archive(ArchiveLocation::sqlite(file("archive.sqlite")));
        // Of the five filter members the third is filled, with the kind of entry; the others stay
        // empty.
        return archive.auditEntries({{}, {}, kind, {}, {}}).entries;
    }
    // The texts run from second (0) through minute, hour, weekday, day and month to the two-digit
    // year (6). All seven must be there, an empty one included, because at() asserts its index.
    void setClockFields(const QStringList& secondToYear) {
        for (int i = 0; i < 7; ++i)
            model.setText(FieldArray("txtTime").at(i), secondToYear.at(i));
    }
};
} // namespace

class TestAuditEvents : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false\nkt.archive.info=false"));
    }

    void clockWriteRecordsTheClockAsReadAndTheOneWritten() {
        AuditRig rig;
        QVERIFY2(rig.start({"--records", "3"}), qPrintable(rig.why));
        rig.controller->archive().setActor(QStringLiteral("张三"));
        rig.model.trigger("cmdTimeRead");
        // The expected old value is built from the window's fields before setClockFields()
        // overwrites them. Field 3, the weekday, is left out; a month "1" becomes "01", while the
        // year follows "20" as it stands.
        const QString read =
            QStringLiteral("20%1-%2-%3 %4:%5:%6（%7）")
                .arg(rig.model.text("txtTime(6)"), rig.model.text("txtTime(5)").rightJustified(2, u'0'),
                     rig.model.text("txtTime(4)").rightJustified(2, u'0'),
                     rig.model.text("txtTime(2)").rightJustified(2, u'0'),
                     rig.model.text("txtTime(1)").rightJustified(2, u'0'),
                     rig.model.text("txtTime(0)").rightJustified(2, u'0'), rig.model.text("lblClockOffset"));
        QVERIFY(read.startsWith(u"20"));
        // Second 5, minute 4, hour 3, weekday 5, day 2, month 1, year 25: 2025-01-02 03:04:05, a
        // Thursday when Sunday counts as 1.
        rig.setClockFields({"5", "4", "3", "5", "2", "1", "25"});
        rig.model.trigger("cmdTimeWrite");
        const auto entries = rig.entries(audit::kClockWrite);
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries[0].user, QStringLiteral("张三"));
        QCOMPARE(entries[0].event.recorder, QStringLiteral("COM1-2号站"));
        QCOMPARE(entries[0].event.oldValue, read);
        // Compared by its beginning, because the difference from the computer's clock that follows
        // has no fixed value.
        QVERIFY2(entries[0].event.newValue.startsWith(
                     QStringLiteral("2025-01-02 03:04:05；记录仪已确认；读回：仪器比电脑")),
                 qPrintable(entries[0].event.newValue));
    }

    void aClockWriteThatSendsNothingLeavesNoEntry() {
        AuditRig rig;
        QVERIFY2(rig.start({"--records", "3"}), qPrintable(rig.why));
        rig.setClockFields({"5", "4", "3", "", "2", "1", "25"}); // no weekday: refused before any frame
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(rig.entries(audit::kClockWrite).empty());
    }

    void intervalWriteRecordsTheIntervalAsReadAndTheOneWritten() {
        AuditRig rig;
        QVERIFY2(rig.start({"--records", "3"}), qPrintable(rig.why));
        rig.model.trigger("cmdSetRecInt"); // before any read: the entry says so
        rig.model.trigger("cmdReadInterv");
        const QString read = rig.model.text("txtRecInt");
        // With an empty field the comparison of the second entry would expect nothing but the
        // unit.
        QVERIFY(!read.isEmpty());
        rig.model.setText("txtRecInt", "120");
        rig.model.trigger("cmdSetRecInt");
        const auto entries = rig.entries(audit::kIntervalWrite);
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].event.oldValue, QStringLiteral("写入前未读参数"));
        QCOMPARE(entries[1].event.oldValue, read + QStringLiteral(" 秒"));
        QCOMPARE(entries[1].event.newValue, QStringLiteral("120 秒；记录仪已确认"));
    }

    void clearingRecordsTheCountsBeforeAndWhatWasNotArchived() {
        AuditRig rig;
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        rig.model.trigger("cmdClearRecCount");
        const auto entries = rig.entries(audit::kClearCount);
        QCOMPARE(entries.size(), std::size_t(1));
        // The pointer's value after this prefix is left open.
        QVERIFY2(entries[0].event.oldValue.startsWith(QStringLiteral("记录条数20，指针")),
                 qPrintable(entries[0].event.oldValue));
        // Nothing was downloaded in this test, so all 20 records count as not archived.
        QCOMPARE(entries[0].event.newValue, QStringLiteral("其中20条未存入档案；记录仪已确认"));
        Archive archive(ArchiveLocation::sqlite(rig.file("archive.sqlite")));
        QVERIFY(archive.verifyAudit().check.whole());
    }
};

QTEST_GUILESS_MAIN(TestAuditEvents)
#include "tst_auditevents.moc"
