#include "link/link.h"

#include "link/crc16.h"
#include "link/hextext.h"
#include "link/linklog.h"
#include "link/registermap.h"
#include "model/mainmodel.h"
#include "model/numbertext.h"

#include <algorithm>

#include <cmath>
#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Link)
};
} // namespace

Q_LOGGING_CATEGORY(lcLink, "kt.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLinkHex, "kt.link.hex", QtWarningMsg)

Link::Link(MainModel& model, SerialPortService& port, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_port(port) {
    connect(&m_port, &SerialPortService::portLost, this, [this](const QString& reason) {
        m_model.note(Texts::tr("串口已断开（%1）：%2").arg(m_port.deviceName(), reason));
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
        m_model.note(Texts::tr("通讯进行中，“%1”未执行").arg(command));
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
        m_model.note(Texts::tr("设备地址“%1”无效：应为1到250的整数，命令未发送").arg(text));
        return std::nullopt;
    }
    return std::uint8_t(*v);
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
    QByteArray reply = m_port.readAll();
    qCDebug(lcLinkHex).noquote() << "RX" << ShowHex(reply);
    return reply;
}

bool Link::waitForReply(const Exchange& exchange, std::uint8_t station, QByteArray* early) {
    if (!exchange.endsWhenComplete)
        return WaitMs(exchange.waitMs);
    // Polled in small steps of the same waiter, so that the time-out is the fixed wait of the request.
    // The time-out runs on the waiter's clock, not on a count of polls: each poll may take longer than its
    // step.
    constexpr std::int64_t kPollMs = 2;
    const std::int64_t start = m_waiter.nowMs();
    for (std::int64_t left = exchange.waitMs; left > 0; left = exchange.waitMs - (m_waiter.nowMs() - start)) {
        if (!WaitMs(std::int32_t(std::min(kPollMs, left))))
            return false;
        *early += takeReply();
        const ReplyStatus status = replyStatusOf(exchange.request, station, *early);
        if (status == ReplyStatus::Complete || status == ReplyStatus::Exception)
            return true;
    }
    return true;
}

Link::Result Link::exchange(const Exchange& exchange, const std::function<void(const QByteArray&)>& decode) {
    using Outcome = Result::Outcome;
    if (exchange.clears == Exchange::Clears::AllTexts) {
        clearTexts();
    } else if (exchange.clears == Exchange::Clears::RequestText) {
        m_model.requestText.clear();
        m_model.setText("txtCommand", {});
    }
    if (!m_port.isOpen())
        return Result(Outcome::PortClosed);
    if (!exchange.refusal.isEmpty()) {
        m_model.note(exchange.refusal);
        return Result(Outcome::Refused);
    }
    const auto station = exchange.station ? exchange.station : stationByte();
    if (!station)
        return Result(Outcome::Refused);
    m_model.bringToFront(Indicator::Yellow);
    m_port.discardInput();
    if (exchange.setsReplyLength) {
        m_model.replyLength = qint16(readReplyLength(exchange.request.count));
        m_port.setReceiveThreshold(m_model.replyLength);
    }
    if (!send(exchange.request.frame(*station)))
        return Result(Outcome::NotSent);
    Result result(Outcome::Interrupted);
    if (!waitForReply(exchange, *station, &result.reply))
        return result;
    if (exchange.betweenWaits)
        exchange.betweenWaits();
    if (exchange.secondWaitMs > 0 && !WaitMs(exchange.secondWaitMs))
        return result;
    result.reply += takeReply();
    result.outcome = Outcome::Replied;
    result.status = replyStatusOf(exchange.request, *station, result.reply);
    emit replied(*station, exchange.request.function, result.status);
    if (decode)
        decode(result.reply);
    if (exchange.shows == Exchange::Shows::Reply || hasValidCrc(result.reply))
        m_model.setText("txtState", ShowHex(result.reply));
    if (exchange.pauseMs > 0)
        WaitMs(exchange.pauseMs);
    return result;
}

} // namespace kt
