#include "records/decoding.h"
#include "records/downloadcheck.h"
#include "tests/app/recordframes.h"
#include "tests/app/simrig.h"

#include <QDir>
#include <QTest>

using namespace kt;

// "单页", "按页读取所有记录", "停止" and the record-memory read against the recorder simulator.
class TestPageDownload : public QObject {
    Q_OBJECT

private slots:
    // 25 records fill three pages; the download reads blocks 0, 200 and 400 of 100 registers and the raw
    // text holds the recorder's memory from address 0 on, its records whole.
    void allPagesReadsTheMemory() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "25"}));
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecPages"), QString("3"));
        rig.model.setText("lblCountIC", "-");
        QStringList counters;
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString& text) {
            if (name == u"lblCountIC")
                counters << text;
        });

        rig.model.setText("txtHaveDone", "earlier lines");
        rig.model.trigger("CmdReadByPage");

        QCOMPARE(rig.memoryReads(),
                 QList<QByteArray>({recordRead(0, 100), recordRead(200, 100), recordRead(400, 100)}));
        QCOMPARE(counters, QStringList({"0", "1", "2"}));
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QCOMPARE(rig.model.text("txtHaveDone"), QString());

        const QString raw = rig.model.text("txtReceive");
        QVERIFY(raw.startsWith(u' '));
        const QByteArray memory = bytesOfPageText(raw);
        QCOMPARE(memory.size(), 600);
        const QList<QByteArray> records = rig.dumpRecords();
        QCOMPARE(records.size(), 25);
        QCOMPARE(memory.first(300), records.join());

        // Decoded up to the record count, the raw text gives the recorder's records.
        DecodingCallbacks limit;
        limit.recordLimit = [] { return std::optional<double>(25); };
        const DecodingResult got = decodeRecords(raw, 2, limit);
        const DecodingResult want = decodeRecords(pageTextOf(records.join()), 2);
        QCOMPARE(want.rows.size(), 25);
        QCOMPARE(got.rows.size(), 25);
        for (int k = 1; k <= 25; ++k) {
            QCOMPARE(got.recordTimes.at(k), want.recordTimes.at(k));
            QCOMPARE(got.recordValues.at(0).at(k), want.recordValues.at(0).at(k));
            QCOMPARE(got.recordValues.at(1).at(k), want.recordValues.at(1).at(k));
        }

        const QList<QByteArray> lines = fileBytes(rig.file("page.txt")).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), QByteArray());
        QByteArray joined;
        for (qsizetype i = 0; i < 3; ++i) {
            QVERIFY(lines[i].startsWith('"') && lines[i].endsWith("\"\r"));
            joined += lines[i].sliced(1, lines[i].size() - 3);
        }
        QCOMPARE(QString::fromLatin1(joined), raw);
    }

    // Single pages keep what the area holds, without its outer spaces, and join with one space.
    void singlePagesJoinWithOneSpace() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "25"}));
        rig.model.setText("txtRecord", "25");
        rig.model.setText("txtRecCount", "2");
        rig.model.setText("txtReceive", "  AA BB ");
        rig.model.trigger("Command2");
        QCOMPARE(rig.model.text("lblSearchAdd"), QString("120"));
        QCOMPARE(rig.model.text("lblCountIC"), QString("2"));
        QCOMPARE(rig.model.text("txtRecCount"), QString("3"));
        const QString second = rig.model.text("txtState");
        QCOMPARE(second.size(), 360);
        rig.model.trigger("Command2");
        QCOMPARE(rig.model.text("lblSearchAdd"), QString("240"));
        QCOMPARE(rig.model.text("txtRecCount"), QString("4"));
        const QString third = rig.model.text("txtState");
        QCOMPARE(rig.model.text("txtReceive"), "AA BB" + second + third);
        QCOMPARE(rig.memoryReads(), QList<QByteArray>({recordRead(120, 60), recordRead(240, 60)}));
        const QByteArray records = rig.dumpRecords().join(); // 300 bytes; the rest of page 3 lies beyond
        QCOMPARE(bytesOfPageText(second + third).first(180), records.sliced(120));
    }

    // A page beyond the filled ones is read as long as its number does not exceed the record count.
    void singlePageLimitedByRecordCount() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "25"}));
        rig.model.setText("txtRecord", "25");
        rig.model.setText("txtRecCount", "4");
        rig.model.trigger("Command2");
        QCOMPARE(rig.memoryReads(), QList<QByteArray>({recordRead(360, 60)}));
        QCOMPARE(rig.model.text("txtRecCount"), QString("5"));
    }

    // The CRC test decides only whether txtState shows the reply; the data bytes always count.
    void recordReadUnderLineFaults_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("data");
        QTest::newRow("wholeReply") << "fault none" << true << true;
        QTest::newRow("wrongCrc") << "fault badcrc" << false << true;
        QTest::newRow("fiveBytes") << "fault short 5" << false << false;
        QTest::newRow("noReply") << "fault silent" << false << false;
    }

    void recordReadUnderLineFaults() {
        QFETCH(QString, fault);
        QFETCH(bool, shown);
        QFETCH(bool, data);
        SimRig rig;
        QVERIFY(rig.start({"--records", "3"}));
        QVERIFY(rig.simCommand(fault));
        rig.model.setText("txtState", "before");
        rig.model.setText("txtCommand", "old request");
        QString page;
        {
            const auto scope = rig.link.beginCommand("test");
            page = rig.records().ReadRecordPage(12, 6);
        }
        const QByteArray record = rig.dumpRecords().at(1);
        QCOMPARE(page, data ? pageTextOf(record) : QString());
        QCOMPARE(rig.model.text("txtCommand"), requestHex(recordRead(12, 6)));
        if (shown)
            QCOMPARE(rig.model.text("txtState"), shownHex(readReply(0x04, record)));
        else
            QCOMPARE(rig.model.text("txtState"), QString("before"));
        QCOMPARE(fileBytes(rig.file("page.txt")), ('"' + page + "\"\r\n").toLatin1());
    }

    // "停止" during a block lets that block and its pause finish, then the download ends.
    void stopEndsBeforeNextBlock() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "60"}));
        rig.model.setText("txtRecPages", "5");
        rig.after(200, [&] { rig.model.trigger("cmdStopGet"); });
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.memoryReads(), QList<QByteArray>({recordRead(0, 100)}));
        QCOMPARE(rig.model.text("txtReceive").size(), 600);
        QCOMPARE(rig.model.text("lblCountIC"), QString("1"));
        QVERIFY(!rig.records().keepsReading());
        QVERIFY(!rig.model.isVisible("PicCounter"));
    }

    // Other commands wait for the download: started in the middle of it they are refused.
    void commandsRefusedDuringDownload() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "20"}));
        rig.model.setText("txtRecPages", "1");
        rig.model.setText("txtRecord", "20");
        rig.after(100, [&] { rig.model.trigger("Command2"); });
        rig.after(700, [&] { rig.model.trigger("CmdReadByPage"); });
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.memoryReads(), QList<QByteArray>({recordRead(0, 100)}));
        QVERIFY(rig.notes.contains(QString("通讯进行中，“单页”未执行")));
        QVERIFY(rig.notes.contains(QString("通讯进行中，“按页读取所有记录”未执行")));
        QCOMPARE(rig.model.text("txtRecCount"), QString("1"));
    }

    // The recorder vanishes after the first block: the download ends, what was read stays.
    void recorderLostMidDownload() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "80"}));
        rig.model.setText("txtRecPages", "5");
        bool killed = false;
        QObject::connect(&rig.model, &MainModel::textAppended, [&](const QString& name, const QString&) {
            if (name == u"txtReceive" && !killed) {
                killed = true;
                rig.killSimulator();
            }
        });
        rig.model.trigger("CmdReadByPage");
        QVERIFY(killed);
        QVERIFY(!rig.port.isOpen());
        QVERIFY(!rig.records().keepsReading());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        const QString raw = rig.model.text("txtReceive");
        QCOMPARE(raw.size(), 600);
        QVERIFY2(rig.model.lastNote().contains(QString("串口已断开")), qPrintable(rig.model.lastNote()));
        const QByteArray log = fileBytes(rig.file("page.txt"));
        QVERIFY(log.startsWith(('"' + raw + "\"\r\n").toLatin1()));
        QVERIFY(log.count('\n') <= 2);
    }

    // page.txt cannot be written (a folder stands in its place): the download goes on, the operator is told
    // once.
    void unwritablePageLog() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "40"}));
        QVERIFY(QDir(rig.dir.path()).mkdir("page.txt"));
        rig.model.setText("txtRecPages", "2");
        rig.model.trigger("CmdReadByPage");
        QCOMPARE(rig.model.text("txtReceive").size(), 1200);
        const QStringList fileNotes = rig.notes.filter("page.txt");
        QCOMPARE(fileNotes.size(), 1);
        QCOMPARE(rig.notes.size(), 2);
        QCOMPARE(rig.notes.last(), QStringLiteral("读取完成：2 块，400 字节"));
    }

    // Records stored at 08:30, 08:31, 08:33 and 08:34 of a one-minute interval: the step of exactly two
    // intervals lacks one record, and the check of the download says so.
    void oneMissingRecordIsAGap() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "0"}));
        for (const char* time : {"08:30:00", "08:31:00", "08:33:00", "08:34:00"}) {
            QVERIFY(rig.simCommand(QStringLiteral("time 2024-05-17 %1").arg(QLatin1String(time))));
            rig.model.trigger("Command1");
        }
        QVERIFY(rig.simCommand("reg 45 60"));
        rig.model.trigger("cmdPoint");
        rig.model.trigger("cmdReadInterv");
        rig.model.trigger("CmdReadByPage");
        rig.model.trigger("Command3");
        const DownloadCheck& check = rig.controller->workspace().check();
        QCOMPARE(rig.controller->workspace().table().rowCount(), 4);
        QCOMPARE(check.interval, 60);
        QCOMPARE(check.gaps, 1);
        QCOMPARE(check.findings.size(), 1);
        QCOMPARE(check.findings.at(0).kind, DownloadFinding::Kind::Gap);
        QCOMPARE(check.findings.at(0).row, 2);
        QCOMPARE(check.findings.at(0).text,
                 QStringLiteral("缺记录：2024-05-17 08:31:00 至 2024-05-17 08:33:00 之间，约缺 1 条"));
    }

    // "时间间隔" holds its start text until "读参数": the check takes the records' step and does not complain
    // of the field; once read, the recorder's interval counts.
    void checkTakesTheRecordsStepUntilTheIntervalIsRead() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "20", "--interval", "60"}));
        rig.model.trigger("cmdPoint");
        rig.model.trigger("CmdReadByPage");
        rig.model.trigger("Command3");
        const RecordsWorkspace& workspace = rig.controller->workspace();
        QCOMPARE(workspace.table().rowCount(), 20);
        QCOMPARE(workspace.check().interval, 60);
        QVERIFY(workspace.check().intervalGuessed);
        QVERIFY(!workspace.check().refusedInterval);
        QVERIFY2(!workspace.check().summary.contains(QStringLiteral("不符")),
                 qPrintable(workspace.check().summary));
        QVERIFY(workspace.check().findings.isEmpty());

        rig.model.trigger("cmdReadInterv");
        QCOMPARE(rig.model.text("txtRecInt"), QString("60"));
        rig.model.trigger("Command3");
        QCOMPARE(workspace.check().interval, 60);
        QVERIFY(!workspace.check().intervalGuessed);
    }
};

QTEST_GUILESS_MAIN(TestPageDownload)
#include "tst_pagedownload.moc"
