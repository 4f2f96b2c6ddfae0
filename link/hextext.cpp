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
    return spacedBefore(inx.sliced(3, inx.size() - 5));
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
