/*
 * Checks the conversions between the recorder's bytes, the texts in the window's fields and plain
 * values. Live and clock replies are decoded into a MainModel and read back by field name; request
 * fields go the other way, from model texts to bytes, while clock texts and interval values are
 * converted without a model. Tables of named cases feed most of the tests, and each test builds
 * its own inputs, so no state passes between them. Where type codes matter, SetChannelLabels has
 * to run before DoData, because the divisors used for display follow from it.
 */
#include "app/channellabels.h"
#include "app/deviceclock.h"
#include "app/livereading.h"
#include "app/mainmodel.h"
#include "app/recordinginterval.h"
#include "link/recordercodec.h"
#include "model/measurementtypes.h"
#include "tests/support/testbytes.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kt;

// Decoding of live values, clock replies, clock fields and interval values; no port involved.
namespace {

// A read reply of the given register values, high byte first, with its CRC.
QByteArray readReply(const std::vector<std::uint16_t>& values) {
    // Station 2, function 3, then a byte count of twice the registers: {100, 200} becomes 02 03 04
    // 00 64 00 C8 and two CRC bytes. The count is a single byte, so at most 127 registers can be
    // described.
    QByteArray frame = hexBytes("02 03");
    frame.append(char(2 * values.size()));
    for (const std::uint16_t v : values) {
        frame.append(char(v >> 8));
        frame.append(char(v & 0xFF));
    }
    return withCrc(frame);
}

// Texts of all fields keyed by name, so that comparing two snapshots also reveals a change in a
// field the test does not mention.
QHash<QString, QString> snapshot(const MainModel& model) {
    QHash<QString, QString> texts;
    for (const FieldName name : FieldName::all())
        texts.insert(name.toString(), model.text(name));
    return texts;
}

// ---- live values ----------------------------------------------------------------------------------------

struct ValueCase {
    // Becomes part of the test's name through the lambda of the suite, so it must be unique there
    // and hold letters, digits or underscores only. The other case tables follow the same rule.
    const char* name;
    std::uint16_t raw;
    qint16 divisor;
    const char* shown;
};

class LiveValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LiveValue, ShowsOnBothChannels) {
    const ValueCase& c = GetParam();
    MainModel model;
    ChannelSetup channels;
    // Both channels get the same raw value and divisor, so one expected text serves for both and a
    // mix-up of their handling shows as a difference.
    channels.divisors = {c.divisor, c.divisor, 0};
    DoData(model, channels, readReply({c.raw, c.raw}), 2);
    EXPECT_EQ(model.text("txtValue1(0)"), QString::fromUtf8(c.shown));
    EXPECT_EQ(model.text("txtValue1(1)"), QString::fromUtf8(c.shown));
}

// Texts have two decimals and at least two digits before the point, with the sign outside the
// padding: 65386 is -150, shown as "-01.50". Halves round away from zero, so 12.345 gives "12.35"
// and -12.345 gives "-12.35". Raw 65535 stands for a missing sensor and reads as zero.
INSTANTIATE_TEST_SUITE_P(Readings, LiveValue,
                         ::testing::Values(ValueCase{"noSensorFFFFReadsZero", 65535, 100, "00.00"},
                                           ValueCase{"zero", 0, 100, "00.00"},
                                           ValueCase{"limit40000StaysPositive", 40000, 100, "400.00"},
                                           ValueCase{"above40000IsNegative", 40001, 100, "-255.35"},
                                           ValueCase{"raw32768StaysPositive", 32768, 100, "327.68"},
                                           ValueCase{"raw65534IsMinusTwo", 65534, 100, "-00.02"},
                                           ValueCase{"hundredths", 2534, 100, "25.34"},
                                           ValueCase{"thousandthsRoundHalfUp", 12345, 1000, "12.35"},
                                           ValueCase{"negativePadded", 65536 - 150, 100, "-01.50"},
                                           ValueCase{"smallPadded", 5, 100, "00.05"},
                                           ValueCase{"divisorOneKeepsAllDigits", 1234, 1, "1234.00"},
                                           ValueCase{"divisorThousand", 1234, 1000, "01.23"},
                                           ValueCase{"negativeThousandthsRoundAwayFromZero", 65536 - 12345,
                                                     1000, "-12.35"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sign changes above 40000, not at 32768 as in ordinary 16-bit two's complement: 40001 - 65536
// = -25535, while 40000 stays as it is. 65535 would be -1 by that rule but gives 0, so -1 cannot
// occur as a reading.
TEST(SignedReading, FollowsTheRecordersLimits) {
    EXPECT_EQ(signedReading(65535), 0);
    EXPECT_EQ(signedReading(65534), -2);
    EXPECT_EQ(signedReading(40001), -25535);
    EXPECT_EQ(signedReading(40000), 40000);
    EXPECT_EQ(signedReading(0), 0);
}

struct CountCase {
    const char* name;
    QByteArray reply;
    // Passed to DoData beside the reply and free to disagree with it; signed, so that negative
    // counts can be tried as well.
    std::int64_t count;
    std::array<qint16, 2> divisors;
    const char* channel1;
    const char* channel2;
};

class LiveCount : public ::testing::TestWithParam<CountCase> {};

// Fields start at "0"; only the channels named change, and nothing else in the window does.
TEST_P(LiveCount, ChangesOnlyTheChannelsDecoded) {
    const CountCase& c = GetParam();
    MainModel model;
    ChannelSetup channels;
    channels.divisors = {c.divisors[0], c.divisors[1], 0};
    // Taken before decoding, then changed at the two channel fields only. A channel that must stay
    // untouched is given its starting text "0", which differs from a decoded zero, "00.00".
    auto expected = snapshot(model);
    expected["txtValue1(0)"] = QString::fromUtf8(c.channel1);
    expected["txtValue1(1)"] = QString::fromUtf8(c.channel2);
    DoData(model, channels, c.reply, c.count);
    EXPECT_EQ(snapshot(model), expected);
}

// Channel 1 lies in bytes 3 and 4, channel 2 in bytes 5 and 6, and a value needs both its bytes,
// though not the CRC behind them. Six bytes therefore give channel 1 alone; the cut second value
// is tried with high byte 01 and 00, so neither 256 nor a zero may appear. The exception reply
// also has five bytes, and its CRC at bytes 3 and 4 must not be taken for a value. A divisor of
// zero leaves its channel's field alone.
INSTANTIATE_TEST_SUITE_P(
    Counts, LiveCount,
    ::testing::Values(
        CountCase{"oneRegisterChangesOnlyChannel1", readReply({100, 200}), 1, {100, 100}, "01.00", "0"},
        CountCase{"threeRegistersShowTwo", readReply({100, 200, 300}), 3, {100, 100}, "01.00", "02.00"},
        CountCase{"countAboveTheReplyStopsAtItsEnd", readReply({100, 200}), 50, {100, 100}, "01.00", "02.00"},
        CountCase{"zeroCountDecodesNothing", readReply({100, 200}), 0, {100, 100}, "0", "0"},
        CountCase{"negativeCountDecodesNothing", readReply({100, 200}), -3, {100, 100}, "0", "0"},
        CountCase{"divisorZeroChannel2NeverChanges", readReply({100, 200}), 2, {100, 0}, "01.00", "0"},
        CountCase{"divisorZeroChannel1NeverChanges", readReply({100, 200}), 2, {0, 100}, "0", "02.00"},
        CountCase{"exceptionReplyOfFiveBytes", withCrc(hexBytes("02 83 02")), 2, {100, 100}, "0", "0"},
        CountCase{"emptyReply", QByteArray(), 2, {100, 100}, "0", "0"},
        CountCase{"sixBytesGiveTheFirstValue", hexBytes("02 03 04 00 64 01"), 2, {100, 100}, "01.00", "0"},
        CountCase{
            "secondValueCutAfterItsHighByte", hexBytes("02 03 04 00 64 00"), 2, {100, 100}, "01.00", "0"},
        CountCase{
            "secondValueWithoutCrc", hexBytes("02 03 04 00 64 00 C8"), 2, {100, 100}, "01.00", "02.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveDisplay, FollowsTheMeasurementTypes) {
    MainModel model;
    ChannelSetup channels;
    channels.typeCodes = {4, 5};
    // Must come before DoData: the test sets no divisors itself. With types 4 and 5 the same raw
    // 1234 is shown as with divisors 1 and 1000.
    SetChannelLabels(model, channels);
    DoData(model, channels, readReply({1234, 1234}), 2);
    EXPECT_EQ(model.text("txtValue1(0)"), "1234.00");
    EXPECT_EQ(model.text("txtValue1(1)"), "01.23");
}

TEST(LiveDisplay, ChannelWithoutTypeShowsNothing) {
    MainModel model;
    ChannelSetup channels;
    // Type 3 divides by 100, so 2534 shows as "25.34". Type 12 yields no reading, and the second
    // field keeps its initial "0" although the reply holds 4321 for it.
    channels.typeCodes = {3, 12};
    SetChannelLabels(model, channels);
    DoData(model, channels, readReply({2534, 4321}), 2);
    EXPECT_EQ(model.text("txtValue1(0)"), "25.34");
    EXPECT_EQ(model.text("txtValue1(1)"), "0");
    EXPECT_EQ(model.text("lblValue(1)"), "湿度");
}

// Exactly one of request and problem is set in each case; the test branches on request to decide
// whether it expects bytes or a refusal.
struct RequestCase {
    const char* name;
    std::array<const char*, 4> fields; // station, function, first register, count
    const char* request;               // station, function, address low, count; nullptr when refused
    const char* problem;               // the field named when refused
};

class LiveRequestFields : public ::testing::TestWithParam<RequestCase> {};

TEST_P(LiveRequestFields, GiveWholeBytes) {
    const RequestCase& c = GetParam();
    MainModel model;
    // Same order as RequestCase::fields, since the loop pairs the two by index.
    const FieldName names[] = {"txtStationID", "txtFunID", "txtStartID", "txtDataLength"};
    for (int i = 0; i < 4; ++i)
        model.setText(names[i], QString::fromUtf8(c.fields[i]));
    QString problem;
    const auto request = liveRequestFields(model, &problem);
    if (c.request) {
        // Fatal on purpose: the lines below dereference the optional, which must not happen when
        // it is empty.
        ASSERT_TRUE(request.has_value()) << problem.toStdString();
        QByteArray got;
        got.append(char(request->station)).append(char(request->function));
        got.append(char(request->addressLow)).append(char(request->count));
        EXPECT_EQ(got.toHex(' ').toUpper(), QByteArray(c.request));
    } else {
        EXPECT_FALSE(request.has_value());
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << problem.toStdString();
    }
}

// The first register is typed counting from 1 and sent counting from 0: "1" goes out as 00 and
// "255" as FE. Fractions are cut before the range check, so "1.99" counts as 1 and "0.5" as 0,
// which is refused. 256 is refused too, although 255 would still fit the byte. Station, function
// and count may be 0 to 255, in decimal only.
INSTANTIATE_TEST_SUITE_P(
    Fields, LiveRequestFields,
    ::testing::Values(RequestCase{"designValues", {"2", "3", "1", "2"}, "02 03 00 02", nullptr},
                      RequestCase{
                          "fractionsRoundDown", {"2.9", "3.7", "1.99", "2.5"}, "02 03 00 02", nullptr},
                      RequestCase{"spacesAround", {" 2 ", "3", "1", "2"}, "02 03 00 02", nullptr},
                      RequestCase{"lastRegister", {"17", "4", "255", "3"}, "11 04 FE 03", nullptr},
                      RequestCase{"largestBytes", {"255", "255", "1", "255"}, "FF FF 00 FF", nullptr},
                      RequestCase{"zeroStationAndCount", {"0", "0", "1", "0"}, "00 00 00 00", nullptr},
                      RequestCase{"stationNotANumber", {"abc", "3", "1", "2"}, nullptr, "设备地址"},
                      RequestCase{"stationAbove255", {"256", "3", "1", "2"}, nullptr, "设备地址"},
                      RequestCase{"functionNegative", {"2", "-1", "1", "2"}, nullptr, "功能号"},
                      RequestCase{"functionEmpty", {"2", "", "1", "2"}, nullptr, "功能号"},
                      RequestCase{"firstRegisterZero", {"2", "3", "0", "2"}, nullptr, "起始地址"},
                      RequestCase{"firstRegisterBelowOne", {"2", "3", "0.5", "2"}, nullptr, "起始地址"},
                      RequestCase{"firstRegister256", {"2", "3", "256", "2"}, nullptr, "起始地址"},
                      RequestCase{"countAbove255", {"2", "3", "1", "300"}, nullptr, "数据长度"},
                      RequestCase{"countHex", {"2", "3", "1", "0x10"}, nullptr, "数据长度"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- clock ------------------------------------------------------------------------------------------------

std::array<QString, 7> clockFields(const MainModel& model) {
    // Element i is txtTime(i), in the order second, minute, hour, weekday, day, month, year that
    // the clock cases below use.
    std::array<QString, 7> f;
    for (int i = 0; i < 7; ++i)
        f[i] = model.text(FieldArray("txtTime").at(i));
    return f;
}

void setClockFields(MainModel& model, const std::array<QString, 7>& f) {
    for (int i = 0; i < 7; ++i)
        model.setText(FieldArray("txtTime").at(i), f[i]);
}

using Fields = std::array<QString, 7>;

struct ClockReplyCase {
    const char* name;
    QByteArray reply;
    Fields expected; // second, minute, hour, weekday, day, month, year
};

class ClockReply : public ::testing::TestWithParam<ClockReplyCase> {};

TEST_P(ClockReply, FillsTheFieldsWhoseBytesArrived) {
    MainModel model;
    // Each field starts with a letter that no case expects from a decoded byte, so a field left
    // alone can be told from one that was written.
    setClockFields(model, {"s", "m", "h", "w", "d", "M", "y"});
    showClockReply(model, GetParam().reply);
    EXPECT_EQ(clockFields(model), GetParam().expected);
}

// After the three header bytes the clock arrives as minute, second, day, hour, weekday, month,
// century, year. Eight bytes thus end with the weekday and leave month and year alone; eleven
// reach the year without any CRC. Bytes are shown as upper-case hex digits without a leading zero,
// which reads as decimal for BCD: 15 gives "15", 0A gives "A". The century is not shown, and a
// function other than 3 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClockReply,
    ::testing::Values(
        ClockReplyCase{"friday15November2024",
                       hexBytes("02 03 08 15 30 15 09 06 11 20 24 FC 31"),
                       {"30", "15", "9", "6", "15", "11", "24"}},
        ClockReplyCase{"eightBytesKeepMonthAndYear",
                       hexBytes("02 03 08 15 30 15 09 06"),
                       {"30", "15", "9", "6", "15", "M", "y"}},
        ClockReplyCase{"elevenBytesGiveTheYear",
                       hexBytes("02 03 08 15 30 15 09 06 11 20 24"),
                       {"30", "15", "9", "6", "15", "11", "24"}},
        ClockReplyCase{"bytesShownAsHexWithoutLeadingZero",
                       hexBytes("02 03 08 00 0A 01 FF 07 12 20 99 00 00"),
                       {"A", "0", "FF", "7", "1", "12", "99"}},
        ClockReplyCase{"exceptionReplyChangesNothing",
                       withCrc(hexBytes("02 83 02")),
                       {"s", "m", "h", "w", "d", "M", "y"}},
        ClockReplyCase{"otherFunctionChangesNothing",
                       hexBytes("02 04 08 15 30 15 09 06 11 20 24 00 00"),
                       {"s", "m", "h", "w", "d", "M", "y"}},
        ClockReplyCase{"oneByteChangesNothing", hexBytes("02"), {"s", "m", "h", "w", "d", "M", "y"}},
        ClockReplyCase{"emptyChangesNothing", QByteArray(), {"s", "m", "h", "w", "d", "M", "y"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PcTimeCase {
    const char* name;
    QDateTime time;
    Fields expected;
};

class PcTime : public ::testing::TestWithParam<PcTimeCase> {};

// Qt numbers the days from Monday 1 to Sunday 7, the recorder from Sunday 1 to Saturday 7, so
// Friday 5 becomes "6" and Sunday 7 becomes "1". The year keeps its last two digits without
// padding: 2000 gives "0".
TEST_P(PcTime, GivesDecimalFieldsWithSundayAsOne) {
    EXPECT_EQ(clockFieldsOf(GetParam().time), GetParam().expected);
}

QDateTime at(int y, int mo, int d, int h, int mi, int s) {
    // UTC keeps the cases independent of the time zone and daylight saving of the machine that
    // runs them.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

INSTANTIATE_TEST_SUITE_P(
    Times, PcTime,
    ::testing::Values(
        PcTimeCase{"sunday2March2025", at(2025, 3, 2, 8, 5, 9), {"9", "5", "8", "1", "2", "3", "25"}},
        PcTimeCase{"monday", at(2025, 3, 3, 0, 0, 0), {"0", "0", "0", "2", "3", "3", "25"}},
        PcTimeCase{"saturdayLastSecondOfTheYear",
                   at(2033, 12, 31, 23, 59, 59),
                   {"59", "59", "23", "7", "31", "12", "33"}},
        PcTimeCase{
            "friday15November2024", at(2024, 11, 15, 9, 15, 30), {"30", "15", "9", "6", "15", "11", "24"}},
        PcTimeCase{"year2000", at(2000, 1, 1, 12, 0, 0), {"0", "0", "12", "7", "1", "1", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The typed digits become the two halves of the byte: "45" gives 0x45, not 0x2D, and a single "9"
// gives 0x09.
TEST(ClockBytes, DecimalDigitsBecomeBcd) {
    const ClockBytes c = clockBytesOf({"9", "45", "8", "1", "2", "3", "25"});
    EXPECT_TRUE(c.wrongFields.isEmpty());
    const std::array<std::uint8_t, 7> expected{0x09, 0x45, 0x08, 0x01, 0x02, 0x03, 0x25};
    EXPECT_EQ(c.bytes, expected);
}

// Only the form of the text is checked here, so second 60, hour 24 and month 13 pass through as
// BCD.
TEST(ClockBytes, RangesAreTheRecordersBusiness) {
    const ClockBytes c = clockBytesOf({"60", "99", "24", "0", "00", "13", "05"});
    EXPECT_TRUE(c.wrongFields.isEmpty());
    const std::array<std::uint8_t, 7> expected{0x60, 0x99, 0x24, 0x00, 0x00, 0x13, 0x05};
    EXPECT_EQ(c.bytes, expected);
}

struct WrongClockCase {
    const char* name;
    Fields fields;
    // Labels of the refused fields in field order; the list comparison depends on that order.
    QStringList wrong;
};

class WrongClock : public ::testing::TestWithParam<WrongClockCase> {};

TEST_P(WrongClock, NamesTheFields) {
    EXPECT_EQ(clockBytesOf(GetParam().fields).wrongFields, GetParam().wrong);
}

// A field must be one or two ASCII digits. "-2" and "4A" have the right length but a wrong
// character, and the full-width ８ is refused although QChar::isDigit would accept it. All wrong
// fields are reported, not just the first.
INSTANTIATE_TEST_SUITE_P(
    Fields, WrongClock,
    ::testing::Values(WrongClockCase{"emptyWeekday", {"9", "5", "8", "", "2", "3", "25"}, {"星期"}},
                      WrongClockCase{"threeDigitYear", {"9", "5", "8", "1", "2", "3", "125"}, {"年"}},
                      WrongClockCase{"hexLetterMinute", {"9", "4A", "8", "1", "2", "3", "25"}, {"分"}},
                      WrongClockCase{"negativeDay", {"9", "5", "8", "1", "-2", "3", "25"}, {"日"}},
                      WrongClockCase{"decimalPointSecond", {"9.", "5", "8", "1", "2", "3", "25"}, {"秒"}},
                      WrongClockCase{"wordForMonth", {"9", "5", "8", "1", "2", "三", "25"}, {"月"}},
                      WrongClockCase{"fullWidthDigitHour", {"9", "5", "８", "1", "2", "3", "25"}, {"时"}},
                      WrongClockCase{"allEmpty",
                                     {"", "", "", "", "", "", ""},
                                     {"秒", "分", "时", "星期", "日", "月", "年"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- recording interval -----------------------------------------------------------------------------------

struct IntervalReplyCase {
    const char* name;
    QByteArray reply;
    std::optional<int> interval;
};

class IntervalReply : public ::testing::TestWithParam<IntervalReplyCase> {};

TEST_P(IntervalReply, GivesTheInterval) {
    EXPECT_EQ(intervalOfReply(GetParam().reply), GetParam().interval);
}

// The value is bytes 3 and 4, high byte first: 02 58 is 2 * 256 + 88 = 600. Five bytes are enough,
// but an exception reply is just as long and must still give nothing. A set high bit gives no
// interval either, so 32767 is the largest one.
INSTANTIATE_TEST_SUITE_P(
    Replies, IntervalReply,
    ::testing::Values(IntervalReplyCase{"sixtySeconds", withCrc(hexBytes("02 03 02 00 3C")), 60},
                      IntervalReplyCase{"fiveBytesAreEnough", hexBytes("02 03 02 02 58"), 600},
                      IntervalReplyCase{"largestShown", withCrc(hexBytes("02 03 02 7F FF")), 32767},
                      IntervalReplyCase{"highBit", withCrc(hexBytes("02 03 02 80 00")), std::nullopt},
                      IntervalReplyCase{"exceptionReply", withCrc(hexBytes("02 83 02")), std::nullopt},
                      IntervalReplyCase{"fourBytes", hexBytes("02 03 02 00"), std::nullopt},
                      IntervalReplyCase{"empty", QByteArray(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntervalWriteCase {
    const char* name;
    const char* text;
    const char* valueBytes; // as sent; nullptr when refused
    IntervalWrite::Refusal refusal;
    bool truncated;
};

class IntervalWriteValue : public ::testing::TestWithParam<IntervalWriteCase> {};

TEST_P(IntervalWriteValue, SendsTheseBytes) {
    const IntervalWriteCase& c = GetParam();
    const IntervalWrite w = intervalWriteOf(QString::fromUtf8(c.text));
    EXPECT_EQ(w.refusal, c.refusal);
    // A refused text has no bytes to compare, so truncated plays no part in those cases.
    if (c.valueBytes) {
        QByteArray sent;
        sent.append(char(w.high)).append(char(w.low));
        EXPECT_EQ(sent.toHex(' ').toUpper(), QByteArray(c.valueBytes));
        EXPECT_EQ(w.truncated, c.truncated);
    }
}

using R = IntervalWrite::Refusal;
// Numbers are rounded half to even, then split into a high part and a low byte. A high part that
// does not fit its byte goes out as 0 with truncated set: 70000 is 0x11170, high part 0x111, so 00
// 70 is sent. Refusal starts where the high part leaves the signed 16-bit range: 8388607 / 256
// gives 32767 and passes, 8388608 / 256 gives 32768 and does not. Negative numbers within that
// range send 00 00. Plain decimals are accepted, exponents are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntervalWriteValue,
    ::testing::Values(IntervalWriteCase{"sixHundred", "600", "02 58", R::None, false},
                      IntervalWriteCase{"hintMaximum", "9999", "27 0F", R::None, false},
                      IntervalWriteCase{"one", "1", "00 01", R::None, false},
                      IntervalWriteCase{"zeroGoesOut", "0", "00 00", R::None, false},
                      IntervalWriteCase{"tenThousandGoesOut", "10000", "27 10", R::None, false},
                      IntervalWriteCase{"registerMaximum", "65535", "FF FF", R::None, false},
                      IntervalWriteCase{"halfToEvenDown", "2.5", "00 02", R::None, false},
                      IntervalWriteCase{"halfToEvenUp", "3.5", "00 04", R::None, false},
                      IntervalWriteCase{"spacesAround", " 60 ", "00 3C", R::None, false},
                      IntervalWriteCase{"seventyThousandKeepsTheLowByte", "70000", "00 70", R::None, true},
                      IntervalWriteCase{"minusFiveSendsZero", "-5", "00 00", R::None, true},
                      IntervalWriteCase{"minusThreeHundredSendsZero", "-300", "00 00", R::None, true},
                      IntervalWriteCase{"largestHighPart", "8388607", "00 FF", R::None, true},
                      IntervalWriteCase{"smallestHighPart", "-8388608", "00 00", R::None, true},
                      IntervalWriteCase{"highPartTooLarge", "8388608", nullptr, R::OutOfRange, false},
                      IntervalWriteCase{"highPartTooSmall", "-8388864", nullptr, R::OutOfRange, false},
                      IntervalWriteCase{"aTrillion", "1000000000000", nullptr, R::OutOfRange, false},
                      IntervalWriteCase{"letters", "abc", nullptr, R::NotANumber, false},
                      IntervalWriteCase{"exponent", "1e3", nullptr, R::NotANumber, false},
                      IntervalWriteCase{"empty", "", nullptr, R::NotANumber, false}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
