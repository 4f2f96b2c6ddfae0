#pragma once

#include "archive/alarmrecords.h"
#include "monitor/linecollector.h"
#include "records/analysis.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace kt {

// A change of an alarm's state as the engine judges it: raised (with what raised it) or cleared (the
// reading that brought it back, none for a kind without one).
struct AlarmChange {
    enum class Type { Raise, Clear };
    Type type = Type::Raise;
    RaisedAlarm alarm; // recorder, channel and kind name the alarm; the rest is filled for a raise
    std::optional<std::int64_t> valueHundredths;
    std::int64_t atMs = 0;
};

// A reading as the alarms judge it: channels in hundredths of their unit, after the calibration of the
// profile that holds for it.
struct JudgedReading {
    std::int64_t utcMs = 0;
    struct Channel {
        std::optional<std::int64_t> hundredths; // none: the channel has no measurement
        QString unit;
        const ChannelProfile* profile = nullptr;
    };
    std::vector<Channel> channels;
};

// How far back inside its limit a reading must come before a high or low alarm clears, in hundredths.
constexpr std::int64_t kAlarmDeadBand = 20;
// A memory that will be full within this time at the recorder's interval raises a memory alarm.
constexpr std::int64_t kMemoryFullWithinS = 24 * 3600;

// Judges the collector's readings and rounds as they come and says which alarms are raised and cleared.
// high and low: the reading beyond the profile's limit for its alarm delay (one excursion, or all time on
// that side for a cumulative profile); cleared only when the reading is back inside the limit by the dead
// band, so that a reading flickering across the limit raises one alarm. no_contact: the collector's missed
// polls. memory: full within a day at the interval. One engine serves the recorders of a store; it holds
// only their counts between readings.
class AlarmEngine {
public:
    // The alarms active now (from the archive), so that a restart raises none of them again.
    explicit AlarmEngine(const std::vector<StoredAlarm>& active);

    std::vector<AlarmChange> judge(const QString& recorder, const JudgedReading& reading);
    // The recorder-wide kinds from a round's report: contact, and the memory after a download.
    std::vector<AlarmChange> judgeRound(const WatchReport& report, std::int64_t atMs);

    bool isActive(const QString& recorder, int channel, const QString& kind) const;

private:
    struct Side {
        bool active = false;
        std::optional<std::int64_t> outsideSinceMs; // the excursion going on
        std::optional<std::int64_t> lastOutsideMs;  // the last reading outside, when the one before it too
        std::int64_t accumulatedMs = 0;             // cumulative: all time outside
    };
    using Key = std::tuple<QString, int, QString>;
    Side& side(const QString& recorder, int channel, const QString& kind);
    void judgeSide(const QString& recorder, int channel, const QString& kind, std::int64_t value,
                   std::int64_t limit, const ChannelProfile& profile, const JudgedReading::Channel& c,
                   std::int64_t atMs, std::vector<AlarmChange>& changes);
    void judgeFlag(const QString& recorder, const QString& kind, bool raised,
                   const std::optional<std::int64_t>& value, std::int64_t atMs,
                   std::vector<AlarmChange>& changes);

    std::map<Key, Side> m_sides;
};

// The reading in hundredths of each channel's unit, calibrated by the profile that holds for its time (the
// recorder's time taken as this computer's local time then); `profiles` one timeline per channel.
JudgedReading judgedReading(const CurrentReading& reading, const QVector<ProfileTimeline>& profiles);

} // namespace kt
