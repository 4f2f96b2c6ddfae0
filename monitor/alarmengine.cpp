/*
 * Turns collector readings and round reports into raised and cleared alarms. judgedReading scales
 * and calibrates the raw values and finds the profile for that time; judge compares the result
 * with the high and low limits, while judgeRound derives the contact and memory alarms. Both
 * report transitions only, by comparing with the state that m_sides keeps between calls. Delays
 * are differences between reading times, so a recorder's readings have to arrive in time order.
 */
#include "monitor/alarmengine.h"

#include "model/measurementtypes.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace kt {

namespace {
constexpr std::int64_t kMsPerMinute = 60'000;

// Hundredths of a limit as entered ("8" → 800).
std::optional<std::int64_t> limitHundredths(const std::optional<double>& limit) {
    // NaN and infinity count as no limit, since llround has no defined result for them.
    if (!limit || !std::isfinite(*limit))
        return std::nullopt;
    // Rounded, not truncated: 8.2 is held slightly low in binary, and cutting off the fraction
    // would give 819 instead of 820.
    return std::llround(*limit * 100);
}
} // namespace

AlarmEngine::AlarmEngine(const std::vector<StoredAlarm>& active) {
    // Just the active flag comes back. The delay counts start from zero, so an excursion that had
    // not yet raised its alarm begins its delay again.
    for (const StoredAlarm& a : active) {
        if (a.active())
            side(a.raised.recorder, a.raised.channel, a.raised.kind).active = true;
    }
}

AlarmEngine::Side& AlarmEngine::side(const QString& recorder, int channel, const QString& kind) {
    return m_sides[Key{recorder, channel, kind}];
}

bool AlarmEngine::isActive(const QString& recorder, int channel, const QString& kind) const {
    // Looks up with find instead of side(), so that asking about an unknown alarm adds no entry.
    const auto found = m_sides.find(Key{recorder, channel, kind});
    return found != m_sides.end() && found->second.active;
}

void AlarmEngine::judgeSide(const QString& recorder, int channel, const QString& kind, std::int64_t value,
                            std::int64_t limit, const ChannelProfile& profile,
                            const JudgedReading::Channel& c, std::int64_t atMs,
                            std::vector<AlarmChange>& changes) {
    Side& s = side(recorder, channel, kind);
    const bool high = kind == alarmkind::kHigh;
    // The limit itself counts as inside: with a high limit of 800, a value of 801 is outside and
    // 800 is not.
    const bool outside = high ? value > limit : value < limit;
    if (s.active) {
        // With the same limit of 800, an active high alarm stays on at 781 and clears at 780.
        const bool backInside = high ? value <= limit - kAlarmDeadBand : value >= limit + kAlarmDeadBand;
        if (backInside) {
            // This drops the accumulated time too, so a cumulative profile starts its delay anew
            // after a clear.
            s = Side{};
            changes.push_back(
                {AlarmChange::Type::Clear, {recorder, channel, kind, {}, {}, {}, {}, atMs}, value, atMs});
        }
        return;
    }
    if (!outside) {
        // accumulatedMs is left alone here, which lets a cumulative profile add up separate
        // excursions.
        s.outsideSinceMs.reset();
        s.lastOutsideMs.reset();
        return;
    }
    if (!s.outsideSinceMs)
        s.outsideSinceMs = atMs;
    // Time counts between two successive outside readings. Outside at minutes 0 and 10, inside at
    // 20, outside at 30 and 40 gives 20 minutes accumulated, but 10 for the excursion going on.
    if (s.lastOutsideMs)
        s.accumulatedMs += atMs - *s.lastOutsideMs;
    s.lastOutsideMs = atMs;
    const std::int64_t held = profile.cumulative ? s.accumulatedMs : atMs - *s.outsideSinceMs;
    // A delay of 0 raises at the first outside reading, because a held time of 0 is not below it.
    if (held < std::int64_t(profile.alarmDelayMinutes) * kMsPerMinute)
        return;
    s.active = true;
    changes.push_back({AlarmChange::Type::Raise,
                       {recorder, channel, kind, value, limit, c.unit, profile.place, atMs},
                       value,
                       atMs});
}

std::vector<AlarmChange> AlarmEngine::judge(const QString& recorder, const JudgedReading& reading) {
    std::vector<AlarmChange> changes;
    for (std::size_t i = 0; i < reading.channels.size(); ++i) {
        const JudgedReading::Channel& c = reading.channels[i];
        // A channel without a value or profile keeps its state: a missing measurement neither
        // raises nor clears.
        if (!c.hundredths || !c.profile)
            continue;
        if (const auto high = limitHundredths(c.profile->high))
            judgeSide(recorder, int(i), alarmkind::kHigh, *c.hundredths, *high, *c.profile, c, reading.utcMs,
                      changes);
        if (const auto low = limitHundredths(c.profile->low))
            judgeSide(recorder, int(i), alarmkind::kLow, *c.hundredths, *low, *c.profile, c, reading.utcMs,
                      changes);
    }
    return changes;
}

void AlarmEngine::judgeFlag(const QString& recorder, const QString& kind, bool raised,
                            const std::optional<std::int64_t>& value, std::int64_t atMs,
                            std::vector<AlarmChange>& changes) {
    // Channel indexes start at 0, so -1 keeps the recorder-wide kinds apart from them in the same
    // map.
    Side& s = side(recorder, -1, kind);
    if (raised == s.active)
        return;
    s.active = raised;
    changes.push_back({raised ? AlarmChange::Type::Raise : AlarmChange::Type::Clear,
                       {recorder, -1, kind, value, {}, {}, {}, atMs},
                       value,
                       atMs});
}

std::vector<AlarmChange> AlarmEngine::judgeRound(const WatchReport& report, std::int64_t atMs) {
    std::vector<AlarmChange> changes;
    judgeFlag(report.name, alarmkind::kNoContact, report.state.state == watch::kNoContact, std::nullopt, atMs,
              changes);
    if (report.download && report.download->interval && *report.download->interval > 0) {
        const WatchDownload& d = *report.download;
        // A pointer beyond the end of the memory counts as no records left instead of a negative
        // number.
        const std::int64_t recordsLeft =
            std::max<std::int64_t>(0, kMemoryBytes - d.pointer) / kMemoryRecordBytes;
        // The fill in hundredths of a percent of the memory.
        const std::int64_t fill = d.pointer * 10'000 / kMemoryBytes;
        // At an interval of 60 s, 1440 records left last exactly 86400 s and raise nothing; 1439
        // raise the alarm.
        judgeFlag(report.name, alarmkind::kMemory, recordsLeft * *d.interval < kMemoryFullWithinS, fill, atMs,
                  changes);
    }
    return changes;
}

JudgedReading judgedReading(const CurrentReading& reading, const QVector<ProfileTimeline>& profiles) {
    JudgedReading judged{reading.utcMs, {}};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(reading.utcMs).toLocalTime();
    // The local wall clock written as if it were UTC: 12:00 UTC at an offset of +8 hours becomes
    // the seconds of 20:00. The offset is the one in force at the reading's time.
    const std::int64_t recorderTime = local.toSecsSinceEpoch() + local.offsetFromUtc();
    for (std::size_t i = 0; i < reading.channels.size(); ++i) {
        JudgedReading::Channel c;
        const CurrentReading::Channel& in = reading.channels[i];
        const std::optional<MeasurementType> type = in.type ? measurementType(*in.type) : std::nullopt;
        if (qsizetype(i) < profiles.size())
            c.profile = profileAt(profiles[qsizetype(i)], recorderTime);
        // An unknown type or a divisor of 0 leaves the channel without hundredths, and judge then
        // passes over it.
        if (type && type->divisor > 0) {
            c.unit = type->unit.trimmed();
            const double value = double(in.raw) / type->divisor;
            const double corrected = c.profile ? correctedValue(value, c.profile->calibration) : value;
            c.hundredths = std::llround(corrected * 100);
        }
        // Pushed even without a value, because judge takes the position in this list as the
        // channel number.
        judged.channels.push_back(std::move(c));
    }
    return judged;
}

} // namespace kt
