#include "records/decoding.h"

#include "link/hextext.h"
#include "link/recordercodec.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kt {

namespace {

constexpr QStringView kMarker = u"5B 5D ";
constexpr std::uint8_t kMarkerBytes[] = {0x5B, 0x5D};

// Readings beyond this many hundredths (only from text typed into the raw area) are written by QString.
constexpr double kIntegerHundredths = 1e15;

bool isSpace(QChar c) {
    return c == u' ';
}

// Words of a chunk: trimmed, each pair of spaces made one in a single left-to-right pass, split at single
// spaces. A run of n spaces thus becomes ceil(n / 2) spaces, i.e. ceil(n / 2) − 1 empty words.
void splitWords(QStringView chunk, std::vector<QStringView>& words) {
    words.clear();
    qsizetype begin = 0;
    qsizetype end = chunk.size();
    while (begin < end && isSpace(chunk[begin]))
        ++begin;
    while (end > begin && isSpace(chunk[end - 1]))
        --end;
    if (begin == end) {
        words.emplace_back();
        return;
    }
    qsizetype pos = begin;
    while (true) {
        qsizetype space = pos;
        while (space < end && !isSpace(chunk[space]))
            ++space;
        words.push_back(chunk.sliced(pos, space - pos));
        if (space == end)
            return;
        qsizetype run = 0;
        while (isSpace(chunk[space + run]))
            ++run; // the text is trimmed, so a run always ends before `end`
        for (qsizetype e = (run + 1) / 2 - 1; e > 0; --e)
            words.emplace_back();
        pos = space + run;
    }
}

std::optional<std::uint64_t> parseHex(QStringView word) {
    if (word.isEmpty() || word.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        unsigned digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

bool isDecimal(QStringView word) {
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return true;
}

// A date or time word in "#00": a BCD byte's two digits taken as a decimal number. A word that is not a
// decimal number (a byte that is not BCD, or typed text) is written as it stands, so the operator sees the
// byte the recorder sent.
void appendTimeWord(QString& out, QStringView word) {
    if (!isDecimal(word)) {
        out += word;
        return;
    }
    while (word.size() > 2 && word.front() == u'0')
        word = word.sliced(1);
    if (word.size() < 2)
        out += u'0';
    out += word;
}

void appendUnsigned(QString& out, std::uint64_t n, int minDigits) {
    char16_t digits[24];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count < minDigits)
        digits[count++] = u'0';
    while (count > 0)
        out += QChar(digits[--count]);
}

void appendReading(QString& out, float reading) {
    const double scaled = std::round(double(reading) * 100.0); // halves away from zero
    if (!(std::fabs(scaled) < kIntegerHundredths)) {
        out += QString::number(double(reading), 'f', 2);
        return;
    }
    const auto hundredths = static_cast<std::int64_t>(scaled);
    const std::uint64_t magnitude = hundredths < 0 ? std::uint64_t(-hundredths) : std::uint64_t(hundredths);
    if (hundredths < 0)
        out += u'-';
    appendUnsigned(out, magnitude / 100, 2);
    out += u'.';
    appendUnsigned(out, magnitude % 100, 2);
}

// A high-byte word above 0xFF loses every "0D" in one left-to-right pass.
QString withoutCarriageReturns(QStringView word) {
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (i + 1 < word.size() && word[i] == u'0' && word[i + 1] == u'D')
            ++i;
        else
            out += word[i];
    }
    return out;
}

// The value of a time word: a BCD byte's two digits taken as a decimal number, as appendTimeWord writes
// them; nothing for a word that does not make two digits there.
std::optional<std::uint8_t> timeWordByte(QStringView word) {
    if (!isDecimal(word))
        return std::nullopt;
    while (word.size() > 2 && word.front() == u'0')
        word = word.sliced(1);
    if (word.size() > 2)
        return std::nullopt;
    const int tens = word.size() == 2 ? word[0].unicode() - u'0' : 0;
    const int ones = word.back().unicode() - u'0';
    return std::uint8_t(tens << 4 | ones);
}

void appendByteText(QString& out, std::uint8_t byte) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    out += QChar(digits[byte >> 4]);
    out += QChar(digits[byte & 0x0F]);
}

constexpr int kTimeWords = 6;
constexpr std::size_t kFirstValueWord = 6;
constexpr std::size_t kShortestRecord = 9; // words: the chunks of 8 or fewer write no line

// What both passes share: the chunk loop with its callbacks and limit, the tables and the lines. A source
// decodes chunk k by startLine(), six timeWord()s, value()s while valueWanted(), and endLine().
class Pass {
public:
    Pass(int channelCount, const DecodingCallbacks& callbacks)
        : m_channelCount(channelCount)
        , m_callbacks(callbacks) {}

    DecodingResult run(int rawRecordCount, const std::function<void(int chunk)>& decodeChunk) {
        m_result.rawRecordCount = rawRecordCount;
        if (m_callbacks.chunksCut)
            m_callbacks.chunksCut(m_result.rawRecordCount);
        if (m_result.rawRecordCount < 0) {
            m_result.end = DecodingEnd::EmptySource;
            return std::move(m_result);
        }
        makeTables();
        m_result.end = DecodingEnd::Normal;
        for (int k = 1; k <= m_result.rawRecordCount; ++k) {
            if (m_callbacks.chunkStarted)
                m_callbacks.chunkStarted(k);
            if (m_callbacks.recordLimit) {
                const auto limit = m_callbacks.recordLimit();
                if (!limit) {
                    m_result.end = DecodingEnd::LimitNotANumber;
                    break;
                }
                const double r = std::floor(*limit);
                if (r > 0 && k > r)
                    break;
            }
            decodeChunk(k);
        }
        return std::move(m_result);
    }

    void startLine() {
        m_line.clear();
        m_line.reserve(40 + 7 * (m_channelCount + 1));
        m_line += u"20";
        m_values.clear();
    }
    // After the time word w (0 to 5) was appended to line().
    void timeWord(int w) {
        static constexpr char16_t units[] = u"年月日时分秒";
        m_line += QChar(units[w]);
        if (w == kTimeWords - 1) {
            m_timeLength = m_line.size();
            m_line += u' ';
        }
    }
    QString& line() { return m_line; }
    [[nodiscard]] bool valueWanted(int i) const { return i <= m_channelCount; }
    void value(int k, int i, float reading) {
        m_result.recordValues[i][k] = reading;
        m_values.push_back(reading);
        appendReading(m_line, reading);
        m_line += u' ';
    }
    // The record's time: seconds on the recorder's clock, or nothing when its time bytes are not a date.
    void endLine(int k, std::optional<std::int64_t> time) {
        m_result.recordTimes[k] = m_line.first(m_timeLength);
        m_line += u'@';
        appendUnsigned(m_line, std::uint64_t(k), 1);
        m_line += u"\r\n";

        m_result.lines += m_line;
        const std::int64_t at = time.value_or(RecordTable::kNoTime);
        m_result.rows.push_back({k, int(m_values.size()), at});
        if (m_callbacks.recordDecoded)
            m_callbacks.recordDecoded({k, QStringView(m_line).first(m_timeLength), at,
                                       std::span<const float>(m_values), QStringView(m_line)});
    }

private:
    void makeTables() {
        const int chunks = m_result.rawRecordCount + 1;
        m_result.recordTimes = QStringList(chunks);
        const int valueIndices = m_channelCount < 0 ? 0 : m_channelCount + 1;
        m_result.recordValues = QVector<QVector<float>>(valueIndices, QVector<float>(chunks, 0.0f));
        m_result.lines.reserve(qsizetype(m_result.rawRecordCount) * 40);
    }

    const int m_channelCount;
    const DecodingCallbacks& m_callbacks;
    DecodingResult m_result;
    QString m_line;
    qsizetype m_timeLength = 0;
    std::vector<float> m_values;
};

// The pass over a typed raw text, which need not be the downloads' byte text: its words are read as they
// stand (see decodeRecords).
class TextPass {
public:
    TextPass(QStringView raw, Pass& pass)
        : m_raw(raw)
        , m_pass(pass) {}

    void decodeChunk(int k) {
        const qsizetype begin = (k == 1 ? m_raw.indexOf(kMarker) : m_next) + kMarker.size();
        m_next = m_raw.indexOf(kMarker, begin);
        const qsizetype end = m_next < 0 ? m_raw.size() : m_next;
        decode(k, m_raw.sliced(begin, end - begin));
    }

private:
    void decode(int k, QStringView chunk) {
        if (chunk.contains(u"0D0A"))
            return;
        splitWords(chunk, m_words);
        if (m_words.size() < kShortestRecord)
            return;
        m_pass.startLine();
        QByteArray timeBytes;
        for (int w = 0; w < kTimeWords; ++w) {
            appendTimeWord(m_pass.line(), m_words[w]);
            m_pass.timeWord(w);
            if (const auto byte = timeWordByte(m_words[w]))
                timeBytes.append(char(*byte));
        }
        for (int i = 0;; ++i) {
            const std::size_t j = kFirstValueWord + 2 * std::size_t(i);
            if (j + 1 >= m_words.size() || !m_pass.valueWanted(i))
                break;
            const auto reading = readValue(m_words[j], m_words[j + 1]);
            if (!reading)
                break;
            m_pass.value(k, i, *reading);
        }
        m_pass.endLine(k, timeBytes.size() == kTimeWords ? recordTimeOf(timeBytes) : std::nullopt);
    }

    // The stored reading of one pair of words; nothing when a word cannot be read.
    static std::optional<float> readValue(QStringView hiWord, QStringView loWord) {
        const auto first = parseHex(hiWord);
        if (!first)
            return std::nullopt;
        QString filtered;
        if (*first > 255) {
            filtered = withoutCarriageReturns(hiWord);
            hiWord = filtered;
        }
        if (hiWord.isEmpty())
            return 0.0f;
        const auto hi = parseHex(hiWord);
        const auto lo = parseHex(loWord);
        if (!hi || !lo)
            return std::nullopt;
        return float(recordHundredths(*hi, *lo) / 100.0);
    }

    const QStringView m_raw;
    Pass& m_pass;
    qsizetype m_next = -1;
    std::vector<QStringView> m_words;
};

// A record marker at or after `from` with at least one byte after it, as the byte text has "5B 5D " only
// there; -1 when there is none.
qsizetype markerAt(QByteArrayView memory, qsizetype from) {
    for (qsizetype i = from; i + 2 < memory.size(); ++i) {
        if (std::uint8_t(memory[i]) == kMarkerBytes[0] && std::uint8_t(memory[i + 1]) == kMarkerBytes[1])
            return i;
    }
    return -1;
}

int countMarkers(QByteArrayView memory) {
    if (memory.isEmpty())
        return -1;
    int count = 0;
    for (qsizetype at = markerAt(memory, 0); at >= 0; at = markerAt(memory, at + 2))
        ++count;
    return count;
}

// The pass over the record memory's bytes.
class MemoryPass {
public:
    MemoryPass(QByteArrayView memory, Pass& pass)
        : m_memory(memory)
        , m_pass(pass) {}

    void decodeChunk(int k) {
        const qsizetype begin = (k == 1 ? markerAt(m_memory, 0) : m_next) + 2;
        m_next = markerAt(m_memory, begin);
        const qsizetype end = m_next < 0 ? m_memory.size() : m_next;
        decode(k, m_memory.sliced(begin, end - begin));
    }

private:
    void decode(int k, QByteArrayView chunk) {
        if (std::size_t(chunk.size()) < kShortestRecord)
            return;
        m_pass.startLine();
        for (int w = 0; w < kTimeWords; ++w) {
            appendByteText(m_pass.line(), std::uint8_t(chunk[w]));
            m_pass.timeWord(w);
        }
        for (int i = 0;; ++i) {
            const qsizetype j = qsizetype(kFirstValueWord) + 2 * qsizetype(i);
            if (j + 1 >= chunk.size() || !m_pass.valueWanted(i))
                break;
            m_pass.value(k, i,
                         float(recordHundredths(std::uint8_t(chunk[j]), std::uint8_t(chunk[j + 1])) / 100.0));
        }
        m_pass.endLine(k, recordTimeOf(chunk.first(kTimeWords)));
    }

    const QByteArrayView m_memory;
    Pass& m_pass;
    qsizetype m_next = -1;
};

} // namespace

int countRecordMarkers(QStringView rawText) {
    if (rawText.isEmpty())
        return -1;
    return int(rawText.count(kMarker));
}

DecodingResult decodeMemory(QByteArrayView memory, int channelCount, const DecodingCallbacks& callbacks) {
    Pass pass(channelCount, callbacks);
    MemoryPass source(memory, pass);
    return pass.run(countMarkers(memory), [&source](int k) { source.decodeChunk(k); });
}

DecodingResult decodeRecords(const QString& rawText, int channelCount, const DecodingCallbacks& callbacks) {
    if (const auto memory = bytesOfHexText(rawText))
        return decodeMemory(*memory, channelCount, callbacks);
    Pass pass(channelCount, callbacks);
    TextPass source(rawText, pass);
    return pass.run(countRecordMarkers(rawText), [&source](int k) { source.decodeChunk(k); });
}

QString readingText(float reading) {
    QString out;
    appendReading(out, reading);
    return out;
}

double readingValue(float reading) {
    const double scaled = std::round(double(reading) * 100.0);
    if (!(std::fabs(scaled) < kIntegerHundredths))
        return double(reading);
    return scaled / 100.0;
}

} // namespace kt
