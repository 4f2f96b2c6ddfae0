/*
 * Drives a simulated recorder with raw Modbus RTU frames and checks its replies, its memory and
 * its clock. The recorder tests build a Rig, whose recorder sits at station 2 and reads a PC clock
 * that stands still until advance moves it, so times can be compared exactly. Requests go in
 * through ask, which also demands acceptance, or straight into handle where a refusal or the parts
 * of a reply matter. Frames written without a CRC pass through framed first. Records come from
 * coil 0, from fillRecords or from tick.
 */
#include "sim/modbuscrc.h"
#include "sim/recorder.h"
#include "tests/support/testbytes.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

using namespace kt;

namespace {
// A frame with its CRC appended.
QByteArray framed(const char* text) {
    QByteArray f = hexBytes(text);
    appendModbusCrc(f);
    return f;
}

// A recorder whose PC clock the test moves by hand.
struct Rig {
    // Must stay above recorder: members are initialised in this order, and the lambda copies this
    // pointer. Copy and member share one QDateTime, so advance changes what the recorder reads
    // next.
    std::shared_ptr<QDateTime> pcNow = std::make_shared<QDateTime>(QDate(2025, 1, 1), QTime(12, 0, 0));
    Recorder recorder{2, [clock = pcNow] { return *clock; }};

    void advance(qint64 seconds) { *pcNow = pcNow->addSecs(seconds); }
    // A refusal is reported but does not stop the test, and h.reply is returned all the same.
    // Requests that are meant to be refused have to go to handle directly.
    QByteArray ask(const QByteArray& request) {
        const Recorder::Handling h = recorder.handle(request);
        EXPECT_TRUE(h.accepted) << spaced(request);
        return h.reply;
    }
};

// Registers from 28 (00 1C) on hold the clock, one BCD pair to a byte: 15 30 is minute and second,
// 15 09 day and hour, 06 11 weekday and month, 20 24 the year. Friday is 6 because Sunday counts
// as 1.
TEST(RecorderClock, ReadGivesBcdPairsOfTheRecorderTime) {
    Rig rig;
    rig.recorder.setTime(QDateTime(QDate(2024, 11, 15), QTime(9, 15, 30)));
    EXPECT_EQ(spaced(rig.ask(hexBytes("02 03 00 1C 00 04 85 FC"))), "02 03 08 15 30 15 09 06 11 20 24 FC 31");
}

TEST(RecorderClock, RunsAtThePcClockPaceWithItsOwnOffset) {
    Rig rig;
    rig.recorder.setTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30)));
    // 45 seconds after 23:59:30 is 00:00:15 of the next day, so the carry runs through to the
    // year. The PC clock itself stands at noon of another day: only its progress counts.
    rig.advance(45);
    EXPECT_EQ(rig.recorder.now(), QDateTime(QDate(2025, 1, 1), QTime(0, 0, 15)));
    // Wednesday 1 January 2025 is weekday 4 (1 = Sunday); the year register carries the century 0x20.
    EXPECT_EQ(spaced(rig.ask(hexBytes("02 03 00 1C 00 04 85 FC"))).substr(0, 32),
              "02 03 08 00 15 01 00 04 01 20 25");
}

// Registers 34 to 37 take the same pairs as the read registers 28 to 31 but only hold them: 05 09
// is minute and second, 02 08 day and hour, 01 03 weekday and month, 20 25 the year.
TEST(RecorderClock, WrittenValuesApplyWhenCoil8IsSwitchedOn) {
    Rig rig;
    const QDateTime before = rig.recorder.now();
    // The program's clock write for Sunday 2 March 2025 08:05:09.
    for (const char* request : {"02 06 00 25 20 25 40 29", "02 06 00 24 01 03 88 63",
                                "02 06 00 23 02 08 78 95", "02 06 00 22 05 09 EA A5"})
        EXPECT_EQ(rig.ask(hexBytes(request)), hexBytes(request)) << "a register write is echoed";
    EXPECT_EQ(rig.recorder.now(), before) << "the clock waits for coil 8";
    EXPECT_EQ(rig.ask(hexBytes("02 05 00 08 FF 00 0D CB")), hexBytes("02 05 00 08 FF 00 0D CB"));
    EXPECT_EQ(rig.recorder.now(), QDateTime(QDate(2025, 3, 2), QTime(8, 5, 9)));
}

TEST(RecorderClock, AnImpossibleDateIsRefusedAtCoil8) {
    Rig rig;
    const QDateTime before = rig.recorder.now();
    rig.ask(framed("02 10 00 22 00 04 08 05 60 02 08 01 13 20 25")); // second 60, month 13
    // The date is judged when the coil is switched on: the answer is exception 3, with function 05
    // coming back as 85, and the clock keeps its time.
    EXPECT_EQ(spaced(rig.ask(hexBytes("02 05 00 08 FF 00 0D CB"))), spaced(framed("02 85 03")));
    EXPECT_EQ(rig.recorder.now(), before);
}

struct ReadCase {
    const char* name;
    const char* request; // without CRC
    const char* reply;   // without CRC
};

class RecorderReads : public ::testing::TestWithParam<ReadCase> {};

// Each case starts from the same state: the interval 600 reads back as 02 58, and three records of
// 12 bytes make the count 3 and the pointer 36, which is 00 24.
TEST_P(RecorderReads, Answer) {
    Rig rig;
    rig.recorder.setInterval(600);
    rig.recorder.fillRecords(3, nullptr);
    EXPECT_EQ(spaced(rig.ask(framed(GetParam().request))), spaced(framed(GetParam().reply)));
}

// An exception reply is the function plus 80 hex, then a code: 1 for an unsupported function, 2
// for an address outside the map, 3 for a bad count or value. A read takes 1 to 125 registers, so
// 0 and 7E (126) fail. Function 04 has a byte address but a length in registers: one register at
// FF FE reads bytes 65534 and 65535, while 125 registers from there would need 250 bytes.
INSTANTIATE_TEST_SUITE_P(
    Map, RecorderReads,
    ::testing::Values(ReadCase{"liveValuesByDefault", "02 03 00 00 00 02", "02 03 04 09 E6 17 70"},
                      ReadCase{"liveValuesUnsetAreZero", "02 03 00 06 00 02", "02 03 04 00 00 00 00"},
                      ReadCase{"recordCount", "02 03 00 26 00 01", "02 03 02 00 03"},
                      ReadCase{"pointerInBytesAndZeroHighPart", "02 03 00 27 00 02", "02 03 04 00 24 00 00"},
                      ReadCase{"interval", "02 03 00 2D 00 01", "02 03 02 02 58"},
                      ReadCase{"unknownRegister", "02 03 00 32 00 01", "02 83 02"},
                      ReadCase{"rangeRunningIntoUnknownRegisters", "02 03 00 06 00 04", "02 83 02"},
                      ReadCase{"noRegisters", "02 03 00 00 00 00", "02 83 03"},
                      ReadCase{"tooManyRegisters", "02 03 00 00 00 7E", "02 83 03"},
                      ReadCase{"unsupportedFunction", "02 01 00 00 00 01", "02 81 01"},
                      ReadCase{"memoryEmptySlotIsFF", "02 04 00 24 00 02", "02 04 04 FF FF FF FF"},
                      ReadCase{"memoryAtTheLastBytes", "02 04 FF FE 00 01", "02 04 02 FF FF"},
                      ReadCase{"memoryPastItsEnd", "02 04 FF FE 00 7D", "02 84 02"},
                      ReadCase{"coilOutOfMap", "02 05 00 05 FF 00", "02 85 02"},
                      ReadCase{"coilValueNeitherOnNorOff", "02 05 00 00 12 34", "02 85 03"},
                      ReadCase{"writeToLiveValue", "02 06 00 00 00 01", "02 86 02"},
                      ReadCase{"writeRegistersByteCountWrong", "02 10 00 26 00 01 04 00 00 00 00",
                               "02 90 03"},
                      ReadCase{"writeRegistersIntoUnknown", "02 10 00 2C 00 02 04 00 00 00 00", "02 90 02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderMemory, StartsAllFFAndCoil0StoresOneRecordOfClockAndLiveValues) {
    Rig rig;
    EXPECT_EQ(rig.recorder.memory(), QByteArray(Recorder::kMemorySize, char(0xFF)));
    rig.recorder.setTime(QDateTime(QDate(2024, 5, 17), QTime(8, 30, 0)));
    rig.recorder.setLive(0x0A1E, 0x1770);
    rig.ask(hexBytes("02 05 00 00 FF 00 8C 09"));
    // 5B 5D opens the record, then come year, month, day, hour, minute and second in BCD and the
    // two live values, high byte first. The FF FF behind them shows that the write stopped after
    // 12 bytes.
    EXPECT_EQ(spaced(rig.recorder.memory().left(14)), "5B 5D 24 05 17 08 30 00 0A 1E 17 70 FF FF");
    EXPECT_EQ(rig.recorder.recordCount(), 1);
    EXPECT_EQ(rig.recorder.pointer(), 12);
}

TEST(RecorderMemory, CoilsOffAndCoil3ChangeNothing) {
    Rig rig;
    // The echo alone does not prove that something was done: coil 0 off and coil 3 on are echoed
    // too, yet leave count and memory as they were.
    for (const char* request : {"02 05 00 00 00 00", "02 05 00 03 FF 00", "02 05 00 08 00 00"})
        EXPECT_EQ(rig.ask(framed(request)), framed(request));
    EXPECT_EQ(rig.recorder.recordCount(), 0);
    EXPECT_EQ(rig.recorder.memory(), QByteArray(Recorder::kMemorySize, char(0xFF)));
}

TEST(RecorderMemory, Function04ReadsAtAByteAddress) {
    Rig rig;
    rig.recorder.fillRecords(3, nullptr);
    const QByteArray memory = rig.recorder.memory();
    // Address 00 0C is byte 12 and six registers are 12 bytes, so this is the whole second record.
    // Its data start at index 3, after station, function and byte count.
    const QByteArray second = rig.ask(framed("02 04 00 0C 00 06"));
    EXPECT_EQ(second.mid(3, 12), memory.mid(12, 12));
    EXPECT_EQ(std::uint8_t(second[2]), 12);
    // Ten bytes from byte 6 run from the first record into the second: a read need not begin or
    // end where a record does.
    const QByteArray straddling = rig.ask(framed("02 04 00 06 00 05"));
    EXPECT_EQ(straddling.mid(3, 10), memory.mid(6, 10));
    EXPECT_TRUE(endsInModbusCrc(straddling));
}

// Count (register 26 hex) and pointer (27 and 28 hex) are independent. Clearing the count leaves
// the pointer at 4 x 12 = 48, so starting over at byte 0 takes both writes.
TEST(RecorderMemory, ClearingCountAndPointerWithFunction16) {
    Rig rig;
    rig.recorder.fillRecords(4, nullptr);
    EXPECT_EQ(spaced(rig.ask(hexBytes("02 10 00 26 00 01 02 00 00 B5 A6"))),
              spaced(framed("02 10 00 26 00 01")));
    EXPECT_EQ(rig.recorder.recordCount(), 0);
    EXPECT_EQ(rig.recorder.pointer(), 48) << "the count alone is cleared";
    EXPECT_EQ(spaced(rig.ask(hexBytes("02 10 00 27 00 02 04 00 00 00 00 BF 15"))),
              spaced(framed("02 10 00 27 00 02")));
    EXPECT_EQ(rig.recorder.pointer(), 0);
    rig.recorder.setLive(1, 2);
    rig.ask(hexBytes("02 05 00 00 FF 00 8C 09"));
    EXPECT_EQ(spaced(rig.recorder.memory().mid(8, 4)), "00 01 00 02")
        << "the next record goes to the pointer";
    EXPECT_EQ(rig.recorder.recordCount(), 1);
}

TEST(RecorderMemory, FilledRecordsHaveIncreasingTimesUpToNowAndVaryingValues) {
    Rig rig;
    rig.recorder.setInterval(60);
    ASSERT_TRUE(rig.recorder.fillRecords(120, nullptr));
    const QList<QByteArray> records = rig.recorder.storedRecords();
    ASSERT_EQ(records.size(), 120);
    QDateTime previous;
    QSet<QByteArray> values;
    for (const QByteArray& r : records) {
        // Six BCD bytes turned to hex give digits such as 240517083000. The century is put in
        // front because the record keeps two digits of the year.
        const QString t = QString::fromLatin1(r.mid(2, 6).toHex());
        const QDateTime stamp = QDateTime::fromString("20" + t, "yyyyMMddHHmmss");
        ASSERT_TRUE(stamp.isValid()) << spaced(r);
        // The first record has no predecessor: previous is still invalid then, and the comparison
        // is skipped.
        EXPECT_TRUE(!previous.isValid() || stamp > previous);
        EXPECT_LE(stamp, rig.recorder.now());
        previous = stamp;
        values.insert(r.mid(8, 4));
    }
    EXPECT_GT(values.size(), 10);
    EXPECT_EQ(rig.recorder.pointer(), 120 * 12);
}

// The pointer register has 16 bits, which limits kCapacity x 12 to 65535. With the memory full, a
// store request is still accepted but the count stays, whereas fillRecords refuses one record too
// many and gives a reason.
TEST(RecorderMemory, AFullMemoryStoresNoMore) {
    Rig rig;
    ASSERT_TRUE(rig.recorder.fillRecords(Recorder::kCapacity, nullptr));
    EXPECT_LE(rig.recorder.pointer(), 0xFFFF) << "the pointer fits its register";
    rig.ask(hexBytes("02 05 00 00 FF 00 8C 09"));
    EXPECT_EQ(rig.recorder.recordCount(), Recorder::kCapacity);
    QString why;
    EXPECT_FALSE(rig.recorder.fillRecords(Recorder::kCapacity + 1, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(RecorderInterval, WrittenWith06AndStoresRecordsWhenDue) {
    Rig rig;
    rig.recorder.setTime(QDateTime(QDate(2024, 6, 1), QTime(10, 0, 0)));
    rig.ask(framed("02 06 00 2D 00 3C"));
    EXPECT_EQ(rig.recorder.interval(), 60);
    rig.advance(59);
    EXPECT_EQ(rig.recorder.tick(), 0);
    rig.advance(91);
    // The clock now stands at 10:02:30, 150 seconds after the start, so 10:01:00 and 10:02:00 are
    // due. One tick stores both, stamped with the times they were due and not with the time of the
    // tick.
    EXPECT_EQ(rig.recorder.tick(), 2);
    const QList<QByteArray> records = rig.recorder.storedRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(spaced(records[0].mid(2, 6)), "24 06 01 10 01 00");
    EXPECT_EQ(spaced(records[1].mid(2, 6)), "24 06 01 10 02 00");
}

TEST(RecorderInterval, ZeroMeansNoAutomaticRecordsAndAClockJumpDoesNotFloodTheMemory) {
    Rig rig;
    rig.advance(3600);
    EXPECT_EQ(rig.recorder.tick(), 0);
    rig.recorder.setInterval(1);
    // Ten days at one record a second would be 864000 records. tick has to stop at 100 or fewer
    // and drop the backlog, or the next call could not return exactly 1.
    rig.advance(10 * 86400);
    EXPECT_LE(rig.recorder.tick(), 100);
    rig.advance(1);
    EXPECT_EQ(rig.recorder.tick(), 1) << "the schedule resumes from now";
}

// The second request has its CRC bytes swapped. The third carries a valid CRC behind one byte too
// many, so the length is checked apart from the CRC. The broadcast would store a record if it were
// obeyed, which the count of 0 rules out.
TEST(RecorderStation, OnlyWellFormedRequestsToItsStationAreTaken) {
    Rig rig;
    EXPECT_FALSE(rig.recorder.handle(framed("03 03 00 1C 00 04")).accepted) << "another station";
    EXPECT_FALSE(rig.recorder.handle(hexBytes("02 03 00 1C 00 04 FC 85")).accepted) << "bad CRC";
    EXPECT_FALSE(rig.recorder.handle(framed("02 03 00 1C 00 04 00")).accepted) << "wrong length";
    EXPECT_FALSE(rig.recorder.handle(framed("00 05 00 00 FF 00")).accepted) << "broadcast";
    EXPECT_EQ(rig.recorder.recordCount(), 0);
    EXPECT_TRUE(rig.recorder.handle(framed("02 2B 0E 01 00")).accepted) << "an unknown function is answered";
}

struct FaultCase {
    const char* name;
    const char* fault;
    // One entry for each piece sent, with the delay before it; an empty list means that no reply
    // is sent.
    QList<ReplyPart> expected; // for the clock read of 2024-11-15 09:15:30
};

const QByteArray kClockReply = hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 31");

class RecorderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RecorderFaults, ShapeTheReply) {
    Rig rig;
    rig.recorder.setTime(QDateTime(QDate(2024, 11, 15), QTime(9, 15, 30)));
    QString why;
    const auto fault = Fault::parse(GetParam().fault, &why);
    ASSERT_TRUE(fault) << why.toStdString();
    rig.recorder.setFault(*fault);
    const Recorder::Handling h = rig.recorder.handle(hexBytes("02 03 00 1C 00 04 85 FC"));
    EXPECT_TRUE(h.accepted);
    // The sizes must agree before the loop uses i on both lists, so a mismatch ends the test here.
    ASSERT_EQ(h.parts.size(), GetParam().expected.size());
    for (qsizetype i = 0; i < h.parts.size(); ++i) {
        EXPECT_EQ(h.parts[i].delayMs, GetParam().expected[i].delayMs);
        EXPECT_EQ(spaced(h.parts[i].bytes), spaced(GetParam().expected[i].bytes));
    }
}

// The undisturbed reply has 13 bytes. "late 4 300" sends 4 at once and the other 9 after 300 ms.
// badcrc inverts FC 31 to 03 CE. wrongstation answers as station 3 with a CRC computed anew, so
// only the station byte gives it away. "short 0" leaves no part at all, just like silent.
INSTANTIATE_TEST_SUITE_P(
    Line, RecorderFaults,
    ::testing::Values(
        FaultCase{"none", "none", {{0, kClockReply}}}, FaultCase{"silent", "silent", {}},
        FaultCase{"shortKeepsTheFirstBytes", "short 5", {{0, kClockReply.left(5)}}},
        FaultCase{"shortOfZeroIsSilence", "short 0", {}},
        FaultCase{"lateSendsTheRestAfterTheDelay",
                  "late 4 300",
                  {{0, kClockReply.left(4)}, {300, kClockReply.mid(4)}}},
        FaultCase{
            "badcrcFlipsBothCrcBytes", "badcrc", {{0, hexBytes("02 03 08 15 30 15 09 06 11 20 24 03 CE")}}},
        FaultCase{"exceptionWithItsCode", "exception 4", {{0, framed("02 83 04")}}},
        FaultCase{
            "wrongstationWithAValidCrc", "wrongstation", {{0, framed("03 03 08 15 30 15 09 06 11 20 24")}}},
        FaultCase{"noiseAroundTheReply", "noise", {{0, noiseBefore() + kClockReply + noiseAfter()}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two faults act at different points: exception takes the place of the work, so coil 0 stores
// nothing, while silent withholds the reply although the record was stored.
TEST(RecorderFaultsEffect, AnExceptionFaultLeavesTheRequestUndone) {
    Rig rig;
    rig.recorder.setFault(*Fault::parse("exception 2", nullptr));
    rig.ask(hexBytes("02 05 00 00 FF 00 8C 09"));
    EXPECT_EQ(rig.recorder.recordCount(), 0);
    rig.recorder.setFault(*Fault::parse("silent", nullptr));
    rig.ask(hexBytes("02 05 00 00 FF 00 8C 09"));
    EXPECT_EQ(rig.recorder.recordCount(), 1) << "a lost reply does not undo the request";
}

TEST(FaultText, RejectsMalformedFaults) {
    // Missing, non-numeric, negative, surplus and out-of-range arguments fail alike, and each
    // failure has to fill in a reason.
    for (const char* text : {"", "bogus", "short", "short x", "late 3", "late 3 -1", "exception 0",
                             "exception", "silent 3", "short 5000"}) {
        QString why;
        EXPECT_FALSE(Fault::parse(text, &why)) << text;
        EXPECT_FALSE(why.isEmpty()) << text;
    }
    // text gives one canonical form, in lower case with single spaces, however the fault was
    // typed.
    EXPECT_EQ(Fault::parse("  LATE   3  250 ", nullptr)->text(), "late 3 250");
}
} // namespace
