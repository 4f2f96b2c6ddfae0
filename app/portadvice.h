#pragma once

#include <QString>

namespace kt {

// What this computer says about a serial device that would not open.
struct PortAccessFacts {
    bool deviceExists = false;
    bool accessDenied = false;        // the device exists and this user may not read and write it
    QString userName;                 // "anna"
    QString device;                   // "/dev/ttyS0"
    QString deviceOwner;              // the device's owner, "root"
    QString deviceGroup;              // the device's group, normally "dialout"
    unsigned deviceMode = 0;          // the permission bits, 0660
    bool inGroupNow = false;          // the running program has the group's rights
    bool inGroupConfigured = false;   // the group lists the user (takes effect at the next login)
    bool modemManagerRunning = false; // ModemManager probes and may hold new adapters
};

// Looks at the device file, the user's groups and the running processes.
PortAccessFacts probePortAccess(const QString& device);

// The lines to add to the port-open failure message (empty when there is nothing to add). A device the user
// may not open: when its group is a serial-port group (dialout, uucp, tty) that may read and write it,
// whether the user is in that group; otherwise its owner, group and mode, and that an administrator must
// grant access. For a device that exists, that ModemManager may hold new adapters when it runs.
QString portOpenAdvice(const PortAccessFacts& facts);

} // namespace kt
