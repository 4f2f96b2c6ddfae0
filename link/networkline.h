#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <cstdint>
#include <optional>

namespace kt {

// A recorder behind a serial-to-Ethernet gateway: "tcp://HOST:PORT" passes RTU frames as they are (a
// transparent serial server), "modbus-tcp://HOST:PORT" speaks Modbus TCP (the MBAP header, the station as
// the unit id, no CRC).
struct NetworkAddress {
    enum class Framing { Rtu, Mbap };
    Framing framing = Framing::Rtu;
    QString host;
    quint16 port = 0;

    // Nothing when the text is not such an address (a device path, a port out of range, no host).
    static std::optional<NetworkAddress> parse(const QString& text);
    QString text() const;
};

// The connection to a gateway as the serial port service uses it: RTU frames in and out whatever the
// framing, so that the exchange above it is that of a serial line. With MBAP a request goes out as its
// PDU under a header of its own transaction id, and a reply comes back as the unit id, the PDU and the CRC
// computed here; a reply to an earlier request (a transaction id not the last one) is dropped.
class NetworkLine : public QObject {
    Q_OBJECT
public:
    explicit NetworkLine(NetworkAddress address, QObject* parent = nullptr);

    const NetworkAddress& address() const { return m_address; }
    // Connects, waiting at most timeoutMs; on failure *reason says why.
    [[nodiscard]] bool connectToGateway(int timeoutMs, QString* reason);
    void disconnectFromGateway();
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    [[nodiscard]] bool write(const QByteArray& rtuFrame);
    qint64 bytesWaiting() const { return m_received.size(); }
    QByteArray readAll();
    // Drops the replies received; the part of a Modbus TCP frame not yet whole stays.
    void discardInput();

    // Takes whole MBAP frames off the front of the buffer and appends their RTU form to *rtu. Returns false
    // when the stream cannot be Modbus TCP (the buffer is then dropped).
    static bool takeMbapReplies(QByteArray& buffer, std::optional<std::uint16_t> transaction,
                                QByteArray* rtu);
    // The MBAP frame of an RTU request (its CRC left off).
    static QByteArray mbapRequest(std::uint16_t transaction, const QByteArray& rtuFrame);

signals:
    // The connection ended or failed while it was up.
    void lost(const QString& reason);
    // RTU bytes came in for the reader.
    void bytesArrived();

private:
    void receive();
    void onError(QAbstractSocket::SocketError error);

    NetworkAddress m_address;
    QTcpSocket m_socket;
    QByteArray m_received; // RTU bytes for the reader
    QByteArray m_mbap;     // Modbus TCP bytes not yet a whole frame
    std::uint16_t m_transaction = 0;
    std::optional<std::uint16_t> m_awaited;
    bool m_closing = false;
};

} // namespace kt
