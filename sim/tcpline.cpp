/*
 * Carries Modbus requests from TCP clients to a handler and writes its reply parts back after the
 * time they would take on a serial line. Every accepted socket owns a ClientState, which holds
 * unfinished input and the timers and goes away with the socket. Input splits by framing: RTU
 * bytes go through the framer and a silence timer, Modbus TCP bytes through a buffer that is cut
 * into requests. Both ways meet in reply(), which starts one timer per RTU part but queues Modbus
 * TCP pieces for sendDue().
 */
#include "sim/tcpline.h"

#include "sim/mbap.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpSocket>

#include <algorithm>

namespace kt {

Q_DECLARE_LOGGING_CATEGORY(lcSim)

// What a connection keeps between its reads; a child of its socket.
struct TcpLine::ClientState : QObject {
    using QObject::QObject;
    RequestFramer framer;
    QByteArray mbapBuffer;
    QTimer silence;
    // Modbus TCP pieces not yet sent, in stream order, each with when it goes out on clock (started with
    // the connection); `sender` runs when the first is due.
    struct Piece {
        qint64 atMs;
        QByteArray bytes;
    };
    QList<Piece> pending;
    QElapsedTimer clock;
    QTimer sender;
};

// Connects the signal only; no port is open until listen() succeeds.
TcpLine::TcpLine(Framing framing, int baud, Handler handler, QObject* parent)
    : QObject(parent)
    , m_framing(framing)
    , m_baud(baud)
    , m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, &TcpLine::accept);
}

bool TcpLine::listen(quint16 port, QString* why) {
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (why)
        *why = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(m_server.errorString());
    return false;
}

QString TcpLine::address() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_framing == Framing::Rtu ? QStringLiteral("tcp") : QStringLiteral("modbus-tcp"))
        .arg(m_server.serverPort());
}

int TcpLine::dropConnections() {
    const QList<QTcpSocket*> sockets = m_server.findChildren<QTcpSocket*>();
    for (QTcpSocket* socket : sockets) {
        // abort() drops unsent data and closes at once, without waiting for the client.
        socket->abort();
        socket->deleteLater();
    }
    return int(sockets.size());
}

int TcpLine::lineTimeMs(qsizetype bytes) const {
    // Ten bits a byte, in milliseconds, rounded up: 8 bytes at 9600 baud give 80,000 / 9600 = 8.3,
    // so 9 ms.
    return int((bytes * 10'000 + m_baud - 1) / m_baud);
}

void TcpLine::accept() {
    // One newConnection signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        qCInfo(lcSim) << "connection from" << socket->peerAddress().toString() << socket->peerPort();
        auto* state = new ClientState(socket);
        state->clock.start();
        state->sender.setSingleShot(true);
        state->sender.setTimerType(Qt::PreciseTimer);
        connect(&state->sender, &QTimer::timeout, socket, [socket, state] { sendDue(socket, state); });
        state->silence.setSingleShot(true);
        // Three and a half characters of ten bits, rounded up but at least 2 ms: 4 ms at 9600
        // baud, 2 ms at 115200.
        state->silence.setInterval(std::max(2, int((35'000 + m_baud - 1) / m_baud)));
        connect(&state->silence, &QTimer::timeout, socket, [this, socket, state] {
            if (state->framer.hasPartial())
                reply(socket, state, state->framer.silence(), std::nullopt);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, state] { readClient(socket, state); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TcpLine::readClient(QTcpSocket* socket, ClientState* state) {
    const QByteArray bytes = socket->readAll();
    if (m_framing == Framing::Rtu) {
        // Each read restarts the timer, so the silence counts from the last bytes that came in.
        state->silence.start();
        for (const QByteArray& frame : state->framer.feed(bytes))
            reply(socket, state, frame, std::nullopt);
        return;
    }
    state->mbapBuffer += bytes;
    bool garbled = false;
    while (const auto request = takeMbapRequest(state->mbapBuffer, &garbled))
        reply(socket, state, request->rtuFrame, request->transaction);
    if (garbled)
        qCWarning(lcSim) << "dropped a garbled Modbus TCP header";
}

void TcpLine::reply(QTcpSocket* socket, ClientState* state, const QByteArray& request,
                    std::optional<std::uint16_t> transaction) {
    const auto parts = m_handler(request);
    if (!parts)
        return;
    if (!transaction) {
        for (const ReplyPart& part : *parts) {
            // With the socket as context, a part still waiting is dropped when the socket is
            // deleted.
            QTimer::singleShot(part.delayMs + lineTimeMs(part.bytes.size()), socket,
                               [socket, bytes = part.bytes] { socket->write(bytes); });
        }
        return;
    }
    QByteArray whole;
    for (const ReplyPart& part : *parts)
        whole += part.bytes;
    const auto frame = mbapReply(*transaction, whole);
    if (!frame)
        return;
    // The RTU reply's first byte, the unit id, is the MBAP header's last: a piece ending at RTU byte n ends
    // at frame byte 6 + n, the last piece at the frame's end (the CRC has no place in it).
    constexpr qsizetype kBeforeUnitId = 6;
    qsizetype rtuEnd = 0;
    qsizetype sent = 0;
    for (qsizetype i = 0; i < parts->size(); ++i) {
        const ReplyPart& part = parts->at(i);
        rtuEnd += part.bytes.size();
        const qsizetype end =
            i + 1 == parts->size() ? frame->size() : std::min(frame->size(), kBeforeUnitId + rtuEnd);
        // Nothing is left to send when the last part holds just the CRC. A 9-byte reply in parts
        // of 7 and 2 makes a 13-byte frame: the first piece ends at 6 + 7 = 13, so the second adds
        // no bytes.
        if (end <= sent)
            continue;
        qint64 at = state->clock.elapsed() + part.delayMs + lineTimeMs(rtuEnd);
        // A piece never gets an earlier time than the one queued before it, so the queue stays
        // sorted and sendDue() need look at its head alone.
        if (!state->pending.isEmpty())
            at = std::max(at, state->pending.last().atMs);
        state->pending.append({at, frame->mid(sent, end - sent)});
        sent = end;
    }
    // A running sender is already set for an earlier piece and will reach the new ones in turn.
    if (!state->sender.isActive())
        sendDue(socket, state);
}

void TcpLine::sendDue(QTcpSocket* socket, ClientState* state) {
    while (!state->pending.isEmpty() && state->pending.first().atMs <= state->clock.elapsed())
        socket->write(state->pending.takeFirst().bytes);
    socket->flush();
    if (!state->pending.isEmpty())
        state->sender.start(int(std::max<qint64>(0, state->pending.first().atMs - state->clock.elapsed())));
}

} // namespace kt
