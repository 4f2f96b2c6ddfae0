#include "tests/support/fakeserialport.h"
#include "tests/support/programrig.h"

#include <QTest>

using namespace kt;

// Timer ticks that come while a command holds the port, with the program as it starts against the
// recorder simulator on the virtual line: such a tick sends nothing, but still does what needs no port.
// "读记录信息" waits 200 ms for the count and 400 ms for the pointer; the ticks come 300 ms after it starts.
class TestTimerTicks : public QObject {
    Q_OBJECT

    // The item reads (function 04) the program sent so far.
    static int memoryReads(ProgramRig& rig) {
        int reads = 0;
        for (const QByteArray& frame : rig.fakePort().written())
            reads += frame.size() > 1 && frame.at(1) == 0x04;
        return reads;
    }

    static void tick(QTimer& timer) { QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection); }

private slots:
    // The window opens with the item timer running; its first tick should find no download and switch it
    // off. "读记录信息" pressed before that tick holds the port through it: the tick still switches the
    // timer off, so once the count is in no record is read by itself.
    void firstItemTickDuringACommandStillEndsTheTimer() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        QTimer& timer3 = rig.model.timer3();
        QVERIFY(timer3.isActive());
        QList<bool> busyAtTicks;
        connect(&timer3, &QTimer::timeout, this, [&] { busyAtTicks << rig.link.busy(); });

        rig.after(300, [&] { tick(timer3); });
        rig.model.trigger("cmdPoint");
        QCOMPARE(busyAtTicks, QList<bool>{true});
        QCOMPARE(rig.model.text("txtRecord"), QString("20"));
        QVERIFY(!timer3.isActive());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QVERIFY(rig.runTimer(timer3, 3));
        QCOMPARE(memoryReads(rig), 0);
        QVERIFY(rig.model.text("txtHaveDone").isEmpty());
        QVERIFY(!QFile::exists(rig.file("data.txt")));
    }

    // An all-records read under way is not ended by a tick that finds the port busy, and goes on after it.
    void itemTickDuringACommandKeepsADownloadGoing() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start({"--records", "3"}), qPrintable(rig.why));
        QTimer& timer3 = rig.model.timer3();
        rig.model.trigger("cmdPoint");
        rig.model.trigger("cmdRedall");
        QList<bool> busyAtTicks;
        connect(&timer3, &QTimer::timeout, this, [&] { busyAtTicks << rig.link.busy(); });
        rig.after(300, [&] { tick(timer3); });
        rig.model.trigger("cmdPoint");
        QCOMPARE(busyAtTicks, QList<bool>{true});
        QVERIFY(timer3.isActive());
        QCOMPARE(memoryReads(rig), 0);
        QVERIFY(rig.runTimer(timer3, 10));
        QCOMPARE(rig.model.text("txtRecCount"), QString("4"));
        QCOMPARE(memoryReads(rig), 3);
    }

    // The live counter wraps on a tick that finds the port busy, as on any tick.
    void liveTickDuringACommandStillWrapsTheCounter() {
        ProgramRig rig(Line::Virtual);
        QVERIFY2(rig.start(), qPrintable(rig.why));
        QTimer& timer2 = rig.model.timer2();
        rig.model.setText("txtTimerSet(0)", "50");
        rig.model.trigger("cmdOneM");
        rig.model.setText("lblCounter", "65536");
        QStringList countersOnBusyTicks;
        connect(&timer2, &QTimer::timeout, this, [&] {
            if (rig.link.busy())
                countersOnBusyTicks << rig.model.text("lblCounter");
        });
        rig.after(300, [&] { tick(timer2); });
        rig.model.trigger("cmdPoint");
        QCOMPARE(countersOnBusyTicks, QStringList{"0"});
        rig.model.trigger("cmdStopOnce");
    }
};

QTEST_GUILESS_MAIN(TestTimerTicks)
#include "tst_timerticks.moc"
