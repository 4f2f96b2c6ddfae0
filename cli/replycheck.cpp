/*
 * Judges a reply against its request and returns the first mismatch found. The order matters: an
 * exception reply is recognised before the length test, and the CRC is checked before the station
 * and function, so that those are not reported from damaged bytes.
 */
#include "cli/replycheck.h"

#include "link/crc16.h"
#include "link/hextext.h"

namespace kt {

namespace {
ReplyVerdict garbled(const QString& reason) {
    return {ReplyVerdict::Kind::Garbled, reason};
}

std::uint8_t byteAt(const QByteArray& bytes, int i) {
    return std::uint8_t(bytes.at(i));
}
} // namespace

ReplyVerdict judgeReply(const QByteArray& request, const QByteArray& reply) {
    if (reply.isEmpty())
        return {ReplyVerdict::Kind::Missing, QStringLiteral("无回复")};
    if (request.size() < 8)
        return garbled(QStringLiteral("请求不完整"));
    const std::uint8_t function = byteAt(request, 1);
    // An exception has the function's high bit set: 0x03 is answered by 0x83. Only the first five
    // bytes are checked, so bytes trailing after them do not hide it.
    if (reply.size() >= 5 && byteAt(reply, 1) == (function | 0x80) && hasValidCrc(reply.left(5)))
        return {ReplyVerdict::Kind::Exception,
                QStringLiteral("异常回复，异常码 %1").arg(FormatHex(byteAt(reply, 2)))};
    qsizetype expected = 8;
    // Byte 5 is the low byte of the register count. A request for 10 registers expects 2 * 10 + 5
    // = 25 bytes.
    if (function == 0x03 || function == 0x04)
        expected = 2 * qsizetype(byteAt(request, 5)) + 5;
    if (reply.size() != expected)
        return garbled(QStringLiteral("回复长度 %1 字节，应为 %2 字节").arg(reply.size()).arg(expected));
    if (!hasValidCrc(reply))
        return garbled(QStringLiteral("CRC 错误"));
    if (reply.at(0) != request.at(0))
        return garbled(QStringLiteral("回复来自站号 %1").arg(byteAt(reply, 0)));
    if (byteAt(reply, 1) != function)
        return garbled(QStringLiteral("回复功能码 %1").arg(FormatHex(byteAt(reply, 1))));
    switch (function) {
    case 0x03:
    case 0x04:
        if (byteAt(reply, 2) != expected - 5)
            return garbled(QStringLiteral("回复字节数 %1，应为 %2").arg(byteAt(reply, 2)).arg(expected - 5));
        break;
    case 0x05:
    case 0x06:
        if (reply != request)
            return garbled(QStringLiteral("回复与写入的内容不符"));
        break;
    case 0x10:
        // The CRCs differ, since the request's also covers the data written, so only station,
        // function, address and count are compared.
        if (reply.left(6) != request.left(6))
            return garbled(QStringLiteral("回复与写入的地址或数量不符"));
        break;
    default:
        break;
    }
    return {ReplyVerdict::Kind::Valid, {}};
}

} // namespace kt
