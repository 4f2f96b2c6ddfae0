#pragma once

#include "cli/arguments.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kt {

// The serial line and the recorder the tool talks to: the command line's options over the program folder's
// comm.set, ModSet.set and ports.set, as the window's load step reads them.
struct Connection {
    QString programDir;
    int portNumber = 0; // COMn; 0 when --port named a device path
    QString device;     // the device path that is opened
    qint32 baud = 9600;
    int station = 2;
    double sensor1Type = -1; // measurement type codes of the live channels; -1: none configured
    qint16 sensor2Type = -1;
    QStringList warnings; // settings files missing, unreadable or garbled, in the operator's words

    // "COM1 (/dev/ttyUSB0)", or the device path alone.
    QString portLabel() const;
};

// The settings files are those of programDir (the folder --dir chose). Nothing, with *usageError set, when no
// port is given and comm.set names none, or --port is neither a device path nor COMn.
std::optional<Connection> resolveConnection(const CliArguments& arguments, const QString& programDir,
                                            QString* usageError);

} // namespace kt
