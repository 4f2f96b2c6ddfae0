// The request bytes of every command the window sends to the recorder, byte for byte, for stations 1, 2
// and 247 and the field values at their edges, as the program writes them to its port (on the simulator's
// logic in virtual time).
#include "tests/support/programrig.h"

#include <QTest>

using namespace kt;

using Fields = QList<QPair<QString, QString>>;

namespace {
// The program on the virtual line with the recorder at one station, its station field set to it, the item
// timer off and clears confirmed; frames() are the requests written since the start.
struct FrameRig : ProgramRig {
    // The virtual line gives the rig fakePort(), whose list of written frames the checks rest on.
    FrameRig()
        : ProgramRig(Line::Virtual) {}

    // The station is given twice: "--station" goes to the start arguments, and the window's own
    // field decides the address its commands use. The two must agree for the simulator to answer.
    // Returns false, with the reason in why, when the start fails.
    bool startAt(const QString& station, const QString& records = QStringLiteral("20")) {
        if (!start({"--station", station, "--records", records}))
            return false;
        model.setText("txtStationID", station);
        // A running item timer could add requests of its own between those of the command under
        // test.
        model.timer3().stop();
        model.setAnswerer([](const Question&) { return Answer::Yes; });
        // Taken last, so whatever the start itself wrote stays out of frames().
        m_before = fakePort().written().size();
        return true;
    }

    // As "02 03 00 1C 00 04 85 FC", oldest first.
    QStringList frames() {
        // Skips the first m_before frames and formats the rest. toHex() gives lower case, so the
        // text is raised to match the upper-case rows.
        QStringList out;
        for (const QByteArray& frame : fakePort().written().mid(m_before))
            out << QString::fromLatin1(frame.toHex(' ').toUpper());
        return out;
    }

private:
    qsizetype m_before = 0;
};

// The station a row's fields name, or the one of the settings file.
QString stationOf(const Fields& fields) {
    // The first matching field wins. A row without one, such as "clockWrite/zero", runs at station
    // 2, and its expected frames begin with 02.
    for (const auto& [name, text] : fields) {
        if (name == u"txtStationID")
            return text;
    }
    return QStringLiteral("2");
}

// Sets the fields in the order of the row. It returns void because QVERIFY2 leaves the function
// with a bare return when a name is unknown.
void setFields(MainModel& model, const Fields& fields) {
    for (const auto& [name, text] : fields) {
        const auto field = FieldName::find(name);
        QVERIFY2(field, qPrintable(name));
        model.setText(*field, text);
    }
}
} // namespace

class TestCommandFrames : public QObject {
    Q_OBJECT
private slots:
    void requestBytesOfEachCommand_data() {
        // The expected frames are Modbus RTU: station, function, two bytes of address, two of
        // count or value, then the CRC with its low byte first. The same command for another
        // station therefore differs in the first byte and the last two.
        QTest::addColumn<QString>("command");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QStringList>("frames");
        // The counters take two requests: one register at 0x26, then two registers at 0x27. The
        // commands that clear or download quickly start with this same pair.
        QTest::newRow("recordInformation/1")
            << "cmdPoint" << Fields{{"txtStationID", "1"}}
            << QStringList{"01 03 00 26 00 01 65 C1", "01 03 00 27 00 02 74 00"};
        // Four registers from 0x1C hold the clock; the clock write ends with this request as its
        // read-back.
        QTest::newRow("clockRead/1") << "cmdTimeRead" << Fields{{"txtStationID", "1"}}
                                     << QStringList{"01 03 00 1C 00 04 85 CF"};
        QTest::newRow("intervalRead/1")
            << "cmdReadInterv" << Fields{{"txtStationID", "1"}} << QStringList{"01 03 00 2D 00 01 14 03"};
        // Function 05 with FF 00 switches coil 0 on; no read follows it.
        QTest::newRow("storeNow/1") << "Command1" << Fields{{"txtStationID", "1"}}
                                    << QStringList{"01 05 00 00 FF 00 8C 3A"};
        // The counters come first, then the first and the last record, and only then the clearing.
        // With 20 records of 12 bytes the last starts at 19 * 12 = 228, or 0xE4, and 6 registers
        // cover it. Function 10 then writes 0 to register 0x26, and coil 3 is switched on. Reading
        // after the write would no longer find the old count.
        QTest::newRow("clearCount/1")
            << "cmdClearRecCount" << Fields{{"txtStationID", "1"}}
            << QStringList{"01 03 00 26 00 01 65 C1",          "01 03 00 27 00 02 74 00",
                           "01 04 00 00 00 06 70 08",          "01 04 00 E4 00 06 30 3F",
                           "01 10 00 26 00 01 02 00 00 A1 56", "01 05 00 03 FF 00 7C 3A"};
        // The same four reads as for the count, then a single write of two zero registers at 0x27,
        // four data bytes in all. No coil follows here.
        QTest::newRow("clearPointer/1")
            << "cmdWriteREC" << Fields{{"txtStationID", "1"}}
            << QStringList{"01 03 00 26 00 01 65 C1", "01 03 00 27 00 02 74 00", "01 04 00 00 00 06 70 08",
                           "01 04 00 E4 00 06 30 3F", "01 10 00 27 00 02 04 00 00 00 00 B0 51"};
        // A block is 0x64 = 100 registers, or 200 bytes, while the address counts bytes, so the
        // second block starts at 0xC8 = 200. The simulator's 20 records take 240 bytes, hence two
        // blocks.
        QTest::newRow("fastDownload/1") << "cmdFastRead" << Fields{{"txtStationID", "1"}}
                                        << QStringList{"01 03 00 26 00 01 65 C1", "01 03 00 27 00 02 74 00",
                                                       "01 04 00 00 00 64 F1 E1", "01 04 00 C8 00 64 70 1F"};
        // Writes the register that cmdReadInterv reads, 0x2D, with 60 as 0x3C.
        QTest::newRow("intervalWrite/1")
            << "cmdSetRecInt" << Fields{{"txtStationID", "1"}, {"txtRecInt", "60"}}
            << QStringList{"01 06 00 2D 00 3C 19 D2"};
        // The start field counts from 1 and the address on the line from 0, so start 1 asks for
        // address 0.
        QTest::newRow("live/1") << "comDoOnce"
                                << Fields{{"txtStationID", "1"},
                                          {"txtFunID", "3"},
                                          {"txtStartID", "1"},
                                          {"txtDataLength", "2"}}
                                << QStringList{"01 03 00 00 00 02 C4 0B"};
        // txtRecCount holds the page number here. A page is 10 records of 12 bytes, so page 2
        // starts at byte 120 = 0x78 and asks for 0x3C = 60 registers.
        QTest::newRow("singlePage/1")
            << "Command2" << Fields{{"txtStationID", "1"}, {"txtRecord", "20"}, {"txtRecCount", "2"}}
            << QStringList{"01 04 00 78 00 3C 70 02"};
        // Here txtRecCount is a record number counted from 1: record 20 starts at 19 * 12 = 228 =
        // 0xE4.
        QTest::newRow("singleRecord/1")
            << "cmdReadOneRec" << Fields{{"txtStationID", "1"}, {"txtRecord", "20"}, {"txtRecCount", "20"}}
            << QStringList{"01 04 00 E4 00 06 30 3F"};
        // The number of blocks comes from txtRecPages and the counters are not asked first. Three
        // blocks are requested, at 0, 200 and 400 (0x190), although 20 records would fit in two.
        QTest::newRow("allPages/1") << "CmdReadByPage" << Fields{{"txtStationID", "1"}, {"txtRecPages", "3"}}
                                    << QStringList{"01 04 00 00 00 64 F1 E1", "01 04 00 C8 00 64 70 1F",
                                                   "01 04 01 90 00 64 F0 30"};
        // Each value goes out as two decimal digits per byte, so "12" is sent as 0x12. The
        // registers are written downwards: 0x25 takes 20 and the year, 0x24 weekday and month,
        // 0x23 day and hour, 0x22 minute and second. Coil 8 is switched on after all four, and the
        // clock is read back last. All seven values differ, so two swapped fields would change a
        // frame.
        QTest::newRow("clockWrite/1")
            << "cmdTimeWrite"
            << Fields{{"txtStationID", "1"}, {"txtTime(0)", "12"}, {"txtTime(1)", "34"}, {"txtTime(2)", "56"},
                      {"txtTime(3)", "4"},   {"txtTime(4)", "15"}, {"txtTime(5)", "05"}, {"txtTime(6)", "24"}}
            << QStringList{"01 06 00 25 20 24 81 DA", "01 06 00 24 04 05 0B 02", "01 06 00 23 15 56 F6 AE",
                           "01 06 00 22 34 12 BF 0D", "01 05 00 08 FF 00 0D F8", "01 03 00 1C 00 04 85 CF"};
        // Station 2 gives the same addresses and counts as station 1, which shows that the station
        // field reaches the first byte and the CRC and nothing else.
        QTest::newRow("recordInformation/2")
            << "cmdPoint" << Fields{{"txtStationID", "2"}}
            << QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33"};
        QTest::newRow("clockRead/2") << "cmdTimeRead" << Fields{{"txtStationID", "2"}}
                                     << QStringList{"02 03 00 1C 00 04 85 FC"};
        QTest::newRow("intervalRead/2")
            << "cmdReadInterv" << Fields{{"txtStationID", "2"}} << QStringList{"02 03 00 2D 00 01 14 30"};
        QTest::newRow("storeNow/2") << "Command1" << Fields{{"txtStationID", "2"}}
                                    << QStringList{"02 05 00 00 FF 00 8C 09"};
        // Both records are still read before the zero is written at this station; the order is
        // part of the comparison.
        QTest::newRow("clearCount/2")
            << "cmdClearRecCount" << Fields{{"txtStationID", "2"}}
            << QStringList{"02 03 00 26 00 01 65 F2",          "02 03 00 27 00 02 74 33",
                           "02 04 00 00 00 06 70 3B",          "02 04 00 E4 00 06 30 0C",
                           "02 10 00 26 00 01 02 00 00 B5 A6", "02 05 00 03 FF 00 7C 09"};
        QTest::newRow("clearPointer/2")
            << "cmdWriteREC" << Fields{{"txtStationID", "2"}}
            << QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33", "02 04 00 00 00 06 70 3B",
                           "02 04 00 E4 00 06 30 0C", "02 10 00 27 00 02 04 00 00 00 00 BF 15"};
        QTest::newRow("fastDownload/2") << "cmdFastRead" << Fields{{"txtStationID", "2"}}
                                        << QStringList{"02 03 00 26 00 01 65 F2", "02 03 00 27 00 02 74 33",
                                                       "02 04 00 00 00 64 F1 D2", "02 04 00 C8 00 64 70 2C"};
        QTest::newRow("intervalWrite/2")
            << "cmdSetRecInt" << Fields{{"txtStationID", "2"}, {"txtRecInt", "60"}}
            << QStringList{"02 06 00 2D 00 3C 19 E1"};
        QTest::newRow("live/2") << "comDoOnce"
                                << Fields{{"txtStationID", "2"},
                                          {"txtFunID", "3"},
                                          {"txtStartID", "1"},
                                          {"txtDataLength", "2"}}
                                << QStringList{"02 03 00 00 00 02 C4 38"};
        // The page address does not depend on the station: page 2 is 0x78 here too.
        QTest::newRow("singlePage/2")
            << "Command2" << Fields{{"txtStationID", "2"}, {"txtRecord", "20"}, {"txtRecCount", "2"}}
            << QStringList{"02 04 00 78 00 3C 70 31"};
        QTest::newRow("singleRecord/2")
            << "cmdReadOneRec" << Fields{{"txtStationID", "2"}, {"txtRecord", "20"}, {"txtRecCount", "20"}}
            << QStringList{"02 04 00 E4 00 06 30 0C"};
        QTest::newRow("allPages/2") << "CmdReadByPage" << Fields{{"txtStationID", "2"}, {"txtRecPages", "3"}}
                                    << QStringList{"02 04 00 00 00 64 F1 D2", "02 04 00 C8 00 64 70 2C",
                                                   "02 04 01 90 00 64 F0 03"};
        QTest::newRow("clockWrite/2")
            << "cmdTimeWrite"
            << Fields{{"txtStationID", "2"}, {"txtTime(0)", "12"}, {"txtTime(1)", "34"}, {"txtTime(2)", "56"},
                      {"txtTime(3)", "4"},   {"txtTime(4)", "15"}, {"txtTime(5)", "05"}, {"txtTime(6)", "24"}}
            << QStringList{"02 06 00 25 20 24 81 E9", "02 06 00 24 04 05 0B 31", "02 06 00 23 15 56 F6 9D",
                           "02 06 00 22 34 12 BF 3E", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // 247, sent as 0xF7, is the highest address Modbus gives to a single station.
        QTest::newRow("recordInformation/247")
            << "cmdPoint" << Fields{{"txtStationID", "247"}}
            << QStringList{"F7 03 00 26 00 01 71 57", "F7 03 00 27 00 02 60 96"};
        QTest::newRow("clockRead/247")
            << "cmdTimeRead" << Fields{{"txtStationID", "247"}} << QStringList{"F7 03 00 1C 00 04 91 59"};
        QTest::newRow("intervalRead/247")
            << "cmdReadInterv" << Fields{{"txtStationID", "247"}} << QStringList{"F7 03 00 2D 00 01 00 95"};
        QTest::newRow("storeNow/247")
            << "Command1" << Fields{{"txtStationID", "247"}} << QStringList{"F7 05 00 00 FF 00 98 AC"};
        QTest::newRow("clearCount/247")
            << "cmdClearRecCount" << Fields{{"txtStationID", "247"}}
            << QStringList{"F7 03 00 26 00 01 71 57",          "F7 03 00 27 00 02 60 96",
                           "F7 04 00 00 00 06 64 9E",          "F7 04 00 E4 00 06 24 A9",
                           "F7 10 00 26 00 01 02 00 00 8E F2", "F7 05 00 03 FF 00 68 AC"};
        QTest::newRow("clearPointer/247")
            << "cmdWriteREC" << Fields{{"txtStationID", "247"}}
            << QStringList{"F7 03 00 26 00 01 71 57", "F7 03 00 27 00 02 60 96", "F7 04 00 00 00 06 64 9E",
                           "F7 04 00 E4 00 06 24 A9", "F7 10 00 27 00 02 04 00 00 00 00 AD DA"};
        // The count of 20 comes from startAt()'s default, so this row too expects two blocks.
        QTest::newRow("fastDownload/247")
            << "cmdFastRead" << Fields{{"txtStationID", "247"}}
            << QStringList{"F7 03 00 26 00 01 71 57", "F7 03 00 27 00 02 60 96", "F7 04 00 00 00 64 E5 77",
                           "F7 04 00 C8 00 64 64 89"};
        QTest::newRow("intervalWrite/247")
            << "cmdSetRecInt" << Fields{{"txtStationID", "247"}, {"txtRecInt", "60"}}
            << QStringList{"F7 06 00 2D 00 3C 0D 44"};
        QTest::newRow("live/247") << "comDoOnce"
                                  << Fields{{"txtStationID", "247"},
                                            {"txtFunID", "3"},
                                            {"txtStartID", "1"},
                                            {"txtDataLength", "2"}}
                                  << QStringList{"F7 03 00 00 00 02 D0 9D"};
        QTest::newRow("singlePage/247")
            << "Command2" << Fields{{"txtStationID", "247"}, {"txtRecord", "20"}, {"txtRecCount", "2"}}
            << QStringList{"F7 04 00 78 00 3C 64 94"};
        QTest::newRow("singleRecord/247")
            << "cmdReadOneRec" << Fields{{"txtStationID", "247"}, {"txtRecord", "20"}, {"txtRecCount", "20"}}
            << QStringList{"F7 04 00 E4 00 06 24 A9"};
        QTest::newRow("allPages/247")
            << "CmdReadByPage" << Fields{{"txtStationID", "247"}, {"txtRecPages", "3"}}
            << QStringList{"F7 04 00 00 00 64 E5 77", "F7 04 00 C8 00 64 64 89", "F7 04 01 90 00 64 E4 A6"};
        QTest::newRow("clockWrite/247")
            << "cmdTimeWrite" << Fields{{"txtStationID", "247"}, {"txtTime(0)", "12"}, {"txtTime(1)", "34"},
                                        {"txtTime(2)", "56"},    {"txtTime(3)", "4"},  {"txtTime(4)", "15"},
                                        {"txtTime(5)", "05"},    {"txtTime(6)", "24"}}
            << QStringList{"F7 06 00 25 20 24 95 4C", "F7 06 00 24 04 05 1F 94", "F7 06 00 23 15 56 E2 38",
                           "F7 06 00 22 34 12 AB 9B", "F7 05 00 08 FF 00 19 6E", "F7 03 00 1C 00 04 91 59"};
        // Zeros are values and go out, the year as 20 00; an empty field is a different case and
        // sends nothing. There is no station field in this row, so the frames are for station 2.
        QTest::newRow("clockWrite/zero")
            << "cmdTimeWrite"
            << Fields{{"txtTime(0)", "0"}, {"txtTime(1)", "0"}, {"txtTime(2)", "0"}, {"txtTime(3)", "0"},
                      {"txtTime(4)", "0"}, {"txtTime(5)", "0"}, {"txtTime(6)", "0"}}
            << QStringList{"02 06 00 25 20 00 81 F2", "02 06 00 24 00 00 C9 F2", "02 06 00 23 00 00 78 33",
                           "02 06 00 22 00 00 29 F3", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // The upper edge of each field. Weekday 7 is sent as typed; it is not worked out from the
        // date, as 2099-12-31 is a Thursday.
        QTest::newRow("clockWrite/highest")
            << "cmdTimeWrite"
            << Fields{{"txtTime(0)", "59"}, {"txtTime(1)", "59"}, {"txtTime(2)", "23"}, {"txtTime(3)", "7"},
                      {"txtTime(4)", "31"}, {"txtTime(5)", "12"}, {"txtTime(6)", "99"}}
            << QStringList{"02 06 00 25 20 99 41 98", "02 06 00 24 07 12 4B CF", "02 06 00 23 31 23 2C 7A",
                           "02 06 00 22 59 59 D3 99", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // One digit fills the lower half of its byte: second 9 and minute 8 go out as 08 09, and
        // year 4 as 20 04.
        QTest::newRow("clockWrite/oneDigit")
            << "cmdTimeWrite"
            << Fields{{"txtTime(0)", "9"}, {"txtTime(1)", "8"}, {"txtTime(2)", "7"}, {"txtTime(3)", "1"},
                      {"txtTime(4)", "2"}, {"txtTime(5)", "3"}, {"txtTime(6)", "4"}}
            << QStringList{"02 06 00 25 20 04 80 31", "02 06 00 24 01 03 88 63", "02 06 00 23 02 07 38 91",
                           "02 06 00 22 08 09 EE 35", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // 29 February 2024 with weekday 5, the last second of that day; the same four registers
        // appear in the "leapDay" row of the clock synchronisation.
        QTest::newRow("clockWrite/leapDay")
            << "cmdTimeWrite"
            << Fields{{"txtTime(0)", "59"}, {"txtTime(1)", "59"}, {"txtTime(2)", "23"}, {"txtTime(3)", "5"},
                      {"txtTime(4)", "29"}, {"txtTime(5)", "02"}, {"txtTime(6)", "24"}}
            << QStringList{"02 06 00 25 20 24 81 E9", "02 06 00 24 05 02 4B 63", "02 06 00 23 29 23 26 7A",
                           "02 06 00 22 59 59 D3 99", "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // Zero is written like any other interval.
        QTest::newRow("intervalWrite/0")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "0"}} << QStringList{"02 06 00 2D 00 00 19 F0"};
        QTest::newRow("intervalWrite/1")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "1"}} << QStringList{"02 06 00 2D 00 01 D8 30"};
        // 255 and 256 lie on both sides of the byte boundary: 00 FF, then 01 00, high byte first.
        QTest::newRow("intervalWrite/255")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "255"}} << QStringList{"02 06 00 2D 00 FF 59 B0"};
        QTest::newRow("intervalWrite/256")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "256"}} << QStringList{"02 06 00 2D 01 00 18 60"};
        QTest::newRow("intervalWrite/9999")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "9999"}} << QStringList{"02 06 00 2D 27 0F 42 04"};
        // The largest value that fills both bytes.
        QTest::newRow("intervalWrite/65535")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "65535"}} << QStringList{"02 06 00 2D FF FF 18 40"};
        // 65536 is 256 * 256 + 0. A high byte of 256 does not fit and goes out as 00, so the frame
        // equals that for interval 0.
        QTest::newRow("intervalWrite/65536")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "65536"}} << QStringList{"02 06 00 2D 00 00 19 F0"};
        // 70000 is 273 * 256 + 112. The high byte 273 does not fit and becomes 00, while 112 stays
        // as 0x70. A plain cut to 16 bits would give 11 70 instead, so the two bytes must be
        // formed separately.
        QTest::newRow("intervalWrite/70000")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "70000"}} << QStringList{"02 06 00 2D 00 70 18 14"};
        // A negative number puts 00 in both bytes, not the FF FF of a two's complement cast.
        QTest::newRow("intervalWrite/-1")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "-1"}} << QStringList{"02 06 00 2D 00 00 19 F0"};
        // Halves round to the even neighbour: 60.5 gives 60 = 0x3C and 61.5 in the next row gives
        // 62 = 0x3E. Rounding halves up would turn this one into 61.
        QTest::newRow("intervalWrite/60.5")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "60.5"}} << QStringList{"02 06 00 2D 00 3C 19 E1"};
        QTest::newRow("intervalWrite/61.5")
            << "cmdSetRecInt" << Fields{{"txtRecInt", "61.5"}} << QStringList{"02 06 00 2D 00 3E 98 20"};
        // From here on the four parts of a live request are varied one or two at a time, at
        // station 2.
        QTest::newRow("live/f3-r1-n1")
            << "comDoOnce" << Fields{{"txtFunID", "3"}, {"txtStartID", "1"}, {"txtDataLength", "1"}}
            << QStringList{"02 03 00 00 00 01 84 39"};
        QTest::newRow("live/f4-r1-n2")
            << "comDoOnce" << Fields{{"txtFunID", "4"}, {"txtStartID", "1"}, {"txtDataLength", "2"}}
            << QStringList{"02 04 00 00 00 02 71 F8"};
        // Start 255 becomes address 254 = 0xFE, still within the low byte.
        QTest::newRow("live/f3-r255-n2")
            << "comDoOnce" << Fields{{"txtFunID", "3"}, {"txtStartID", "255"}, {"txtDataLength", "2"}}
            << QStringList{"02 03 00 FE 00 02 A5 C8"};
        // 125 registers, 0x7D, is the most Modbus allows in one register read; start 100 becomes
        // address 99 = 0x63.
        QTest::newRow("live/f4-r100-n125")
            << "comDoOnce" << Fields{{"txtFunID", "4"}, {"txtStartID", "100"}, {"txtDataLength", "125"}}
            << QStringList{"02 04 00 63 00 7D C0 06"};
        // Counts of 0 and, in the next row, 255 lie outside the 1 to 125 of a Modbus register
        // read, yet both are expected on the line as typed.
        QTest::newRow("live/f3-r1-n0")
            << "comDoOnce" << Fields{{"txtFunID", "3"}, {"txtStartID", "1"}, {"txtDataLength", "0"}}
            << QStringList{"02 03 00 00 00 00 45 F9"};
        QTest::newRow("live/f3-r1-n255")
            << "comDoOnce" << Fields{{"txtFunID", "3"}, {"txtStartID", "1"}, {"txtDataLength", "255"}}
            << QStringList{"02 03 00 00 00 FF 05 B9"};
        // The function field is copied into the second byte, with the rest of the frame laid out
        // as for 3 and 4.
        QTest::newRow("live/f1-r1-n2")
            << "comDoOnce" << Fields{{"txtFunID", "1"}, {"txtStartID", "1"}, {"txtDataLength", "2"}}
            << QStringList{"02 01 00 00 00 02 BD F8"};
        // Function 16 is typed in decimal and appears as 0x10 on the line.
        QTest::newRow("live/f16-r1-n2")
            << "comDoOnce" << Fields{{"txtFunID", "16"}, {"txtStartID", "1"}, {"txtDataLength", "2"}}
            << QStringList{"02 10 00 00 00 02 41 FB"};
        // In these rows txtRecord is 6000, above each record number they ask for. Page 1 starts at
        // byte 0.
        QTest::newRow("singlePage/1") << "Command2" << Fields{{"txtRecord", "6000"}, {"txtRecCount", "1"}}
                                      << QStringList{"02 04 00 00 00 3C F0 28"};
        QTest::newRow("singlePage/2") << "Command2" << Fields{{"txtRecord", "6000"}, {"txtRecCount", "2"}}
                                      << QStringList{"02 04 00 78 00 3C 70 31"};
        // The last page whose start fits in 16 bits: 546 * 120 = 65520 = 0xFFF0. Page 548 would
        // start at 65640.
        QTest::newRow("singlePage/547") << "Command2" << Fields{{"txtRecord", "6000"}, {"txtRecCount", "547"}}
                                        << QStringList{"02 04 FF F0 00 3C C0 0F"};
        QTest::newRow("singleRecord/1")
            << "cmdReadOneRec" << Fields{{"txtRecord", "6000"}, {"txtRecCount", "1"}}
            << QStringList{"02 04 00 00 00 06 70 3B"};
        // The second record starts one record length on, at 12 = 0x0C.
        QTest::newRow("singleRecord/2")
            << "cmdReadOneRec" << Fields{{"txtRecord", "6000"}, {"txtRecCount", "2"}}
            << QStringList{"02 04 00 0C 00 06 B0 38"};
        // The last record whose start fits in 16 bits: 5461 * 12 = 65532 = 0xFFFC. One more would
        // give 65544.
        QTest::newRow("singleRecord/5462")
            << "cmdReadOneRec" << Fields{{"txtRecord", "6000"}, {"txtRecCount", "5462"}}
            << QStringList{"02 04 FF FC 00 06 80 1F"};
        QTest::newRow("allPages/1") << "CmdReadByPage" << Fields{{"txtRecPages", "1"}}
                                    << QStringList{"02 04 00 00 00 64 F1 D2"};
        // Zero pages must leave the line silent, so the expected list is empty.
        QTest::newRow("allPages/0") << "CmdReadByPage" << Fields{{"txtRecPages", "0"}} << QStringList{};
    }

    void requestBytesOfEachCommand() {
        QFETCH(QString, command);
        QFETCH(Fields, fields);
        QFETCH(QStringList, frames);
        FrameRig rig;
        // The simulator has to sit at the station the row's fields are about to name; otherwise a
        // command of several requests would get no answer to its first.
        QVERIFY2(rig.startAt(stationOf(fields)), qPrintable(rig.why));
        // After the start, so the row's values replace whatever the start left in the fields.
        setFields(rig.model, fields);
        rig.model.trigger(command);
        // Compared straight after trigger(), so the command must have finished its whole exchange
        // by the time it returns. Count, order and bytes all have to match.
        QCOMPARE(rig.frames(), frames);
    }

    // The clock synchronisation writes the next whole second after the 4 s lead of this computer's time.
    void clockSyncWritesTheSecondItAimsAt_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("frames");
        // 23:59:55.250 plus 4 s is 23:59:59.250, and the next whole second is midnight. Day, month
        // and weekday all move on, to Friday 1 March: 06 03, 01 00, 00 00.
        QTest::newRow("intoMarch") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 55, 250))
                                   << QStringList{"02 06 00 25 20 24 81 E9", "02 06 00 24 06 03 8A 53",
                                                  "02 06 00 23 01 00 79 A3", "02 06 00 22 00 00 29 F3",
                                                  "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // 54.600 plus 4 s is 58.600, rounded up to 59, so the date stays 29 February.
        QTest::newRow("leapDay") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 54, 600))
                                 << QStringList{"02 06 00 25 20 24 81 E9", "02 06 00 24 05 02 4B 63",
                                                "02 06 00 23 29 23 26 7A", "02 06 00 22 59 59 D3 99",
                                                "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
        // 50 plus 4 s is exactly 54, already a whole second, and is not raised to 55.
        QTest::newRow("lastYear") << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 50))
                                  << QStringList{"02 06 00 25 20 99 41 98", "02 06 00 24 05 12 4A AF",
                                                 "02 06 00 23 31 23 2C 7A", "02 06 00 22 59 54 12 5C",
                                                 "02 05 00 08 FF 00 0D CB", "02 03 00 1C 00 04 85 FC"};
    }

    void clockSyncWritesTheSecondItAimsAt() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, frames);
        FrameRig rig;
        // The computer's time is held at the row's value before the program starts. It never
        // advances, so the second aimed at follows from the row alone.
        rig.env.now = [now] { return now; };
        QVERIFY2(rig.startAt("2"), qPrintable(rig.why));
        rig.model.trigger("cmdTimeSync");
        QCOMPARE(rig.frames(), frames);
    }

    // A full memory (65,600 bytes) is read block by block up to the last address a request can hold, by
    // the fast download and by the page download alike.
    void aFullMemoryIsAskedUpToItsLastBlock_data() {
        // "before" holds the requests that precede the blocks: the two counter reads for the fast
        // download, none for the page download.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("blocks"); // 0, 1, 163, 326 and 327
        // The sampled blocks start at 200 times their index: 163 gives 32600 = 0x7F58, 326 gives
        // 65200 = 0xFEB0 and 327 gives 65400 = 0xFF78.
        QTest::newRow("fastDownload")
            << "cmdFastRead"
            << "247" << QStringList{"F7 03 00 26 00 01 71 57", "F7 03 00 27 00 02 60 96"}
            << QStringList{"F7 04 00 00 00 64 E5 77", "F7 04 00 C8 00 64 64 89", "F7 04 7F 58 00 64 7D 70",
                           "F7 04 FE B0 00 64 D5 78", "F7 04 FF 78 00 64 55 7A"};
        QTest::newRow("allPages") << "CmdReadByPage"
                                  << "1" << QStringList{}
                                  << QStringList{"01 04 00 00 00 64 F1 E1", "01 04 00 C8 00 64 70 1F",
                                                 "01 04 7F 58 00 64 69 E6", "01 04 FE B0 00 64 C1 EE",
                                                 "01 04 FF 78 00 64 41 EC"};
    }

    void aFullMemoryIsAskedUpToItsLastBlock() {
        QFETCH(QString, command);
        QFETCH(QString, station);
        QFETCH(QStringList, before);
        QFETCH(QStringList, blocks);
        FrameRig rig;
        // 5461 records of 12 bytes are 65532 bytes. 327 blocks cover 65400 of them, so the
        // remainder needs a 328th.
        QVERIFY2(rig.startAt(station, "5461"), qPrintable(rig.why));
        // CmdReadByPage takes its number of blocks from this field.
        rig.model.setText("txtRecPages", "328");
        rig.model.trigger(command);
        const QStringList frames = rig.frames();
        // Checked before the blocks are picked out, since at(327) asserts when the list is
        // shorter.
        QCOMPARE(frames.size(), before.size() + 328);
        QCOMPARE(frames.mid(0, before.size()), before);
        const QStringList read = frames.mid(before.size());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE((QStringList{read.at(0), read.at(1), read.at(163), read.at(326), read.at(327)}), blocks);
        // Between them, each block's first byte address is 200 after the one before.
        for (qsizetype i = 1; i < read.size(); ++i) {
            const auto address = [](const QString& frame) {
                // Characters 6 to 10 of the frame text are the two address bytes: "00 C8" becomes
                // "00C8", which is 200.
                return frame.mid(6, 5).remove(u' ').toInt(nullptr, 16);
            };
            QCOMPARE(address(read.at(i)), address(read.at(i - 1)) + 200);
        }
    }

    // "扫描站号" asks each station for its counters, and the stations that answer for their interval and
    // clock.
    void scanAsksEachStationOfItsRange_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("frames");
        // The simulator answers at station 2 alone. Stations 1 and 3 get one request each, with no
        // second try, and the scan goes on past the silent ones. The three counter registers from
        // 0x26 are asked in one request here, unlike the two of cmdPoint.
        QTest::newRow("first") << "2" << 1 << 3
                               << QStringList{"01 03 00 26 00 03 E4 00", "02 03 00 26 00 03 E4 33",
                                              "02 03 00 2D 00 01 14 30", "02 03 00 1C 00 04 85 FC",
                                              "03 03 00 26 00 03 E5 E2"};
        // The upper end belongs to the range: 247 is still asked, and its interval and clock
        // follow because it answers.
        QTest::newRow("last") << "247" << 246 << 247
                              << QStringList{"F6 03 00 26 00 03 F1 47", "F7 03 00 26 00 03 F0 96",
                                             "F7 03 00 2D 00 01 00 95", "F7 03 00 1C 00 04 91 59"};
    }

    void scanAsksEachStationOfItsRange() {
        QFETCH(QString, station);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, frames);
        FrameRig rig;
        QVERIFY2(rig.startAt(station), qPrintable(rig.why));
        // The range is set on the controller's site, and the station field does not narrow it: in
        // the first row the field says 2, yet 1 and 3 are asked too.
        rig.controller->site().setScanRange(from, to);
        rig.model.trigger("cmdBusScan");
        QCOMPARE(rig.frames(), frames);
    }
};

// Runs the tests on a QCoreApplication, without a GUI; the moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCommandFrames)
#include "tst_commandframes.moc"
