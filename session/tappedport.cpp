/*
 * Passes serial traffic through while recording it. A write opens a new exchange; later reads and
 * the link's verdict go to the newest one, so a reply must be read and judged before the next
 * request is written.
 */
#include "session/tappedport.h"

#include "link/hextext.h"

#include <QCoreApplication>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::Kt3650ctl)
};
} // namespace

TappedPort::TappedPort(SerialPortService& port, QObject* parent)
    : SerialPortService(parent)
    , m_port(port) {
    connect(&m_port, &SerialPortService::portLost, this, &SerialPortService::portLost);
    connect(&m_port, &SerialPortService::bytesArrived, this, &SerialPortService::bytesArrived);
}

bool TappedPort::write(const QByteArray& bytes) {
    // Recorded before the write, so a request that fails to go out still counts as an exchange.
    m_exchanges.append({bytes, {}, std::nullopt, QDateTime::currentDateTime(), {}});
    return m_port.write(bytes);
}

QByteArray TappedPort::readAll() {
    QByteArray bytes = m_port.readAll();
    if (!m_exchanges.isEmpty()) {
        m_exchanges.last().reply += bytes;
        // Moves with each read, even an empty one. A wait of 1260 ms is then shown as 1300.
        m_exchanges.last().takenAt = QDateTime::currentDateTime();
    }
    return bytes;
}

void TappedPort::judgeLast(ReplyStatus status) {
    if (!m_exchanges.isEmpty())
        m_exchanges.last().status = status;
}

QString Exchange::problem() const {
    if (!status)
        return Texts::tr("等待被中断");
    switch (*status) {
    case ReplyStatus::Complete:
        return {};
    case ReplyStatus::Exception:
        // The code is the third byte, so this status relies on a reply of at least three bytes.
        return Texts::tr("异常回复，异常码 %1").arg(FormatHex(std::uint8_t(reply.at(2))));
    case ReplyStatus::Missing:
        return Texts::tr("无回复");
    case ReplyStatus::Short:
        return Texts::tr("回复不完整（%1 字节）").arg(reply.size());
    case ReplyStatus::BadCrc:
        return Texts::tr("CRC 错误");
    case ReplyStatus::Unexpected:
        return Texts::tr("回复与请求不符（%1 字节）").arg(reply.size());
    }
    return {};
}

} // namespace kt
