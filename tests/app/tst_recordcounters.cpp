/*
 * Triggers the window's counter commands and compares the fields, the notes and the raw frames
 * that the simulated recorder received. Each test builds its own SimRig and starts it before it
 * sends simulator commands or triggers anything. A trigger comes back once its exchanges are over,
 * so the checks follow it directly. The functions ending in _data supply the rows that Qt Test
 * feeds to the test of the same name.
 */
#include "tests/app/recordframes.h"
#include "tests/app/simrig.h"

#include <QTest>

using namespace kt;

// "读记录信息", "清指针", "清条数" and "手动记录" against the recorder simulator.
class TestRecordCounters : public QObject {
    Q_OBJECT

private slots:
    // The page count comes from the pointer alone: pointer / 120 rounded down, plus 1. So 119
    // gives 1, 120 gives 2, 1200 gives 11 and 65532 gives 546 + 1 = 547. The count column plays no
    // part in it.
    void recordInformation_data() {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pages");
        QTest::newRow("pointer0OnePage") << 0 << 0 << "1";
        QTest::newRow("pointer119OnePage") << 119 << 9 << "1";
        QTest::newRow("pointer120TwoPages") << 120 << 10 << "2";
        QTest::newRow("pointer1200ElevenPages") << 1200 << 100 << "11";
        // Both values lie above 32767, so a signed 16-bit reading would show them as negative
        // numbers.
        QTest::newRow("countAbove32767Unsigned") << 65532 << 40000 << "547";
    }

    void recordInformation() {
        QFETCH(int, pointer);
        QFETCH(int, count);
        QFETCH(QString, pages);
        SimRig rig(Line::Pty);
        QVERIFY(rig.start());
        // Register 39 (0x27) holds the pointer and register 38 (0x26) the count, the addresses
        // seen in the two expected requests.
        QVERIFY(rig.simCommand(QStringLiteral("reg 39 %1").arg(pointer)));
        QVERIFY(rig.simCommand(QStringLiteral("reg 38 %1").arg(count)));
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString::number(count));
        QCOMPARE(rig.model.text("txtRecPoint"), QString::number(pointer));
        QCOMPARE(rig.model.text("txtRecPages"), pages);
        // Both requests of the command stay in txtCommand, one behind the other, while txtState
        // below holds just the reply to the second.
        QCOMPARE(rig.model.text("txtCommand"), QString("02 03 00 26 00 01 65 F2 02 03 00 27 00 02 74 33 "));
        QByteArray pointerRegisters;
        // Registers travel high byte first: pointer 1200 is 0x04B0 and gives 04 B0.
        pointerRegisters.append(char(pointer >> 8));
        pointerRegisters.append(char(pointer & 0xFF));
        // The second request asks for two registers, so the reply carries four data bytes; the
        // upper two registers' worth is not set here and stays zero.
        pointerRegisters.append(2, '\0');
        QCOMPARE(rig.model.text("txtState"), shownHex(readReply(0x03, pointerRegisters)));
        QCOMPARE(rig.receivedFrames(), QList<QByteArray>({hexBytes("02 03 00 26 00 01 65 F2"),
                                                          hexBytes("02 03 00 27 00 02 74 33")}));
    }

    // Replies that miss the register bytes leave the count and the pointer empty; the page count stays.
    void recordInformationWithoutRegisterBytes_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("silentRecorder") << "fault silent";
        QTest::newRow("fourByteReplies") << "fault short 4";
    }

    void recordInformationWithoutRegisterBytes() {
        QFETCH(QString, fault);
        SimRig rig;
        QVERIFY(rig.start());
        QVERIFY(rig.simCommand(fault));
        // Values set beforehand tell a field that was emptied from one that was left alone.
        rig.model.setText("txtRecord", "9");
        rig.model.setText("txtRecPoint", "240");
        rig.model.setText("txtRecPages", "7");
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString());
        QCOMPARE(rig.model.text("txtRecPoint"), QString());
        QCOMPARE(rig.model.text("txtRecPages"), QString("7"));
        // The pointer is still requested after the count has failed.
        QCOMPARE(rig.receivedFrames().size(), 2);
    }

    // A station field that is no number sends nothing; the page count still follows the pointer field.
    void recordInformationWithARecorderFieldsThatIsNoNumber() {
        SimRig rig;
        QVERIFY(rig.start());
        rig.model.setText("txtStationID", "x");
        rig.model.setText("txtRecord", "9");
        rig.model.setText("txtRecPoint", "240");
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), QString());
        QCOMPARE(rig.model.text("txtRecPoint"), QString("240"));
        // 240 / 120 + 1 = 3, worked out from the text that was already in the pointer field.
        QCOMPARE(rig.model.text("txtRecPages"), QString("3"));
        QVERIFY(rig.receivedFrames().isEmpty());
        // The refusal is noted once, although the command normally makes two reads.
        QCOMPARE(rig.notes.size(), 1);
    }

    // The writes go out in their order; the recorder's answer stands in txtState.
    void counterWrites_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<QByteArray>>("frames");
        // Function 0x10 writes zero to two registers from 0x27 on: 00 02 is the register count, 04
        // the byte count.
        QTest::newRow("clearPointer")
            << "cmdWriteREC" << QList<QByteArray>{hexBytes("02 10 00 27 00 02 04 00 00 00 00 BF 15")};
        // Order matters here: first zero goes to register 0x26, then function 0x05 switches coil 3
        // on with FF 00.
        QTest::newRow("clearCountThenCoil3")
            << "cmdClearRecCount"
            << QList<QByteArray>{hexBytes("02 10 00 26 00 01 02 00 00 B5 A6"),
                                 withCrc(hexBytes("02 05 00 03 FF 00"))};
        QTest::newRow("manualRecordCoil0")
            << "Command1" << QList<QByteArray>{withCrc(hexBytes("02 05 00 00 FF 00"))};
    }

    void counterWrites() {
        QFETCH(QString, command);
        QFETCH(QList<QByteArray>, frames);
        SimRig rig(Line::Pty);
        QVERIFY(rig.start({"--records", "5"}));
        // The clears ask first, after reading the counters and two records; confirmed, the writes follow.
        rig.model.setAnswerer([](const Question&) { return Answer::Yes; });
        rig.model.trigger(command);
        const QList<QByteArray> received = rig.receivedFrames();
        // Guards the mid() calls below, whose start position would be negative if fewer frames had
        // arrived than expected.
        QVERIFY(received.size() >= frames.size());
        QCOMPARE(received.mid(received.size() - frames.size()), frames);
        // Whatever precedes the expected writes may only read, with function 0x03 or 0x04, so
        // nothing is changed ahead of them.
        for (const QByteArray& read : received.mid(0, received.size() - frames.size()))
            QVERIFY(read.at(1) == 0x03 || read.at(1) == 0x04);
        QVERIFY(!rig.model.text("txtState").isEmpty());
        // Here txtCommand shows the last write alone, not the whole sequence.
        QCOMPARE(rig.model.text("txtCommand"), requestHex(frames.last()));
    }

    // The recorder follows the writes: "读记录信息" afterwards shows what they did.
    void countersAfterWrites_data() {
        // A record takes 12 bytes, so five records put the pointer at 60 and a sixth moves it to
        // 72. Each clear touches its own counter and leaves the other as it was.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("pointer");
        QTest::newRow("clearPointer") << "cmdWriteREC"
                                      << "5"
                                      << "0";
        QTest::newRow("clearCount") << "cmdClearRecCount"
                                    << "0"
                                    << "60";
        QTest::newRow("manualRecord") << "Command1"
                                      << "6"
                                      << "72";
    }

    void countersAfterWrites() {
        QFETCH(QString, command);
        QFETCH(QString, count);
        QFETCH(QString, pointer);
        SimRig rig;
        QVERIFY(rig.start({"--records", "5"}));
        rig.model.setAnswerer([](const Question&) { return Answer::Yes; }); // the clears ask first
        rig.model.trigger(command);
        // The fields are filled from the recorder's registers again, so the checks see its state
        // and not what the command left in the window.
        rig.model.trigger("cmdPoint");
        QCOMPARE(rig.model.text("txtRecord"), count);
        QCOMPARE(rig.model.text("txtRecPoint"), pointer);
    }

    // A command started while another one waits for the recorder is refused and sends nothing.
    void commandRefusedDuringAnother() {
        SimRig rig;
        QVERIFY(rig.start());
        // Fires while cmdPoint below is still waiting for a reply, so it has to be scheduled
        // before that trigger.
        rig.after(100, [&] { rig.model.trigger("Command1"); });
        rig.model.trigger("cmdPoint");
        // Two frames are the count and pointer reads of cmdPoint; a third would come from the
        // refused command.
        QCOMPARE(rig.receivedFrames().size(), 2);
        QVERIFY(rig.notes.contains(QString("通讯进行中，“手动记录”未执行")));
    }
};

QTEST_GUILESS_MAIN(TestRecordCounters)
#include "tst_recordcounters.moc"
