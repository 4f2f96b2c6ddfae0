/*
 * Builds the three kinds of write request and sends them through one shared helper, which marks
 * the exchange as a write. Arguments are checked before their narrowing to bytes can hide a bad
 * value. The single writes carry their refusal text inside the exchange, while the multiple write
 * refuses on the link itself and returns without an exchange.
 */
#include "link/writes.h"

#include "link/link.h"
#include "link/registermap.h"

#include <QCoreApplication>

#include <initializer_list>
#include <QCoreApplication>

namespace kt {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Link)
};

constexpr std::int32_t kSetRegWaitMs = 500;
constexpr std::int32_t kSetCoilWaitMs = 300;
constexpr std::int32_t kSetRegsWaitMs = 200;

// The reason a single write cannot go out: an argument outside 0 to 255.
QString byteRangeRefusal(std::initializer_list<int> values) {
    // Stops at the first bad value, so {1, 300, -4, 0} names 300 only.
    for (const int v : values) {
        if (v < 0 || v > 255)
            return QCoreApplication::translate("kt::Link", "写入参数%1超出0到255，命令未发送").arg(v);
    }
    // Empty text stands for acceptable arguments.
    return {};
}

// A write shows its reply, which it never examines.
Link::Result writeExchange(Link& link, const Station& station, Request request, std::int32_t waitMs,
                           QString refusal) {
    Link::Exchange exchange{std::move(request), waitMs};
    exchange.station = station;
    exchange.purpose = Link::Exchange::Purpose::Write;
    exchange.refusal = std::move(refusal);
    return link.exchange(exchange);
}

std::uint16_t addressOf(int high, int low) {
    // High byte first: 1 and 44 give 1 * 256 + 44 = 300. The casts keep only the low eight bits
    // (256 becomes 0), so callers pass a range refusal along with the address.
    return std::uint16_t(std::uint8_t(high) * 256 + std::uint8_t(low));
}
} // namespace

Link::Result ModbusSetReg(Link& link, const Station& station, int StartaddressH, int StartAddL, int valueH,
                          int valueL) {
    return writeExchange(link, station,
                         Request::writeRegister(addressOf(StartaddressH, StartAddL), std::uint8_t(valueH),
                                                std::uint8_t(valueL)),
                         kSetRegWaitMs, byteRangeRefusal({StartaddressH, StartAddL, valueH, valueL}));
}

Link::Result ModbusSetCoil(Link& link, const Station& station, int StartaddressH, int StartAddL, int value) {
    // The value needs no range check, since every int maps to on or off: 2 and -1 both switch off.
    return writeExchange(link, station, Request::writeCoil(addressOf(StartaddressH, StartAddL), value == 1),
                         kSetCoilWaitMs, byteRangeRefusal({StartaddressH, StartAddL}));
}

Link::Result ModbusSetRegs(Link& link, const Station& station, int startRegister, int regCount,
                           const QByteArray& dataBytes) {
    // Three registers need exactly 6 data bytes. Passing this test also makes the cast of
    // startRegister below lossless.
    if (startRegister < 0 || startRegister > 0xFFFF || regCount < 1 || regCount > kMaxWriteRegisters ||
        dataBytes.size() != qsizetype(2) * regCount) {
        link.refuse(Link::Exchange::Purpose::Write,
                    QCoreApplication::translate("kt::Link", "多寄存器写入参数无效，命令未发送"));
        return Link::Result(Link::Result::Outcome::Refused);
    }
    return writeExchange(link, station, Request::writeRegisters(std::uint16_t(startRegister), dataBytes),
                         kSetRegsWaitMs, {});
}

} // namespace kt
