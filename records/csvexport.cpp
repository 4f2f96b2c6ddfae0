/*
 * Builds the whole CSV in memory as UTF-8 bytes and hands it to an atomic file write. Numbers,
 * dates and offsets are composed digit by digit into one shared buffer, each helper appending at
 * its end, so the order of calls is the order of the text. Dates outside the years 0 to 9999 and
 * very large values fall back to Qt's formatting.
 */
#include "records/csvexport.h"

#include "model/textfiles.h"
#include "records/decodedtable.h"

#include <cmath>
#include <cstdint>

namespace kt {

namespace {
constexpr char kBom[] = "\xEF\xBB\xBF";

// Digits are collected lowest first, padded with zeros, then written in reverse. The do loop makes
// 0 yield one digit, and 24 places hold the 20 digits of the largest 64-bit number.
void appendDigits(QByteArray& out, std::uint64_t n, int minDigits) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count < minDigits)
        digits[count++] = '0';
    while (count > 0)
        out += digits[--count];
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant's days_from_civil inverse.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 0000-03-01. With years starting in March the leap day comes last, so month
    // lengths follow one formula; January and February are handed to the next year at the end. Day
    // 0 of 1970 gives era 4, yoe 369, doy 306, mp 10, hence 1970-01-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

void appendIsoTime(QByteArray& out, std::int64_t t) {
    std::int64_t days = t / 86400;
    std::int64_t secs = t % 86400;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 becomes day -1, second
    // 86399, 1969-12-31T23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    if (y < 0 || y > 9999) {
        out += timeText(t, true).toUtf8();
        return;
    }
    appendDigits(out, std::uint64_t(y), 4);
    out += '-';
    appendDigits(out, m, 2);
    out += '-';
    appendDigits(out, d, 2);
    out += 'T';
    appendDigits(out, std::uint64_t(secs / 3600), 2);
    out += ':';
    appendDigits(out, std::uint64_t(secs / 60 % 60), 2);
    out += ':';
    appendDigits(out, std::uint64_t(secs % 60), 2);
}

// "+08:00": the offset of a recorder time from its UTC instant.
void appendOffset(QByteArray& out, std::int64_t offsetSeconds) {
    out += offsetSeconds < 0 ? '-' : '+';
    // The magnitude is divided, not the signed offset, so -12600 gives 210 minutes and "-03:30".
    const std::int64_t minutes = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    appendDigits(out, std::uint64_t(minutes / 60), 2);
    out += ':';
    appendDigits(out, std::uint64_t(minutes % 60), 2);
}

void appendValue(QByteArray& out, double v) {
    if (!RecordTable::isValue(v))
        return;
    const double scaled = std::round(v * 100.0);
    // Below this bound the conversion to a 64-bit integer cannot overflow. The negated test also
    // sends NaN to the fallback.
    if (!(std::fabs(scaled) < 1e15)) {
        out += QByteArray::number(v, 'f', 2);
        return;
    }
    const auto hundredths = std::int64_t(scaled);
    const std::uint64_t magnitude = hundredths < 0 ? std::uint64_t(-hundredths) : std::uint64_t(hundredths);
    // The sign is written apart because a whole part of 0 cannot carry it: -0.05 becomes -5
    // hundredths, then "-", "0", "." and "05". A value that rounds to zero gets no minus.
    if (hundredths < 0)
        out += '-';
    appendDigits(out, magnitude / 100, 1);
    out += '.';
    appendDigits(out, magnitude % 100, 2);
}
} // namespace

QByteArray csvField(QStringView text) {
    QByteArray utf8 = text.toUtf8();
    bool quote = false;
    // Bytes can be searched directly, since UTF-8 never uses these ASCII codes inside a longer
    // character.
    for (const char c : utf8) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

QByteArray recordCsv(const RecordTable& table, const std::optional<TimeRange>& range,
                     const QVector<bool>& corrected) {
    QByteArray out;
    out.reserve(64 + qsizetype(table.rowCount()) * (32 + 8 * table.channelCount()));
    out += kBom;
    out += csvField(u"序号");
    out += ',';
    out += csvField(u"时间");
    for (int c = 0; c < table.channelCount(); ++c) {
        out += ',';
        // value(c) is false past the end of the list, so an empty or short list leaves the
        // remaining channels unmarked.
        out += csvField(corrected.value(c) ? markedChannelHeader(table, c, QStringLiteral("已校准"))
                                           : channelHeader(table, c));
    }
    out += "\r\n";
    const bool instants = table.hasInstants();
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::int64_t t = table.times[row];
        if (range && !range->contains(t))
            continue;
        if (table.numbers[row] > 0) // archive rows have no chunk number
            appendDigits(out, std::uint64_t(table.numbers[row]), 1);
        out += ',';
        if (t != RecordTable::kNoTime) {
            appendIsoTime(out, t);
            // Decided per row: in a table with instants, a record lacking its own still gets its
            // plain time.
            if (instants && table.instants[row] != RecordTable::kNoTime)
                appendOffset(out, t - table.instants[row]);
        } else {
            out += csvField(table.timeTexts.value(row));
        }
        for (int c = 0; c < table.channelCount(); ++c) {
            out += ',';
            appendValue(out, table.values[c][row]);
        }
        out += "\r\n";
    }
    return out;
}

bool writeRecordCsv(const QString& path, const RecordTable& table, const std::optional<TimeRange>& range,
                    QString* error, const QVector<bool>& corrected) {
    return writeFileAtomically(path, recordCsv(table, range, corrected), error);
}

} // namespace kt
