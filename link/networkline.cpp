/*
 * Carries RTU frames over a TCP socket and hides from the caller which framing the gateway speaks.
 * write() sends the frame as it is or wraps it in an MBAP header, and receive() turns what the
 * socket delivers back into RTU bytes in m_received, which readAll() hands over. With MBAP, m_mbap
 * keeps an unfinished frame between reads, and m_awaited holds the transaction id of the last
 * request, by which late replies are told apart. m_closing silences onError() while this class
 * itself connects or disconnects.
 */
#include "link/networkline.h"

#include "link/crc16.h"
#include "link/linklog.h"

#include <QRegularExpression>

namespace kt {

std::optional<NetworkAddress> NetworkAddress::parse(const QString& text) {
    // The host is a name, an IPv4 address or an IPv6 address in brackets.
    static const QRegularExpression pattern(
        QStringLiteral("^(tcp|modbus-tcp)://(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+):([0-9]{1,5})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int port = match.captured(3).toInt();
    // The pattern admits five digits, so 99999 gets this far and is turned down here.
    if (port < 1 || port > 65535)
        return std::nullopt;
    NetworkAddress address;
    address.framing = match.captured(1) == u"tcp" ? Framing::Rtu : Framing::Mbap;
    address.host = match.captured(2);
    // The socket takes an IPv6 host without brackets; text() puts them back when it sees a colon,
    // so its output parses again.
    if (address.host.startsWith(u'['))
        address.host = address.host.mid(1, address.host.size() - 2);
    address.port = quint16(port);
    return address;
}

QString NetworkAddress::text() const {
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1://%2:%3")
        .arg(framing == Framing::Rtu ? QStringLiteral("tcp") : QStringLiteral("modbus-tcp"), shownHost,
             QString::number(port));
}

NetworkLine::NetworkLine(NetworkAddress address, QObject* parent)
    : QObject(parent)
    , m_address(std::move(address)) {
    connect(&m_socket, &QTcpSocket::readyRead, this, &NetworkLine::receive);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &NetworkLine::onError);
}

bool NetworkLine::connectToGateway(int timeoutMs, QString* reason) {
    if (isConnected())
        return true;
    // Drops all remains of an earlier connection: half a frame left in m_mbap would be read as the
    // start of the new stream. The transaction counter runs on.
    m_socket.abort();
    m_received.clear();
    m_mbap.clear();
    m_awaited.reset();
    m_closing = true; // a failed attempt is reported by the return value, not as a lost connection
    m_socket.connectToHost(m_address.host, m_address.port);
    const bool connected = m_socket.waitForConnected(timeoutMs);
    m_closing = false;
    if (!connected) {
        const QString why = m_socket.error() == QAbstractSocket::SocketTimeoutError
                                ? tr("%1 秒内未能连接").arg(timeoutMs / 1000.0)
                                : m_socket.errorString();
        qCInfo(lcLink) << "cannot connect to" << m_address.text() << why;
        if (reason)
            *reason = why;
        m_socket.abort();
        return false;
    }
    // Sends small frames at once instead of letting TCP gather them.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    qCInfo(lcLink) << "connected to" << m_address.text();
    return true;
}

void NetworkLine::disconnectFromGateway() {
    m_closing = true;
    m_socket.abort();
    m_closing = false;
    m_received.clear();
    m_mbap.clear();
}

bool NetworkLine::write(const QByteArray& rtuFrame) {
    if (!isConnected())
        return false;
    QByteArray bytes = rtuFrame;
    if (m_address.framing == NetworkAddress::Framing::Mbap) {
        // Station, function and the two CRC bytes are the least a frame can have.
        if (rtuFrame.size() < 4)
            return false;
        // The counter is 16 bits wide and wraps from 65535 to 0; the header and m_awaited get the
        // same value.
        m_awaited = ++m_transaction;
        bytes = mbapRequest(m_transaction, rtuFrame);
    }
    if (m_socket.write(bytes) != bytes.size())
        return false;
    m_socket.flush();
    return true;
}

QByteArray NetworkLine::readAll() {
    // Fetches what the socket already holds, even if readyRead has not been handled yet.
    receive();
    return std::exchange(m_received, {});
}

void NetworkLine::discardInput() {
    receive();
    m_received.clear();
    // A Modbus TCP stream is framed by its headers' lengths, not by silence: the start of a reply whose tail
    // is still on its way stays, so that the tail completes it (and its transaction id drops it) instead of
    // being read as a header.
}

void NetworkLine::receive() {
    const QByteArray bytes = m_socket.readAll();
    if (bytes.isEmpty())
        return;
    const qsizetype before = m_received.size();
    if (m_address.framing == NetworkAddress::Framing::Rtu) {
        m_received += bytes;
    } else {
        m_mbap += bytes;
        if (!takeMbapReplies(m_mbap, m_awaited, &m_received))
            qCWarning(lcLink) << m_address.text() << "sent bytes that are not Modbus TCP; dropped";
    }
    // Half an MBAP frame or a dropped reply adds nothing to m_received, so it does not wake the
    // reader.
    if (m_received.size() > before)
        emit bytesArrived();
}

// An 8-byte read request loses its CRC and leaves a 6-byte body; under transaction 1 the header is
// 00 01 00 00 00 06, and 12 bytes go out. The words are sent high byte first.
QByteArray NetworkLine::mbapRequest(std::uint16_t transaction, const QByteArray& rtuFrame) {
    const QByteArray body = rtuFrame.left(rtuFrame.size() - 2);
    QByteArray frame;
    for (const std::uint16_t word : {transaction, std::uint16_t(0), std::uint16_t(body.size())}) {
        frame.append(char(word >> 8));
        frame.append(char(word & 0xFF));
    }
    return frame + body;
}

bool NetworkLine::takeMbapReplies(QByteArray& buffer, std::optional<std::uint16_t> transaction,
                                  QByteArray* rtu) {
    const auto word = [&buffer](int at) {
        return std::uint16_t(std::uint8_t(buffer[at]) << 8 | std::uint8_t(buffer[at + 1]));
    };
    // Seven bytes are the header with its unit id, enough for the three words read below.
    while (buffer.size() >= 7) {
        const std::uint16_t length = word(4);
        // The length counts the unit id and the PDU: at least an id and a function, at most 254,
        // which is a 256-byte RTU frame without its CRC. After a bad header no later frame
        // boundary can be found, so the whole buffer goes; frames already moved to *rtu stay.
        if (word(2) != 0 || length < 2 || length > 254) {
            buffer.clear();
            return false;
        }
        if (buffer.size() < 6 + length)
            return true;
        // A one-register reply has length 5: 11 bytes leave the buffer and 7, CRC included, reach
        // *rtu. With no transaction awaited, whole frames are dropped.
        if (transaction && word(0) == *transaction) {
            QByteArray frame = buffer.mid(6, length);
            appendCrc(frame);
            *rtu += frame;
        } else {
            qCInfo(lcLink) << "dropped a Modbus TCP reply of transaction" << word(0);
        }
        buffer.remove(0, 6 + length);
    }
    return true;
}

void NetworkLine::onError(QAbstractSocket::SocketError error) {
    if (m_closing)
        return;
    const QString why =
        error == QAbstractSocket::RemoteHostClosedError ? tr("网关关闭了连接") : m_socket.errorString();
    qCWarning(lcLink) << "connection lost:" << m_address.text() << why;
    emit lost(why);
}

} // namespace kt
