/*
 * Checks the clock and interval commands by their effect on a simulated recorder: what is written
 * through the model is read back from the simulator. A test starts a rig, prepares the simulator
 * with text commands such as "reg 45 60" or "fault silent", triggers a command, then compares the
 * frames the simulator received with the texts in the model. Faults must be set before the
 * trigger, as the exchange is finished when it returns. Where nothing may be sent, the test waits
 * 300 ms for a frame and expects none.
 */
#include "link/hextext.h"
#include "tests/device/simulatorrig.h"

#include <QTest>

using namespace kt;

// The recorder's clock and recording interval against the recorder simulator: its logic on the fake port
// in virtual time, and a few cases on the simulator process on a pty.
namespace {
// The simulator's clock keeps running after it is set; a read a moment later may be a second or two on: on
// a pty the write, its read-back, the audit entry and the read take real time, more on a loaded machine.
void verifyClock(const QStringList& fields, const QStringList& expected) {
    // Only the second may differ. The times used here have seconds 30 and 9, so two seconds more
    // cannot carry into the minute and the other six fields can be compared exactly.
    QCOMPARE(fields.mid(1), expected.mid(1));
    const int second = fields[0].toInt();
    const int set = expected[0].toInt();
    QVERIFY2(second >= set && second <= set + 2, qPrintable(fields[0]));
}

// The seven fields from second to year, as the panel shows them, without leading zeros. The
// weekday counts from Sunday as 1, so Friday 15 November 2024 has a 6.
const QStringList kFriday{"30", "15", "9", "6", "15", "11", "24"};
// Sunday 2 March 2025, 08:05:09, the time that cmdCurrent fills in on this rig.
const QStringList kSunday{"9", "5", "8", "1", "2", "3", "25"};
} // namespace

// The _data slots supply the rows for the test of the same name. A rig is started in each test, so
// registers, faults and fields set in one do not reach another.
class TestDeviceConfig : public QObject {
    Q_OBJECT

private slots:
    // ---- clock
    // ---------------------------------------------------------------------------------------------

    void clockReadShowsTheRecordersTime() {
        START_RIG(rig);
        QVERIFY(rig.sim.command("time 2024-11-15 09:15:30"));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{"02 03 00 1C 00 04 85 FC"});
        QCOMPARE(rig.model.text("txtCommand"), QString("02 03 00 1C 00 04 85 FC "));
        QCOMPARE(rig.port.receiveThreshold(), 13);
        verifyClock(rig.clockFields(), kFriday);
        // The exact reply can be compared only if the second is still 30; a later one changes both
        // the data byte and the CRC.
        if (rig.timeField(0) == u"30")
            QCOMPARE(rig.model.text("txtState"), QString(" 02 03 08 15 30 15 09 06 11 20 24 FC 31"));
        QCOMPARE(rig.model.indicator(), Indicator::Yellow);
    }

    // Of the 13 reply bytes only 8 arrive: three of header, then minute, second, day, hour and
    // weekday. Month and year are missing, so their fields must keep the marks M and Y, while the
    // five that did arrive are shown.
    void clockReadOfEightBytesKeepsMonthAndYear() {
        START_RIG_ON(rig, Line::Virtual, );
        QVERIFY(rig.sim.command("time 2024-11-15 09:15:30"));
        QVERIFY(rig.sim.command("fault short 8"));
        rig.setClockFields({"", "", "", "", "", "M", "Y"});
        rig.model.trigger("cmdTimeRead");
        verifyClock(rig.clockFields(), {"30", "15", "9", "6", "15", "M", "Y"});
        // The reply panel uses three characters a byte, a space and two hex digits, so its length
        // tells how many bytes came in: 24 for eight.
        QCOMPARE(rig.model.text("txtState").size(), 3 * 8);
    }

    void clockReadExceptionKeepsTheFields() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.setClockFields(kSunday);
        QVERIFY(rig.sim.command("fault exception 2"));
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.clockFields(), kSunday);
        QCOMPARE(rig.model.text("txtState").left(6), QString(" 02 83"));
        // Five bytes: station, function with the top bit set (03 becomes 83), exception code and
        // two CRC bytes.
        QCOMPARE(rig.model.text("txtState").size(), 3 * 5);
    }

    void clockReadWithPortClosed() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.port.close();
        rig.model.setText("txtCommand", "old");
        rig.model.setText("txtState", "old");
        rig.model.trigger("cmdTimeRead");
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QCOMPARE(rig.model.text("txtState"), QString());
        // The simulator is the witness here: a frame that reached it within 300 ms would make this
        // fail.
        QVERIFY(!rig.sim.waitForFrames(1, 300));
    }

    void currentTimeWrittenAndReadBack() {
        START_RIG(rig);
        rig.model.trigger("cmdCurrent");
        QCOMPARE(rig.clockFields(), kSunday);
        QVERIFY(rig.sim.receivedFrames().isEmpty());
        rig.model.trigger("cmdTimeWrite");
        // Year, weekday and month, day and hour, then minute and second go to registers 37 down to
        // 34, followed by the coil write. The sixth frame reads the clock back.
        QCOMPARE(
            rig.sim.receivedFrames(),
            (QStringList{"02 06 00 25 20 25 40 29", "02 06 00 24 01 03 88 63", "02 06 00 23 02 08 78 95",
                         "02 06 00 22 05 09 EA A5", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"}));
        // The clock is read back for the offset line alone: the status panel shows the coil write and its
        // reply, the fields what was written.
        QCOMPARE(rig.model.text("txtCommand"), QString("02 05 00 08 FF 00 0D CB "));
        QCOMPARE(rig.model.text("txtState"), QString(" 02 05 00 08 FF 00 0D CB"));
        QCOMPARE(rig.clockFields(), kSunday);
        QVERIFY(!rig.model.text("lblClockOffset").isEmpty());
        QVERIFY(rig.messages.isEmpty());
        rig.setClockFields({});
        rig.model.trigger("cmdTimeRead");
        // The recorder was set to second 9 a moment ago and runs on, so 9, 10 or 11 is accepted
        // here.
        verifyClock(rig.clockFields(), kSunday);
    }

    // Digits are passed on as BCD without a calendar check: 60 seconds goes out as 0x60, and the
    // year 99 as 20 99.
    void clockWriteTakesTheFieldsAsBcd() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.setClockFields({"60", "59", "23", "7", "31", "12", "99"});
        rig.model.trigger("cmdTimeWrite");
        QCOMPARE(
            rig.sim.receivedFrames(),
            (QStringList{"02 06 00 25 20 99 41 98", "02 06 00 24 07 12 4B CF", "02 06 00 23 31 23 2C 7A",
                         "02 06 00 22 59 60 13 8B", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"}));
        QVERIFY(rig.messages.isEmpty());
    }

    // Each row spoils one field and gives the unit that the message must name. A year has two
    // digits here, so 2025 is refused, and so is a numeral written as a Chinese character.
    void clockWriteRefusesBadFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("weekdayNeverFilled") << 3 << ""
                                            << "星期";
        QTest::newRow("yearOfFourDigits") << 6 << "2025"
                                          << "年";
        QTest::newRow("monthLetters") << 5 << "Nov"
                                      << "月";
        QTest::newRow("minuteInChinese") << 1 << "五"
                                         << "分";
        QTest::newRow("secondNegative") << 0 << "-1"
                                        << "秒";
        QTest::newRow("hourHexDigit") << 2 << "0A"
                                      << "时";
    }

    void clockWriteRefusesBadFields() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, named);
        START_RIG_ON(rig, Line::Virtual, );
        rig.model.trigger("cmdCurrent");
        rig.model.setText(FieldArray("txtTime").at(field), text);
        rig.model.setText("txtState", "kept");
        // The refusal box is modal: while the operator reads it the port stays free for the cyclic reading.
        bool busyWhileTold = true;
        // Reads the link's state at the moment the message is raised. The flag starts as true, so
        // the test also fails if no message comes.
        QObject::connect(&rig.model, &MainModel::messageRaised, [&] { busyWhileTold = rig.link.busy(); });
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.model.text("txtState"), QString("kept"));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
        QVERIFY2(rig.messages[0].text.contains(named), qPrintable(rig.messages[0].text));
        QVERIFY(!busyWhileTold);
        QVERIFY(!rig.link.busy());
    }

    // The weekday, month and year are bad at once and must appear in a single message; the second
    // is valid and must not be named.
    void clockWriteNamesEveryBadField() {
        START_RIG_ON(rig, Line::Virtual, );
        rig.setClockFields({"1", "1", "1", "", "1", "x", ""});
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.messages.size(), 1);
        const QString text = rig.messages[0].text;
        for (const char* unit : {"星期", "月", "年"})
            QVERIFY2(text.contains(QString::fromUtf8(unit)), qPrintable(text));
        QVERIFY(!text.contains("秒"));
        // The message also has to mention the two commands that fill the fields, reading the clock
        // and taking the current time.
        QVERIFY(text.contains("读时钟") && text.contains("当前时间"));
    }

    // The fields are valid here, so no message is raised; the closed port alone stops the write
    // and leaves the command panel empty.
    void clockWriteWithPortClosedSendsNothing() {
        START_RIG(rig);
        rig.model.trigger("cmdCurrent");
        rig.port.close();
        rig.model.trigger("cmdTimeWrite");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.model.text("txtCommand"), QString());
        QVERIFY(rig.messages.isEmpty());
    }

    // ---- recording interval
    // --------------------------------------------------------------------------------

    void intervalReadShowsTheValue() {
        START_RIG(rig);
        // Register 45 is 0x2D, the address in the request below, and 60 comes back as 00 3C.
        QVERIFY(rig.sim.command("reg 45 60"));
        rig.model.trigger("cmdReadInterv");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{"02 03 00 2D 00 01 14 30"});
        QCOMPARE(rig.port.receiveThreshold(), 7);
        QCOMPARE(rig.model.text("txtRecInt"), QString("60"));
        QCOMPARE(rig.model.text("txtState"), QString(" 02 03 02 00 3C FC 55"));
    }

    // The second column is the number of reply bytes that should reach the panel. The value 32768
    // has its top bit set and is not taken over, and a reply of 4 bytes breaks off after the high
    // byte of the value.
    void intervalReadKeepsTheFieldForOtherReplies_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("replyBytes");
        QTest::newRow("exception") << "fault exception 2" << 5;
        QTest::newRow("highBitSet") << "reg 45 32768" << 7;
        QTest::newRow("fourBytes") << "fault short 4" << 4;
        QTest::newRow("silent") << "fault silent" << 0;
    }

    void intervalReadKeepsTheFieldForOtherReplies() {
        QFETCH(QString, control);
        QFETCH(int, replyBytes);
        START_RIG_ON(rig, Line::Virtual, );
        QVERIFY2(rig.sim.command(control), qPrintable(rig.sim.lastAnswer()));
        rig.model.setText("txtRecInt", "15");
        rig.model.trigger("cmdReadInterv");
        // One request and no more, even when the recorder stays silent: the command does not
        // repeat itself.
        QCOMPARE(rig.sim.receivedFrames().size(), 1);
        QCOMPARE(rig.model.text("txtRecInt"), QString("15"));
        QCOMPARE(rig.model.text("txtState").size(), 3 * replyBytes);
    }

    // The third column is what the recorder holds afterwards, which can differ from the text
    // typed: 2.5 becomes 2 and 3.5 becomes 4, as halves go to the even neighbour, and 70000
    // (0x11170) leaves only its low byte, 112.
    void intervalWrittenAndReadBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<bool>("noted");
        QTest::newRow("sixHundred") << "600"
                                    << "02 06 00 2D 02 58 19 6A"
                                    << "600" << false;
        QTest::newRow("hintMaximum") << "9999"
                                     << "02 06 00 2D 27 0F 42 04"
                                     << "9999" << false;
        QTest::newRow("halfToEvenDown") << "2.5"
                                        << "02 06 00 2D 00 02 98 31"
                                        << "2" << false;
        QTest::newRow("halfToEvenUp") << "3.5"
                                      << "02 06 00 2D 00 04 18 33"
                                      << "4" << false;
        QTest::newRow("seventyThousandKeepsTheLowByte") << "70000"
                                                        << "02 06 00 2D 00 70 18 14"
                                                        << "112" << true;
        QTest::newRow("minusFiveSendsZero") << "-5"
                                            << "02 06 00 2D 00 00 19 F0"
                                            << "0" << true;
    }

    void intervalWrittenAndReadBack() {
        QFETCH(QString, text);
        QFETCH(QString, frame);
        QFETCH(QString, readBack);
        QFETCH(bool, noted);
        START_RIG_ON(rig, Line::Virtual, );
        rig.model.setText("txtRecInt", text);
        rig.model.trigger("cmdSetRecInt");
        QCOMPARE(rig.sim.receivedFrames(), QStringList{frame});
        // The recorder answers with a copy of the request, so the panel shows the same bytes, with
        // its usual space in front.
        QCOMPARE(rig.model.text("txtState"), u' ' + frame);
        QCOMPARE(rig.model.text("txtRecInt"), text);
        QVERIFY(rig.messages.isEmpty());
        QCOMPARE(rig.model.lastNote().contains("超出0到65535"), noted);
        // Puts in a value that is not the expected result of any row, so the comparison below can
        // succeed only if the read really replaced it.
        rig.model.setText("txtRecInt", "1");
        rig.model.trigger("cmdReadInterv");
        QCOMPARE(rig.model.text("txtRecInt"), readBack);
    }

    // Refusal comes before anything is sent or shown. 8388608 is 32768 * 256, so its part above
    // the low byte no longer fits a signed 16-bit number.
    void intervalTextRefusedSendsNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("letters") << "abc"
                                 << "不是数字";
        QTest::newRow("empty") << ""
                               << "不是数字";
        QTest::newRow("aTrillion") << "1000000000000"
                                   << "超出范围";
        QTest::newRow("highPartBeyond16Bits") << "8388608"
                                              << "超出范围";
    }

    void intervalTextRefusedSendsNothing() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        START_RIG_ON(rig, Line::Virtual, );
        rig.model.setText("txtRecInt", text);
        rig.model.setText("txtCommand", "kept");
        // Starts as true for the same reason as in the clock test: only a message raised with the
        // link already free can turn it to false.
        bool busyWhileTold = true;
        QObject::connect(&rig.model, &MainModel::messageRaised, [&] { busyWhileTold = rig.link.busy(); });
        rig.model.trigger("cmdSetRecInt");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QCOMPARE(rig.model.text("txtCommand"), QString("kept"));
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.messages[0].caption, QString("系统提示"));
        QVERIFY2(rig.messages[0].text.contains(reason), qPrintable(rig.messages[0].text));
        QVERIFY(!busyWhileTold);
        QVERIFY(!rig.link.busy());
    }

    void intervalWriteDuringAnExchangeIsRefused() {
        START_RIG_ON(rig, Line::Virtual, );
        // Holds the link under the name of another command until the test ends. The note must then
        // carry the name of the refused write, not that of the holder.
        const auto scope = rig.link.beginCommand("单次");
        rig.model.setText("txtRecInt", "600");
        rig.model.trigger("cmdSetRecInt");
        QVERIFY(!rig.sim.waitForFrames(1, 300));
        QVERIFY(rig.model.lastNote().contains("写参数"));
    }
};

// Supplies main() with an event loop and no GUI; the .moc include has to follow because the
// Q_OBJECT class is in this .cpp file.
QTEST_GUILESS_MAIN(TestDeviceConfig)
#include "tst_deviceconfig.moc"
