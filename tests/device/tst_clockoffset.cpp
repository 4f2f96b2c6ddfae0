/*
 * Data tables feed recorderTimeOf and clockOffsetText directly; the other tests each build a
 * SimulatorRig, set the simulated recorder's clock by a text command, trigger window commands by
 * name, and read the outcome from the model and the frames the simulator received. Offsets are
 * recorder minus PC, so negative seconds read as 慢 and positive as 快. The rig's PC clock is fixed
 * unless a test replaces env.now, while the recorder's runs on, hence the tolerated second in
 * several expectations. Results are checked straight after trigger(), which therefore has to
 * return only once its exchange is over.
 */
#include "app/deviceclock.h"
#include "tests/device/simulatorrig.h"

#include <QTest>
#include <QTimer>

using namespace kt;

// The recorder's clock against this computer's: decoding the clock reply, the offset line, and both clock
// commands against the recorder simulator (whose clock runs on, so a read may come one second later).
class TestClockOffset : public QObject {
    Q_OBJECT

private slots:
    void recorderTime_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QDateTime>("expected");
        // An invalid QDateTime marks the rows where no time may come back; recorderTime() compares
        // its isValid() with has_value().
        const QDateTime none;
        // Station 02, function 03, 08 data bytes, then BCD pairs: 15 30 minute and second, 15 09
        // day and hour, 06 11 weekday and month, 20 24 century and year. The space in the text
        // falls between century and year; fromHex skips it.
        QTest::newRow("friday") << QByteArray::fromHex("02030815301509061120 24FC31")
                                << QDateTime(QDate(2024, 11, 15), QTime(9, 15, 30));
        // Century 19 and year 99 give 1999. The last two bytes stay FC 31 although the data
        // changed, so this row passes only while decoding leaves the CRC to others.
        QTest::newRow("centuryByteCounts") << QByteArray::fromHex("02030815301509061119 99FC31")
                                           << QDateTime(QDate(1999, 11, 15), QTime(9, 15, 30));
        // Eleven bytes, three of header and eight of data, are the shortest reply that decodes.
        QTest::newRow("withoutCrcBytes")
            << QByteArray::fromHex("0203080000010004012025") << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0));
        // The low digit of minute 1A is no decimal digit.
        QTest::newRow("notBcdMinute") << QByteArray::fromHex("020308 1A301509061120 24FC31") << none;
        // Day 31 and month 02 are each valid BCD; only the calendar rules them out together.
        QTest::newRow("thirtyFirstOfFebruary") << QByteArray::fromHex("02030815303109060220 24FC31") << none;
        QTest::newRow("hour24") << QByteArray::fromHex("02030815301524061120 24FC31") << none;
        QTest::newRow("exceptionReply") << QByteArray::fromHex("0283020000") << none;
        // One byte short: the century arrived, the year did not.
        QTest::newRow("tenBytes") << QByteArray::fromHex("02030815301509061120") << none;
        QTest::newRow("empty") << QByteArray() << none;
    }

    void recorderTime() {
        QFETCH(QByteArray, reply);
        QFETCH(QDateTime, expected);
        const auto time = recorderTimeOf(reply);
        QCOMPARE(time.has_value(), expected.isValid());
        // An expected refusal ends here, since an empty optional must not be dereferenced.
        if (time)
            QCOMPARE(*time, expected);
    }

    void offsetText_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("equal") << qint64(0) << "仪器与电脑时间一致";
        QTest::newRow("slow12s") << qint64(-12) << "仪器比电脑慢 12 秒";
        QTest::newRow("fast1s") << qint64(1) << "仪器比电脑快 1 秒";
        QTest::newRow("fastMinuteExactly") << qint64(60) << "仪器比电脑快 1 分 0 秒";
        // 3725 = 3600 + 2 * 60 + 5; the sign only picks 慢 and the units are of the absolute value.
        QTest::newRow("slowHourMinuteSecond") << qint64(-3725) << "仪器比电脑慢 1 小时 2 分 5 秒";
        QTest::newRow("fastDaysKeepZeroUnits")
            << qint64(2 * 86400 + 7) << "仪器比电脑快 2 天 0 小时 0 分 7 秒";
    }

    void offsetText() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(clockOffsetText(seconds), text);
    }

    // The rig's PC clock stands at 2025-03-02 08:05:09.
    void clockReadShowsTheOffset() {
        START_RIG(rig);
        // Twelve seconds before the rig's fixed time; if the recorder ticks once before the read,
        // 11 remain.
        QVERIFY(rig.sim.command("time 2025-03-02 08:04:57"));
        rig.model.trigger("cmdTimeRead");
        const QString offset = rig.model.text("lblClockOffset");
        QVERIFY2(offset == u"仪器比电脑慢 12 秒" || offset == u"仪器比电脑慢 11 秒", qPrintable(offset));
    }

    // A recorder 962 days behind is marked, and "同步时钟" offered; one 12 s behind is not.
    void aClockFarOffIsMarkedAndTheSyncOffered() {
        START_RIG(rig);
        QVERIFY(rig.sim.command("time 2022-07-14 08:05:09"));
        rig.model.trigger("cmdTimeRead");
        // Only "96" is compared: a tick before the read turns 962 days into 961 days 23 hours 59
        // minutes 59 seconds.
        QVERIFY2(rig.model.text("lblClockOffset").startsWith(u"仪器比电脑慢 96"),
                 qPrintable(rig.model.text("lblClockOffset")));
        QVERIFY(rig.model.isMarked("lblClockOffset"));
        QVERIFY(rig.model.toolTip("lblClockOffset").contains(u"“同步时钟”"));
        QVERIFY(rig.sim.command("time 2025-03-02 08:04:57"));
        rig.model.trigger("cmdTimeRead");
        QVERIFY(!rig.model.isMarked("lblClockOffset"));
        QCOMPARE(rig.model.toolTip("lblClockOffset"), QString());
    }

    void clockReadFastByAnHour() {
        START_RIG(rig);
        QVERIFY(rig.sim.command("time 2025-03-02 09:05:09"));
        rig.model.trigger("cmdTimeRead");
        const QString offset = rig.model.text("lblClockOffset");
        QVERIFY2(offset.startsWith(u"仪器比电脑快 1 小时 0 分"), qPrintable(offset));
    }

    void clockWriteReadsTheClockBack() {
        START_RIG(rig);
        QVERIFY(rig.sim.command("time 2024-11-15 09:15:30"));
        rig.model.trigger("cmdTimeRead");
        // 107 calendar days less 1 h 10 min 21 s, so 106 whole days.
        QVERIFY(rig.model.text("lblClockOffset").startsWith(u"仪器比电脑慢 106 天"));
        rig.model.trigger("cmdCurrent");
        rig.model.trigger("cmdTimeWrite");
        // Frame 0 is the first read and frames 1 to 5 are the write, so mid(6) must hold just the
        // read-back of four registers from 0x1C (28).
        QCOMPARE(rig.sim.receivedFrames().mid(6), (QStringList{"02 03 00 1C 00 04 85 FC"}));
        const QString offset = rig.model.text("lblClockOffset");
        QVERIFY2(offset == u"仪器与电脑时间一致" || offset == u"仪器比电脑快 1 秒", qPrintable(offset));
        QCOMPARE(rig.timeField(6), QStringLiteral("25"));
        QCOMPARE(rig.timeField(1), QStringLiteral("5"));
    }

    // "当前时间" then "写时钟" leaves the recorder behind by the time the write takes; "同步时钟" writes the
    // time at which the coil goes out, so the read-back finds no offset. The PC clock runs with the virtual
    // line's, from 08:05:09.300 on a recorder 12 s slow.
    void syncLeavesNoOffset() {
        SimulatorRig rig(Line::Virtual);
        const QDateTime start(QDate(2025, 3, 2), QTime(8, 5, 9, 300));
        // Replaced before start(), so the PC clock and the line share one virtual time; START_RIG
        // would start the rig with the fixed clock.
        rig.env.now = [&rig, start] { return start.addMSecs(rig.clock.nowMs()); };
        QVERIFY2(rig.start(), qPrintable(rig.why));
        QVERIFY(rig.sim.command("time 2025-03-02 08:04:57"));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("lblClockOffset"), QStringLiteral("仪器比电脑慢 12 秒"));

        rig.model.trigger("cmdCurrent");
        rig.model.trigger("cmdTimeWrite");
        const QString afterWrite = rig.model.text("lblClockOffset");
        // cmdCurrent took the time before the write began, so it is already old when the coil
        // applies it.
        QVERIFY2(afterWrite.startsWith(QStringLiteral("仪器比电脑慢")), qPrintable(afterWrite));

        rig.sim.clearReceivedFrames();
        const std::int64_t clicked = rig.clock.nowMs();
        rig.model.trigger("cmdTimeSync");
        const QStringList frames = rig.sim.receivedFrames();
        // Four frames precede the coil, which sets the clock going with the new time; the
        // read-back follows it.
        QCOMPARE(frames.size(), 6);
        QCOMPARE(frames.at(4), QStringLiteral("02 05 00 08 FF 00 0D CB"));
        QCOMPARE(frames.at(5), QStringLiteral("02 03 00 1C 00 04 85 FC"));
        const QString offset = rig.model.text("lblClockOffset");
        QVERIFY2(offset == u"仪器与电脑时间一致" || offset == u"仪器比电脑快 1 秒" ||
                     offset == u"仪器比电脑慢 1 秒",
                 qPrintable(offset));
        // The fields hold the whole second the coil applied: at least 4 s after the click.
        const QDateTime written(
            QDate(2000 + rig.timeField(6).toInt(), rig.timeField(5).toInt(), rig.timeField(4).toInt()),
            QTime(rig.timeField(2).toInt(), rig.timeField(1).toInt(), rig.timeField(0).toInt()));
        // The target is the first whole second at least 4 s ahead: a click at 20.300 s gives 25 s,
        // a lead of 4700 ms, so the lead stays below 5000.
        const qint64 lead = start.addMSecs(clicked).msecsTo(written);
        QVERIFY2(lead >= 4000 && lead < 5000, qPrintable(QString::number(lead)));
        QVERIFY(rig.model.isCommandEnabled("cmdTimeSync"));
    }

    // "写时钟" runs for seconds: meanwhile its button is disabled, a second click does nothing and the cursor
    // is busy; afterwards all is as before.
    void clockWriteIsBusyWhileItRuns() {
        START_RIG(rig);
        rig.model.trigger("cmdCurrent");
        // Both flags start at the value that fails the test, so a timer that never fires during
        // the write is noticed.
        bool enabledMeanwhile = true;
        bool busyMeanwhile = false;
        // This fires inside the trigger() call below, which works only because the write keeps the
        // event loop running.
        QTimer::singleShot(1000, &rig.model, [&] {
            enabledMeanwhile = rig.model.isCommandEnabled("cmdTimeWrite");
            busyMeanwhile = rig.model.isBusy();
            rig.model.trigger("cmdTimeWrite");
        });
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(!enabledMeanwhile);
        QVERIFY(busyMeanwhile);
        // Five frames of one write and its read-back; a second write started by the inner click
        // would add more.
        QCOMPARE(rig.sim.receivedFrames().size(), 6);
        QVERIFY(rig.model.isCommandEnabled("cmdTimeWrite"));
        QVERIFY(!rig.model.isBusy());
    }

    void noReplyClearsTheOffset() {
        START_RIG(rig);
        rig.model.trigger("cmdTimeRead");
        // Text must be there first, or the empty result after the silent read would prove nothing.
        QVERIFY(!rig.model.text("lblClockOffset").isEmpty());
        QVERIFY(rig.sim.command("fault silent"));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("lblClockOffset"), QString());
    }

    void exceptionReplyClearsTheOffset() {
        START_RIG(rig);
        rig.model.trigger("cmdTimeRead");
        QVERIFY(rig.sim.command("fault exception 2"));
        rig.model.trigger("cmdTimeRead");
        // Unlike silence, a reply without a decodable time replaces the old offset with a message.
        QCOMPARE(rig.model.text("lblClockOffset"), QStringLiteral("仪器时钟不是有效的日期时间"));
    }
};

// Runs without a display but still provides the event loop that the QTimer above needs.
QTEST_GUILESS_MAIN(TestClockOffset)
#include "tst_clockoffset.moc"
