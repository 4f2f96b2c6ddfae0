#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kt {

// One Modbus request: function, start address, count and, for writes, the data bytes. The station byte
// comes at the moment the frame is built.
struct Request {
    std::uint8_t function = 0;
    // First register or coil; for the record memory (function 04) a byte address.
    std::uint16_t start = 0;
    // Registers (or coils) concerned.
    std::uint16_t count = 0;
    // Writes: the value bytes, high byte first (two for 05 and 06, 2 × count for 16).
    QByteArray data;
    // The frame's form follows how the request was made, not its function code: a register-read tool may
    // send any code in the 8-byte read form (station, function, start, count, CRC).
    enum class Form { Read, Write };
    Form form = Form::Read;

    // Functions 03 and 04 (or any code a register-read tool sends, 05, 06 and 16 included): start and count.
    static Request read(std::uint8_t function, std::uint16_t start, std::uint16_t count);
    // Function 06: one holding register.
    static Request writeRegister(std::uint16_t reg, std::uint8_t valueHigh, std::uint8_t valueLow);
    // Function 05: FF 00 switches the coil on, 00 00 off.
    static Request writeCoil(std::uint16_t coil, bool on);
    // Function 16: count = dataBytes.size() / 2 consecutive holding registers.
    static Request writeRegisters(std::uint16_t start, const QByteArray& dataBytes);

    bool isWrite() const { return form == Form::Write; }
    bool isSingleWrite() const;
    // The frame on the wire, ending in its CRC (low byte first): 8 bytes, or 9 + 2n for function 16.
    [[nodiscard]] QByteArray frame(std::uint8_t station) const;
    // The length of a complete normal reply: 2n + 5 for a read, 8 for a write.
    [[nodiscard]] int expectedReplyLength() const;
};

// What came back for a request that went out.
enum class ReplyStatus {
    Complete,  // the expected length, station, function (and byte count of a read) right, CRC good
    Exception, // a well-formed exception reply of the station
    Missing,   // nothing arrived
    Short,     // fewer bytes than a complete reply
    BadCrc,    // the expected length, but the CRC does not match
    Unexpected // a good CRC but another station, function, byte count or length
};

// "无应答", "应答不完整", ...: how a reply came back, for the operator; empty for a complete one.
[[nodiscard]] QString replyStatusText(ReplyStatus status);

[[nodiscard]] ReplyStatus replyStatusOf(const Request& request, std::uint8_t station,
                                        const QByteArray& reply);

} // namespace kt
