#include "tests/records/simrig.h"

#include <QTest>
#include <QTimer>

using namespace kt;

// The progress strip's total and the note at the end of a download, against the recorder simulator.
class TestDownloadProgress : public QObject {
    Q_OBJECT

    // Every progress the model reported, as "done/total".
    static void recordProgress(MainModel& model, QStringList* seen) {
        QObject::connect(&model, &MainModel::progressChanged, [seen](int done, int total) {
            *seen << QStringLiteral("%1/%2").arg(done).arg(total);
        });
    }

private slots:
    void allPagesCountsBlocksAndNotesWhatWasRead() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "25"}));
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecPoint"), QStringLiteral("300"));
        QCOMPARE(rig.model.text("txtRecPages"), QStringLiteral("3"));
        QStringList progress;
        recordProgress(rig.model, &progress);
        rig.notes.clear();
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(progress, (QStringList{"0/3", "1/3", "2/3", "0/0"}));
        QCOMPARE(rig.notes, QStringList{"读取完成：3 块，600 字节"});
    }

    void stoppedPagesNoteHowFarTheyGot() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "25"}));
        rig.model.setText("txtRecPages", "3");
        // "停止" while the first block is read: that block and its pause finish, the second does not start.
        QTimer::singleShot(200, &rig.model, [&rig] { rig.model.trigger("cmdStopGet"); });
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.notes.last(), QStringLiteral("已停止：1 / 3 块"));
        QCOMPARE(rig.model.progressTotal(), 0);
    }

    void pagesWithMissingRepliesCountTheBytesThatCame() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "25"}));
        QVERIFY(rig.simCommand("fault silent"));
        rig.model.setText("txtRecPages", "2");
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.notes.last(), QStringLiteral("读取结束：2 块中 2 块无应答"));
    }

    // The recorder falls silent 4 s into a download of 13 blocks (500 ms for each reply, 600 ms after it):
    // blocks 1 to 4 come back, the other 9 do not, and the end note says so instead of "读取完成".
    void pagesFromARecorderThatFallsSilentNameTheSilentBlocks() {
        SimRig rig(Line::Virtual);
        QVERIFY(rig.start({"--records", "200"}));
        rig.model.setText("txtRecPages", "13");
        rig.after(4000, [&rig] { QVERIFY(rig.simCommand("fault silent")); });
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.model.text("txtReceive").size(), 3 * 4 * 200);
        QCOMPARE(rig.notes.last(), QStringLiteral("读取结束：13 块中 9 块无应答"));
        QVERIFY(rig.notes.filter("读取完成").isEmpty());
    }

    void itemsCountRecordsAndNoteWhatWasRead() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "3"}));
        rig.model.setText("txtRecord", "3");
        QStringList progress;
        recordProgress(rig.model, &progress);
        rig.model.trigger("cmdRedall");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model.timer3().isActive(), 10'000);
        QCOMPARE(progress, (QStringList{"1/3", "2/3", "3/3", "0/0"}));
        QCOMPARE(rig.notes, QStringList{"读取完成：3 条，36 字节"});
    }

    void stoppedItemsNoteHowFarTheyGot() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "20"}));
        rig.model.setText("txtRecord", "20");
        rig.model.trigger("cmdRedall");
        QTRY_VERIFY_WITH_TIMEOUT(rig.model.text("txtRecCount") == u"3", 10'000);
        rig.model.trigger("cmdStopGet");
        QCOMPARE(rig.notes, QStringList{"已停止：2 / 20 条"});
        QCOMPARE(rig.model.progressTotal(), 0);
    }

    // The item timer runs at the start and stops at its first tick: that is no download and has no note.
    void idleItemTimerNotesNothing() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start());
        rig.model.setText("txtRecord", "0");
        rig.model.timer3().start(10);
        QTRY_VERIFY(!rig.model.timer3().isActive());
        QCOMPARE(rig.notes, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDownloadProgress)
#include "tst_downloadprogress.moc"
