#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kt {

// kt3650d's command line: --dir DIR (--archive FILE | --archive-set) [--poll 60s] [--download-every 1h]
// [--sync-clock] [--verbose] [--mqtt URL [--mqtt-credentials FILE] [--mqtt-ca FILE] [--mqtt-site NAME]].
// Durations as systemd writes them.
struct ServiceOptions {
    QString programDir;
    QString archiveFile;
    bool archiveSet = false;
    std::int64_t pollMs = 60'000;
    std::int64_t downloadEveryMs = 3'600'000;
    bool syncClock = false;
    bool verbose = false;
    QString mqttUrl; // empty: no MQTT
    QString mqttCredentials;
    QString mqttCa;
    QString mqttSite; // empty: this computer's host name

    // Nothing with the reason in *why for a command line that is not one of these.
    static std::optional<ServiceOptions> parse(const QStringList& arguments, QString* why);
    static QString usage();
    // The options, one a line ("  --poll SPAN  ..."), for --help.
    static QString help();
};

} // namespace kt
