#pragma once

#include "sim/fault.h"
#include "sim/requestframer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <optional>

class QTcpSocket;

namespace kt {

// The line behind a serial-to-Ethernet gateway, served on a TCP port of the loopback interface. With RTU
// framing the gateway passes the bytes as they are (a transparent serial server); with MBAP it speaks
// Modbus TCP and turns each request into an RTU frame for the line and each reply back. Either way a reply
// reaches the client after its line time at the baud rate, as it would behind a real gateway. A Modbus TCP
// reply goes out in the pieces a line fault makes of it (a late tail comes late), and the stream keeps
// its order: nothing of a later reply goes before the end of an earlier one.
class TcpLine : public QObject {
    Q_OBJECT
public:
    enum class Framing { Rtu, Mbap };
    // Takes one RTU request; the reply's parts, or nothing when no recorder took it.
    using Handler = std::function<std::optional<QList<ReplyPart>>(const QByteArray& request)>;

    TcpLine(Framing framing, int baud, Handler handler, QObject* parent = nullptr);

    // Listens on 127.0.0.1 at the port (0: one the system picks).
    bool listen(quint16 port, QString* why);
    // "tcp://127.0.0.1:4001" or "modbus-tcp://127.0.0.1:502".
    QString address() const;
    // Closes every connection at once, as a gateway does when its network goes down.
    int dropConnections();

private:
    void accept();
    struct ClientState;
    void readClient(QTcpSocket* socket, ClientState* state);
    void reply(QTcpSocket* socket, ClientState* state, const QByteArray& request,
               std::optional<std::uint16_t> transaction);
    // Writes the Modbus TCP pieces that are due, in order, and sets the sender for the next.
    static void sendDue(QTcpSocket* socket, ClientState* state);
    int lineTimeMs(qsizetype bytes) const;

    Framing m_framing;
    int m_baud;
    Handler m_handler;
    QTcpServer m_server;
};

} // namespace kt
