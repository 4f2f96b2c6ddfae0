#pragma once

#include "archive/archive.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {

// One channel's last value as the front ends show it: the measurement type's caption and unit (the table's
// own texts) and the reading divided by the type's divisor; a channel without a type keeps the raw word.
struct SiteValue {
    int channel = 1; // from 1
    QString quantity;
    double value = 0;
    QString unit;
};

// One registered recorder with what the collector last found.
struct SiteRecorder {
    QString name;
    QString port;
    int station = 0;
    std::optional<WatchedRecorder> watched; // nothing until the collector served it
    std::vector<SiteValue> values;
};

struct SiteStatus {
    bool ok = false;
    QString error;
    std::optional<CollectorRun> run;
    bool running = false;                // the run says running and its beat is recent
    std::vector<SiteRecorder> recorders; // in the register's order (by name)
};

// How old the service's beat may grow before it counts as not running: three poll periods and half a
// minute.
bool collectorRunning(const CollectorRun& run, std::int64_t nowMs);

// The site as the archive holds it now.
SiteStatus readSiteStatus(Archive& archive, std::int64_t nowMs);

} // namespace kt
