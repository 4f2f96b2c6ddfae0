/*
 * Checks the text of two settings files in memory, without touching a disk. Rows of content go
 * through the parser for comm.set, which either gives a port and a baud rate or nothing at all;
 * the ModSet parser and the functions that write the lines follow. Reading is lenient about spaces
 * and line ends, while writing has one fixed form ending in CR LF.
 */
#include "model/settingsfiles.h"

#include <gtest/gtest.h>

using namespace kt;

namespace {
struct CommCase {
    const char* name;
    QByteArray content;
    bool valid;
    // Port and baud rate are compared only for valid rows; the zeros in the other rows are
    // fillers.
    qint16 port;
    qint32 baud;
};

class CommSetReading : public ::testing::TestWithParam<CommCase> {};

TEST_P(CommSetReading, TakesTheFirstTwoItems) {
    const auto& c = GetParam();
    const auto settings = parseCommSet(c.content);
    // This must be an ASSERT, because the lines below dereference the result.
    ASSERT_EQ(settings.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(settings->commPortNumber, c.port);
        EXPECT_EQ(settings->baudRate, c.baud);
    }
}

// A line end separates items just as a comma does, so "25\r\n38400\r\n" gives port 25 and 38400
// baud. Port 40000 is refused because a qint16 ends at 32767. The garbage row states its length of
// 4, since its last byte is a zero that would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(
    Files, CommSetReading,
    ::testing::Values(CommCase{"written", "4,9600\r\n", true, 4, 9600},
                      CommCase{"spacesBeforeItems", "  3,  19200\r\n", true, 3, 19200},
                      CommCase{"itemsOnTwoLines", "25\r\n38400\r\n", true, 25, 38400},
                      CommCase{"noLineEnd", "26,4800", true, 26, 4800},
                      CommCase{"extraItemsIgnored", "3,9600,7\r\n", true, 3, 9600},
                      CommCase{"byteOrderMark",
                               "\xEF\xBB\xBF"
                               "3,19200\r\n",
                               true, 3, 19200},
                      CommCase{"crOnlyLineEnds", "3\r19200\r", true, 3, 19200},
                      CommCase{"lfOnlyLineEnds", "3\n19200\n", true, 3, 19200},
                      CommCase{"empty", "", false, 0, 0}, CommCase{"oneItem", "3\r\n", false, 0, 0},
                      CommCase{"letters", "COM3,9600\r\n", false, 0, 0},
                      CommCase{"portBeyond16Bits", "40000,9600\r\n", false, 0, 0},
                      CommCase{"binaryGarbage", QByteArray("\x01\xff,\x00", 4), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModSetReading, ThreeItemsTypeOneKeepsItsFraction) {
    const auto d = parseModSet("3,2,5\r\n");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->sensor1Type, 3);
    EXPECT_EQ(d->sensor2Type, 2);
    EXPECT_EQ(d->stationAddress, 5);
    EXPECT_EQ(parseModSet("2.5,2,5\r\n")->sensor1Type, 2.5);
    EXPECT_FALSE(parseModSet("3,2\r\n"));
    // An empty item between commas makes the whole line invalid; it is not read as zero.
    EXPECT_FALSE(parseModSet("3,,5\r\n"));
}

TEST(SettingsLines, WrittenWithCrLf) {
    EXPECT_EQ(commSetLine({4, 9600}), "4,9600\r\n");
    EXPECT_EQ(modSetLine(11, 0, 250), "11,0,250\r\n");
    EXPECT_EQ(modSetLine(-1, 2, 1), "-1,2,1\r\n");
}
} // namespace
