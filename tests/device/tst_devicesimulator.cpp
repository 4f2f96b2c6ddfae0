/*
 * Checks, frame by frame, what triggering the window's controls sends to a recorder and what the
 * answers leave in the window's fields. Each test builds its own rig, prepares the recorder with
 * text commands to the simulator, fires a control through model.trigger and compares the frames
 * taken, the model's texts and the messages raised. An exchange has ended when its trigger
 * returns, so results are compared at once; only the timer-driven reading and the checks that
 * nothing is sent have to wait.
 */
#include "devicecommands.h"
#include "hextext.h"
#include "link.h"
#include "mainmodel.h"
#include "measurementtypes.h"
#include "programenvironment.h"
#include "qtserialport.h"
#include "simulatorprocess.h"

#include <QTest>

#include <memory>

// The device commands against the recorder simulator over a real pseudo-terminal.
namespace {
// The members stand in the order they depend on each other and are destroyed in reverse: commands
// before link, link before port. Keep that order when adding one.
struct Rig {
    SimulatorProcess sim;
    MainModel model;
    std::unique_ptr<QtSerialPortService> port;
    std::unique_ptr<Link> link;
    // Fixed at Sunday 2 March 2025, 08:05:09, so that the frames written from cmdCurrent, CRC
    // included, can be compared with constants.
    ProgramEnvironment env{QStringLiteral("."), [] { return QDateTime(QDate(2025, 3, 2), QTime(8, 5, 9)); }};
    std::unique_ptr<DeviceCommands> commands;
    QList<Message> messages;

    // Starts the simulator and opens COM1 on its line; false (with the reason in why) when either fails.
    bool start(const QStringList& simArguments, QString* why) {
        if (!sim.start(simArguments)) {
            *why = sim.lastAnswer();
            return false;
        }
        port = std::make_unique<QtSerialPortService>(PortMap({{1, sim.linkPath()}}));
        port->setPortNumber(1);
        if (!port->open(why))
            return false;
        link = std::make_unique<Link>(model, *port);
        commands = std::make_unique<DeviceCommands>(model, *link, env);
        commands->wire();
        QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
        return true;
    }

    // In index order: second, minute, hour, weekday, day, month, two-digit year. The weekday
    // counts from Sunday as 1, so Friday 15 November 2024 gives 6.
    QStringList clockFields() const {
        QStringList f;
        for (int i = 0; i < 7; ++i)
            f << model.text(QStringLiteral("txtTime(%1)").arg(i));
        return f;
    }
};

// A macro because QVERIFY2 returns from the function it stands in, which here ends the test itself
// when the rig does not start. The rig is declared outside the inner block so that it lives until
// the test ends.
#define START_RIG(rig, ...)                                                                                  \
    Rig rig;                                                                                                 \
    {                                                                                                        \
        QString why;                                                                                         \
        QVERIFY2(rig.start({__VA_ARGS__}, &why), qPrintable(why));                                           \
    }

// The simulator's clock keeps running after it is set; a read a moment later may be one second on.
void verifyClock(const QStringList& fields, const QStringList& expected) {
    // The callers set the seconds to 30 and 9, so one second more cannot carry into the minute.
    QCOMPARE(fields.mid(1), expected.mid(1));
    const int second = fields[0].toInt();
    const int set = expected[0].toInt();
    QVERIFY2(second == set || second == set + 1, qPrintable(fields[0]));
}
} // namespace

class TestDeviceSimulator : public QObject {
    Q_OBJECT

private slots:
    // Raw values are signed 16-bit numbers scaled by type: 65386 - 65536 = -150 shows as -01.50,
    // and 40001 as -255.35. 65535 shows 00.00 instead of -00.01. The same 1234 gives 1234.00 under
    // type 4 and 01.23 under type 5. Type 12 on channel 2 leaves its texts as they were.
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
        START_RIG(rig);
        QVERIFY2(rig.sim.command(live), qPrintable(rig.sim.lastAnswer()));
        rig.model.sensor1Type = type1;
        rig.model.sensor2Type = qint16(type2);
        SetChannelLabels(rig.model);
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{"02 03 00 00 00 02 C4 38"});
        const QStringList actual{rig.model.text("lblValue(0)"),  rig.model.text("txtValue1(0)"),
                                 rig.model.text("lblUnit(0)"),   rig.model.text("lblValue(1)"),
                                 rig.model.text("txtValue1(1)"), rig.model.text("lblUnit(1)")};
        QCOMPARE(actual, shown);
        // Nine reply bytes (station, function, byte count, four of data, two of CRC), each shown
        // as a space and two hex digits.
        QCOMPARE(rig.model.text("txtState").size(), 3 * 9);
        QCOMPARE(rig.model.text("lblCounter"), QString("1"));
        QCOMPARE(rig.model.indicator(), Indicator::Connected);
    }

    void singleReadingFromASilentRecorder() {
        START_RIG(rig);
        rig.model.channelDivisor = {100, 100, 0};
        QVERIFY(rig.sim.command("fault silent"));
        rig.model.trigger("comDoOnce");
        QCOMPARE(rig.sim.receivedFrames().size(), 1);
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("0"));
        QCOMPARE(rig.model.text("txtState"), QString());
        QCOMPARE(rig.model.text("lblCounter"), QString("1"));
        QCOMPARE(rig.model.indicator(), Indicator::Connected);
    }

    void cyclicReadingCountsUpAndStops() {
        START_RIG(rig);
        rig.model.channelDivisor = {100, 100, 0};
        rig.model.setText("txtTimerSet(0)", "200");
        rig.model.trigger("cmdOneM");
        QTRY_VERIFY_WITH_TIMEOUT(rig.model.text("lblCounter").toInt() >= 5, 20000);
        rig.model.trigger("cmdStopOnce");
        QCOMPARE(rig.model.text("lblCounter"), QString("0"));
        QVERIFY(!rig.model.timer2().isActive());
        // The link has to be idle before the frames are counted, or a request still under way
        // could pass for one sent after the stop. The 700 ms below cover three intervals of 200
        // ms.
        QTRY_VERIFY(!rig.link->busy());
        QCOMPARE(rig.model.text("txtValue1(0)"), QString("25.34"));
        const qsizetype sent = rig.sim.receivedFrames().size();
        QVERIFY(sent >= 5);
        QVERIFY(!rig.sim.waitForFrames(sent + 1, 700));
    }

    // The four registers from 1C hex hold two BCD values each: 15 30 15 09 06 11 20 24 reads as
    // minute 15, second 30, day 15, hour 9, weekday 6, month 11 and year 2024, of which the field
    // shows 24.
    void clockReadShowsTheRecordersTime() {
        START_RIG(rig);
        QVERIFY(rig.sim.command("time 2024-11-15 09:15:30"));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
        QCOMPARE(rig.model.text("txtCommand"), QString("02 03 00 1C 00 04 85 FC "));
        verifyClock(rig.clockFields(), {"30", "15", "9", "6", "15", "11", "24"});
        // The whole reply with its CRC is known only if the clock has not yet moved on to second
        // 31.
        if (rig.clockFields()[0] == u"30")
            QCOMPARE(rig.model.text("txtState"), QString(" 02 03 08 15 30 15 09 06 11 20 24 FC 31"));
    }

    // An exception reply repeats the function code with its top bit set, 03 becoming 83, then one
    // code byte and the CRC. It is shown raw but not decoded, so the 19 stays.
    void clockReadExceptionKeepsTheFields() {
        START_RIG(rig);
        rig.model.setText("txtTime(6)", "19");
        QVERIFY(rig.sim.command("fault exception 2"));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("txtTime(6)"), QString("19"));
        QCOMPARE(rig.model.text("txtState").left(6), QString(" 02 83"));
        QCOMPARE(rig.model.text("txtState").size(), 3 * 5);
    }

    void currentTimeWrittenAndReadBack() {
        START_RIG(rig);
        rig.model.trigger("cmdCurrent");
        const QStringList current{"9", "5", "8", "1", "2", "3", "25"};
        QCOMPARE(rig.clockFields(), current);
        QVERIFY(rig.sim.receivedFrames().isEmpty());
        // Four single-register writes, year first and minute with second last, then a coil write.
        // Values go out as BCD: weekday 1 and month 3 as 01 03, minute 5 and second 9 as 05 09.
        rig.model.trigger("cmdTimeWrite");
        QCOMPARE(rig.sim.receivedFrames(),
                 (QStringList{"02 06 00 25 20 25 40 29", "02 06 00 24 01 03 88 63", "02 06 00 23 02 08 78 95",
                              "02 06 00 22 05 09 EA A5", "02 05 00 08 FF 00 0D CB"}));
        QCOMPARE(rig.model.text("txtState"), QString(" 02 05 00 08 FF 00 0D CB"));
        QVERIFY(rig.messages.isEmpty());
        // Cleared so that the values compared below can only come from the recorder.
        for (int i = 0; i < 7; ++i)
            rig.model.setText(QStringLiteral("txtTime(%1)").arg(i), {});
        rig.model.trigger("cmdTimeRead");
        verifyClock(rig.clockFields(), current);
    }

    void badClockFieldsSendNothing_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("weekdayNeverFilled") << 3 << ""
                                            << "星期";
        QTest::newRow("yearOfFourDigits") << 6 << "2025"
                                          << "年";
        QTest::newRow("minuteNotANumber") << 1 << "五"
                                          << "分";
    }

    void badClockFieldsSendNothing() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, named);
        START_RIG(rig);
        // Fills the seven fields with valid values, so the one overwritten next is the only reason
        // for a refusal.
        rig.model.trigger("cmdCurrent");
        rig.model.setText(QStringLiteral("txtTime(%1)").arg(field), text);
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
        QVERIFY2(rig.messages[0].text.contains(named), qPrintable(rig.messages[0].text));
    }

    // 600 goes out as 0258 hex and 3.5 is rounded to 4. 70000 is 11170 hex, of which only the low
    // byte 70 is sent, so 112 is read back.
    void intervalWrittenAndReadBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("sixHundred") << "600"
                                    << "02 06 00 2D 02 58 19 6A"
                                    << "600";
        QTest::newRow("halfToEven") << "3.5"
                                    << "02 06 00 2D 00 04 18 33"
                                    << "4";
        QTest::newRow("seventyThousandKeepsTheLowByte") << "70000"
                                                        << "02 06 00 2D 00 70 18 14"
                                                        << "112";
    }

    void intervalWrittenAndReadBack() {
        QFETCH(QString, text);
        QFETCH(QString, frame);
        QFETCH(QString, readBack);
        START_RIG(rig);
        rig.model.setText("txtRecInt", text);
        rig.model.trigger("cmdSetRecInt");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{frame});
        QCOMPARE(rig.model.text("txtState"), u' ' + frame);
        // No row expects 1, so a read that leaves the field alone fails.
        rig.model.setText("txtRecInt", "1");
        rig.model.trigger("cmdReadInterv");
        QCOMPARE(rig.model.text("txtRecInt"), readBack);
        QCOMPARE(rig.model.text("txtState").size(), 3 * 7);
    }

    void intervalTextRefusedSendsNothing() {
        START_RIG(rig);
        rig.model.setText("txtRecInt", "abc");
        rig.model.trigger("cmdSetRecInt");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceSimulator)
#include "tst_devicesimulator.moc"
