/*
 * Builds Modbus request frames and judges the replies to them. The factory functions fix a
 * request's form, and both the frame layout and the expected reply length follow from that form.
 * replyStatusOf therefore needs the same request and station that produced the frame.
 */
#include "link/request.h"

#include "link/crc16.h"
#include "link/registermap.h"

#include <QCoreApplication>

namespace kt {

namespace {
// Gives the free functions here a translation context; translations are looked up under this exact
// name.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Request)
};
} // namespace

namespace {
void appendWord(QByteArray& bytes, std::uint16_t word) {
    bytes.append(char(word >> 8));
    bytes.append(char(word & 0xFF));
}
} // namespace

Request Request::read(std::uint8_t function, std::uint16_t start, std::uint16_t count) {
    return {function, start, count, {}, Form::Read};
}

Request Request::writeRegister(std::uint16_t reg, std::uint8_t valueHigh, std::uint8_t valueLow) {
    QByteArray value;
    value.append(char(valueHigh));
    value.append(char(valueLow));
    return {function::WriteRegister, reg, 1, value, Form::Write};
}

Request Request::writeCoil(std::uint16_t coil, bool on) {
    // The length is given because the literal contains a zero byte, where a plain C string would
    // end.
    return {function::WriteCoil, coil, 1, on ? QByteArray("\xFF\x00", 2) : QByteArray(2, '\0'), Form::Write};
}

Request Request::writeRegisters(std::uint16_t start, const QByteArray& dataBytes) {
    // An odd last byte is not counted, and frame() cuts it off: 5 bytes give count 2 and 4 data
    // bytes.
    return {function::WriteRegisters, start, std::uint16_t(dataBytes.size() / 2), dataBytes, Form::Write};
}

bool Request::isSingleWrite() const {
    return isWrite() && (function == function::WriteRegister || function == function::WriteCoil);
}

QByteArray Request::frame(std::uint8_t station) const {
    QByteArray frame;
    // Nine is the fixed part of the longest form: station, function, start (2), count (2), byte
    // count and CRC (2).
    frame.reserve(9 + data.size());
    frame.append(char(station));
    frame.append(char(function));
    appendWord(frame, start);
    if (isSingleWrite()) {
        // A single write carries its value where the other forms carry the count. Padding or
        // cutting to two bytes keeps the frame at 8 bytes whatever data holds.
        frame.append(data.leftJustified(2, '\0', true));
    } else {
        appendWord(frame, count);
        if (isWrite() && function == function::WriteRegisters) {
            // The byte count has one byte to travel in, so count must stay within
            // kMaxWriteRegisters: 123 registers give 246.
            frame.append(char(2 * count));
            frame.append(data.leftJustified(qsizetype(2) * count, '\0', true));
        }
    }
    appendCrc(frame);
    return frame;
}

int Request::expectedReplyLength() const {
    if (isWrite())
        return kWriteReplyLength;
    return readReplyLength(count);
}

QString replyStatusText(ReplyStatus status) {
    switch (status) {
    case ReplyStatus::Complete:
        return {};
    case ReplyStatus::Missing:
        return Texts::tr("无应答");
    case ReplyStatus::Short:
        return Texts::tr("应答不完整");
    case ReplyStatus::BadCrc:
        return Texts::tr("应答校验错误");
    case ReplyStatus::Exception:
        return Texts::tr("仪器返回异常应答");
    case ReplyStatus::Unexpected:
        return Texts::tr("应答与请求不符");
    }
    return {};
}

ReplyStatus replyStatusOf(const Request& request, std::uint8_t station, const QByteArray& reply) {
    if (reply.isEmpty())
        return ReplyStatus::Missing;
    const auto byteAt = [&](int i) { return std::uint8_t(reply.at(i)); };
    // Tested before the length, because a 5-byte exception would otherwise count as Short: even a
    // one-register read expects 7 bytes.
    if (reply.size() == kExceptionReplyLength && byteAt(0) == station &&
        byteAt(1) == (request.function | function::ExceptionFlag) && hasValidCrc(reply))
        return ReplyStatus::Exception;
    const int expected = request.expectedReplyLength();
    if (reply.size() < expected)
        return ReplyStatus::Short;
    // A bad CRC counts as BadCrc only at the exact length. With 13 bytes expected, 14 bytes
    // failing the check are Unexpected.
    if (!hasValidCrc(reply))
        return reply.size() == expected ? ReplyStatus::BadCrc : ReplyStatus::Unexpected;
    if (reply.size() != expected || byteAt(0) != station || byteAt(1) != request.function ||
        (!request.isWrite() && byteAt(2) != std::uint8_t(2 * request.count)))
        return ReplyStatus::Unexpected;
    return ReplyStatus::Complete;
}

} // namespace kt
