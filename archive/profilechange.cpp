/*
 * Turns a partial change to one channel's settings into a full profile, checks it and appends it
 * to the archive. storeProfileChange drives the path: it reads the recorder's history, merges the
 * change over the channel's latest entry, validates the merged result, writes it and reads the
 * history back. Each step can end the call with an error text, and nothing is written before the
 * check has passed.
 */
#include "archive/profilechange.h"

#include <QCoreApplication>

#include <cmath>

namespace kt {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(kt::ProfileChange)
};
} // namespace

ChannelProfile latestProfile(const ArchiveProfiles& existing, int channel) {
    ChannelProfile p;
    // The loop runs to the end so that the last match wins: "latest" means last in the history's
    // order, not the greatest validFrom.
    for (const ArchivedProfile& e : existing.history) {
        if (e.channel == channel)
            p = e.profile;
    }
    return p;
}

ChannelProfile changedProfile(const ArchiveProfiles& existing, int channel, const ProfileChange& change) {
    ChannelProfile p = latestProfile(existing, channel);
    // The start is not inherited: a change of place alone, over a profile valid from 1000, gives
    // kNoTime.
    p.validFrom = change.validFrom.value_or(RecordTable::kNoTime);
    if (change.place)
        p.place = *change.place;
    // The outer optional says whether to change the limit; an empty inner one removes it.
    if (change.low)
        p.low = *change.low;
    if (change.high)
        p.high = *change.high;
    if (change.delayMinutes)
        p.alarmDelayMinutes = *change.delayMinutes;
    if (change.cumulative)
        p.cumulative = *change.cumulative;
    if (change.offset)
        p.calibration.offset = *change.offset;
    if (change.gain)
        p.calibration.gain = *change.gain;
    if (change.certificate)
        p.calibration.certificate = *change.certificate;
    if (change.calibrated)
        p.calibration.calibrated = *change.calibrated;
    if (change.due)
        p.calibration.due = *change.due;
    return p;
}

QString profileProblem(const ChannelProfile& p) {
    const auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    if (!finite(p.low) || !finite(p.high) || !std::isfinite(p.calibration.offset) ||
        !std::isfinite(p.calibration.gain))
        return Texts::tr("限值和校准须为有限的数值");
    const auto bounded = [](const std::optional<double>& v) {
        return !v || std::abs(*v) <= kMaxProfileValue;
    };
    if (!bounded(p.low) || !bounded(p.high) || !bounded(p.calibration.offset))
        return Texts::tr("限值和校准偏移量应在 −%1 到 %1 之间").arg(kMaxProfileValue);
    // Equal limits pass, and a missing limit skips the comparison.
    if (p.low && p.high && *p.low > *p.high)
        return Texts::tr("下限 %1 大于上限 %2").arg(QString::number(*p.low), QString::number(*p.high));
    if (!(p.calibration.gain > 0))
        return Texts::tr("校准增益应大于 0");
    if (p.calibration.gain > kMaxCalibrationGain)
        return Texts::tr("校准增益应不大于 %1").arg(kMaxCalibrationGain);
    if (p.alarmDelayMinutes < 0 || p.alarmDelayMinutes > kMaxAlarmDelayMinutes)
        return Texts::tr("报警延时应为 0 到 %1 分钟").arg(kMaxAlarmDelayMinutes);
    if (p.calibration.calibrated.isValid() && p.calibration.due.isValid() &&
        p.calibration.due < p.calibration.calibrated)
        return Texts::tr("到期日期早于校准日期");
    return {};
}

ProfileStore storeProfileChange(Archive& archive, const QString& recorder, int channel,
                                const ProfileChange& change, const QDateTime& setAt, const QString& reason) {
    ProfileStore result;
    const ArchiveProfiles existing = archive.profiles(recorder);
    if (!existing.ok) {
        result.error = Texts::tr("无法读取通道设置：%1").arg(existing.error);
        return result;
    }
    const ChannelProfile profile = changedProfile(existing, channel, change);
    // The merged profile is checked, not the change alone: a new low of 10 is refused when the
    // kept high is 8.
    if (const QString problem = profileProblem(profile); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    const ArchiveWrite written = archive.addProfile(recorder, channel, profile, setAt, reason);
    if (!written.ok) {
        result.error = Texts::tr("未能存入通道设置：%1").arg(written.error);
        return result;
    }
    // The profile is already written here, so an error from this read does not mean that nothing
    // was stored.
    result.after = archive.profiles(recorder);
    if (!result.after.ok) {
        result.error = Texts::tr("无法读取通道设置：%1").arg(result.after.error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace kt
