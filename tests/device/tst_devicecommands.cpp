/*
 * Runs the device commands against a serial port held in memory and checks the bytes they send and
 * the texts the model then shows. A test builds its own Rig, fills the model's fields, queues
 * reply bytes and starts a command through model.trigger(), which works because the Rig has called
 * wire(). Replies must be queued before the trigger, since a command's exchange is over by the
 * time trigger() returns; only the cyclic reading goes on from a timer. Refused live readings show
 * up in lastNote(), while refused clock and interval writes raise a message that the Rig collects.
 */
#include "crc16.h"
#include "devicecommands.h"
#include "fakeserialport.h"
#include "frames.h"
#include "hextext.h"
#include "link.h"
#include "mainmodel.h"
#include "measurementtypes.h"
#include "programenvironment.h"

#include <QSignalSpy>
#include <QTest>

// The device commands on an in-memory port: what they send, what they refuse and what they show.
namespace {
// Spaces in the literal serve the reader and are removed before decoding. No CRC is added, so a
// reply must either spell out its last two bytes, as the clock reply does, or pass through
// withCrc().
QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Takes the frame by value, so the CRC goes onto a copy: 02 83 02 comes back as a five-byte
// exception reply.
QByteArray withCrc(QByteArray frame) {
    appendCrc(frame);
    return frame;
}

// Joins the frames with a bar, so that one comparison covers their number, order and content. An
// empty list gives an empty string.
QString hexOf(const QList<QByteArray>& frames) {
    QStringList out;
    for (const QByteArray& f : frames)
        out << QString::fromLatin1(f.toHex(' ').toUpper());
    return out.join(u'|');
}

// Member order matters: link refers to model and port, and commands refers to model, link and env,
// so each has to be constructed after what it uses and is destroyed before it.
struct Rig {
    MainModel model;
    FakeSerialPort port;
    Link link{model, port};
    // The environment's clock stands still at 2 March 2025, 08:05:09, which makes the fields
    // filled by cmdCurrent, and the frames built from them, the same on any day.
    ProgramEnvironment env{QStringLiteral("."), [] { return QDateTime(QDate(2025, 3, 2), QTime(8, 5, 9)); }};
    DeviceCommands commands{model, link, env};
    QList<Message> messages;

    Rig() {
        commands.wire();
        // Collects raised messages instead of showing them, so a test can count them and check
        // caption and text. An empty list after a command means that the operator was told nothing
        // by message.
        QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
        port.open(nullptr);
    }
};
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row and fetches the columns by
// name. No state passes between tests, because each builds a new Rig.
class TestDeviceCommands : public QObject {
    Q_OBJECT

private slots:
    // ---- live reading
    // --------------------------------------------------------------------------------------

    void singleReadingShowsBothChannels() {
        Rig rig;
        rig.model.sensor1Type = 1;
        rig.model.sensor2Type = 2;
        SetChannelLabels(rig.model);
        // The payload is two big-endian registers: 0x09E6 is 2534 and shows as 25.34, 0x1770 is
        // 6000 and shows as 60.00.
        const QByteArray reply = withCrc(bytes("02 03 04 09 E6 17 70"));
        rig.port.queueReply(reply);
        rig.model.trigger("comDoOnce");
        // No request field was set, so this frame also pins the model's starting values: station
        // 2, function 3, first register 1 (sent as 0) and count 2.
        QCOMPARE(hexOf(rig.port.written()), QString("02 03 00 00 00 02 C4 38"));
        QCOMPARE(rig.model.text("txtCommand"), QString("02 03 00 00 00 02 C4 38 "));
        // Two registers make a reply of 9 bytes: station, function, byte count, four data bytes
        // and two CRC bytes. The port's receive threshold has to follow the same number.
        QCOMPARE(rig.model.replyLength, qint16(9));
        QCOMPARE(rig.port.receiveThreshold(), 9);
        QCOMPARE(rig.model.text("lblValue(0)"), QString("环境温度"));
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("25.34"));
        QCOMPARE(rig.model.text("lblUnit(0)"), QString("℃"));
        QCOMPARE(rig.model.text("lblValue(1)"), QString("环境湿度"));
        QCOMPARE(rig.model.text("txtValue1(1)"), QString("60.00"));
        QCOMPARE(rig.model.text("lblUnit(1)"), QString("%RH"));
        QCOMPARE(rig.model.text("lblCounter"), QString("1"));
        QCOMPARE(rig.model.text("txtState"), ShowHex(reply));
        QCOMPARE(rig.model.indicator(), Indicator::Connected);
    }

    // With nothing queued the exchange ends without a reply, yet the request was sent, so the
    // counter goes from 41 to 42 and the reply panel is left empty.
    void singleReadingWithoutReplyStillCounts() {
        Rig rig;
        rig.model.channelDivisor = {100, 100, 0};
        rig.model.setText("lblCounter", "41");
        QSignalSpy indicator(&rig.model, &MainModel::indicatorChanged);
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.port.written().size(), 1);
        QCOMPARE(rig.model.text("lblCounter"), QString("42"));
        QCOMPARE(rig.model.text("txtState"), QString());
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("0"));
        // Exactly two changes are expected, yellow for the exchange and then back to connected.
        // The spy is created after the Rig, so changes made while setting up are not counted.
        QCOMPARE(indicator.size(), 2);
        QCOMPARE(indicator.at(0).at(0).value<Indicator>(), Indicator::Yellow);
        QCOMPARE(indicator.at(1).at(0).value<Indicator>(), Indicator::Connected);
    }

    // A closed port clears both panels and sends nothing, and the counter keeps its 7 because no
    // request went out.
    void singleReadingWithPortClosed() {
        Rig rig;
        rig.port.close();
        // The indicator is put on connected first; otherwise the check for not connected could
        // pass without the command having changed anything.
        rig.model.bringToFront(Indicator::Connected);
        rig.model.setText("txtCommand", "old");
        rig.model.setText("txtState", "old");
        rig.model.setText("lblCounter", "7");
        rig.model.trigger("comDoOnce");
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QCOMPARE(rig.model.text("txtState"), QString());
        QCOMPARE(rig.model.indicator(), Indicator::NotConnected);
        QCOMPARE(rig.model.text("lblCounter"), QString("7"));
    }

    // Each row gives the four request texts, the six frame bytes before the CRC and the expected
    // reply length, which is 5 plus twice the count. Fractions are cut off, not rounded: 3.7
    // becomes function 3.
    void requestFieldsAreWholeBytes_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("replyLength");
        QTest::newRow("oneRegister") << "2"
                                     << "3"
                                     << "1"
                                     << "1"
                                     << "02 03 00 00 00 01" << 7;
        QTest::newRow("fractionsRoundDown") << "2.9"
                                            << "3.7"
                                            << "1.99"
                                            << "2.5"
                                            << "02 03 00 00 00 02" << 9;
        // The first register is entered counting from 1 and sent counting from 0, so 255 goes out
        // as FE. Three registers give 5 + 2 * 3 = 11 reply bytes.
        QTest::newRow("functionFourLastRegister") << "17"
                                                  << "4"
                                                  << "255"
                                                  << "3"
                                                  << "11 04 00 FE 00 03" << 11;
        QTest::newRow("zeroCount") << "2"
                                   << "3"
                                   << "2"
                                   << "0"
                                   << "02 03 00 01 00 00" << 5;
        // A count of 255 expects 5 + 2 * 255 = 515 bytes, so the reply length does not fit in one
        // byte even though the count does.
        QTest::newRow("largestCount") << "255"
                                      << "255"
                                      << "1"
                                      << "255"
                                      << "FF FF 00 00 00 FF" << 515;
        QTest::newRow("stationZero") << "0"
                                     << "3"
                                     << "1"
                                     << "2"
                                     << "00 03 00 00 00 02" << 9;
    }

    void requestFieldsAreWholeBytes() {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, first);
        QFETCH(QString, count);
        QFETCH(QString, frame);
        QFETCH(int, replyLength);
        Rig rig;
        rig.model.setText("txtStationID", station);
        rig.model.setText("txtFunID", function);
        rig.model.setText("txtStartID", first);
        rig.model.setText("txtDataLength", count);
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.port.written().size(), 1);
        // The table holds only the first six bytes; the CRC at the end is checked by the next line
        // instead of being written out in each row.
        QCOMPARE(QString::fromLatin1(rig.port.written().at(0).left(6).toHex(' ').toUpper()), frame);
        QVERIFY(hasValidCrc(rig.port.written().at(0)));
        QCOMPARE(int(rig.model.replyLength), replyLength);
        QCOMPARE(rig.port.receiveThreshold(), replyLength);
    }

    // Fields must be decimal numbers that fit one byte. The first register must also be at least 1
    // after cutting off the fraction, since one is subtracted before sending: 0.5 becomes 0 and is
    // refused.
    void invalidRequestFieldSendsNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("stationNotANumber") << "txtStationID"
                                           << "abc"
                                           << "设备地址";
        QTest::newRow("stationAbove255") << "txtStationID"
                                         << "256"
                                         << "设备地址";
        QTest::newRow("functionNegative") << "txtFunID"
                                          << "-1"
                                          << "功能号";
        QTest::newRow("functionEmpty") << "txtFunID"
                                       << ""
                                       << "功能号";
        QTest::newRow("firstRegisterZero") << "txtStartID"
                                           << "0"
                                           << "起始地址";
        QTest::newRow("firstRegisterBelowOne") << "txtStartID"
                                               << "0.5"
                                               << "起始地址";
        QTest::newRow("firstRegister256") << "txtStartID"
                                          << "256"
                                          << "起始地址";
        QTest::newRow("countAbove255") << "txtDataLength"
                                       << "300"
                                       << "数据长度";
        QTest::newRow("countHex") << "txtDataLength"
                                  << "0x10"
                                  << "数据长度";
    }

    void invalidRequestFieldSendsNothing() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, label);
        Rig rig;
        rig.model.setText(field, text);
        rig.model.trigger("comDoOnce");
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        // The note has to name both the field at fault and, in the line after, the command that
        // was refused. The first check prints the whole note when it fails.
        QVERIFY2(rig.model.lastNote().contains(label), qPrintable(rig.model.lastNote()));
        QVERIFY(rig.model.lastNote().contains("单次"));
    }

    // Starting the cycle sets the counter from 9 to 0, and stopping it sets it to 0 again. The
    // three ticks in between come from the real timer, so the test waits for them with a generous
    // limit instead of a fixed delay.
    void cyclicReadingCountsAndStops() {
        Rig rig;
        rig.model.setText("txtTimerSet(0)", "200");
        rig.model.setText("lblCounter", "9");
        rig.model.trigger("cmdOneM");
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        QVERIFY(rig.model.timer2().isActive());
        QCOMPARE(rig.model.timer2().interval(), 200);
        QTRY_VERIFY_WITH_TIMEOUT(rig.model.text("lblCounter").toInt() >= 3, 10000);
        rig.model.trigger("cmdStopOnce");
        QVERIFY(!rig.model.timer2().isActive());
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        // The number of frames sent is taken after the stop and compared 500 ms later, two and a
        // half intervals on, so a tick that still came through would be noticed.
        const auto sent = rig.port.written().size();
        QTest::qWait(500);
        QCOMPARE(rig.port.written().size(), sent);
    }

    // An interval of 0 means no cycle at all. A Qt timer with interval 0 would fire on each pass
    // of the event loop, so the command must not start the timer with this value.
    void cyclicIntervalZeroGivesNoTicks() {
        Rig rig;
        rig.model.setText("txtTimerSet(0)", "0");
        rig.model.trigger("cmdOneM");
        QVERIFY(!rig.model.timer2().isActive());
        QTest::qWait(300);
        QVERIFY(rig.port.written().isEmpty());
    }

    // Pressing start with 0 also ends a cycle that is already running, rather than leaving the old
    // interval of 1000 ms in force.
    void cyclicIntervalZeroStopsARunningCycle() {
        Rig rig;
        rig.model.setText("txtTimerSet(0)", "1000");
        rig.model.trigger("cmdOneM");
        rig.model.setText("txtTimerSet(0)", "0");
        rig.model.trigger("cmdOneM");
        QVERIFY(!rig.model.timer2().isActive());
    }

    // The interval must be a whole number from 0 to 65535. Unlike the request fields, which cut
    // off fractions, it refuses 200.5.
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
        Rig rig;
        rig.model.setText("txtTimerSet(0)", interval);
        rig.model.trigger("cmdOneM");
        QVERIFY(!rig.model.timer2().isActive());
        QVERIFY(rig.model.lastNote().contains("定时(ms)"));
    }

    // A field that is invalid for a while, as when the operator is retyping it, must not end the
    // cycle. At 100 ms, the wait of 350 ms leaves room for several refused ticks; once the field
    // is valid again a later tick sends by itself.
    void cyclicKeepsRunningOverInvalidFields() {
        Rig rig;
        rig.model.setText("txtTimerSet(0)", "100");
        rig.model.trigger("cmdOneM");
        rig.model.setText("txtFunID", "x");
        QTest::qWait(350);
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(rig.model.timer2().isActive());
        QVERIFY(rig.model.lastNote().contains("功能号"));
        rig.model.setText("txtFunID", "3");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.port.written().isEmpty(), 5000);
        rig.model.trigger("cmdStopOnce");
    }

    // The counter is compared with the limit before it is incremented: 65535 still goes on to
    // 65536, and only the tick after that starts again at 1.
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
        Rig rig;
        rig.model.setText("lblCounter", before);
        // The tick handler is called directly, which gives exactly one tick without starting the
        // timer or waiting for it.
        rig.commands.liveReading().Timer2_Timer();
        QCOMPARE(rig.model.text("lblCounter"), after);
    }

    // The restart belongs to the cyclic tick alone. A single reading just adds one, so 65536
    // becomes 65537.
    void singleReadingDoesNotResetTheCounter() {
        Rig rig;
        rig.model.setText("lblCounter", "65536");
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.model.text("lblCounter"), QString("65537"));
    }

    // A tick that meets a running exchange drops out without counting and without a note; the
    // operator did not ask for that particular reading, and the next tick comes anyway.
    void tickDuringAnExchangeIsSkipped() {
        Rig rig;
        // The returned scope marks the link as busy for as long as it lives, so it has to be kept
        // in a variable; a discarded result would free the link at once.
        const auto scope = rig.link.beginCommand("读时钟");
        rig.commands.liveReading().Timer2_Timer();
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        QCOMPARE(rig.model.lastNote(), QString());
    }

    // Unlike a tick, a single reading was asked for by the operator, so its refusal is noted under
    // the command's name.
    void singleReadingDuringAnExchangeIsRefused() {
        Rig rig;
        const auto scope = rig.link.beginCommand("读时钟");
        rig.model.trigger("comDoOnce");
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(rig.model.lastNote().contains("单次"));
    }

    // The operator's click on "停止" arrives during the tick's wait; the request under way completes, no
    // further one follows.
    void stopWorksWhileATickWaits() {
        Rig rig;
        bool stoppedInsideTheTick = false;
        // The change to connected comes while the tick still holds the link, which makes it a
        // place to press stop from inside the exchange. Recording link.busy() before the trigger
        // proves that the stop really fell within the tick, and the flag keeps it from being
        // pressed again.
        QObject::connect(&rig.model, &MainModel::indicatorChanged, [&](Indicator i) {
            if (i == Indicator::Connected && !stoppedInsideTheTick) {
                stoppedInsideTheTick = rig.link.busy();
                rig.model.trigger("cmdStopOnce");
            }
        });
        rig.model.setText("txtTimerSet(0)", "50");
        rig.model.trigger("cmdOneM");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.port.written().isEmpty() && !rig.link.busy(), 5000);
        QVERIFY(stoppedInsideTheTick);
        QVERIFY(!rig.model.timer2().isActive());
        // Six intervals of 50 ms pass here, so a timer that had been started again after the
        // exchange would show up as a second frame.
        QTest::qWait(300);
        QCOMPARE(rig.port.written().size(), 1);
    }

    // ---- device clock
    // --------------------------------------------------------------------------------------

    void clockReadFillsTheFields() {
        Rig rig;
        // The data bytes are BCD pairs in the order minute, second, day, hour, weekday, month,
        // century, year: 15 30 15 09 06 11 20 24. The fields run from second to year, so they read
        // 30, 15, 9, 6, 15, 11, 24, without leading zeros.
        const QByteArray reply = bytes("02 03 08 15 30 15 09 06 11 20 24 FC 31");
        rig.port.queueReply(reply);
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("txtCommand"), QString("02 03 00 1C 00 04 85 FC "));
        QCOMPARE(rig.model.replyLength, qint16(13));
        QCOMPARE(rig.model.text("txtState"), ShowHex(reply));
        const QStringList expected{"30", "15", "9", "6", "15", "11", "24"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(rig.model.text(QStringLiteral("txtTime(%1)").arg(i)), expected[i]);
        QCOMPARE(rig.model.indicator(), Indicator::Yellow);
    }

    // An exception reply is shown in the reply panel but carries no time, so its bytes must not
    // reach the clock fields.
    void clockReadExceptionKeepsTheFields() {
        Rig rig;
        rig.model.setText("txtTime(0)", "12");
        const QByteArray reply = withCrc(bytes("02 83 02"));
        rig.port.queueReply(reply);
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("txtTime(0)"), QString("12"));
        QCOMPARE(rig.model.text("txtState"), ShowHex(reply));
    }

    void clockReadWithPortClosed() {
        Rig rig;
        rig.port.close();
        rig.model.setText("txtCommand", "old");
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QVERIFY(rig.port.written().isEmpty());
    }

    void currentTimeThenWriteSendsFiveFrames() {
        Rig rig;
        rig.model.trigger("cmdCurrent");
        // These are the fixed clock's values from second to year. The weekday counts from Sunday
        // as 1, and 2 March 2025 is a Sunday.
        const QStringList expected{"9", "5", "8", "1", "2", "3", "25"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(rig.model.text(QStringLiteral("txtTime(%1)").arg(i)), expected[i]);
        QVERIFY(rig.port.written().isEmpty());
        const QByteArray coilEcho = bytes("02 05 00 08 FF 00 0D CB");
        // Four empty replies stand for the four register writes, which thus get no answer. They
        // keep the queue in step, so that the echo reaches the fifth frame, the coil write.
        for (int i = 0; i < 4; ++i)
            rig.port.queueReply({});
        rig.port.queueReply(coilEcho);
        rig.model.trigger("cmdTimeWrite");
        // Registers go out from 37 down to 34, holding year, weekday and month, day and hour,
        // minute and second; the coil write comes last, after all four registers are out.
        QCOMPARE(hexOf(rig.port.written()), QString("02 06 00 25 20 25 40 29|02 06 00 24 01 03 88 63|"
                                                    "02 06 00 23 02 08 78 95|02 06 00 22 05 09 EA A5|"
                                                    "02 05 00 08 FF 00 0D CB"));
        QCOMPARE(rig.model.text("txtCommand"), QString("02 05 00 08 FF 00 0D CB "));
        QCOMPARE(rig.model.text("txtState"), ShowHex(coilEcho));
        QVERIFY(rig.messages.isEmpty());
    }

    // A field takes one or two decimal digits. That rules out an empty text, a third digit, a sign
    // and 0A, which would be a valid byte in hex but is not BCD.
    void clockWriteRefusesBadFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("hiddenWeekdayEmpty") << 3 << ""
                                            << "星期";
        QTest::newRow("yearThreeDigits") << 6 << "125"
                                         << "年";
        QTest::newRow("monthLetters") << 5 << "Nov"
                                      << "月";
        QTest::newRow("secondNegative") << 0 << "-1"
                                        << "秒";
        QTest::newRow("hourHexDigit") << 2 << "0A"
                                      << "时";
    }

    void clockWriteRefusesBadFields() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, named);
        Rig rig;
        // Filling all seven fields first leaves just the one replaced below as the reason for the
        // refusal.
        rig.model.trigger("cmdCurrent");
        rig.model.setText(QStringLiteral("txtTime(%1)").arg(field), text);
        rig.model.setText("txtState", "kept");
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.text("txtState"), QString("kept"));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
        QVERIFY2(rig.messages[0].text.contains(named), qPrintable(rig.messages[0].text));
        QVERIFY(!rig.link.busy());
    }

    // Field 3, the weekday, is left unset on purpose. One message must name it together with month
    // and year, and must not name the second, which is valid.
    void clockWriteNamesEveryBadField() {
        Rig rig;
        rig.model.setText("txtTime(0)", "1");
        rig.model.setText("txtTime(1)", "1");
        rig.model.setText("txtTime(2)", "1");
        rig.model.setText("txtTime(4)", "1");
        rig.model.setText("txtTime(5)", "x");
        rig.model.setText("txtTime(6)", "");
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.messages.size(), 1);
        for (const char* unit : {"星期", "月", "年"})
            QVERIFY2(rig.messages[0].text.contains(QString::fromUtf8(unit)),
                     qPrintable(rig.messages[0].text));
        QVERIFY(!rig.messages[0].text.contains("秒"));
    }

    // Only the digits are checked, not the calendar: 60 seconds is sent as 0x60. Each field's two
    // digits become one byte unchanged, and the year gets 0x20 in front, so 99 goes out as 20 99.
    void clockWriteTakesTheFieldsAsBcd() {
        Rig rig;
        const QStringList fields{"60", "59", "23", "7", "31", "12", "99"};
        for (int i = 0; i < 7; ++i)
            rig.model.setText(QStringLiteral("txtTime(%1)").arg(i), fields[i]);
        rig.model.trigger("cmdTimeWrite");
        const auto w = rig.port.written();
        QCOMPARE(w.size(), 5);
        QCOMPARE(w[0], writeRegisterFrame(2, 0, 37, 0x20, 0x99));
        QCOMPARE(w[1], writeRegisterFrame(2, 0, 36, 0x07, 0x12));
        QCOMPARE(w[2], writeRegisterFrame(2, 0, 35, 0x31, 0x23));
        QCOMPARE(w[3], writeRegisterFrame(2, 0, 34, 0x59, 0x60));
    }

    // ---- recording interval
    // --------------------------------------------------------------------------------

    void intervalReadShowsTheValue() {
        Rig rig;
        // 0x003C is 60. One register makes a reply of 5 + 2 = 7 bytes.
        const QByteArray reply = withCrc(bytes("02 03 02 00 3C"));
        rig.port.queueReply(reply);
        rig.model.trigger("cmdReadInterv");
        QCOMPARE(hexOf(rig.port.written()), hexOf({readFrame(2, 3, 0x00, 0x2D, 0x00, 0x01)}));
        QCOMPARE(rig.model.replyLength, qint16(7));
        QCOMPARE(rig.model.text("txtRecInt"), QString("60"));
        QCOMPARE(rig.model.text("txtState"), ShowHex(reply));
    }

    // The field changes only for a usable value. An exception, a value with the top bit set
    // (0x8000) and no reply at all leave the 15 in place, while the reply panel shows whatever
    // arrived.
    void intervalReadKeepsTheFieldForOtherReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("exception") << withCrc(bytes("02 83 02"));
        QTest::newRow("highBitSet") << withCrc(bytes("02 03 02 80 00"));
        QTest::newRow("nothing") << QByteArray();
    }

    void intervalReadKeepsTheFieldForOtherReplies() {
        QFETCH(QByteArray, reply);
        Rig rig;
        rig.model.setText("txtRecInt", "15");
        rig.port.queueReply(reply);
        rig.model.trigger("cmdReadInterv");
        QCOMPARE(rig.model.text("txtRecInt"), QString("15"));
        QCOMPARE(rig.model.text("txtState"), ShowHex(reply));
    }

    // The last column tells whether a note about the range 0 to 65535 is expected. Such values are
    // still sent, in changed form, and raise no message.
    void intervalWriteSendsTheValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("noted");
        QTest::newRow("sixHundred") << "600"
                                    << "02 06 00 2D 02 58" << false;
        QTest::newRow("hintMaximum") << "9999"
                                     << "02 06 00 2D 27 0F" << false;
        // A half goes to the even neighbour, so 2.5 is sent as 2 and not as 3.
        QTest::newRow("halfToEven") << "2.5"
                                    << "02 06 00 2D 00 02" << false;
        // 70000 is 0x11170. Only its low byte 0x70 is kept and the high byte goes out as 0, so the
        // device receives 112.
        QTest::newRow("seventyThousand") << "70000"
                                         << "02 06 00 2D 00 70" << true;
        QTest::newRow("minusFive") << "-5"
                                   << "02 06 00 2D 00 00" << true;
    }

    void intervalWriteSendsTheValue() {
        QFETCH(QString, text);
        QFETCH(QString, frame);
        QFETCH(bool, noted);
        Rig rig;
        rig.model.setText("txtRecInt", text);
        // Writing one register is answered with a copy of the request, so the same bytes serve as
        // the queued reply and as the expected frame.
        const QByteArray echo = withCrc(bytes(frame.toLatin1().constData()));
        rig.port.queueReply(echo);
        rig.model.trigger("cmdSetRecInt");
        QCOMPARE(hexOf(rig.port.written()), QString::fromLatin1(echo.toHex(' ').toUpper()));
        QCOMPARE(rig.model.text("txtState"), ShowHex(echo));
        // The field keeps what was typed, such as 2.5 or 70000, even though a different number was
        // sent.
        QCOMPARE(rig.model.text("txtRecInt"), text);
        QVERIFY(rig.messages.isEmpty());
        QCOMPARE(rig.model.lastNote().contains("超出0到65535"), noted);
    }

    // These texts are refused outright with one message, whereas 70000 and -5 are sent with a
    // note.
    void intervalWriteRefusesText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("letters") << "abc"
                                 << "不是数字";
        QTest::newRow("empty") << ""
                               << "不是数字";
        QTest::newRow("aTrillion") << "1000000000000"
                                   << "超出范围";
        // 8388608 is 32768 * 256, so the part above the low byte is 32768, one more than a signed
        // 16-bit number can hold.
        QTest::newRow("highPartBeyond16Bits") << "8388608"
                                              << "超出范围";
    }

    void intervalWriteRefusesText() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        Rig rig;
        rig.model.setText("txtRecInt", text);
        // The old text has to survive, which shows that the input is judged before the command
        // panel is touched.
        rig.model.setText("txtCommand", "kept");
        rig.model.trigger("cmdSetRecInt");
        QVERIFY(rig.port.written().isEmpty());
        QCOMPARE(rig.model.text("txtCommand"), QString("kept"));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
        QVERIFY2(rig.messages[0].text.contains(reason), qPrintable(rig.messages[0].text));
        QVERIFY(!rig.link.busy());
    }
};

// Supplies main() with an event loop but no GUI, which the timer tests need. The .moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDeviceCommands)
#include "tst_devicecommands.moc"
