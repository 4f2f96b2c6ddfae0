#include "records/decoding.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kt {

namespace {

constexpr QStringView kMarker = u"5B 5D ";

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

class Pass {
public:
    Pass(QStringView raw, int channelCount, const DecodingCallbacks& callbacks)
        : m_raw(raw)
        , m_channelCount(channelCount)
        , m_callbacks(callbacks) {}

    DecodingResult run() {
        m_result.rawRecordCount = countRecordMarkers(m_raw);
        if (m_callbacks.chunksCut)
            m_callbacks.chunksCut(m_result.rawRecordCount);
        if (m_result.rawRecordCount < 0) {
            m_result.end = DecodingEnd::EmptySource;
            return std::move(m_result);
        }
        makeTables();
        m_result.end = DecodingEnd::Normal;
        qsizetype next = m_raw.indexOf(kMarker);
        for (int k = 1; k <= m_result.rawRecordCount; ++k) {
            const qsizetype begin = next + kMarker.size();
            next = m_raw.indexOf(kMarker, begin);
            const qsizetype end = next < 0 ? m_raw.size() : next;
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
            decodeChunk(k, m_raw.sliced(begin, end - begin));
        }
        return std::move(m_result);
    }

private:
    void makeTables() {
        const int chunks = m_result.rawRecordCount + 1;
        m_result.recordTimes = QStringList(chunks);
        const int valueIndices = m_channelCount < 0 ? 0 : m_channelCount + 1;
        m_result.recordValues = QVector<QVector<float>>(valueIndices, QVector<float>(chunks, 0.0f));
        m_result.lines.reserve(qsizetype(m_result.rawRecordCount) * 40);
    }

    void decodeChunk(int k, QStringView chunk) {
        if (chunk.contains(u"0D0A"))
            return;
        splitWords(chunk, m_words);
        if (m_words.size() <= 8)
            return;

        QString line;
        line.reserve(40 + 7 * (m_channelCount + 1));
        line += u"20";
        static constexpr char16_t units[] = u"年月日时分秒";
        for (int w = 0; w < 6; ++w) {
            appendTimeWord(line, m_words[w]);
            line += QChar(units[w]);
        }
        const qsizetype timeLength = line.size();
        m_result.recordTimes[k] = line;
        line += u' ';

        m_values.clear();
        for (int i = 0;; ++i) {
            const std::size_t j = 6 + 2 * std::size_t(i);
            if (j + 1 >= m_words.size() || i > m_channelCount)
                break;
            const auto reading = readValue(m_words[j], m_words[j + 1]);
            if (!reading)
                break;
            m_result.recordValues[i][k] = *reading;
            m_values.push_back(*reading);
            appendReading(line, *reading);
            line += u' ';
        }
        line += u'@';
        appendUnsigned(line, std::uint64_t(k), 1);
        line += u"\r\n";

        m_result.lines += line;
        m_result.rows.push_back({k, int(m_values.size())});
        if (m_callbacks.recordDecoded)
            m_callbacks.recordDecoded({k, QStringView(line).first(timeLength),
                                       std::span<const float>(m_values), QStringView(line)});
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
        const double word = double(*hi) * 256.0 + double(*lo);
        const double reading = *hi > 48 ? (word - 65536.0) / 100.0 : word / 100.0;
        return float(reading);
    }

    const QStringView m_raw;
    const int m_channelCount;
    const DecodingCallbacks& m_callbacks;
    DecodingResult m_result;
    std::vector<QStringView> m_words;
    std::vector<float> m_values;
};

} // namespace

int countRecordMarkers(QStringView rawText) {
    if (rawText.isEmpty())
        return -1;
    return int(rawText.count(kMarker));
}

DecodingResult decodeRecords(const QString& rawText, int channelCount, const DecodingCallbacks& callbacks) {
    return Pass(rawText, channelCount, callbacks).run();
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
