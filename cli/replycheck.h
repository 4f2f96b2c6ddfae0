#pragma once

#include <QByteArray>
#include <QString>

namespace kt {

// Whether a reply is the one its request asks for. The window's commands take replies by byte position;
// an unattended tool must not take a garbled or foreign reply for a value.
struct ReplyVerdict {
    enum class Kind { Valid, Missing, Exception, Garbled };
    Kind kind = Kind::Missing;
    QString reason; // empty when valid: "无回复", "异常回复，异常码 02", "CRC 错误", ...
    bool valid() const { return kind == Kind::Valid; }
};

// Reads (03, 04): station, function, byte count 2n, 2n data bytes, CRC: 2n + 5 bytes. Writes of one register
// or coil (06, 05): the request echoed. Writes of several registers (16): station, 16, address, count, CRC.
// An exception reply is station, function + 0x80, code, CRC.
ReplyVerdict judgeReply(const QByteArray& request, const QByteArray& reply);

} // namespace kt
