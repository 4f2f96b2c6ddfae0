#pragma once

#include <QString>
#include <QStringList>

namespace kt {

// The serial line and the recorder a session talks to: the port, its speed, the station and the channels'
// types, as the program folder's comm.set, ModSet.set and ports.set and any options over them give them.
struct Connection {
    QString programDir;
    int portNumber = 0; // COMn; 0 when the port was named by its device path
    QString device;     // the device path that is opened
    qint32 baud = 9600;
    int station = 2;
    double sensor1Type = -1; // measurement type codes of the live channels; -1: none configured
    qint16 sensor2Type = -1;
    QStringList warnings; // settings files missing, unreadable or garbled, in the operator's words

    // "COM1 (/dev/ttyUSB0)", or the device path alone.
    QString portLabel() const;
};

} // namespace kt
