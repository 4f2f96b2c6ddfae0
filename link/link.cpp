/*
 * Carries one request at a time over the port, from the opening checks to the decoded reply. A
 * routine takes a scope from beginCommand() or beginTick(), which holds m_busy until the scope is
 * destroyed, and calls exchange() as often as it needs in between. Waits let events run, so signal
 * handlers can enter this object in the middle of an exchange, and m_busy is what turns a second
 * routine away. The time of the last reply byte outlives each exchange, because the next one
 * measures its silence from it.
 */
#include "link/link.h"

#include "link/hextext.h"
#include "link/linetime.h"
#include "link/linklog.h"
#include "link/networkline.h"
#include "link/registermap.h"

#include <QScopeGuard>

#include <algorithm>

namespace kt {

Q_LOGGING_CATEGORY(lcLink, "kt.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLinkHex, "kt.link.hex", QtWarningMsg)

Link::Link(SerialPortService& port, QObject* parent)
    : QObject(parent)
    , m_port(port) {
    // Stamps the bytes when they arrive, not when they are read, so that a late read does not
    // lengthen the next silence. The flag stops takeReply() from overwriting this time.
    connect(&m_port, &SerialPortService::bytesArrived, this, [this] {
        m_lastReplyByteUs = m_waiter.nowUs();
        m_arrivalTold = true;
    });
    connect(&m_port, &SerialPortService::portLost, this, [this](const QString& reason) {
        // A gateway is named as one: its connection is what was lost, not a serial port.
        const QString device = m_port.deviceName();
        emit noted(NetworkAddress::parse(device) ? tr("与网关的连接已断开（%1）：%2").arg(device, reason)
                                                 : tr("串口已断开（%1）：%2").arg(device, reason));
        emit portLost(reason);
    });
}

// A scope that was moved from holds null and releases nothing, so the link is freed once, by the
// scope that ended up with it. The scope keeps a plain pointer, so the link must outlive it.
Link::CommandScope::~CommandScope() {
    if (m_link) {
        m_link->m_busy = false;
        m_link->m_command.clear();
    }
}

Link::CommandScope Link::beginCommand(const QString& command) {
    if (m_waiter.isShuttingDown())
        return {};
    if (m_busy) {
        qCInfo(lcLink) << "refused while another command runs:" << command;
        emit noted(tr("通讯进行中，“%1”未执行").arg(command));
        return {};
    }
    m_busy = true;
    m_command = command;
    m_portClosedTold = false;
    // Emitted after m_busy is set: a directly connected slot that tries to start another command
    // is refused.
    emit commandStarted(command);
    return CommandScope(this);
}

Link::CommandScope Link::beginTick() {
    if (m_busy || m_waiter.isShuttingDown())
        return {};
    m_busy = true;
    m_command.clear();
    return CommandScope(this);
}

bool Link::requirePort() {
    if (m_port.isOpen())
        return true;
    if (!m_command.isEmpty() && !m_portClosedTold) {
        m_portClosedTold = true;
        emit noted(tr("串口未打开，“%1”未发送请求").arg(m_command));
    }
    return false;
}

void Link::refuse(Exchange::Purpose purpose, const QString& reason) {
    emit exchangeBegun(purpose);
    emit noted(reason);
}

bool Link::send(const QByteArray& frame) {
    // Checks that some scope is held, not that the caller holds it.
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
    emit frameSent(frame);
    return written;
}

QByteArray Link::takeReply() {
    QByteArray bytes = m_port.readAll();
    if (!bytes.isEmpty() && !m_arrivalTold)
        m_lastReplyByteUs = m_waiter.nowUs(); // a port that does not tell: they came by now
    return bytes;
}

bool Link::keepSilence() {
    // A reply's tail that came after its exchange ended is the last byte on the line.
    if (m_port.bytesWaiting() > 0)
        m_lastReplyByteUs = m_waiter.nowUs();
    // Before the first reply there is nothing to count from, so the request may go at once.
    // Otherwise, at 9600 baud, 35 bits take 3645.8 us, so 3646 us must have passed since the last
    // byte.
    if (!m_lastReplyByteUs)
        return !m_waiter.isShuttingDown();
    return m_waiter.quietUs(silentIntervalUs(baudOfSettings(m_port.settings())), *m_lastReplyByteUs);
}

bool Link::waitForReply(const Exchange& exchange, std::uint8_t station, QByteArray* early) {
    if (!exchange.endsWhenComplete)
        return WaitMs(exchange.waitMs);
    // Polled in small steps of the same waiter, so that the time-out is the fixed wait of the request.
    // The time-out runs on the waiter's clock, not on a count of polls: each poll may take longer than its
    // step.
    // Bytes coming in end a step at once.
    constexpr std::int64_t kPollMs = 2;
    // Lives for this wait only; without the guard below each exchange would leave one more
    // connection behind.
    const QMetaObject::Connection arrivals =
        connect(&m_port, &SerialPortService::bytesArrived, this, [this] { m_waiter.wake(); });
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(arrivals); });
    const std::int64_t start = m_waiter.nowMs();
    // With waitMs 500 and 499 ms gone, left is 1 and the nap is cut to 1 ms, so the last step does
    // not overrun the time-out.
    for (std::int64_t left = exchange.waitMs; left > 0; left = exchange.waitMs - (m_waiter.nowMs() - start)) {
        if (!m_waiter.napMs(std::int32_t(std::min(kPollMs, left))))
            return false;
        *early += takeReply();
        const ReplyStatus status = replyStatusOf(exchange.request, station, *early);
        if (status == ReplyStatus::Complete || status == ReplyStatus::Exception)
            return true;
    }
    // A time-out also returns true: only a cut-short wait is an interruption, and the exchange
    // goes on to judge whatever came.
    return true;
}

Link::Result Link::exchange(const Exchange& exchange, const std::function<void(const QByteArray&)>& decode) {
    using Outcome = Result::Outcome;
    emit exchangeBegun(exchange.purpose);
    if (!requirePort())
        return Result(Outcome::PortClosed);
    if (!exchange.refusal.isEmpty()) {
        emit noted(exchange.refusal);
        return Result(Outcome::Refused);
    }
    if (exchange.station.invalidText) {
        emit stationRefused(*exchange.station.invalidText);
        return Result(Outcome::Refused);
    }
    if (!exchange.station.byte) {
        qCCritical(lcLink) << "an exchange without a station refused";
        return Result(Outcome::Refused);
    }
    const std::uint8_t station = *exchange.station.byte;
    emit requestStarted();
    // Comes before the discard, because keepSilence() must still see a late tail waiting in the
    // port to count it as the last byte.
    if (!keepSilence())
        return Result(Outcome::NotSent);
    m_port.discardInput();
    // Cleared after the discard, which may itself announce old bytes, as
    // NetworkLine::discardInput() can.
    m_arrivalTold = false;
    if (exchange.setsReplyLength)
        m_port.setReceiveThreshold(readReplyLength(exchange.request.count));
    if (!send(exchange.request.frame(station)))
        return Result(Outcome::NotSent);
    // The frame is out from here on, so a return during either wait reports Interrupted, for which
    // sent() is true.
    Result result(Outcome::Interrupted);
    if (!waitForReply(exchange, station, &result.reply))
        return result;
    if (exchange.betweenWaits)
        exchange.betweenWaits();
    if (exchange.secondWaitMs > 0 && !WaitMs(exchange.secondWaitMs))
        return result;
    // Appends, since a polled wait has already moved the first bytes into the reply.
    result.reply += takeReply();
    // One line per exchange with all that came, however many reads of the wait it took.
    qCDebug(lcLinkHex).noquote() << "RX" << ShowHex(result.reply);
    result.outcome = Outcome::Replied;
    result.status = replyStatusOf(exchange.request, station, result.reply);
    if (!exchange.probes || result.status != ReplyStatus::Missing)
        emit replied(station, exchange.request.function, result.status);
    // Runs whatever the status is, so the decoder has to cope with an empty, short or exception
    // reply.
    if (decode)
        decode(result.reply);
    emit frameReceived(result.reply, result.status, exchange.purpose);
    return result;
}

} // namespace kt
