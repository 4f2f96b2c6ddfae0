#pragma once

#include "sim/fault.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kt {

// The simulator's command line:
//   kt3650-sim --link PATH [--station N] [--records N] [--interval S] [--time "yyyy-MM-dd hh:mm:ss"]
//              [--fault FAULT] [--baud B] [--request-time on|off]
// --request-time on: a reply waits for the request's own line time as well, so that an exchange takes on
// the pty what it takes on a line at that speed.
struct SimOptions {
    QString link;
    int station = 2;
    int records = 0;
    int interval = 0; // seconds; 0: no automatic records
    std::optional<QDateTime> time;
    Fault fault;
    int baud = 9600;
    bool pacesRequests = false;

    // arguments without the program name. On failure *why holds the reason.
    static std::optional<SimOptions> parse(const QStringList& arguments, QString* why);
    static QString usage();
};

} // namespace kt
