#pragma once

#include "sim/fault.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kt {

// The simulator's command line:
//   kt3650-sim [--link PATH] [--tcp PORT] [--modbus-tcp PORT] [--station N[,N...]] [--records N]
//              [--interval S] [--time "yyyy-MM-dd hh:mm:ss"] [--fault FAULT] [--baud B]
//              [--request-time on|off]
// Several stations share the line, each a recorder of its own started with the same options. --tcp and
// --modbus-tcp serve the line on a loopback TCP port as a gateway would (0: a port the system picks); at
// least one of --link, --tcp and --modbus-tcp is needed.
// --request-time on: a reply waits for the request's own line time as well, so that an exchange takes on
// the pty what it takes on a line at that speed.
struct SimOptions {
    QString link;
    std::optional<quint16> tcpPort;
    std::optional<quint16> modbusTcpPort;
    int station = 2;        // the first (lowest) of stations
    QList<int> stations{2}; // ascending
    int records = 0;
    int interval = 0; // seconds; 0: no automatic records
    std::optional<QDateTime> time;
    Fault fault;
    int baud = 9600;
    bool pacesRequests = false;

    // arguments without the program name. On failure *why holds the reason.
    static std::optional<SimOptions> parse(const QStringList& arguments, QString* why);
    static QString usage();
    // The usage and what each option does, for --help.
    static QString help();
    static bool asksForHelp(const QStringList& arguments);
};

} // namespace kt
