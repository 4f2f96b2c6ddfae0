/*
 * Builds one snapshot of the site from three reads of the archive: the register, what was last
 * found per recorder, and the collector's run. The first read that fails ends the work with its
 * error and ok left false, before any recorder is listed. The register decides which rows exist,
 * and watched entries are joined to it by name.
 */
#include "monitor/sitestatus.h"

#include "model/measurementtypes.h"

#include <algorithm>

namespace kt {

namespace {
constexpr std::int64_t kBeatSlackMs = 30'000;
constexpr int kMissedBeats = 3;

std::vector<SiteValue> valuesOf(const CurrentReading& reading) {
    std::vector<SiteValue> values;
    int channel = 0;
    for (const CurrentReading::Channel& c : reading.channels) {
        ++channel;
        const std::optional<MeasurementType> type =
            c.type ? measurementType(double(*c.type)) : std::optional<MeasurementType>();
        // The test on the divisor also keeps a type with divisor 0 out of the division; such a
        // channel shows its raw word.
        if (type && type->divisor > 0)
            values.push_back(
                {channel, type->caption.trimmed(), double(c.raw) / type->divisor, type->unit.trimmed()});
        else
            values.push_back({channel, {}, double(c.raw), {}});
    }
    return values;
}
} // namespace

bool collectorRunning(const CollectorRun& run, std::int64_t nowMs) {
    // With a poll period of 60,000 ms, a beat counts as recent up to 3 · 60,000 + 30,000 = 210,000
    // ms of age.
    return run.running && nowMs - run.beatMs <= kMissedBeats * run.pollMs + kBeatSlackMs;
}

SiteStatus readSiteStatus(Archive& archive, std::int64_t nowMs) {
    SiteStatus status;
    const ArchiveRegister registered = archive.registeredRecorders();
    if (!registered.ok) {
        status.error = registered.error;
        return status;
    }
    const ArchiveWatched watched = archive.watched();
    if (!watched.ok) {
        status.error = watched.error;
        return status;
    }
    const ArchiveCollectorRun run = archive.collectorRun();
    if (!run.ok) {
        status.error = run.error;
        return status;
    }
    status.run = run.run;
    status.running = run.run && collectorRunning(*run.run, nowMs);
    for (const RegisteredRecorder& r : registered.recorders) {
        SiteRecorder row{r.name, r.port, r.station, {}, {}};
        const auto found = std::find_if(watched.recorders.begin(), watched.recorders.end(),
                                        [&](const WatchedRecorder& w) { return w.name == r.name; });
        if (found != watched.recorders.end()) {
            row.watched = *found;
            if (found->lastReading)
                row.values = valuesOf(*found->lastReading);
        }
        status.recorders.push_back(std::move(row));
    }
    status.ok = true;
    return status;
}

} // namespace kt
