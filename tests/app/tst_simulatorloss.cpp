/*
 * Kills the simulator from inside a signal that the running download itself raises, so the loss
 * falls at a known point: after the first block of a page download, or when the item count reaches
 * 3. The simulator's memory is copied before the kill and gives the expected text for the window,
 * page.txt and data.txt. Each test then restarts the simulator, copies its memory afresh and reads
 * once more, to show that new data joins what was kept.
 */
#include "link/hextext.h"
#include "records/itemline.h"
#include "tests/app/recordfiles.h"
#include "tests/support/programrig.h"
#include "tests/support/testbytes.h"

#include <QTest>
#include <QTimer>

using namespace kt;

// The recorder's line vanishes (the simulator is killed, its pty goes away) in the middle of a download,
// with the program assembled as it starts. The download ends without harm, what was read before stays in
// the data areas and the files, whose lines stay whole, the window keeps working, and once a recorder is
// back on the same line, picking the port again makes the next command work.
class TestSimulatorLoss : public QObject {
    Q_OBJECT

private slots:
    void lostDuringAllPages() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "30"}), qPrintable(rig.why));
        const QByteArray memory = memoryOf(rig.sim);
        QCOMPARE(memory.size(), 30 * 12);
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecPages"), QString("4"));

        bool killed = false;
        bool timerFired = false;
        // Runs within the download, as the first block is added to txtReceive. The killed flag
        // keeps later additions from killing again.
        connect(&rig.model, &MainModel::textAppended, this, [&](const QString& name) {
            if (name != u"txtReceive" || killed)
                return;
            killed = true;
            rig.sim.kill();
            // A zero timer fires only when the event loop runs. Finding PicCounter still visible
            // then proves that events are handled while the download is under way, not just after
            // it.
            QTimer::singleShot(0, this, [&] { timerFired = rig.model.isVisible("PicCounter"); });
        });
        rig.model.trigger("CmdReadByPage");

        QVERIFY(killed);
        QVERIFY(timerFired);
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(!rig.port.isOpen());
        QVERIFY2(rig.model.lastNote().contains(QString("串口已断开")), qPrintable(rig.model.lastNote()));
        // The first block is 200 bytes: 16 records of 12 bytes and 8 bytes of the next, so the
        // kept text may end inside a record.
        const QString firstBlock = shownHex(memory.left(200));
        QCOMPARE(rig.model.text("txtReceive"), firstBlock);
        const auto pages = quotedEntries(rig.fileContent("page.txt"));
        QVERIFY2(pages, rig.fileContent("page.txt").constData());
        QVERIFY(!pages->isEmpty());
        QCOMPARE(pages->first(), firstBlock);
        // Further entries may exist, but no data came for them, so they must be empty.
        for (const QString& later : pages->mid(1))
            QCOMPARE(later, QString());

        QVERIFY2(rig.restartSimulator({"--records", "30"}), qPrintable(rig.why));
        // Emptied first, so that the 30 below can only come from the restarted recorder.
        rig.model.setText("txtRecord", {});
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString("30"));
        // Page 2 is bytes 120 to 239, that is records 11 to 20 at ten records a page.
        rig.model.setText("txtRecCount", "2");
        rig.model.trigger("Command2");
        const QByteArray again = memoryOf(rig.sim);
        // A single page joins the text already there without its leading space.
        QCOMPARE(rig.model.text("txtReceive"), firstBlock.mid(1) + shownHex(again.mid(120, 120)));
        QVERIFY(quotedEntries(rig.fileContent("page.txt")));
        QVERIFY(rig.messages.isEmpty());
    }

    void lostDuringItems() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "6"}), qPrintable(rig.why));
        const QByteArray memory = memoryOf(rig.sim);
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString("6"));

        bool killed = false;
        bool timerFired = false;
        // The count turns to 3 once records 1 and 2 are done, so exactly these two are certain to
        // be in the texts.
        connect(&rig.model, &MainModel::textChanged, this, [&](const QString& name, const QString& text) {
            if (name != u"txtRecCount" || text != u"3" || killed)
                return;
            killed = true;
            rig.sim.kill();
            QTimer::singleShot(0, this, [&] { timerFired = rig.model.isVisible("PicCounter"); });
        });
        rig.model.trigger("cmdRedall");
        // Waiting for killed as well keeps the wait from ending before the loss, should timer3 be
        // idle at the first look.
        QTRY_VERIFY_WITH_TIMEOUT(killed && !rig.model.timer3().isActive(), 15'000);
        QVERIFY(timerFired);
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(!rig.port.isOpen());

        const QString lines =
            DoneData(shownHex(memory.mid(0, 12))) + "\r\n" + DoneData(shownHex(memory.mid(12, 12))) + "\r\n";
        QVERIFY2(rig.model.text("txtHaveDone").startsWith(lines), qPrintable(rig.model.text("txtHaveDone")));
        QVERIFY(rig.model.text("txtReceive").startsWith(shownHex(memory.left(24)).mid(1)));
        const auto entries = quotedEntries(rig.fileContent("data.txt"));
        QVERIFY2(entries, rig.fileContent("data.txt").constData());
        // Entries of data.txt repeat the whole text so far: the second holds the lines of both
        // records, and the last equals txtHaveDone.
        QVERIFY(entries->size() >= 2);
        QCOMPARE(entries->at(1), lines);
        QCOMPARE(entries->last(), rig.model.text("txtHaveDone"));
        QVERIFY(quotedEntries(rig.fileContent("page.txt")));

        QVERIFY2(rig.restartSimulator({"--records", "6"}), qPrintable(rig.why));
        const QByteArray again = memoryOf(rig.sim);
        const QString before = rig.model.text("txtHaveDone");
        // How far the count ran on after the kill is left open, from 3 to 6. Records count from 1,
        // so record 3 starts at byte 24.
        const qint64 next = rig.model.text("txtRecCount").toLongLong();
        QVERIFY(next >= 3 && next <= 6);
        rig.model.trigger("cmdReadOneRec");
        QCOMPARE(rig.model.text("txtHaveDone"),
                 before + DoneData(shownHex(again.mid((next - 1) * 12, 12))) + "\r\n");
        QCOMPARE(quotedEntries(rig.fileContent("data.txt")).value_or(QStringList()).last(),
                 rig.model.text("txtHaveDone"));
    }
};

QTEST_GUILESS_MAIN(TestSimulatorLoss)
#include "tst_simulatorloss.moc"
