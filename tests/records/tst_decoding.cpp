/*
 * Checks how a recorder's memory is cut into records at the marker 5B 5D and turned into text
 * lines, tables of readings and callbacks. The memory comes either as hex words with spaces,
 * through decodeRecords, or as bytes, through decodeMemory, and one test holds the two ways to the
 * same results on generated memories. A chunk is what follows a marker: six words of date and
 * time, then pairs of high and low words that give hundredths. Chunks keep their number even when
 * they are skipped, so a number in a line also finds the reading in the tables.
 */
#include "link/hextext.h"
#include "records/decodedtable.h"
#include "records/decoding.h"
#include "tests/support/testbytes.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace kt;

namespace {

// Raw text as the downloads leave it: every byte (or word) preceded by one space.
QString raw(const char* words) {
    // Runs of spaces in the argument collapse into one here. The cases about extra spaces
    // therefore write out their raw text in full.
    QString out;
    for (const QString& w : QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts))
        out += u' ' + w;
    return out;
}

// 0A 1E is 10 × 256 + 30 = 2590, shown as 25.90, and 17 70 is 6000, shown as 60.00. The second
// record has 2600 and 5980.
const char* const kTwoRecords = "5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 00 0A 28 17 5C";
const char* const kLine1 = "2024年05月17日08时30分00秒 25.90 60.00 @1\r\n";
const char* const kLine2 = "2024年05月17日08时31分00秒 26.00 59.80 @2\r\n";

DecodingCallbacks limitOf(std::optional<double> limit) {
    DecodingCallbacks callbacks;
    // The limit is captured by value, as the callback is called after this function has returned.
    // An empty optional stands for a limit that is not a number.
    callbacks.recordLimit = [limit] { return limit; };
    return callbacks;
}

struct PassCase {
    const char* name;
    QString rawText;
    // The highest chunk number to write. Zero and negative numbers set no limit, a fraction is cut
    // off (1.9 acts as 1), and an empty optional ends the pass.
    std::optional<double> limit;
    QString lines;
    // Counts the markers in the source, so it can be higher than the number of lines when chunks
    // are skipped or lie past the limit. It is −1 for an empty source.
    int rawRecordCount;
    DecodingEnd end = DecodingEnd::Normal;
};

class DecodingPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(DecodingPass, WritesTheLines) {
    const PassCase& c = GetParam();
    // Two channels are decoded, which allows up to three values for a record.
    const DecodingResult result = decodeRecords(c.rawText, 2, limitOf(c.limit));
    EXPECT_EQ(result.lines.toStdString(), c.lines.toStdString());
    EXPECT_EQ(result.rawRecordCount, c.rawRecordCount);
    EXPECT_EQ(result.end, c.end);
}

QString lines(std::initializer_list<const char*> parts) {
    QString out;
    for (const char* p : parts)
        out += QString::fromUtf8(p);
    return out;
}

// High words up to 30 are positive: 30 FF is 12543, or 125.43. From 31 on 65536 is taken off: 31
// 00 is 12544 − 65536, or −529.92. A carriage return is dropped from a high word, so 0D17 70 reads
// as 17 70. In a low word it stays and counts: 0A 0D1E is 2560 + 3358 = 59.18. A high word of
// nothing but carriage returns makes the whole value 00.00, its low word included. An unreadable
// word ends the line there and keeps the values before it.
INSTANTIATE_TEST_SUITE_P(
    Records, DecodingPass,
    ::testing::Values(
        PassCase{"twoRecordsLimitTwo", raw(kTwoRecords), 2, lines({kLine1, kLine2}), 2},
        PassCase{"twoRecordsLimitOne", raw(kTwoRecords), 1, lines({kLine1}), 2},
        PassCase{"twoRecordsLimitZeroSetsNoLimit", raw(kTwoRecords), 0, lines({kLine1, kLine2}), 2},
        PassCase{"negativeLimitSetsNoLimit", raw(kTwoRecords), -3, lines({kLine1, kLine2}), 2},
        PassCase{"limitRoundedDown", raw(kTwoRecords), 1.9, lines({kLine1}), 2},
        PassCase{"limitNotANumberFromTheStart",
                 raw(kTwoRecords),
                 std::nullopt,
                 {},
                 2,
                 DecodingEnd::LimitNotANumber},
        PassCase{"negativeHundredths", raw("5B 5D 24 05 17 08 30 00 FF 9C 00 05"), 0,
                 lines({"2024年05月17日08时30分00秒 -01.00 00.05 @1\r\n"}), 1},
        PassCase{"highestPositiveWord", raw("5B 5D 24 05 17 08 30 00 30 FF 30 00"), 0,
                 lines({"2024年05月17日08时30分00秒 125.43 122.88 @1\r\n"}), 1},
        PassCase{"lowestNegativeWord", raw("5B 5D 24 05 17 08 30 00 31 00 FF FF"), 0,
                 lines({"2024年05月17日08时30分00秒 -529.92 -00.01 @1\r\n"}), 1},
        PassCase{"bytesAfterTheLastRecordGiveOneMoreValue",
                 raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 FF FF FF FF"), 0,
                 lines({"2024年05月17日08时30分00秒 25.90 60.00 -00.01 @1\r\n"}), 1},
        PassCase{"eightWordChunkSkippedNextKeepsItsNumber",
                 raw("5B 5D 24 05 17 08 30 00 0A 1E 5B 5D 24 05 17 08 31 00 0A 28 17 5C"), 0, lines({kLine2}),
                 2},
        PassCase{"chunkHoldingCrLfTextSkipped",
                 raw("5B 5D 24 05 17 08 30 00 0D0A 1E 17 70 5B 5D 24 05 17 08 31 00 0A 28 17 5C"), 0,
                 lines({kLine2}), 2},
        PassCase{"carriageReturnLeavesHighWord", raw("5B 5D 24 05 17 08 30 00 0D17 70 0A 1E"), 0,
                 lines({"2024年05月17日08时30分00秒 60.00 25.90 @1\r\n"}), 1},
        PassCase{"highWordOfCarriageReturnsOnlyReadsZero", raw("5B 5D 24 05 17 08 30 00 0D0D 05 0A 1E"), 0,
                 lines({"2024年05月17日08时30分00秒 00.00 25.90 @1\r\n"}), 1},
        PassCase{"carriageReturnsLeftInLowWord", raw("5B 5D 24 05 17 08 30 00 0A 0D1E 17 70"), 0,
                 lines({"2024年05月17日08时30分00秒 59.18 60.00 @1\r\n"}), 1},
        PassCase{"unreadableLowWordClosesTheLine", raw("5B 5D 24 05 17 08 30 00 0A ZZ 17 70"), 0,
                 lines({"2024年05月17日08时30分00秒 @1\r\n"}), 1},
        PassCase{"unreadableSecondPairKeepsTheFirst",
                 raw("5B 5D 24 05 17 08 30 00 0A 1E 1G 70 5B 5D 24 05 17 08 31 00 0A 28 17 5C"), 0,
                 lines({"2024年05月17日08时30分00秒 25.90 @1\r\n", kLine2}), 2},
        PassCase{"emptyWordFromThreeSpacesIsUnreadable", " 5B 5D 24 05 17 08 30 00 0A 1E   17 70 00", 0,
                 lines({"2024年05月17日08时30分00秒 25.90 @1\r\n"}), 1},
        PassCase{"pairsOfSpacesCount", " 5B 5D  24  05 17 08 30 00  0A  1E 17 70  ", 0, lines({kLine1}), 1},
        PassCase{"lowerCaseHexRead", raw("5B 5D 24 05 17 08 30 00 0a 1e 17 70"), 0, lines({kLine1}), 1},
        PassCase{"lowerCaseMarkerNotAMarker", raw("5b 5d 24 05 17 08 30 00 0A 1E 17 70"), 0, {}, 0},
        PassCase{"bytesBeforeTheFirstMarkerIgnored", raw("FF 00 12 5B 5D 24 05 17 08 30 00 0A 1E 17 70"), 0,
                 lines({kLine1}), 1},
        PassCase{"dateWordNotBcdWrittenAsItStands", raw("5B 5D 24 1A 17 08 30 00 0A 1E 17 70"), 0,
                 lines({"2024年1A月17日08时30分00秒 25.90 60.00 @1\r\n"}), 1},
        PassCase{"shortDateWordGetsTwoDigits", raw("5B 5D 24 5 17 008 30 00 0A 1E 17 70"), 0, lines({kLine1}),
                 1},
        PassCase{"noMarker", raw("24 05 17 08 30 00 0A 1E 17 70"), 0, {}, 0},
        PassCase{"onlyMarkers", raw("5B 5D 5B 5D 00"), 0, {}, 2},
        PassCase{"emptySource", {}, 0, {}, -1, DecodingEnd::EmptySource}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodingWideWords, NeverFail) {
    // Typed text: a 16-digit high word is read, an 18-digit one is not.
    const DecodingResult result =
        decodeRecords(raw("5B 5D 24 05 17 08 30 00 FFFFFFFFFFFFFFFF FF 1234567890ABCDEF01 00"), 2);
    // The assertion protects the reads of the first row below.
    ASSERT_EQ(result.rows.size(), 1);
    // The second high word is too long for 64 bits. It ends the record and does not spoil the
    // value already read.
    EXPECT_EQ(result.rows[0].valueCount, 1);
    // The high word is 2^64 − 1. Multiplied by 256 and divided by 100 it gives about 4.72e19, so
    // the sum must not wrap around in 64 bits.
    EXPECT_GT(result.recordValues[0][1], 4.7e19f);
    EXPECT_TRUE(result.lines.startsWith(QStringLiteral("2024年05月17日08时30分00秒 4722366")));
    EXPECT_TRUE(result.lines.endsWith(QStringLiteral(".00 @1\r\n")));
}

TEST(DecodingTables, HoldTheStoredReadingsByValueAndChunk) {
    const DecodingResult result =
        decodeRecords(raw("5B 5D 24 05 17 08 30 00 0A 1E 5B 5D 24 05 17 08 31 00 0A 28 17 5C FF FF"), 2);
    // Two chunks give three entries, because chunks are numbered from 1 and entry 0 belongs to
    // none.
    ASSERT_EQ(result.recordTimes.size(), 3);
    EXPECT_EQ(result.recordTimes.at(0), QString());
    EXPECT_EQ(result.recordTimes.at(1), QString()); // skipped: 8 words
    EXPECT_EQ(result.recordTimes.at(2), QStringLiteral("2024年05月17日08时31分00秒"));
    // The first index is the value and the second the chunk. There are three rows of values for
    // two channels, the last one for bytes after the record.
    ASSERT_EQ(result.recordValues.size(), 3);
    for (const auto& values : result.recordValues)
        ASSERT_EQ(values.size(), 3);
    // The expected value is divided as a double and then narrowed to float. That gives the very
    // bits that are stored, so exact equality holds.
    EXPECT_EQ(result.recordValues[0][2], float(2600 / 100.0));
    EXPECT_EQ(result.recordValues[1][2], float(5980 / 100.0));
    EXPECT_EQ(result.recordValues[2][2], float((65535 - 65536) / 100.0));
    // A skipped chunk leaves its readings at 0, which looks like a real reading of 0. The list of
    // rows is what tells them apart: it names chunk 2 alone.
    EXPECT_EQ(result.recordValues[0][1], 0.0f);
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows[0].chunk, 2);
    EXPECT_EQ(result.rows[0].valueCount, 3);
}

TEST(DecodingTables, FollowTheChannelCount) {
    // The same five pairs are decoded twice. The number of values is the channel count plus one,
    // so one channel takes two of them and four channels take all five.
    const QString text = raw("5B 5D 24 05 17 08 30 00 00 01 00 02 00 03 00 04 00 05");
    const DecodingResult one = decodeRecords(text, 1);
    EXPECT_EQ(one.lines, QStringLiteral("2024年05月17日08时30分00秒 00.01 00.02 @1\r\n"));
    EXPECT_EQ(one.recordValues.size(), 2);
    const DecodingResult four = decodeRecords(text, 4);
    EXPECT_EQ(four.lines, QStringLiteral("2024年05月17日08时30分00秒 00.01 00.02 00.03 00.04 00.05 @1\r\n"));
    EXPECT_EQ(four.rows.at(0).valueCount, 5);
}

// The cut is announced once, before the chunks. A chunk is announced as started even if nothing
// comes of it: chunk 2 is too short for a record, and chunk 3 is past the limit of 2.
TEST(DecodingCallbacksOrder, CounterLimitAndRecordPerChunk) {
    std::vector<std::string> calls;
    int limitReads = 0;
    DecodingCallbacks callbacks;
    callbacks.chunksCut = [&](int n) { calls.push_back("cut " + std::to_string(n)); };
    callbacks.chunkStarted = [&](int k) { calls.push_back("start " + std::to_string(k)); };
    callbacks.recordLimit = [&]() -> std::optional<double> {
        ++limitReads;
        return 2;
    };
    callbacks.recordDecoded = [&](const DecodedRecord& r) {
        calls.push_back("record " + std::to_string(r.chunk) + " " + r.timeText.toString().toStdString() +
                        " " + std::to_string(r.values.size()));
        EXPECT_TRUE(r.line.endsWith(u"\r\n"));
    };
    const QString text =
        raw("5B 5D 24 05 17 08 30 00 0A 1E 17 70 5B 5D 24 05 17 08 31 00 0A 5B 5D 24 05 17 08 "
            "32 00 0A 1E 17 70");
    decodeRecords(text, 2, callbacks);
    const std::vector<std::string> expected{"cut 3", "start 1", "record 1 2024年05月17日08时30分00秒 2",
                                            "start 2", "start 3"};
    EXPECT_EQ(calls, expected);
    // The limit is asked for once per chunk, including the short one, so a limit changed during
    // the pass takes effect at the next chunk.
    EXPECT_EQ(limitReads, 3);
}

TEST(DecodingCallbacksOrder, LimitReadAgainForEveryChunk) {
    int reads = 0;
    DecodingCallbacks callbacks;
    callbacks.recordLimit = [&]() -> std::optional<double> {
        // The first chunk gets no limit and the second gets one that is not a number. The pass
        // ends there, but the line and the row of the first chunk are kept.
        if (++reads == 2)
            return std::nullopt;
        return 0;
    };
    const DecodingResult result = decodeRecords(raw(kTwoRecords), 2, callbacks);
    EXPECT_EQ(result.end, DecodingEnd::LimitNotANumber);
    EXPECT_EQ(result.lines, QString::fromUtf8(kLine1));
    EXPECT_EQ(result.rows.size(), 1);
}

TEST(DecodingEmptySource, CallsNothingButTheCut) {
    // Starts at 0, so the −1 expected below also proves that the callback was called.
    int cut = 0;
    DecodingCallbacks callbacks;
    callbacks.chunksCut = [&](int n) { cut = n; };
    callbacks.recordLimit = []() -> std::optional<double> {
        // The callback must not run at all, and a failure recorded inside it shows even if its
        // result would go unused.
        ADD_FAILURE() << "limit read for an empty source";
        return 0;
    };
    const DecodingResult result = decodeRecords({}, 2, callbacks);
    EXPECT_EQ(cut, -1);
    EXPECT_EQ(result.end, DecodingEnd::EmptySource);
    EXPECT_TRUE(result.recordTimes.isEmpty());
    EXPECT_TRUE(result.recordValues.isEmpty());
}

TEST(RecordMarkers, CountedInTheRawText) {
    // An empty text gives −1 and a text without markers gives 0, so a caller can tell that there
    // was no source from a source with no records.
    EXPECT_EQ(countRecordMarkers(u""), -1);
    EXPECT_EQ(countRecordMarkers(u" "), 0);
    EXPECT_EQ(countRecordMarkers(raw(kTwoRecords)), 2);
    EXPECT_EQ(countRecordMarkers(u" 5B 5D"), 0); // the marker includes the space after 5D
}

// --- From the record memory's bytes ---

std::int64_t utc(int y, int mo, int d, int h, int mi, int s) {
    // The recorder's clock time is counted as if it were UTC, which keeps the result the same in
    // any time zone the test runs in.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch();
}

// Two bytes before the first marker; a leap day with a negative reading; the last second of 2099 with the
// sign's edge (30 FF is positive, 31 00 negative); the first second of 2000 with the bytes after the last
// record as a third value, and a marker with no byte after it, which is none.
const char* const kMemory = "0011"
                            "5B5D 240229235959 0A1E FF9C"
                            "5B5D 991231235959 30FF 3100"
                            "5B5D 000101000000 0005 8000 FFFF 5B5D";

QByteArray memoryBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// The year byte counts from 2000, so 99 is 2099 and 00 is 2000. 80 00 is 32768 − 65536, or
// −327.68. The count is 3 although the bytes 5B 5D occur four times.
TEST(DecodingMemory, GivesTheTableAndTheLines) {
    const DecodingResult result = decodeMemory(memoryBytes(kMemory), 2);
    EXPECT_EQ(result.end, DecodingEnd::Normal);
    EXPECT_EQ(result.rawRecordCount, 3);
    EXPECT_EQ(result.lines.toStdString(), lines({"2024年02月29日23时59分59秒 25.90 -01.00 @1\r\n",
                                                 "2099年12月31日23时59分59秒 125.43 -529.92 @2\r\n",
                                                 "2000年01月01日00时00分00秒 00.05 -327.68 -00.01 @3\r\n"})
                                              .toStdString());
    // The two numbers are the channel types. The third value of the last record appears in its
    // line; the columns compared here are those of the two channels.
    const RecordTable table = decodedTable(result, {1, 2});
    EXPECT_EQ(table.numbers, (QVector<int>{1, 2, 3}));
    EXPECT_EQ(table.times, (QVector<std::int64_t>{utc(2024, 2, 29, 23, 59, 59), utc(2099, 12, 31, 23, 59, 59),
                                                  utc(2000, 1, 1, 0, 0, 0)}));
    // The columns hold the doubles nearest to the decimals shown, not the stored floats widened,
    // and can therefore be compared exactly.
    EXPECT_EQ(table.values[0], (QVector<double>{25.90, 125.43, 0.05}));
    EXPECT_EQ(table.values[1], (QVector<double>{-1.00, -529.92, -327.68}));
    EXPECT_EQ(table.timeTexts.at(1), QStringLiteral("2099年12月31日23时59分59秒"));
}

TEST(DecodingMemory, TimeBytesThatAreNoDateShowAsTheyStand) {
    const DecodingResult result = decodeMemory(memoryBytes("5B5D 2413FF083000 0A1E 1770"), 2);
    EXPECT_EQ(result.lines.toStdString(), "2024年13月FF日08时30分00秒 25.90 60.00 @1\r\n");
    ASSERT_EQ(result.rows.size(), 1);
    // The line keeps the unreadable month 13 and day FF together with its readings, but the row
    // has no time to sort or select by.
    EXPECT_EQ(result.rows[0].time, RecordTable::kNoTime);
    EXPECT_EQ(decodeMemory({}, 2).end, DecodingEnd::EmptySource);
}

struct HexTextCase {
    const char* name;
    const char* text;
    // Empty when the text does not have the form of the downloads and can't be read as bytes.
    std::optional<QByteArray> bytes;
};
class HexTextBytes : public ::testing::TestWithParam<HexTextCase> {};
TEST_P(HexTextBytes, OnlyTheDownloadsForm) {
    // Accepted are pairs of upper-case hex digits with exactly one space between them. Spaces may
    // come before the first pair, but none after the last.
    EXPECT_EQ(bytesOfHexText(QString::fromUtf8(GetParam().text)), GetParam().bytes);
}
// The byte arrays state their length. For the single zero byte this is needed, since a plain
// string literal would end at the zero and give an empty array.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexTextBytes,
    ::testing::Values(HexTextCase{"pageText", " 5B 5D 0A", QByteArray("\x5B\x5D\x0A", 3)},
                      HexTextCase{"itemText", "5B 5D 0A FF", QByteArray("\x5B\x5D\x0A\xFF", 4)},
                      HexTextCase{"leadingSpaces", "   00", QByteArray(1, '\0')},
                      HexTextCase{"trailingSpace", " 5B 5D ", std::nullopt},
                      HexTextCase{"twoSpaces", " 5B  5D", std::nullopt},
                      HexTextCase{"lowerCase", " 5b", std::nullopt},
                      HexTextCase{"oneDigit", " 5 0A", std::nullopt},
                      HexTextCase{"threeDigits", " 0A0", std::nullopt},
                      HexTextCase{"onlySpaces", "  ", std::nullopt}, HexTextCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The downloads' byte text decodes from its bytes; the same text with two spaces before its first marker is
// decoded word by word. Both give the same results, on memories with markers, short records, erased bytes
// and bytes that are not BCD.
TEST(DecodingMemory, BytesAndWordsAgree) {
    // The seed is fixed, so each run builds the same memories and a failing round can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps around by rule, which this generator relies on. The result is
        // taken from the upper half, because the lowest bits repeat after a short cycle.
        seed = seed * 1103515245u + 12345u;
        return std::uint8_t(seed >> 16);
    };
    qsizetype decodedRows = 0;
    for (int round = 0; round < 40; ++round) {
        QByteArray memory;
        const int records = next() % 12;
        for (int r = 0; r < records; ++r) {
            memory += "\x5B\x5D";
            // From 0 to 23 bytes after the marker, so some chunks are too short for a record and
            // others carry more values than there are channels.
            const int length = next() % 24;
            for (int b = 0; b < length; ++b) {
                const std::uint8_t pick = next();
                // About four picks in five give two decimal digits, as a real date or time has: a
                // pick of 57 makes the high digit 7. The rest are arbitrary bytes, among them
                // values that are no date.
                memory += char(pick < 200 ? std::uint8_t(((pick % 10) << 4) | (next() % 10)) : next());
            }
        }
        // Goes through 0 to 3 channels, so the bound on the number of values is met from both
        // sides.
        const int channels = round % 4;
        const DecodingResult fromBytes = decodeMemory(memory, channels);
        // The double space keeps this text from being read as bytes and sends it the other way.
        // The two 00 words lie before the first marker and are ignored.
        const DecodingResult fromWords =
            decodeRecords(QStringLiteral(" 00  00") + shownHex(memory), channels);
        // With no memory the text still holds the two leading words and is not an empty source, so
        // the two results can't be compared in this round.
        if (memory.isEmpty()) {
            EXPECT_EQ(fromBytes.end, DecodingEnd::EmptySource);
            continue;
        }
        ASSERT_EQ(fromBytes.lines.toStdString(), fromWords.lines.toStdString()) << round;
        EXPECT_EQ(fromBytes.rawRecordCount, fromWords.rawRecordCount) << round;
        // Entry 0 belongs to no chunk and is left out of the comparison.
        EXPECT_EQ(fromBytes.recordTimes.mid(1), fromWords.recordTimes.mid(1)) << round;
        // Equal sizes are needed before the loop reads both lists with one index.
        ASSERT_EQ(fromBytes.rows.size(), fromWords.rows.size()) << round;
        decodedRows += fromBytes.rows.size();
        for (qsizetype i = 0; i < fromBytes.rows.size(); ++i) {
            EXPECT_EQ(fromBytes.rows[i].chunk, fromWords.rows[i].chunk);
            EXPECT_EQ(fromBytes.rows[i].valueCount, fromWords.rows[i].valueCount);
            EXPECT_EQ(fromBytes.rows[i].time, fromWords.rows[i].time);
        }
        EXPECT_EQ(fromBytes.recordValues, fromWords.recordValues) << round;
    }
    EXPECT_GT(decodedRows, 50); // the memories hold records, not only skipped chunks
}

struct ReadingCase {
    const char* name;
    float reading;
    const char* text;
    double value;
};

class ReadingFormat : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingFormat, TwoIntegerDigitsTwoDecimals) {
    EXPECT_EQ(readingText(GetParam().reading).toStdString(), GetParam().text);
    // The value is the double nearest to the decimal shown. float(25.9) widened would be about
    // 25.8999996; the text and the value both have to give 25.9.
    EXPECT_EQ(readingValue(GetParam().reading), GetParam().value);
}

// The two integer digits are a minimum. The sign comes in front of them, as in -00.01, and larger
// numbers take the digits they need, as in -529.92.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadingFormat,
    ::testing::Values(ReadingCase{"zero", 0.0f, "00.00", 0.0}, ReadingCase{"hundredth", 0.05f, "00.05", 0.05},
                      ReadingCase{"negativeHundredth", -0.01f, "-00.01", -0.01},
                      ReadingCase{"floatBelowTheDecimal", float(25.9), "25.90", 25.9},
                      ReadingCase{"threeIntegerDigits", float(-529.92), "-529.92", -529.92},
                      ReadingCase{"largestWord", float(655.35), "655.35", 655.35}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
