/*
 * Turns bytes into spaced hexadecimal text and such text back into bytes. The writers share
 * appendByte, and digitValue accepts the same upper-case digits, so bytesOfHexText reads back what
 * ShowHex gives for one or more bytes. It refuses the output of requestTextOf, which ends in a
 * space.
 */
#include "link/hextext.h"

namespace kt {

namespace {
constexpr char16_t kDigits[] = u"0123456789ABCDEF";

void appendByte(QString& out, std::uint8_t b) {
    out.append(QChar(kDigits[b >> 4]));
    out.append(QChar(kDigits[b & 0x0F]));
}

QString spacedBefore(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        out.append(u' ');
        appendByte(out, std::uint8_t(c));
    }
    return out;
}

// The value of an upper-case hexadecimal digit, or -1.
int digitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

QString FormatHex(std::uint8_t bb) {
    QString out;
    appendByte(out, bb);
    return out;
}

QString ShowHex(QByteArrayView inx) {
    return spacedBefore(inx);
}

QString ShowModbusDateHex(QByteArrayView inx) {
    if (inx.size() < 6)
        return {};
    // Three bytes before the data and two after it are left out, so a 9-byte reply gives the four
    // from index 3. The byte count inside the frame is not consulted.
    return spacedBefore(inx.sliced(3, inx.size() - 5));
}

std::optional<QByteArray> bytesOfHexText(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    if (at == text.size())
        return std::nullopt;
    // After the leading spaces, n bytes take 3n - 1 characters: "5B 02" has 5, which gives (5 + 1)
    // / 3 = 2. Malformed text is refused before it could write past this size.
    QByteArray bytes((text.size() - at + 1) / 3, Qt::Uninitialized);
    char* out = bytes.data();
    while (true) {
        if (at + 2 > text.size())
            return std::nullopt;
        const int hi = digitValue(text[at]);
        const int lo = digitValue(text[at + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        *out++ = char(hi * 16 + lo);
        at += 2;
        if (at == text.size()) {
            bytes.truncate(out - bytes.data());
            return bytes;
        }
        // A separator must have something after it. A second space passes here and is refused as a
        // digit on the next round.
        if (text[at] != u' ' || at + 1 == text.size())
            return std::nullopt;
        ++at;
    }
}

QString requestTextOf(QByteArrayView frame) {
    QString out;
    out.reserve(frame.size() * 3);
    for (const char c : frame) {
        appendByte(out, std::uint8_t(c));
        out.append(u' ');
    }
    return out;
}

} // namespace kt
