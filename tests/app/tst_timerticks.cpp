#include "tests/support/programrig.h"

#include <QTest>

using namespace kt;

// Timer ticks that come while a command holds the port, with the program as it starts against the
// recorder simulator: such a tick sends nothing, but still does what needs no port.
class TestTimerTicks : public QObject {
    Q_OBJECT

    // The item reads (function 04) the recorder took so far.
    static int memoryReads(ProgramRig& rig) {
        rig.sim.dump();
        int reads = 0;
        for (const QString& hex : rig.sim.receivedFrames()) {
            const QByteArray frame = QByteArray::fromHex(hex.toLatin1());
            reads += frame.size() > 1 && frame.at(1) == 0x04;
        }
        return reads;
    }

private slots:
    // The window opens with the item timer running; its first tick should find no download and switch it
    // off. "读记录信息" pressed before that tick holds the port through it: the tick still switches the
    // timer off, so once the count is in no record is read by itself.
    void firstItemTickDuringACommandStillEndsTheTimer() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
        QVERIFY(rig.model.timer3().isActive());
        int busyTicks = 0;
        connect(&rig.model.timer3(), &QTimer::timeout, this, [&] { busyTicks += rig.link.busy(); });

        rig.model.timer3().start(300); // as at the opening, now: the first tick falls into the 600 ms command
        rig.model.trigger("cmdPoint");
        QCOMPARE(busyTicks, 1);
        QCOMPARE(rig.model.text("txtRecord"), QString("20"));
        QVERIFY(!rig.model.timer3().isActive());
        QVERIFY(!rig.model.isVisible("PicCounter"));
        QTest::qWait(700); // more than two ticks of the item timer, had it kept running
        QCOMPARE(memoryReads(rig), 0);
        QVERIFY(rig.model.text("txtHaveDone").isEmpty());
        QVERIFY(!QFile::exists(rig.file("data.txt")));
    }

    // An all-records read under way is not ended by a tick that finds the port busy, and goes on after it.
    void itemTickDuringACommandKeepsADownloadGoing() {
        ProgramRig rig;
        QVERIFY2(rig.start({"--records", "3"}), qPrintable(rig.why));
        rig.model.trigger("cmdPoint");
        rig.model.trigger("cmdRedall");
        int busyTicks = 0;
        connect(&rig.model.timer3(), &QTimer::timeout, this, [&] { busyTicks += rig.link.busy(); });
        rig.model.trigger("cmdPoint"); // holds the port for longer than a tick
        QVERIFY(busyTicks >= 1);
        QVERIFY(rig.model.timer3().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.model.timer3().isActive(), 10'000);
        QCOMPARE(rig.model.text("txtRecCount"), QString("4"));
        QCOMPARE(memoryReads(rig), 3);
    }

    // The live counter wraps on a tick that finds the port busy, as on any tick.
    void liveTickDuringACommandStillWrapsTheCounter() {
        ProgramRig rig;
        QVERIFY2(rig.start(), qPrintable(rig.why));
        rig.model.timer3().stop();
        rig.model.setText("txtTimerSet(0)", "50");
        rig.model.trigger("cmdOneM");
        rig.model.setText("lblCounter", "65536");
        QStringList countersOnBusyTicks;
        connect(&rig.model.timer2(), &QTimer::timeout, this, [&] {
            if (rig.link.busy())
                countersOnBusyTicks << rig.model.text("lblCounter");
        });
        rig.model.trigger("cmdPoint");
        QVERIFY(!countersOnBusyTicks.isEmpty());
        QCOMPARE(countersOnBusyTicks.first(), QString("0"));
        rig.model.trigger("cmdStopOnce");
    }
};

QTEST_GUILESS_MAIN(TestTimerTicks)
#include "tst_timerticks.moc"
