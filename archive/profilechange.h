#pragma once

#include "archive/archive.h"
#include "records/analysis.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace kt {

// A change to one channel's profile, as `kt3650ctl profile` and "通道设置" make it: each field that is set
// replaces the one of the channel's latest profile, the others stay as they were. The moment it holds from
// is the one given, or none (every reading).
struct ProfileChange {
    std::optional<QString> place;
    std::optional<std::optional<double>> low; // set to nothing: no low limit
    std::optional<std::optional<double>> high;
    std::optional<int> delayMinutes;
    std::optional<bool> cumulative;
    std::optional<double> offset;
    std::optional<double> gain;
    std::optional<QString> certificate;
    std::optional<QDate> calibrated; // an invalid date clears it
    std::optional<QDate> due;
    std::optional<std::int64_t> validFrom;
    bool changesAnything() const {
        return place || low || high || delayMinutes || cumulative || offset || gain || certificate ||
               calibrated || due || validFrom;
    }
};

// The longest alarm delay a profile takes: a year, in minutes.
inline constexpr int kMaxAlarmDelayMinutes = 525600;
// The largest limit and calibration offset (either sign) and gain a profile takes: far beyond any reading
// the recorder makes (±327.67), and small enough that a corrected reading, its hundredths and the figures
// of an analysis stay finite.
inline constexpr double kMaxProfileValue = 10000;
inline constexpr double kMaxCalibrationGain = 100;

// The channel's (0-based) latest profile in the history; a default one when none was set.
ChannelProfile latestProfile(const ArchiveProfiles& existing, int channel);
// The channel's latest profile with the change applied.
ChannelProfile changedProfile(const ArchiveProfiles& existing, int channel, const ProfileChange& change);
// Why a profile cannot be kept (a low limit above the high one, a limit, offset or gain out of bounds, a
// delay out of range, a due date before the calibration); empty when it can.
QString profileProblem(const ChannelProfile& profile);

struct [[nodiscard]] ProfileStore {
    bool ok = false;
    QString error;
    ArchiveProfiles after; // the recorder's profiles with the new one, when ok
};

// Applies the change to the channel's latest profile and keeps the result in the archive beside the
// profiles before it, set at setAt, with its "通道设置" audit entry (the profile before and after, and the
// reason the operator gave); refuses a profile profileProblem() names.
ProfileStore storeProfileChange(Archive& archive, const QString& recorder, int channel,
                                const ProfileChange& change, const QDateTime& setAt,
                                const QString& reason = {});

} // namespace kt
