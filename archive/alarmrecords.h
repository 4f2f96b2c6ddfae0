#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {

// The alarms the collector raises, as the archive keeps them: each with the rule that raised it and its
// history, so that every front end (kt3650ctl alarms, the window) reads the same ones.

// The kinds of alarm, as the archive and the JSON name them.
namespace alarmkind {
inline const QString kHigh = QStringLiteral("high");
inline const QString kLow = QStringLiteral("low");
inline const QString kNoContact = QStringLiteral("no_contact");
inline const QString kMemory = QStringLiteral("memory");
} // namespace alarmkind

// One attempt to tell someone of an alarm.
struct AlarmDelivery {
    QString to;
    QString via;
    std::int64_t atMs = 0;
    QString result;
};

// An alarm as raised: which recorder and channel (0-based; -1 for the recorder as a whole), what raised it
// (a reading in hundredths of its unit against the limit in hundredths), and when.
struct RaisedAlarm {
    QString recorder;
    int channel = -1;
    QString kind;
    std::optional<std::int64_t> valueHundredths;
    std::optional<std::int64_t> limitHundredths;
    QString unit;
    QString place;
    std::int64_t raisedMs = 0;
};

// A kept alarm with its state: active until cleared; closed once it is both cleared and acknowledged.
struct StoredAlarm {
    std::int64_t id = 0;
    RaisedAlarm raised;
    std::optional<std::int64_t> clearedMs;
    QString acknowledgedBy;
    std::optional<std::int64_t> acknowledgedMs;
    QString comment;
    std::vector<AlarmDelivery> deliveries;
    bool active() const { return !clearedMs; }
    bool acknowledged() const { return acknowledgedMs.has_value(); }
    bool open() const { return active() || !acknowledged(); }
};

struct [[nodiscard]] ArchiveAlarms {
    bool ok = false;
    std::vector<StoredAlarm> alarms; // by id
    QString error;
};

struct [[nodiscard]] ArchiveAlarmRaise {
    bool ok = false;
    std::int64_t id = 0;
    QString error;
};

} // namespace kt
