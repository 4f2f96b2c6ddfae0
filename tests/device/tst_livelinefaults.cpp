#include "tests/support/programrig.h"

#include <QTest>
#include <QTimer>

using namespace kt;

// Faults of the line while the cyclic live reading runs, against the recorder simulator on a pty and the
// program assembled as it starts. Each tick is one whole exchange: the counter and the requests the
// recorder took stay equal whatever the line does, the window keeps working inside the waits, and the
// values come back right once the fault is gone or a recorder is back on the line. Every fault runs in
// virtual time on the simulator's logic (the ticks of the reading still come in real time); one fault and
// the loss of the recorder run on the simulator process on a pty as well.
namespace {
// The interval of the cyclic reading: its ticks come in real time, on the virtual line as well.
int cycleMs(Line line) {
    return line == Line::Virtual ? 10 : 100;
}

struct Cyclic {
    ProgramRig& rig;

    qint64 counter() const { return rig.model.text("lblCounter").toLongLong(); }

    // Runs the event loop until the counter has reached n. On the virtual line the time between the
    // readings passes on its clock too.
    bool runUntil(qint64 n, int timeoutMs = 15'000) {
        QDeadlineTimer deadline(timeoutMs);
        while (counter() < n && !deadline.hasExpired())
            pause(10);
        return counter() >= n;
    }

    void pause(int ms) {
        QTest::qWait(ms);
        if (rig.line == Line::Virtual)
            rig.clock.advance(ms);
    }

    // Stops the ticks right after reading n has ended, so no request is under way, and waits for it.
    bool stopAfter(qint64 n) {
        const auto hook =
            QObject::connect(&rig.model, &MainModel::textChanged, [this, n](const QString& name) {
                if (name == u"lblCounter" && counter() >= n)
                    rig.model.timer2().stop();
            });
        const bool reached = runUntil(n);
        QObject::disconnect(hook);
        QDeadlineTimer deadline(5'000);
        while (rig.link.busy() && !deadline.hasExpired())
            pause(10);
        return reached && !rig.link.busy();
    }
};
} // namespace

class TestLiveLineFaults : public QObject {
    Q_OBJECT

private slots:
    void faultDuringCyclicReading_data() {
        QTest::addColumn<Line>("line");
        QTest::addColumn<QString>("fault");
        QTest::newRow("noReply") << Line::Virtual << "fault silent";
        QTest::newRow("replyCutShort") << Line::Virtual << "fault short 6";
        QTest::newRow("secondPartAfterTheWait") << Line::Virtual << "fault late 5 300";
        QTest::newRow("noiseBeforeAndAfter") << Line::Virtual << "fault noise";
        QTest::newRow("wrongCrc") << Line::Virtual << "fault badcrc";
        QTest::newRow("anotherStationsReply") << Line::Virtual << "fault wrongstation";
        QTest::newRow("exceptionReply") << Line::Virtual << "fault exception 2";
        QTest::newRow("secondPartAfterTheWaitOnAPty") << Line::Pty << "fault late 5 300";
    }

    void faultDuringCyclicReading() {
        QFETCH(Line, line);
        QFETCH(QString, fault);
        ProgramRig rig(line);
        QVERIFY2(rig.start(), qPrintable(rig.why));
        QVERIFY(rig.sim.command("live 2534 6000"));
        Cyclic cyclic{rig};
        rig.model.setText("txtTimerSet(0)", QString::number(cycleMs(line)));
        rig.model.trigger("cmdOneM");
        QVERIFY(cyclic.runUntil(2));
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("25.34"));

        QVERIFY2(rig.sim.command(fault), qPrintable(rig.sim.lastAnswer()));
        bool timerFiredInsideAReading = false;
        bool armed = false;
        const auto hook = connect(&rig.model, &MainModel::indicatorChanged, this, [&](Indicator indicator) {
            if (indicator != Indicator::Connected || armed)
                return;
            armed = true;
            QTimer::singleShot(0, this, [&] { timerFiredInsideAReading = rig.link.busy(); });
        });
        const qint64 faulted = cyclic.counter();
        QVERIFY(cyclic.runUntil(faulted + 5));
        disconnect(hook);
        QVERIFY(timerFiredInsideAReading);

        QVERIFY(rig.sim.command("fault none"));
        QVERIFY(rig.sim.command("live 1500 7000"));
        const qint64 healed = cyclic.counter();
        QVERIFY(cyclic.stopAfter(healed + 4));
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("15.00"));
        QCOMPARE(rig.model.text("txtValue1(1)"), QString("70.00"));
        QCOMPARE(rig.model.indicator(), Indicator::Connected);
        // One request per reading: nothing missed, nothing overlapping.
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.receivedFrames().size(), cyclic.counter(), 5'000);
        QVERIFY(rig.messages.isEmpty());
    }

    void recorderLostDuringCyclicReading_data() {
        QTest::addColumn<Line>("line");
        QTest::newRow("virtual") << Line::Virtual;
        QTest::newRow("pty") << Line::Pty;
    }

    void recorderLostDuringCyclicReading() {
        QFETCH(Line, line);
        ProgramRig rig(line);
        QVERIFY2(rig.start(), qPrintable(rig.why));
        QVERIFY(rig.sim.command("live 2534 6000"));
        Cyclic cyclic{rig};
        rig.model.setText("txtTimerSet(0)", QString::number(cycleMs(line)));
        rig.model.trigger("cmdOneM");
        QVERIFY(cyclic.runUntil(3));
        rig.sim.kill();

        QTRY_COMPARE_WITH_TIMEOUT(rig.model.indicator(), Indicator::NotConnected, 5'000);
        QVERIFY(!rig.port.isOpen());
        const qint64 lost = cyclic.counter();
        bool responsive = false;
        QTimer::singleShot(0, this, [&] { responsive = true; });
        cyclic.pause(5 * cycleMs(line));
        QVERIFY(responsive);
        QCOMPARE(cyclic.counter(), lost); // with the port closed nothing is sent or counted
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("25.34"));

        QVERIFY2(rig.restartSimulator(), qPrintable(rig.why));
        QVERIFY(rig.sim.command("live 1000 2000"));
        QVERIFY(cyclic.stopAfter(lost + 3));
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("10.00"));
        QCOMPARE(rig.model.text("txtValue1(1)"), QString("20.00"));
        QCOMPARE(rig.model.indicator(), Indicator::Connected);
        QTRY_COMPARE_WITH_TIMEOUT(rig.sim.receivedFrames().size(), cyclic.counter(), 5'000);
    }
};

QTEST_GUILESS_MAIN(TestLiveLineFaults)
#include "tst_livelinefaults.moc"
