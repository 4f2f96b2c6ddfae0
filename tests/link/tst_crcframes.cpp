#include "link/crc16.h"
#include "link/frames.h"
#include "link/hextext.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

struct FrameCase {
    const char* name;
    QByteArray frame;
    const char* wire;
};

class FrameVectors : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameVectors, MatchTheWire) {
    EXPECT_EQ(GetParam().frame.toHex(' ').toUpper(), QByteArray(GetParam().wire));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameVectors,
    ::testing::Values(
        FrameCase{"clockRead", readFrame(2, 3, 0x00, 0x1C, 0x00, 0x04), "02 03 00 1C 00 04 85 FC"},
        FrameCase{"setRegClockYear", writeRegisterFrame(2, 0, 37, 0x20, 0x24), "02 06 00 25 20 24 81 E9"},
        FrameCase{"setRegClockYear2025", writeRegisterFrame(2, 0, 37, 0x20, 0x25), "02 06 00 25 20 25 40 29"},
        FrameCase{"setRegClockWeekdayMonth", writeRegisterFrame(2, 0, 36, 0x01, 0x03),
                  "02 06 00 24 01 03 88 63"},
        FrameCase{"setRegClockDayHour", writeRegisterFrame(2, 0, 35, 0x02, 0x08), "02 06 00 23 02 08 78 95"},
        FrameCase{"setRegClockMinuteSecond", writeRegisterFrame(2, 0, 34, 0x05, 0x09),
                  "02 06 00 22 05 09 EA A5"},
        FrameCase{"coilOn", writeCoilFrame(2, 0, 8, true), "02 05 00 08 FF 00 0D CB"},
        FrameCase{"coilOff", writeCoilFrame(2, 0, 8, false), "02 05 00 08 00 00 4C 3B"},
        FrameCase{"clearCount", writeRegistersFrame(2, 38, 1, bytes("0000")),
                  "02 10 00 26 00 01 02 00 00 B5 A6"},
        FrameCase{"clearPointer", writeRegistersFrame(2, 39, 2, bytes("00000000")),
                  "02 10 00 27 00 02 04 00 00 00 00 BF 15"},
        FrameCase{"recordCount", readFrame(2, 3, 0x00, 0x26, 0x00, 0x01), "02 03 00 26 00 01 65 F2"},
        FrameCase{"recordPointer", readFrame(2, 3, 0x00, 0x27, 0x00, 0x02), "02 03 00 27 00 02 74 33"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Crc16, PublishedCheckValue) {
    const Crc crc = Crc16(QByteArray("123456789"), 8);
    EXPECT_EQ(crc.crcLow, 0x37);
    EXPECT_EQ(crc.crcHigh, 0x4B);
    EXPECT_EQ(crc16("123456789"), 0x4B37);
}

TEST(Crc16, CoversIndicesZeroToJ) {
    const Crc crc = Crc16(bytes("02 03 00 1C 00 04 FF FF"), 5);
    EXPECT_EQ(crc.crcLow, 0x85);
    EXPECT_EQ(crc.crcHigh, 0xFC);
    EXPECT_TRUE(hasValidCrc(bytes("02 03 00 1C 00 04 85 FC")));
    EXPECT_FALSE(hasValidCrc(bytes("02 03 00 1C 00 04 FC 85")));
}

TEST(HexText, Forms) {
    EXPECT_EQ(FormatHex(10), "0A");
    EXPECT_EQ(FormatHex(0), "00");
    EXPECT_EQ(FormatHex(255), "FF");
    EXPECT_EQ(ShowHex(bytes("02 03 08")), " 02 03 08");
    EXPECT_EQ(ShowHex(QByteArray()), "");
    EXPECT_EQ(ShowModbusDateHex(bytes("02 03 02 12 34 AA BB")), " 12 34");
    EXPECT_EQ(ShowModbusDateHex(bytes("02 83 02 AA BB")), "");
    // Six bytes are the shortest frame with data: the one byte between the byte count and the CRC.
    EXPECT_EQ(ShowModbusDateHex(bytes("02 04 01 5B AA BB")), " 5B");
    EXPECT_EQ(requestTextOf(bytes("02 03 00 1C 00 04 85 FC")), "02 03 00 1C 00 04 85 FC ");
}
} // namespace
