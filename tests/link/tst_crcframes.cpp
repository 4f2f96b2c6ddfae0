/*
 * Pins the bytes the link layer builds and how it judges the bytes that come back, through plain
 * function calls without a port. Requests become whole frames for station 2 and are compared as
 * hex text, with the checksum and hex formatting functions checked on their own. In the other
 * direction, a request and the received bytes together yield a ReplyStatus. Both tables run as
 * parameterized tests, so a wrong row fails under its own name.
 */
#include "link/crc16.h"
#include "link/hextext.h"
#include "link/registermap.h"
#include "link/request.h"
#include "tests/support/testbytes.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
struct FrameCase {
    const char* name;
    QByteArray frame;
    const char* wire;
};

class FrameVectors : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameVectors, MatchTheWire) {
    EXPECT_EQ(GetParam().frame.toHex(' ').toUpper(), QByteArray(GetParam().wire));
}

// writeRegister takes the value as high and low byte: (37, 0x20, 0x24) gives address 00 25, value
// 20 24, then the CRC 81 E9. writeRegisters derives its counts from the data, so two bytes give 00
// 01 02 and four give 00 02 04.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameVectors,
    ::testing::Values(
        FrameCase{"clockRead", Request::read(function::ReadHoldingRegisters, reg::ClockRead, 4).frame(2),
                  "02 03 00 1C 00 04 85 FC"},
        FrameCase{"setRegClockYear", Request::writeRegister(37, 0x20, 0x24).frame(2),
                  "02 06 00 25 20 24 81 E9"},
        FrameCase{"setRegClockYear2025", Request::writeRegister(37, 0x20, 0x25).frame(2),
                  "02 06 00 25 20 25 40 29"},
        FrameCase{"setRegClockWeekdayMonth", Request::writeRegister(36, 0x01, 0x03).frame(2),
                  "02 06 00 24 01 03 88 63"},
        FrameCase{"setRegClockDayHour", Request::writeRegister(35, 0x02, 0x08).frame(2),
                  "02 06 00 23 02 08 78 95"},
        FrameCase{"setRegClockMinuteSecond", Request::writeRegister(reg::ClockWrite, 0x05, 0x09).frame(2),
                  "02 06 00 22 05 09 EA A5"},
        FrameCase{"coilOn", Request::writeCoil(coil::ClockWritten, true).frame(2), "02 05 00 08 FF 00 0D CB"},
        FrameCase{"coilOff", Request::writeCoil(coil::ClockWritten, false).frame(2),
                  "02 05 00 08 00 00 4C 3B"},
        FrameCase{"clearCount", Request::writeRegisters(reg::RecordCount, hexBytes("0000")).frame(2),
                  "02 10 00 26 00 01 02 00 00 B5 A6"},
        FrameCase{"clearPointer", Request::writeRegisters(reg::RecordPointer, hexBytes("00000000")).frame(2),
                  "02 10 00 27 00 02 04 00 00 00 00 BF 15"},
        FrameCase{"recordCount", Request::read(function::ReadHoldingRegisters, reg::RecordCount, 1).frame(2),
                  "02 03 00 26 00 01 65 F2"},
        FrameCase{"recordPointer",
                  Request::read(function::ReadHoldingRegisters, reg::RecordPointer, 2).frame(2),
                  "02 03 00 27 00 02 74 33"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second argument of Crc16 is the last index covered, not a length: nine characters end at
// index 8. crc16 covers the whole array and joins both halves, 0x4B high and 0x37 low.
TEST(Crc16, PublishedCheckValue) {
    const Crc crc = Crc16(QByteArray("123456789"), 8);
    EXPECT_EQ(crc.crcLow, 0x37);
    EXPECT_EQ(crc.crcHigh, 0x4B);
    EXPECT_EQ(crc16("123456789"), 0x4B37);
}

// Index 5 ends the sum before the two FF bytes. On the wire the low byte comes first, so 85 FC
// passes and FC 85 fails.
TEST(Crc16, CoversIndicesZeroToJ) {
    const Crc crc = Crc16(hexBytes("02 03 00 1C 00 04 FF FF"), 5);
    EXPECT_EQ(crc.crcLow, 0x85);
    EXPECT_EQ(crc.crcHigh, 0xFC);
    EXPECT_TRUE(hasValidCrc(hexBytes("02 03 00 1C 00 04 85 FC")));
    EXPECT_FALSE(hasValidCrc(hexBytes("02 03 00 1C 00 04 FC 85")));
}

// ShowHex puts a space before each byte, requestTextOf one after it. ShowModbusDateHex drops three
// bytes in front and two at the end, so a five-byte exception reply leaves nothing.
TEST(HexText, Forms) {
    EXPECT_EQ(FormatHex(10), "0A");
    EXPECT_EQ(FormatHex(0), "00");
    EXPECT_EQ(FormatHex(255), "FF");
    EXPECT_EQ(ShowHex(hexBytes("02 03 08")), " 02 03 08");
    EXPECT_EQ(ShowHex(QByteArray()), "");
    EXPECT_EQ(ShowModbusDateHex(hexBytes("02 03 02 12 34 AA BB")), " 12 34");
    EXPECT_EQ(ShowModbusDateHex(hexBytes("02 83 02 AA BB")), "");
    // Six bytes are the shortest frame with data: the one byte between the byte count and the CRC.
    EXPECT_EQ(ShowModbusDateHex(hexBytes("02 04 01 5B AA BB")), " 5B");
    EXPECT_EQ(requestTextOf(hexBytes("02 03 00 1C 00 04 85 FC")), "02 03 00 1C 00 04 85 FC ");
}
} // namespace

struct StatusCase {
    const char* name;
    Request request;
    const char* reply;
    ReplyStatus status;
};

class ReplyStatuses : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ReplyStatuses, NameHowTheReplyCameBack) {
    EXPECT_EQ(replyStatusOf(GetParam().request, 2, hexBytes(GetParam().reply)), GetParam().status);
}

const Request kIntervalRead = Request::read(function::ReadHoldingRegisters, reg::Interval, 1);

// A one-register reply has seven bytes: station, function, byte count, two of data, two of CRC.
// Six bytes are Short, but the five-byte exception reply is told apart by its function 83, which
// is 03 with the top bit set. A multiple-register write is answered with address and count,
// without the data.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyStatuses,
    ::testing::Values(
        StatusCase{"readComplete", kIntervalRead, "02 03 02 00 3C FC 55", ReplyStatus::Complete},
        StatusCase{"readMissing", kIntervalRead, "", ReplyStatus::Missing},
        StatusCase{"readShort", kIntervalRead, "02 03 02 00 3C FC", ReplyStatus::Short},
        StatusCase{"readBadCrc", kIntervalRead, "02 03 02 00 3C FC 56", ReplyStatus::BadCrc},
        StatusCase{"readOfAnotherStation", kIntervalRead, "03 03 02 00 3C C1 95", ReplyStatus::Unexpected},
        StatusCase{"readWithAWrongByteCount", kIntervalRead, "02 03 04 00 3C 1C 54", ReplyStatus::Unexpected},
        StatusCase{"readException", kIntervalRead, "02 83 02 30 F1", ReplyStatus::Exception},
        StatusCase{"readLongerThanExpected", kIntervalRead, "02 03 04 00 3C 00 00 09 3F",
                   ReplyStatus::Unexpected},
        StatusCase{"coilEcho", Request::writeCoil(coil::ClockWritten, true), "02 05 00 08 FF 00 0D CB",
                   ReplyStatus::Complete},
        StatusCase{"registersReply", Request::writeRegisters(reg::RecordCount, hexBytes("0000")),
                   "02 10 00 26 00 01 E0 31", ReplyStatus::Complete}),
    [](const auto& info) { return std::string(info.param.name); });
