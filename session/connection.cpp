/*
 * Names the port for messages, with its COM number when it has one.
 */
#include "session/connection.h"

namespace kt {

QString Connection::portLabel() const {
    if (portNumber <= 0)
        return device;
    return QStringLiteral("COM%1 (%2)").arg(portNumber).arg(device);
}

} // namespace kt
