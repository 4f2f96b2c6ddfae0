#include "link/link.h"

#include "link/frames.h"
#include "link/hextext.h"
#include "link/linklog.h"
#include "model/mainmodel.h"
#include "model/numbertext.h"

#include <cmath>

namespace kt {

Q_LOGGING_CATEGORY(lcLink, "kt.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLinkHex, "kt.link.hex", QtWarningMsg)

Link::Link(MainModel& model, SerialPortService& port, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_port(port) {
    connect(&m_port, &SerialPortService::portLost, this, [this](const QString& reason) {
        m_model.note(QStringLiteral("串口已断开（%1）：%2").arg(m_port.deviceName(), reason));
        emit portLost(reason);
    });
}

Link::CommandScope::~CommandScope() {
    if (m_link)
        m_link->m_busy = false;
}

Link::CommandScope Link::beginCommand(const QString& command) {
    if (m_waiter.isShuttingDown())
        return {};
    if (m_busy) {
        qCInfo(lcLink) << "refused while another command runs:" << command;
        m_model.note(QStringLiteral("通讯进行中，“%1”未执行").arg(command));
        return {};
    }
    m_busy = true;
    return CommandScope(this);
}

Link::CommandScope Link::beginTick() {
    if (m_busy || m_waiter.isShuttingDown())
        return {};
    m_busy = true;
    return CommandScope(this);
}

void Link::clearTexts() {
    m_model.requestText.clear();
    m_model.setText("txtState", {});
    m_model.setText("txtCommand", {});
}

std::optional<std::uint8_t> Link::stationByte() {
    const QString text = m_model.text("txtStationID");
    const auto v = parseNumber(text);
    if (!v || *v != std::floor(*v) || *v < 1 || *v > 250) {
        m_model.note(QStringLiteral("设备地址“%1”无效：应为1到250的整数，命令未发送").arg(text));
        return std::nullopt;
    }
    return std::uint8_t(*v);
}

void Link::prepareInput() {
    m_model.bringToFront(Indicator::Yellow);
    m_port.discardInput();
}

bool Link::send(const QByteArray& frame) {
    if (!m_busy) {
        qCCritical(lcLink) << "send outside a command scope refused";
        return false;
    }
    if (m_waiter.isShuttingDown())
        return false;
    qCDebug(lcLinkHex).noquote() << "TX" << ShowHex(frame);
    const bool written = m_port.write(frame);
    if (!written)
        qCWarning(lcLink) << "the port refused the frame";
    m_model.requestText += requestTextOf(frame);
    m_model.setText("txtCommand", m_model.requestText);
    return written;
}

QByteArray Link::takeReply() {
    const QByteArray reply = m_port.readAll();
    qCDebug(lcLinkHex).noquote() << "RX" << ShowHex(reply);
    return reply;
}

std::optional<QByteArray> Link::exchange(const Request& request,
                                         const std::function<void(const QByteArray&)>& decode) {
    if (!m_port.isOpen())
        return std::nullopt;
    const auto station = stationByte();
    if (!station)
        return std::nullopt;
    prepareInput();
    const QByteArray frame =
        readFrame(*station, request.function, request.b2, request.b3, request.b4, request.b5);
    if (request.setsReplyLength) {
        m_model.replyLength = qint16(2 * request.b5 + 5);
        m_port.setReceiveThreshold(m_model.replyLength);
    }
    if (!send(frame))
        return std::nullopt;
    WaitMs(request.waitMs);
    const QByteArray reply = takeReply();
    if (decode)
        decode(reply);
    m_model.setText("txtState", ShowHex(reply));
    return reply;
}

} // namespace kt
