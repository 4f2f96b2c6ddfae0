#include "model/numbertext.h"
#include "records/itemline.h"
#include "tests/app/recordframes.h"
#include "tests/app/simrig.h"

#include <QDir>
#include <QTest>

using namespace kt;

// "单条", "按条读取所有记录" and the item timer against the recorder simulator.
class TestItemDownload : public QObject {
    Q_OBJECT

    // What the item reads of records first..last leave: the processed lines and the data.txt entries.
    struct Expected {
        QString haveDone;
        QByteArray dataFile;
    };
    static Expected itemsOf(const QList<QByteArray>& records, const QString& haveDoneBefore = {}) {
        Expected e{haveDoneBefore, {}};
        for (const QByteArray& record : records) {
            e.haveDone += DoneData(pageTextOf(record)) + "\r\n";
            e.dataFile += ('"' + e.haveDone + "\"\r\n").toUtf8();
        }
        return e;
    }

private slots:
    // Three records, from record 1: reads at 0, 12 and 24 of 6 registers; the fourth tick finds no record and
    // ends the download.
    void allRecordsStopsByItself() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "3"}));
        rig.model.setText("txtRecord", "3");
        rig.model.setText("txtReceive", "old");
        rig.model.setText("txtHaveDone", "old");
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.model.isVisible("PicCounter"));
        QCOMPARE(rig.model.timer3().interval(), 500);
        QVERIFY(rig.runTimer(rig.model.timer3()));

        QCOMPARE(rig.memoryReads(),
                 QList<QByteArray>({recordRead(0, 6), recordRead(12, 6), recordRead(24, 6)}));
        QCOMPARE(rig.model.text("txtRecCount"), QString("4"));
        QCOMPARE(rig.model.text("lblSearchAdd"), QString("24"));
        QCOMPARE(rig.model.text("lblCountIC"), QString("3"));
        QVERIFY(!rig.model.isVisible("PicCounter"));

        const QList<QByteArray> records = rig.dumpRecords();
        const Expected expected = itemsOf(records);
        QCOMPARE(rig.model.text("txtHaveDone"), expected.haveDone);
        QCOMPARE(fileBytes(rig.file("data.txt")), expected.dataFile);
        QCOMPARE(rig.model.text("txtReceive"), pageTextOf(records.join()).mid(1));
        QCOMPARE(rig.model.text("txtState"), pageTextOf(records.last()));

        QByteArray pageLog;
        for (const QByteArray& record : records)
            pageLog += ('"' + pageTextOf(record) + "\"\r\n").toLatin1();
        QCOMPARE(fileBytes(rig.file("page.txt")), pageLog);
    }

    // Two clicks on "单条" read records 2 and 3 and add to what the areas hold.
    void singleRecordsAppend() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "4"}));
        rig.model.setText("txtRecord", "4");
        rig.model.setText("txtRecCount", "2");
        rig.model.setText("txtReceive", " 5B 5D ");
        rig.model.setText("txtHaveDone", "line before\r\n");
        rig.model.trigger("cmdReadOneRec");
        rig.model.trigger("cmdReadOneRec");

        const QList<QByteArray> records = rig.dumpRecords();
        const Expected expected = itemsOf(records.sliced(1, 2), "line before\r\n");
        QCOMPARE(rig.model.text("txtHaveDone"), expected.haveDone);
        QCOMPARE(fileBytes(rig.file("data.txt")), expected.dataFile);
        QCOMPARE(rig.model.text("txtReceive"), "5B 5D" + pageTextOf(records[1] + records[2]));
        QCOMPARE(rig.model.text("txtRecCount"), QString("4"));
        QCOMPARE(rig.model.text("lblSearchAdd"), QString("24"));
        QVERIFY(DoneData(pageTextOf(records[2])).endsWith("  "));
    }

    // A record that does not answer still gives its (empty) line and the download walks on.
    void silentRecorderGivesEmptyLines() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "2"}));
        QVERIFY(rig.simCommand("fault silent"));
        rig.model.setText("txtRecord", "2");
        rig.model.trigger("cmdReadOneRec");
        rig.model.trigger("cmdReadOneRec");
        QCOMPARE(rig.model.text("txtHaveDone"), QString("\r\n\r\n"));
        QCOMPARE(fileBytes(rig.file("data.txt")), QByteArray("\"\r\n\"\r\n\"\r\n\r\n\"\r\n"));
        QCOMPARE(fileBytes(rig.file("page.txt")), QByteArray("\"\"\r\n\"\"\r\n"));
        QCOMPARE(rig.model.text("txtRecCount"), QString("3"));
    }

    // Ticks come far faster than reads here: none starts while a read runs, none is lost to a half read.
    void tickNeverOverlapsARead() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "2"}));
        rig.model.setText("txtRecord", "2");
        rig.model.timer3().start(10);
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QCOMPARE(rig.memoryReads(), QList<QByteArray>({recordRead(0, 6), recordRead(12, 6)}));
        QCOMPARE(rig.model.text("txtHaveDone"), itemsOf(rig.dumpRecords()).haveDone);
    }

    // A tick that finds another command's exchange under way is skipped.
    void tickSkippedDuringCommand() {
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "5"}));
        rig.model.setText("txtRecord", "5");
        rig.model.timer3().start(20);
        rig.model.trigger("Command1");
        rig.model.timer3().stop();
        QVERIFY(rig.memoryReads().isEmpty());
        QCOMPARE(rig.model.text("txtRecCount"), QString("1"));
    }

    // data.txt cannot be written (a folder stands in its place): the records are read all the same, the
    // operator is told once.
    void unwritableDataFile() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "2"}));
        QVERIFY(QDir(rig.dir.path()).mkdir("data.txt"));
        rig.model.setText("txtRecord", "2");
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QCOMPARE(rig.model.text("txtHaveDone"), itemsOf(rig.dumpRecords()).haveDone);
        QCOMPARE(rig.notes.filter("data.txt").size(), 1);
        QCOMPARE(rig.notes.size(), 2);
        QCOMPARE(rig.notes.last(), QStringLiteral("读取完成：2 条，24 字节"));
    }

    // The recorder vanishes after the first record: the item timer stops, what was read stays.
    void recorderLostDuringItems() {
        SimRig rig;
        QVERIFY(rig.start({"--records", "6"}));
        const QByteArray first = rig.dumpRecords().first();
        rig.model.setText("txtRecord", "6");
        bool killed = false;
        QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name, const QString&) {
            if (name == u"txtRecCount" && !killed) {
                killed = true;
                rig.killSimulator();
            }
        });
        rig.model.trigger("cmdRedall");
        QVERIFY(rig.runTimer(rig.model.timer3()));
        QVERIFY(killed);
        QVERIFY(!rig.port.isOpen());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QCOMPARE(trimSpaces(rig.model.text("txtReceive")), pageTextOf(first).mid(1));
        QVERIFY(fileBytes(rig.file("page.txt")).startsWith(('"' + pageTextOf(first) + "\"\r\n").toLatin1()));
        QVERIFY2(rig.model.lastNote().contains(QString("串口已断开")), qPrintable(rig.model.lastNote()));
    }
};

QTEST_GUILESS_MAIN(TestItemDownload)
#include "tst_itemdownload.moc"
