#pragma once

#include <QString>

namespace kt {

// What this computer says about a serial device that would not open.
struct PortAccessFacts {
    bool deviceExists = false;
    bool accessDenied = false;        // the device exists and this user may not read and write it
    QString userName;                 // "anna"
    QString deviceGroup;              // the device's group, normally "dialout"
    bool inGroupNow = false;          // the running program has the group's rights
    bool inGroupConfigured = false;   // the group lists the user (takes effect at the next login)
    bool modemManagerRunning = false; // ModemManager probes and may hold new adapters
};

// Looks at the device file, the user's groups and the running processes.
PortAccessFacts probePortAccess(const QString& device);

// The lines to add to the port-open failure message (empty when there is nothing to add): whether the user
// is in the device's group when it may not be opened, and, for a device that exists, that ModemManager may
// hold new adapters when it runs.
QString portOpenAdvice(const PortAccessFacts& facts);

} // namespace kt
