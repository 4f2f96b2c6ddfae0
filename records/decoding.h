#pragma once

#include "records/recordtable.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace kt {

// The decoding pass over the raw data text: the recorder's memory as " XX" hex bytes. The text is cut at
// every record marker "5B 5D "; chunk k (from 1) holds record k's bytes from the date onward, chunk 0 (what
// precedes the first marker) is never decoded. A chunk becomes one decoded line:
//   2024年05月17日08时30分00秒 25.90 60.00 @1<CR><LF>
// Chunks holding "0D0A" or 8 words or fewer are skipped and write no line, so the numbers after "@" may
// have gaps.

enum class DecodingEnd {
    Normal,          // every chunk up to the record limit was looked at
    LimitNotANumber, // the record limit stopped being a number; the lines so far stay
    EmptySource,     // the raw text was empty; nothing was decoded
};

// A chunk that produced a line, as handed to DecodingCallbacks::recordDecoded. The views live only for the
// call.
struct DecodedRecord {
    int chunk = 0;
    QStringView timeText;                     // without the space that follows it in the line
    std::int64_t time = RecordTable::kNoTime; // as RecordTable holds it
    std::span<const float>
        values;       // stored readings, value index 0 upward; fewer when the rest was unreadable
    QStringView line; // the whole line, CR LF included
};

struct DecodingCallbacks {
    // The number of valid records as it stands now (the number in txtRecord), asked again before every
    // chunk; nothing when the field holds no number, which ends the pass. Rounded down; 0 or less, or no
    // callback at all, sets no limit.
    std::function<std::optional<double>()> recordLimit;
    // Once, after cutting: the number of markers found (-1 for an empty text).
    std::function<void(int rawRecordCount)> chunksCut;
    // Before each chunk k is looked at, also the one that meets the limit.
    std::function<void(int chunk)> chunkStarted;
    // After each chunk that wrote a line; a skipped chunk gets no call.
    std::function<void(const DecodedRecord&)> recordDecoded;
};

// Where a decoded line's values end in the tables.
struct DecodedRow {
    int chunk = 0;
    int valueCount = 0;
    std::int64_t time = RecordTable::kNoTime; // the record's time bytes as RecordTable holds them
};

struct DecodingResult {
    DecodingEnd end = DecodingEnd::EmptySource;
    int rawRecordCount = -1;              // markers found; 0 without any, -1 for an empty text
    QStringList recordTimes;              // [chunk], entries 0..rawRecordCount, empty when not decoded
    QVector<QVector<float>> recordValues; // [value index 0..channelCount][chunk], 0 when not decoded
    QVector<DecodedRow> rows;             // the decoded chunks in order
    QString lines;                        // every decoded line, as written to the processed data area
};

// The number of record markers in a raw text: the chunk count less one; -1 for an empty text.
int countRecordMarkers(QStringView rawText);

// The pass over the record memory. Its bytes are cut at every record marker 5B 5D that has a byte after it;
// chunk k holds record k from its six time bytes on (year, month, day, hour, minute, second, BCD), then a
// value per pair of bytes, high byte first (see recordHundredths). Chunks of 8 bytes or fewer write no line;
// a time byte that is not BCD is written as its byte text ("20FF年…") and gives no time.
DecodingResult decodeMemory(QByteArrayView memory, int channelCount, const DecodingCallbacks& callbacks = {});

// The pass over a raw text. The downloads' byte text (see bytesOfHexText) is read into bytes once and
// decoded by decodeMemory; any other text is decoded word by word as it stands. Values per chunk: pairs of
// words from word 6 on, value index 0..channelCount at most (one more than the channels, for bytes after the
// last record), while both words of the pair exist. Reading: word = hi × 256 + lo, (word − 65536) / 100 when
// hi > 48, else word / 100; computed in double, stored in float. A high word above 0xFF loses every "0D"
// (0D17 reads as 17, 0D0D as an empty word giving 0); a word that cannot be read as hex (an empty one
// included) ends the chunk's values and closes its line. Never fails.
DecodingResult decodeRecords(const QString& rawText, int channelCount,
                             const DecodingCallbacks& callbacks = {});

// A stored reading as the decoded line shows it: "00.00", rounded half away from zero to hundredths.
QString readingText(float reading);
// The same reading rounded to hundredths as a number, for cells that show it with two decimals.
double readingValue(float reading);

} // namespace kt
