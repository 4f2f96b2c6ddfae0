/*
 * Keeps a port in memory whose accepted writes are recorded, then passed to the peer if one is
 * set, else answered by the oldest queued reply.
 */
#include "tests/support/fakeserialport.h"

#include <QTimer>

namespace kt {

bool FakeSerialPort::open(QString* reason) {
    if (!m_openable) {
        if (reason)
            *reason = m_failReason;
        return false;
    }
    m_open = true;
    return true;
}

bool FakeSerialPort::write(const QByteArray& bytes) {
    if (!m_open)
        return false;
    m_written.append(bytes);
    if (m_peer) {
        m_peer(bytes);
    } else if (!m_replies.isEmpty()) {
        const QByteArray reply = m_replies.takeFirst();
        QTimer::singleShot(0, this, [this, reply] {
            // A port closed before the timer fires loses this reply, already taken off the queue.
            if (m_open)
                deliver(reply);
        });
    }
    return true;
}

void FakeSerialPort::loseDevice(const QString& reason) {
    m_open = false;
    emit portLost(reason);
}

} // namespace kt
