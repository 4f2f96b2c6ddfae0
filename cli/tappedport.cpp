/*
 * Passes writes and reads through to another port and logs them as exchanges, each a write with
 * the reply bytes read after it.
 */
#include "cli/tappedport.h"

namespace kt {

TappedPort::TappedPort(SerialPortService& port, QObject* parent)
    : SerialPortService(parent)
    , m_port(port) {
    connect(&m_port, &SerialPortService::portLost, this, &SerialPortService::portLost);
}

bool TappedPort::write(const QByteArray& bytes) {
    m_exchanges.append({bytes, {}, QDateTime::currentDateTime(), {}});
    return m_port.write(bytes);
}

QByteArray TappedPort::readAll() {
    const QByteArray bytes = m_port.readAll();
    // Bytes read before the first write belong to no exchange and are only returned.
    if (!m_exchanges.isEmpty()) {
        m_exchanges.last().reply += bytes;
        m_exchanges.last().takenAt = QDateTime::currentDateTime();
    }
    return bytes;
}

} // namespace kt
