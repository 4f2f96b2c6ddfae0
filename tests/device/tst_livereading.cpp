/*
 * Checks the path of a live reading: the fields' texts become one request, the reply is shown raw
 * in txtState, and its registers are scaled into the two channel values, while counter and
 * indicator follow along. comDoOnce takes that path once; cmdOneM starts timer2, whose ticks
 * repeat it until cmdStopOnce. Both need the link, which carries one command at a time: a tick
 * that finds it busy is dropped silently, a single reading is refused with a note. Divisors, type
 * codes and fields must be set before the trigger, as the reading works from them.
 */
#include "app/channellabels.h"
#include "link/hextext.h"
#include "model/measurementtypes.h"
#include "tests/device/simulatorrig.h"

#include <QSignalSpy>
#include <QTest>

using namespace kt;

// Single and cyclic live reading against the recorder simulator (live values 2534 and 6000 unless a test
// sets others): the single readings on its logic in virtual time, the field checks and the cyclic reading
// (whose ticks come in real time) on the simulator process on a pty.
class TestLiveReading : public QObject {
    Q_OBJECT

private slots:
    // Raw values are 16-bit two's complement: 65386 - 65536 = -150 gives -01.50, and 40001 gives
    // -255.35. 65535 shows 00.00, not -00.01. The same 1234 gives 1234.00 for type 4 and 01.23 for
    // type 5. Type 12 in the last row sets up nothing on channel 2, so the texts put there
    // beforehand must survive.
    void singleReadingShowsBothChannels_data() {
        QTest::addColumn<QString>("live");
        QTest::addColumn<double>("type1");
        QTest::addColumn<int>("type2");
        QTest::addColumn<QStringList>("shown"); // caption, value, unit of channel 1, then of channel 2
        QTest::newRow("temperatureAndHumidity")
            << "live 2534 6000" << 1.0 << 2
            << QStringList{"环境温度", "25.34", "℃", "环境湿度", "60.00", "%RH"};
        QTest::newRow("negativeAndNoSensor")
            << "live 65386 65535" << 0.0 << 3
            << QStringList{"土壤温度", "-01.50", "℃", "土壤水分", "00.00", "%"};
        QTest::newRow("illuminanceAndVoltage")
            << "live 1234 1234" << 4.0 << 5
            << QStringList{"光 照 度", "1234.00", "LUX", "电 压 值", "01.23", "V"};
        QTest::newRow("channel2WithoutType")
            << "live 40001 5" << 3.0 << 12 << QStringList{"土壤水分", "-255.35", "%", "湿度", "0", "℃"};
    }

    void singleReadingShowsBothChannels() {
        QFETCH(QString, live);
        QFETCH(double, type1);
        QFETCH(int, type2);
        QFETCH(QStringList, shown);
        START_RIG_ON(rig, Line::Virtual, );
        QVERIFY2(rig.sim.command(live), qPrintable(rig.sim.lastAnswer()));
        // Channel 2 as the window is designed, before any type applied to it.
        rig.model.setText("lblValue(1)", "湿度");
        rig.model.setText("lblUnit(1)", "℃");
        rig.model.setText("txtValue1(1)", "0");
        ChannelSetup& channels = rig.controller->channels();
        // Channel 2 starts without a divisor. SetChannelLabels supplies one for the types it
        // knows; for type 12 it stays 0 and the reading leaves the value text alone.
        channels.divisors[1] = 0;
        channels.typeCodes = {type1, double(qint16(type2))};
        SetChannelLabels(rig.model, channels);
        // Created after the labels are applied, so that it records the indicator changes of the
        // reading alone.
        QSignalSpy indicator(&rig.model, &MainModel::indicatorChanged);
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{"02 03 00 00 00 02 C4 38"});
        QCOMPARE(rig.model.text("txtCommand"), QString("02 03 00 00 00 02 C4 38 "));
        const QStringList actual{rig.model.text("lblValue(0)"),  rig.model.text("txtValue1(0)"),
                                 rig.model.text("lblUnit(0)"),   rig.model.text("lblValue(1)"),
                                 rig.model.text("txtValue1(1)"), rig.model.text("lblUnit(1)")};
        QCOMPARE(actual, shown);
        QCOMPARE(rig.model.text("txtState").size(), 3 * 9);
        QCOMPARE(rig.model.text("lblCounter"), QString("1"));
        QCOMPARE(indicator.size(), 2);
        QCOMPARE(indicator.at(0).at(0).value<Indicator>(), Indicator::Yellow);
        QCOMPARE(indicator.at(1).at(0).value<Indicator>(), Indicator::Connected);
    }

    // Fractions are cut off, and the first register counts from 1 in the field but from 0 in the
    // frame: 1.99 becomes 1 and goes out as 00 00, 255 as 00 FE. A reply with n registers has 5 +
    // 2n bytes, so 1, 2 and 3 registers give 7, 9 and 11. A third register is requested but has no
    // channel to show it.
    void requestFollowsTheFields_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("fields"); // station, function, first register, count
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("oneRegisterChangesOnlyChannel1")
            << "2" << QStringList{"2", "3", "1", "1"} << "02 03 00 00 00 01 84 39" << 7
            << QStringList{"25.34", "0"};
        QTest::newRow("fractionsRoundDown")
            << "2" << QStringList{"2.9", "3.7", "1.99", "2.5"} << "02 03 00 00 00 02 C4 38" << 9
            << QStringList{"25.34", "60.00"};
        QTest::newRow("threeRegistersShowTwo")
            << "2" << QStringList{"2", "3", "1", "3"} << "02 03 00 00 00 03 05 F8" << 11
            << QStringList{"25.34", "60.00"};
        QTest::newRow("station17Function4LastRegister")
            << "17" << QStringList{"17", "4", "255", "3"} << "11 04 00 FE 00 03 D3 6B" << 11
            << QStringList{"00.00", "00.00"};
    }

    void requestFollowsTheFields() {
        QFETCH(QString, station);
        QFETCH(QStringList, fields);
        QFETCH(QString, frame);
        QFETCH(int, replyLength);
        QFETCH(QStringList, values);
        // The simulator has to run under the station that the request addresses, or it would not
        // answer.
        START_RIG(rig, "--station", station);
        rig.controller->channels().divisors = {100, 100, 0};
        rig.model.setText("txtStationID", fields[0]);
        rig.model.setText("txtFunID", fields[1]);
        rig.model.setText("txtStartID", fields[2]);
        rig.model.setText("txtDataLength", fields[3]);
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{frame});
        QCOMPARE(rig.port.receiveThreshold(), replyLength);
        QCOMPARE((QStringList{rig.model.text("txtValue1(0)"), rig.model.text("txtValue1(1)")}), values);
    }

    // The tab is a register-read tool: every function code goes out in the 8-byte read form, the write
    // codes 05, 06 and 16 included (as writes they would carry data, and 16 would write zeros).
    void everyFunctionCodeSendsTheReadForm_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("frame");
        const char* const frames[] = {
            "02 01 00 00 00 02 BD F8", "02 02 00 00 00 02 F9 F8", "02 03 00 00 00 02 C4 38",
            "02 04 00 00 00 02 71 F8", "02 05 00 00 00 02 4C 38", "02 06 00 00 00 02 08 38",
            "02 07 00 00 00 02 35 F8", "02 08 00 00 00 02 61 F9", "02 09 00 00 00 02 5C 39",
            "02 0A 00 00 00 02 18 39", "02 0B 00 00 00 02 25 F9", "02 0C 00 00 00 02 90 39",
            "02 0D 00 00 00 02 AD F9", "02 0E 00 00 00 02 E9 F9", "02 0F 00 00 00 02 D4 39",
            "02 10 00 00 00 02 41 FB"};
        // Row n takes entry n - 1, so the table must stay in order of function code, without gaps.
        for (int code = 1; code <= 16; ++code)
            QTest::addRow("function%d", code) << code << QString(frames[code - 1]);
    }

    void everyFunctionCodeSendsTheReadForm() {
        QFETCH(int, function);
        QFETCH(QString, frame);
        START_RIG_ON(rig, Line::Virtual, );
        rig.model.setText("txtFunID", QString::number(function));
        rig.model.trigger("comDoOnce");
        // What went on the line (a recorder would wait for the data of a function 15 or 16 write).
        QCOMPARE(rig.fakePort().written(), QList<QByteArray>{QByteArray::fromHex(frame.toLatin1())});
        QCOMPARE(rig.model.text("txtCommand"), frame + ' ');
        // The expected reply length follows from the two registers asked for, 5 + 2 x 2, whatever
        // the function code.
        QCOMPARE(rig.port.receiveThreshold(), 9);
    }

    // A reading without an answer still counts, 41 becoming 42, and still ends at Connected: the
    // indicator follows the port, not the recorder's reply. The value keeps its previous text.
    void silentRecorderStillCounts() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.controller->channels().divisors = {100, 100, 0};
        rig.model.setText("lblCounter", "41");
        QVERIFY(rig.sim.command("fault silent"));
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.sim.receivedFrames().size(), 1);
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("0"));
        QCOMPARE(rig.model.text("txtState"), QString());
        QCOMPARE(rig.model.text("lblCounter"), QString("42"));
        QCOMPARE(rig.model.indicator(), Indicator::Connected);
    }

    // The five bytes of the exception reply are shown raw; the divisors would allow a value, so
    // the two zeros prove that nothing was decoded.
    void exceptionReplyDecodesNothing() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.controller->channels().divisors = {100, 100, 0};
        QVERIFY(rig.sim.command("fault exception 2"));
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("0"));
        QCOMPARE(rig.model.text("txtValue1(1)"), QString("0"));
        QCOMPARE(rig.model.text("txtState").left(6), QString(" 02 83"));
        QCOMPARE(rig.model.text("txtState").size(), 3 * 5);
    }

    // The reply is cut after six bytes. 09E6 hex is 2534 and complete, so channel 1 shows 25.34;
    // 17 is only the high byte of 6000 (1770 hex), so channel 2 must stay as it was instead of
    // showing half a value.
    void shortReplyShowsTheValuesThatArrived() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.controller->channels().divisors = {100, 100, 0};
        QVERIFY(rig.sim.command("fault short 6"));
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.model.text("txtState"), QString(" 02 03 04 09 E6 17"));
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("25.34"));
        QCOMPARE(rig.model.text("txtValue1(1)"), QString("0"));
    }

    // Old texts and a Connected indicator are put in first so that each change can be seen. With
    // the port closed the reading clears the command and the reply and switches the indicator, but
    // leaves the counter at 7, since nothing was sent.
    void portClosedShowsNotConnected() {
        START_RIG(rig);
        rig.port.close();
        rig.model.bringToFront(Indicator::Connected);
        rig.model.setText("txtCommand", "old");
        rig.model.setText("txtState", "old");
        rig.model.setText("lblCounter", "7");
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QCOMPARE(rig.model.text("txtState"), QString());
        QCOMPARE(rig.model.indicator(), Indicator::NotConnected);
        QCOMPARE(rig.model.text("lblCounter"), QString("7"));
        QVERIFY(!rig.sim.waitForFrames(1, 300));
    }

    // Registers are numbered from 1 in the field, so 0 has no register to stand for; the count may
    // be at most 255.
    void invalidFieldSendsNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("firstRegisterZero") << "txtStartID"
                                           << "0"
                                           << "起始地址";
        QTest::newRow("stationNotANumber") << "txtStationID"
                                           << "abc"
                                           << "设备地址";
        QTest::newRow("countAbove255") << "txtDataLength"
                                       << "256"
                                       << "数据长度";
    }

    void invalidFieldSendsNothing() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, label);
        START_RIG_ON(rig, Line::Virtual, );
        // Unlike a closed port, a bad field is refused before txtState is cleared, so this text
        // has to survive.
        rig.model.setText("txtState", "kept");
        rig.model.setText(FieldName::find(field).value(), text);
        rig.model.trigger("comDoOnce");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        QCOMPARE(rig.model.text("txtState"), QString("kept"));
        QVERIFY2(rig.model.lastNote().contains(label), qPrintable(rig.model.lastNote()));
        QVERIFY(rig.model.lastNote().contains("单次"));
    }

    void cyclicReadingCountsUpAndStops() {
        START_RIG(rig);
        rig.controller->channels().divisors = {100, 100, 0};
        rig.model.setText("txtTimerSet(0)", "200");
        // A value other than 0, to show that cmdOneM itself resets the counter, before a tick has
        // come.
        rig.model.setText("lblCounter", "9");
        rig.model.trigger("cmdOneM");
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        QVERIFY(rig.model.timer2().isActive());
        QCOMPARE(rig.model.timer2().interval(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(rig.model.text("lblCounter").toInt() >= 5, 20000);
        rig.model.trigger("cmdStopOnce");
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        QVERIFY(!rig.model.timer2().isActive());
        // A reading already begun may end after the stop, so the frame count is final only once
        // the link is idle. The 700 ms below then cover three intervals in which nothing may be
        // sent.
        QTRY_VERIFY(!rig.link.busy());
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("25.34"));
        const qsizetype sent = rig.sim.receivedFrames().size();
        QVERIFY(sent >= 5);
        QTest::qWait(700);
        QCOMPARE(rig.sim.receivedFrames().size(), sent);
    }

    void cyclicReadingFollowsTheRecorder() {
        START_RIG(rig);
        rig.controller->channels().divisors = {100, 100, 0};
        rig.model.setText("txtTimerSet(0)", "200");
        rig.model.trigger("cmdOneM");
        QTRY_VERIFY_WITH_TIMEOUT(rig.model.text("lblCounter").toInt() >= 1, 10000);
        QVERIFY(rig.sim.command("live 100 65535"));
        // The new live values show only with the next reading, so channel 1 is polled: 100 / 100
        // gives 01.00. Channel 2 needs no polling of its own, as one request fetches both
        // registers.
        QTRY_COMPARE_WITH_TIMEOUT(rig.model.text("txtValue1(0)"), QString("01.00"), 10000);
        QCOMPARE(rig.model.text("txtValue1(1)"), QString("00.00"));
        rig.model.trigger("cmdStopOnce");
    }

    // A Qt timer with interval 0 fires on each pass of the event loop, so 0 has to be treated as
    // off instead of being handed to a running timer.
    void cyclicIntervalZeroGivesNoTicks() {
        START_RIG(rig);
        rig.model.setText("txtTimerSet(0)", "0");
        rig.model.trigger("cmdOneM");
        QVERIFY(!rig.model.timer2().isActive());
        QTest::qWait(400);
        QVERIFY(rig.sim.receivedFrames().isEmpty());
    }

    void cyclicIntervalZeroStopsARunningCycle() {
        START_RIG(rig);
        rig.model.setText("txtTimerSet(0)", "1000");
        rig.model.trigger("cmdOneM");
        rig.model.setText("txtTimerSet(0)", "0");
        rig.model.trigger("cmdOneM");
        QVERIFY(!rig.model.timer2().isActive());
        // The first tick would have come 1000 ms after the first cmdOneM; the wait goes past that
        // moment, so a cycle left running would show up as a frame.
        QTest::qWait(1300);
        QVERIFY(rig.sim.receivedFrames().isEmpty());
    }

    // Accepted are whole numbers from 0 to 65535. Unlike the request fields, where 2.9 is cut to
    // 2, a fraction is refused here, and an empty text is invalid rather than 0.
    void cyclicInvalidIntervalIsRefused_data() {
        QTest::addColumn<QString>("interval");
        QTest::newRow("notANumber") << "fast";
        QTest::newRow("fraction") << "200.5";
        QTest::newRow("negative") << "-1";
        QTest::newRow("above65535") << "65536";
        QTest::newRow("empty") << "";
    }

    void cyclicInvalidIntervalIsRefused() {
        QFETCH(QString, interval);
        START_RIG(rig);
        rig.model.setText("txtTimerSet(0)", interval);
        rig.model.trigger("cmdOneM");
        QVERIFY(!rig.model.timer2().isActive());
        QVERIFY(rig.model.lastNote().contains("定时(ms)"));
    }

    // About three ticks pass in 350 ms. They find the bad function field, send nothing and leave a
    // note, but the timer runs on, so correcting the field is enough for the readings to resume
    // without another cmdOneM.
    void cyclicKeepsRunningOverInvalidFields() {
        START_RIG(rig);
        rig.model.setText("txtTimerSet(0)", "100");
        rig.model.setText("txtFunID", "x");
        rig.model.trigger("cmdOneM");
        QTest::qWait(350);
        QVERIFY(rig.sim.receivedFrames().isEmpty());
        QVERIFY(rig.model.timer2().isActive());
        QVERIFY(rig.model.lastNote().contains("功能号"));
        rig.model.setText("txtFunID", "3");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.sim.receivedFrames().isEmpty(), 5000);
        rig.model.trigger("cmdStopOnce");
    }

    void counterRestartsAfter65536_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("reaches65536") << "65535"
                                      << "65536";
        QTest::newRow("restartsAtOne") << "65536"
                                       << "1";
    }

    void counterRestartsAfter65536() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        START_RIG_ON(rig, Line::Virtual, );
        rig.model.setText("lblCounter", before);
        // Runs one tick directly, without the timer. 65535 still goes on to 65536; from 65536 the
        // count restarts at 1, not at 0.
        rig.commands().liveReading().Timer2_Timer();
        QCOMPARE(rig.model.text("lblCounter"), after);
    }

    // The restart belongs to the tick: a single reading counts straight on to 65537.
    void singleReadingDoesNotResetTheCounter() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.model.setText("lblCounter", "65536");
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.model.text("lblCounter"), QString("65537"));
    }

    void tickDuringAnExchangeIsSkipped() {
        START_RIG_ON(rig, Line::Virtual, );
        // The scope keeps the link busy until the test ends, so it needs a name; a temporary would
        // be destroyed at the end of this statement.
        const auto scope = rig.link.beginCommand("读时钟");
        rig.commands().liveReading().Timer2_Timer();
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        // A skipped tick leaves no note, whereas a single reading refused in the same state does.
        QCOMPARE(rig.model.lastNote(), QString());
    }

    void singleReadingDuringAnExchangeIsRefused() {
        START_RIG_ON(rig, Line::Virtual, );
        const auto scope = rig.link.beginCommand("读时钟");
        rig.model.trigger("comDoOnce");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QVERIFY(rig.model.lastNote().contains("单次"));
    }

    // The operator's click on "停止" arrives during the tick's wait; the request under way completes and
    // no further one follows.
    void stopWorksWhileATickWaits() {
        START_RIG(rig);
        bool stoppedInsideTheTick = false;
        QObject::connect(&rig.model, &MainModel::indicatorChanged, [&](Indicator i) {
            // Connected is raised while the tick's exchange is still open, so a stop triggered
            // here falls inside it. busy() records that this was so, and the flag then keeps a
            // later signal from stopping again.
            if (i == Indicator::Connected && !stoppedInsideTheTick) {
                stoppedInsideTheTick = rig.link.busy();
                rig.model.trigger("cmdStopOnce");
            }
        });
        rig.model.setText("txtTimerSet(0)", "50");
        rig.model.trigger("cmdOneM");
        QTRY_VERIFY_WITH_TIMEOUT(stoppedInsideTheTick && !rig.link.busy(), 10000);
        QVERIFY(!rig.model.timer2().isActive());
        // At 50 ms, eight more ticks would fit into this wait if the stop had not taken effect.
        QTest::qWait(400);
        QCOMPARE(rig.sim.receivedFrames().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLiveReading)
#include "tst_livereading.moc"
