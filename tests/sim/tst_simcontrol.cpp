/*
 * Checks how bytes and text reach the simulated recorders. A framer cuts a serial stream into
 * requests, control lines and command line options set up a recorder, a bus passes each request to
 * the recorder of its station, and MBAP requests become RTU frames and back. The effect of a
 * control line is read back through the recorder's getters, its stored records or its Modbus
 * replies. The tests give these recorders no clock, so their time moves on while a test runs.
 */
#include "sim/bus.h"
#include "sim/controlcommand.h"
#include "sim/mbap.h"
#include "sim/modbuscrc.h"
#include "sim/recorder.h"
#include "sim/requestframer.h"
#include "sim/simoptions.h"
#include "tests/support/testbytes.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
// A function 03 request has a fixed 8 bytes including its CRC. The function 16 request below has
// 11, because its byte count is 2.
const QByteArray kClockRead = hexBytes("02 03 00 1C 00 04 85 FC");
const QByteArray kClearCount = hexBytes("02 10 00 26 00 01 02 00 00 B5 A6");

TEST(RequestFramer, ARequestFedByteByByteComesOutWhole) {
    RequestFramer framer;
    QList<QByteArray> frames;
    // The bytes come singly, so feed has to keep what it holds between calls; the frame can only
    // be complete at the eighth.
    for (const char b : kClockRead)
        frames += framer.feed(QByteArray(1, b));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], kClockRead);
    EXPECT_FALSE(framer.hasPartial());
}

TEST(RequestFramer, BackToBackRequestsAreCutByTheirLengths) {
    RequestFramer framer;
    // 11 + 8 + 3 bytes in one call: two whole requests come out, and the last three bytes stay
    // behind until silence hands them over and empties the framer.
    const QList<QByteArray> frames = framer.feed(kClearCount + kClockRead + kClockRead.left(3));
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], kClearCount) << "function 16 is 9 + its byte count long";
    EXPECT_EQ(frames[1], kClockRead);
    EXPECT_TRUE(framer.hasPartial());
    EXPECT_EQ(framer.silence(), kClockRead.left(3)) << "the silence ends the broken frame";
    EXPECT_FALSE(framer.hasPartial());
}

TEST(RequestFramer, NoiseBeforeARequestIsDropped) {
    // Noise may look like a request. With the last one the first eight bytes are 02 03 00 1C 00 04
    // 00 02: the right length for function 03, but 00 02 stands where the CRC 85 FC belongs.
    // Dropping all eight would take the first byte of the real request along, so only the noise
    // itself may go.
    for (const QByteArray& noise :
         {hexBytes("00"), hexBytes("FF 5A"), hexBytes("02 03 07"), hexBytes("02 03 00 1C 00 04 00")}) {
        RequestFramer framer;
        const QList<QByteArray> frames = framer.feed(noise + kClockRead);
        ASSERT_EQ(frames.size(), 1) << spaced(noise);
        EXPECT_EQ(frames[0], kClockRead) << spaced(noise);
        EXPECT_EQ(framer.droppedBytes(), noise.size()) << spaced(noise);
    }
}

// The framer has no length for function 2B, so even a complete frame with a valid CRC is held back
// until silence is called.
TEST(RequestFramer, AFunctionOfUnknownLengthWaitsForTheSilence) {
    RequestFramer framer;
    QByteArray request = hexBytes("02 2B 0E 01 00");
    appendModbusCrc(request);
    EXPECT_TRUE(framer.feed(request).isEmpty());
    EXPECT_EQ(framer.silence(), request);
}

struct CommandCase {
    const char* name;
    const char* line;
    const char* firstAnswer; // "OK", "ERR" (any reason) or "END"
};

class ControlCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ControlCommands, AnswerOkOrErr) {
    Recorder recorder;
    const QStringList out = runControlCommand(recorder, GetParam().line);
    // last() needs a list that is not empty, so the test has to stop here if no answer came.
    ASSERT_FALSE(out.isEmpty());
    const QString expected = GetParam().firstAnswer;
    // The verdict is the last line of an answer, since a dump puts its RECORD lines before END.
    // The wording after "ERR " is left open.
    if (expected == u"ERR")
        EXPECT_TRUE(out.last().startsWith("ERR ")) << out.last().toStdString();
    else
        EXPECT_EQ(out.last(), expected);
}

// Numbers may be decimal or hex: 0x64 is register 100. Addresses and register values end at 65535,
// and register 28, part of the running clock, cannot be set with reg. live takes signed values and
// needs both of them. faultat wants an address, a number of times and then a fault in the same
// words as the fault command.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlCommands,
    ::testing::Values(
        CommandCase{"faultNone", "fault none", "OK"}, CommandCase{"faultLate", "fault late 3 200", "OK"},
        CommandCase{"faultUnknown", "fault sometimes", "ERR"}, CommandCase{"faultMissing", "fault", "ERR"},
        CommandCase{"records", "records 5", "OK"}, CommandCase{"recordsTooMany", "records 6000", "ERR"},
        CommandCase{"recordsNotANumber", "records five", "ERR"},
        CommandCase{"time", "time 2024-11-15 09:15:30", "OK"},
        CommandCase{"timeImpossible", "time 2024-13-15 09:15:30", "ERR"},
        CommandCase{"reg", "reg 100 1234", "OK"}, CommandCase{"regHex", "reg 0x64 0xFFFF", "OK"},
        CommandCase{"regClock", "reg 28 1", "ERR"}, CommandCase{"regTooBig", "reg 100 65536", "ERR"},
        CommandCase{"regAddressTooBig", "reg 65536 1", "ERR"}, CommandCase{"live", "live 2534 -5", "OK"},
        CommandCase{"liveOneValue", "live 2534", "ERR"}, CommandCase{"dumpEmpty", "dump", "END"},
        CommandCase{"unknown", "explode", "ERR"}, CommandCase{"faultAt", "faultat 200 1 silent", "OK"},
        CommandCase{"faultAtBadFault", "faultat 200 1 sometimes", "ERR"},
        CommandCase{"faultAtAddressTooBig", "faultat 65536 1 silent", "ERR"},
        CommandCase{"faultAtNoTimes", "faultat 200 silent", "ERR"}, CommandCase{"store", "store", "OK"},
        CommandCase{"storeWithAnArgument", "store 2", "ERR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlCommandsEffect, ReachTheRecorder) {
    Recorder recorder;
    runControlCommand(recorder, "live 100 -5");
    // Live values are held as unsigned 16-bit numbers, so -5 becomes 65536 - 5 = 65531.
    EXPECT_EQ(recorder.live(0), 100);
    EXPECT_EQ(recorder.live(1), 65531);
    // reg reaches the state behind a register: 45 (2D hex) is the interval and 38 (26 hex) the
    // record count. 4660 is 1234 hex, which the read of register 100 then returns as 12 34.
    runControlCommand(recorder, "reg 45 30");
    EXPECT_EQ(recorder.interval(), 30);
    runControlCommand(recorder, "reg 38 7");
    EXPECT_EQ(recorder.recordCount(), 7);
    runControlCommand(recorder, "reg 100 4660");
    EXPECT_EQ(recorder.handle(hexBytes("02 03 00 64 00 01 C5 E6")).reply, hexBytes("02 03 02 12 34 F1 33"));
    runControlCommand(recorder, "fault badcrc");
    EXPECT_EQ(recorder.fault().kind, Fault::Kind::BadCrc);
    runControlCommand(recorder, "time 2024-11-15 09:15:30");
    // The clock runs on between the command and this check, so a difference of one second is
    // allowed.
    EXPECT_LE(qAbs(recorder.now().secsTo(QDateTime(QDate(2024, 11, 15), QTime(9, 15, 30)))), 1);
}

// A clock set back between two records: the memory keeps them in the order they were made.
TEST(ControlCommandsEffect, StoreAddsARecordOfTheClockAfterTheOthers) {
    Recorder recorder;
    runControlCommand(recorder, "live 2150 5500");
    for (const char* line : {"time 2026-10-25 02:30:00", "store", "time 2026-10-25 02:00:00", "store"})
        ASSERT_EQ(runControlCommand(recorder, line).last(), "OK") << line;
    // Sorted by time, 02:00 would come first. storedRecords follows the memory, so 02:30 stays in
    // front.
    const QList<QByteArray> stored = recorder.storedRecords();
    ASSERT_EQ(stored.size(), 2);
    // 5B 5D, then year, month, day, hour, minute, second in BCD (a second may have passed), then the values.
    EXPECT_EQ(stored.at(0).mid(2, 5), hexBytes("26 10 25 02 30"));
    EXPECT_EQ(stored.at(1).mid(2, 5), hexBytes("26 10 25 02 00"));
    // The tail behind the clock bytes holds the live values: 2150 is 08 66 and 5500 is 15 7C.
    EXPECT_EQ(stored.at(1).mid(8), hexBytes("08 66 15 7C"));
    EXPECT_EQ(recorder.recordCount(), 2);
}

TEST(ControlCommandsEffect, AScriptedFaultHitsItsAddressForItsTimesOnly) {
    Recorder recorder;
    // 40 records fill 480 bytes, so the read of 100 registers from byte 200, which ends at byte
    // 399, lies within stored data.
    recorder.fillRecords(40, nullptr);
    ASSERT_EQ(runControlCommand(recorder, "faultat 200 2 silent").last(), "OK");
    const QByteArray atZero = hexBytes("02 04 00 00 00 64 F1 D2");
    const QByteArray at200 = hexBytes("02 04 00 C8 00 64 70 2C");
    // This read covers bytes 0 to 199. It is answered and uses up neither of the two faults, which
    // both hit the reads at 200 that follow.
    EXPECT_EQ(recorder.handle(atZero).parts.size(), 1);
    EXPECT_TRUE(recorder.handle(at200).parts.isEmpty());
    EXPECT_TRUE(recorder.handle(at200).parts.isEmpty());
    ASSERT_EQ(recorder.handle(at200).parts.size(), 1);
    // Three bytes of header, 200 of data and two of CRC make 205: once its times are used up, the
    // fault leaves a full reply.
    EXPECT_EQ(recorder.handle(at200).parts.first().bytes.size(), 205);
}

TEST(ControlCommandsEffect, DumpListsTheStoredRecords) {
    Recorder recorder;
    runControlCommand(recorder, "time 2024-05-17 08:30:00");
    runControlCommand(recorder, "live 2590 6000");
    recorder.handle(hexBytes("02 05 00 00 FF 00 8C 09"));
    // Twelve bytes make 24 hex digits behind the word RECORD. The last eight are the live values,
    // 2590 as 0A1E and 6000 as 1770.
    const QStringList out = runControlCommand(recorder, "dump");
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].startsWith("RECORD 5B5D240517083000")) << out[0].toStdString();
    EXPECT_EQ(out[0].size(), QStringLiteral("RECORD ").size() + 24);
    EXPECT_TRUE(out[0].endsWith("0A1E1770"));
    EXPECT_EQ(out[1], "END");
}

struct OptionsCase {
    const char* name;
    QStringList arguments;
    bool valid;
};

class SimulatorOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(SimulatorOptions, Parse) {
    QString why;
    const auto o = SimOptions::parse(GetParam().arguments, &why);
    EXPECT_EQ(o.has_value(), GetParam().valid) << why.toStdString();
    // A success must leave the reason empty and a failure must fill it, so text and result agree.
    EXPECT_EQ(why.isEmpty(), GetParam().valid);
}

// A station without --link is refused, as nothing says where the recorder can be reached. From
// stationZero on, the link is valid, so a refusal can only come from the other option.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, SimulatorOptions,
    ::testing::Values(OptionsCase{"linkOnly", {"--link", "/tmp/x"}, true},
                      OptionsCase{"everything",
                                  {"--link", "/tmp/x", "--station", "7", "--records", "120", "--interval",
                                   "60", "--time", "2024-11-15 09:15:30", "--fault", "late 3 300", "--baud",
                                   "19200"},
                                  true},
                      OptionsCase{"noLink", {"--station", "2"}, false},
                      OptionsCase{"missingValue", {"--link"}, false},
                      OptionsCase{"stationZero", {"--link", "/tmp/x", "--station", "0"}, false},
                      OptionsCase{"badTime", {"--link", "/tmp/x", "--time", "yesterday"}, false},
                      OptionsCase{"badFault", {"--link", "/tmp/x", "--fault", "late"}, false},
                      OptionsCase{"unknownOption", {"--link", "/tmp/x", "--verbose"}, false},
                      OptionsCase{"requestTimeOn", {"--link", "/tmp/x", "--request-time", "on"}, true},
                      OptionsCase{"requestTimeBad", {"--link", "/tmp/x", "--request-time", "yes"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatorOptionsValues, AreTaken) {
    const auto o =
        SimOptions::parse({"--link", "/tmp/x", "--station", "7", "--records", "120", "--interval", "60",
                           "--time", "2024-11-15 09:15:30", "--fault", "exception 2", "--baud", "19200"},
                          nullptr);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->link, "/tmp/x");
    EXPECT_EQ(o->station, 7);
    EXPECT_EQ(o->records, 120);
    EXPECT_EQ(o->interval, 60);
    EXPECT_EQ(o->time, QDateTime(QDate(2024, 11, 15), QTime(9, 15, 30)));
    EXPECT_EQ(o->fault.text(), "exception 2");
    EXPECT_EQ(o->baud, 19200);
    // With the link alone the recorder is station 2 at 9600 baud, without prepared records,
    // without automatic ones (interval 0) and without a fault.
    const auto defaults = SimOptions::parse({"--link", "/tmp/x"}, nullptr);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->station, 2);
    EXPECT_EQ(defaults->records, 0);
    EXPECT_EQ(defaults->interval, 0);
    EXPECT_EQ(defaults->baud, 9600);
    EXPECT_EQ(defaults->fault.kind, Fault::Kind::None);
}
} // namespace

namespace {
// Three recorders on one line: each answers its own station only, and "@N" reaches one of them.
TEST(Bus, EachStationAnswersForItselfAndTakesItsOwnCommands) {
    Bus bus;
    for (const int station : {1, 5, 9})
        bus.add(std::uint8_t(station));
    EXPECT_EQ(bus.stations(), (QList<std::uint8_t>{1, 5, 9}));
    // Both frames read the record count, register 26 hex, and differ only in station and CRC, so
    // the outcome depends on which stations are on the bus.
    const QByteArray countAt5 = hexBytes("05 03 00 26 00 01 64 45");
    const QByteArray countAt2 = hexBytes("02 03 00 26 00 01 65 F2");
    EXPECT_EQ(runBusCommand(bus, "@5 records 3"), QStringList{"OK"});
    EXPECT_EQ(runBusCommand(bus, "records 1"), QStringList{"OK"}) << "without @N: the lowest station";
    const Recorder::Handling five = bus.handle(countAt5);
    ASSERT_TRUE(five.accepted);
    EXPECT_EQ(five.reply, hexBytes("05 03 02 00 03 09 85"));
    // The command without a station went to 1, so stations 1, 5 and 9 now hold 1, 3 and 0 records:
    // they share no memory.
    EXPECT_EQ(bus.find(1)->recordCount(), 1);
    EXPECT_EQ(bus.find(9)->recordCount(), 0);
    EXPECT_FALSE(bus.handle(countAt2).accepted) << "no recorder at station 2";
    EXPECT_EQ(runBusCommand(bus, "@9 fault silent"), QStringList{"OK"});
    EXPECT_EQ(bus.find(9)->fault().kind, Fault::Kind::Silent);
    EXPECT_EQ(bus.find(5)->fault().kind, Fault::Kind::None);
    // value(0) gives an empty string for an empty answer, which fails the check instead of reading
    // past the end of the list.
    EXPECT_TRUE(runBusCommand(bus, "@2 dump").value(0).startsWith("ERR"));
    EXPECT_TRUE(runBusCommand(bus, "@x dump").value(0).startsWith("ERR"));
}

TEST(Bus, StationListsOfTheCommandLine) {
    EXPECT_EQ(parseStationList("2"), (QList<int>{2}));
    EXPECT_EQ(parseStationList("9,1,5"), (QList<int>{1, 5, 9}));
    // 0 and 248 lie just outside the stations 1 to 247. An empty item, a repeated station or a
    // letter refuses the whole list, not just that item. The order is free, because the result is
    // sorted.
    for (const char* bad : {"", "0", "248", "1,,2", "3,3", "a"})
        EXPECT_FALSE(parseStationList(bad)) << bad;
    const auto o = SimOptions::parse({"--tcp", "0", "--station", "1,5,9"}, nullptr);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->stations, (QList<int>{1, 5, 9}));
    // station holds the first of the list, here the lowest.
    EXPECT_EQ(o->station, 1);
    // Port 0 is a value that was given, while the port not named below stays an empty optional.
    // Test for presence, not for zero.
    EXPECT_EQ(o->tcpPort, quint16(0));
    EXPECT_FALSE(o->modbusTcpPort);
    EXPECT_FALSE(SimOptions::parse({"--modbus-tcp", "65536"}, nullptr));
}

// The gateway's side of Modbus TCP: MBAP in, RTU with its CRC to the line, and back.
TEST(Mbap, RequestsBecomeRtuFramesAndRepliesMbapFrames) {
    // Transaction 7, protocol 0, length 6, then unit 2 and five bytes of request. The length
    // counts the unit, so 6 + 6 = 12 bytes are taken and four of the next request remain.
    QByteArray buffer = hexBytes("00 07 00 00 00 06 02 03 00 1C 00 04 00 08 00 00");
    // Starts as true, so the call itself has to clear it.
    bool garbled = true;
    const auto request = takeMbapRequest(buffer, &garbled);
    ASSERT_TRUE(request);
    EXPECT_FALSE(garbled);
    EXPECT_EQ(request->transaction, 7);
    // The unit becomes the station byte and a CRC is added, which gives the same frame a serial
    // line would carry.
    EXPECT_EQ(request->rtuFrame, kClockRead);
    EXPECT_EQ(buffer, hexBytes("00 08 00 00")) << "the start of the next request waits for the rest";
    // Too few bytes are not garbled ones: no request comes out, and the caller can append more and
    // try again.
    EXPECT_FALSE(takeMbapRequest(buffer, &garbled));
    EXPECT_FALSE(garbled);

    // The CRC is checked and then left out: 13 bytes less 2 are 11, the 0B in the length field.
    EXPECT_EQ(mbapReply(7, hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 31")),
              hexBytes("00 07 00 00 00 0B 02 03 08 15 30 15 09 06 11 20 24"));
    EXPECT_FALSE(mbapReply(7, hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 30")))
        << "a bad CRC is not passed on";
    EXPECT_FALSE(mbapReply(7, hexBytes("02 03 08")));

    // Protocol 5 in place of 0 makes an otherwise complete frame garbled. The buffer is emptied
    // with it, so none of its bytes are taken for the start of a next request.
    QByteArray notModbus = hexBytes("00 01 00 05 00 06 02 03 00 1C 00 04");
    EXPECT_FALSE(takeMbapRequest(notModbus, &garbled));
    EXPECT_TRUE(garbled);
    EXPECT_TRUE(notModbus.isEmpty());
}
} // namespace
