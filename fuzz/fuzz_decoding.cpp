// The decoding pass ("处理数据") over any text the raw data area can hold, with a record limit that changes
// while the pass runs (the operator may edit txtRecord in the middle). A text in the downloads' byte form is
// decoded from its bytes; the same text with two spaces before it is decoded word by word, and the two must
// agree.
#include "fuzz/fuzzsupport.h"
#include "link/hextext.h"
#include "records/decoding.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace kt;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

// FuzzedDataProvider takes numbers and booleans from the end of the input and strings from the
// front, so the raw text lies at the start of a corpus file and the choices that steer the pass
// lie behind it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int channelCount = input.PickValueInArray({2, 2, 0, 1, 3, 31});
    std::vector<std::optional<double>> limits;
    // Zero to six limits are drawn. With none, the recordLimit callback stays unset and the pass
    // runs without asking for one.
    for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; --n) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            limits.push_back(std::nullopt);
            break;
        case 1:
            limits.push_back(std::numeric_limits<double>::quiet_NaN());
            break;
        case 2:
            limits.push_back(input.ConsumeFloatingPoint<double>());
            break;
        // Three of the six cases land here and give ordinary limits with a fraction: 7 drawn with
        // a probability of 0.5 gives 7.5, and -2 gives a limit below zero.
        default:
            limits.push_back(double(input.ConsumeIntegralInRange(-2, 40)) +
                             input.ConsumeProbability<double>());
        }
    }
    const bool wide = input.ConsumeBool();
    const QByteArray bytes = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    // Mostly the hex text the downloads produce; sometimes any UTF-16, as pasted by the operator.
    const QString raw = wide ? utf16Of(bytes) : QString::fromLatin1(bytes);

    std::size_t asked = 0;
    // Starts at -2 so that a pass that never calls chunksCut fails the comparison with
    // rawRecordCount, even if that count is 0 or -1.
    int cut = -2;
    int lastStarted = 0;
    int decodedCalls = 0;
    DecodingCallbacks callbacks;
    if (!limits.empty()) {
        // Each call gets the next limit and the last one repeats: with limits 5 and 2 the calls
        // see 5, 2, 2 and so on. The index is only valid because the list is not empty.
        callbacks.recordLimit = [&]() -> std::optional<double> {
            return limits[std::min(asked++, limits.size() - 1)];
        };
    }
    callbacks.chunksCut = [&](int count) { cut = count; };
    // lastStarted begins at 0, so the first chunk must be 1 and none may be skipped or repeated.
    // recordDecoded relies on this number, so chunkStarted has to come first for each chunk.
    callbacks.chunkStarted = [&](int chunk) {
        require(chunk == lastStarted + 1, "chunks are looked at in order");
        lastStarted = chunk;
    };
    callbacks.recordDecoded = [&](const DecodedRecord& record) {
        ++decodedCalls;
        require(record.chunk == lastStarted, "a decoded record is the chunk just started");
        require(record.line.endsWith(QStringLiteral("@%1\r\n").arg(record.chunk)), "a line ends in @k CR LF");
        require(record.line.startsWith(record.timeText), "a line starts with its time text");
        require(record.values.size() <= std::size_t(channelCount) + 1, "at most channelCount + 1 values");
    };

    const DecodingResult result = decodeRecords(raw, channelCount, callbacks);

    require(result.rawRecordCount == countRecordMarkers(raw), "rawRecordCount counts the markers");
    require(cut == result.rawRecordCount, "chunksCut reports the marker count");
    require(result.rows.size() == decodedCalls, "one row per decoded record");
    require((result.end == DecodingEnd::EmptySource) == raw.isEmpty(),
            "only an empty text is an empty source");
    if (result.end == DecodingEnd::LimitNotANumber)
        require(!limits.empty(), "a limit that is not a number needs a limit");
    // Chunk numbers must rise strictly but may have gaps, since a chunk can be started without
    // giving a row: rows 1 and 3 of three markers pass, 1 and 1 do not.
    int previous = 0;
    for (const DecodedRow& row : result.rows) {
        require(row.chunk > previous && row.chunk <= result.rawRecordCount, "rows name chunks in order");
        require(row.valueCount >= 0 && row.valueCount <= channelCount + 1, "row value count in range");
        previous = row.chunk;
    }
    // At least, not exactly: the check allows lines to hold CR LF pairs that belong to no row.
    require(result.lines.count(QStringLiteral("\r\n")) >= result.rows.size(), "every line ends in CR LF");
    // The tables are indexed by chunk number from 1, so they have one entry more than there are
    // markers: three markers need four entries. A negative count makes no promise about their
    // size.
    if (result.rawRecordCount >= 0) {
        require(result.recordTimes.size() == result.rawRecordCount + 1, "a time per chunk");
        require(result.recordValues.size() == channelCount + 1, "value tables 0..channelCount");
        for (const auto& column : result.recordValues)
            require(column.size() == result.rawRecordCount + 1, "a value per chunk");
    }
    // The text is dropped; readingText only has to cope with whatever float the pass stored.
    for (const auto& column : result.recordValues) {
        for (const float v : column)
            readingText(v);
    }

    if (bytesOfHexText(raw)) {
        const DecodingResult fromBytes = decodeRecords(raw, channelCount);
        // The doubled space inside the prefix is what breaks the byte form. The text is trimmed so
        // that exactly one space joins it to the prefix. Neither run has callbacks, so no limit
        // can make them differ.
        const DecodingResult fromWords =
            decodeRecords(QStringLiteral(" 00  00 ") + raw.trimmed(), channelCount);
        require(fromBytes.lines == fromWords.lines, "bytes and words give the same lines");
        require(fromBytes.rawRecordCount == fromWords.rawRecordCount,
                "bytes and words count the same markers");
        // Compared from index 1, the first chunk: the added 00 words stand ahead of it and belong
        // to no record.
        require(fromBytes.recordTimes.mid(1) == fromWords.recordTimes.mid(1), "the same time texts");
        require(fromBytes.recordValues == fromWords.recordValues, "the same values");
        require(fromBytes.rows.size() == fromWords.rows.size(), "the same rows");
        for (qsizetype i = 0; i < fromBytes.rows.size(); ++i) {
            const DecodedRow& a = fromBytes.rows[i];
            const DecodedRow& b = fromWords.rows[i];
            require(a.chunk == b.chunk && a.valueCount == b.valueCount && a.time == b.time, "the same row");
        }
    }
    return 0;
}
