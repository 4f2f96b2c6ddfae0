#include "link/writes.h"

#include "link/frames.h"
#include "link/hextext.h"
#include "link/link.h"
#include "model/mainmodel.h"

#include <initializer_list>

namespace kt {

namespace {
bool bytesInRange(Link& link, std::initializer_list<int> values) {
    for (const int v : values) {
        if (v < 0 || v > 255) {
            link.model().note(QStringLiteral("写入参数%1超出0到255，命令未发送").arg(v));
            return false;
        }
    }
    return true;
}

// The common order of a write: texts emptied, port check, station, yellow and input reset, send, wait,
// reply shown.
QString writeExchange(Link& link, const std::function<QByteArray(std::uint8_t)>& frameFor, int waitMs,
                      std::initializer_list<int> byteArgs) {
    link.clearTexts();
    if (!link.port().isOpen())
        return {};
    if (!bytesInRange(link, byteArgs))
        return {};
    const auto station = link.stationByte();
    if (!station)
        return {};
    link.prepareInput();
    if (!link.send(frameFor(*station)))
        return {};
    link.WaitMs(waitMs);
    return ShowHex(link.takeReply());
}
} // namespace

void ModbusSetReg(Link& link, int StartaddressH, int StartAddL, int valueH, int valueL) {
    const QString reply = writeExchange(link,
                                        [&](std::uint8_t station) {
                                            return writeRegisterFrame(
                                                station, std::uint8_t(StartaddressH), std::uint8_t(StartAddL),
                                                std::uint8_t(valueH), std::uint8_t(valueL));
                                        },
                                        500, {StartaddressH, StartAddL, valueH, valueL});
    link.model().setText("txtState", reply);
}

void ModbusSetCoil(Link& link, int StartaddressH, int StartAddL, int value) {
    const QString reply = writeExchange(link,
                                        [&](std::uint8_t station) {
                                            return writeCoilFrame(station, std::uint8_t(StartaddressH),
                                                                  std::uint8_t(StartAddL), value == 1);
                                        },
                                        300, {StartaddressH, StartAddL});
    link.model().setText("txtState", reply);
}

QString ModbusSetRegs(Link& link, int startRegister, int regCount, const QByteArray& dataBytes) {
    if (startRegister < 0 || startRegister > 0xFFFF || regCount < 1 || regCount > 123 ||
        dataBytes.size() != 2 * regCount) {
        link.clearTexts();
        link.model().note(QStringLiteral("多寄存器写入参数无效，命令未发送"));
        return {};
    }
    return writeExchange(link,
                         [&](std::uint8_t station) {
                             return writeRegistersFrame(station, startRegister, regCount, dataBytes);
                         },
                         200, {});
}

} // namespace kt
