#include "app/mainmodel.h"
#include "records/timeleft.h"
#include "tests/app/simrig.h"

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

    // The same silence seen in the strip while it happens: the failed blocks are counted beside the
    // progress from the first one on, and nothing of the decoding pass before stays in it.
    void theStripShowsFailedBlocksAsTheyHappen() {
        SimRig rig(Line::Virtual);
        QVERIFY(rig.start({"--records", "200"}));
        rig.model.setText("Label5(0)", QStringLiteral("正在处理"));
        rig.model.setText("Label4(3)", QStringLiteral("共100条"));
        rig.model.setText("lblFastRead", QStringLiteral("44/44 读取完成"));
        rig.model.setText("txtRecPages", "13");
        QStringList failed;
        QStringList during;
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString& text) {
            if (name == u"Label4(3)")
                failed << text;
            if (name == u"lblCountIC")
                during << rig.model.text("Label5(0)") + u' ' + rig.model.text("lblFastRead");
        });
        rig.after(4000, [&rig] { QVERIFY(rig.simCommand("fault silent")); });
        rig.model.trigger("CmdReadByPage");
        QStringList expected{QStringLiteral(" ")};
        for (int n = 1; n <= 9; ++n)
            expected << QStringLiteral("%1 块无应答或有误").arg(n);
        QCOMPARE(failed, expected);
        QVERIFY(!during.isEmpty());
        for (const QString& shown : std::as_const(during))
            QCOMPARE(shown, QStringLiteral("已读取 "));
    }

    // Every text the time-left label showed, in order.
    static void recordTimeLeft(MainModel& model, QStringList* seen) {
        QObject::connect(&model, &MainModel::textChanged, [seen](const QString& name, const QString& text) {
            if (name == u"lblTimeLeft")
                *seen << text;
        });
    }

    // On the virtual line a block takes 1100 ms (500 ms for its reply, 600 ms after it): before blocks 2, 3
    // and 4 of 4, 3.3 s, 2.2 s and 1.1 s are left, shown in whole seconds rounded up; the label empties at
    // the end.
    void allPagesShowTheTimeLeft() {
        SimRig rig(Line::Virtual);
        QVERIFY(rig.start({"--records", "100"}));
        rig.model.setText("txtRecPages", "4");
        QStringList shown;
        recordTimeLeft(rig.model, &shown);
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(shown, (QStringList{"剩余约 4 秒", "剩余约 3 秒", "剩余约 2 秒", ""}));
        QCOMPARE(rig.model.text("lblTimeLeft"), QString());
    }

    // An item tick every 500 ms that waits 300 ms for its record: 800 ms a record. From record 2 of 4, after
    // the first of three: 1.6 s left, after the second 0.8 s; none after the last.
    void itemsShowTheTimeLeft() {
        SimRig rig(Line::Virtual);
        QVERIFY(rig.start({"--records", "4"}));
        rig.model.setText("txtRecord", "4");
        rig.model.setText("txtRecCount", "2");
        QStringList shown;
        recordTimeLeft(rig.model, &shown);
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QCOMPARE(shown, (QStringList{"剩余约 2 秒", "剩余约 1 秒", ""}));
        QCOMPARE(rig.model.text("lblTimeLeft"), QString());
    }

    void timeLeftWording_data() {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothingDoneYet") << qint64(0) << qint64(4) << qint64(0) << "";
        QTest::newRow("allDone") << qint64(4) << qint64(4) << qint64(4400) << "";
        QTest::newRow("roundedUp") << qint64(3) << qint64(4) << qint64(3001) << "剩余约 2 秒";
        QTest::newRow("aMinute") << qint64(1) << qint64(61) << qint64(1000) << "剩余约 1 分 0 秒";
        // A full memory item by item: 5461 records of 800 ms, 10 read: 5451 × 0.8 s = 4360.8 s.
        QTest::newRow("hours") << qint64(10) << qint64(5461) << qint64(8000) << "剩余约 1 小时 12 分";
    }

    void timeLeftWording() {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(timeLeftText(done, total, elapsedMs), text);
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
