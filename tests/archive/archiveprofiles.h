/*
 * Writes three profiles for one recorder and one for another through the caller's archive, then
 * checks the first recorder's history and the timelines built from it. Entries are checked by
 * position and exact count, so the archive must hold no earlier profiles for the names used here.
 * A failed ASSERT leaves only this helper, and the calling test runs on.
 */
#pragma once

#include "archive/archive.h"
#include "tests/archive/archivetables.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kt {

// Profiles set for two recorders, then read back with their history and each channel's timeline: every
// field as set, nothing of the other recorder's.
inline void expectProfilesKeptWithTheirHistory(Archive& archive) {
    const QString recorder = QStringLiteral("冷库-1号站");
    const QDateTime setAt(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
    ChannelProfile first;
    first.place = QStringLiteral("冷库 2 号 上层");
    first.low = 2;
    first.high = 8;
    first.alarmDelayMinutes = 30;
    first.calibration.offset = -0.3;
    first.calibration.gain = 1.002;
    first.calibration.certificate = QStringLiteral("JZ-2024-118");
    first.calibration.calibrated = QDate(2024, 7, 1);
    first.calibration.due = QDate(2025, 7, 1);
    ChannelProfile later;
    later.validFrom = recorderTime(2025, 3, 5, 12, 0);
    later.high = 10;
    later.cumulative = true;
    ChannelProfile humidity;
    humidity.low = 35;
    // Set at 09:30, 09:31 and 09:32, with channel 1 between the two profiles of channel 0, so the
    // history must keep one order across channels.
    for (const auto& [channel, profile, minutes] :
         {std::tuple{0, first, 0}, std::tuple{1, humidity, 1}, std::tuple{0, later, 2}}) {
        const ArchiveWrite w = archive.addProfile(recorder, channel, profile, setAt.addSecs(60 * minutes));
        ASSERT_TRUE(w.ok) << w.error.toStdString();
    }
    // Same channel and set time as the first profile above, so only the recorder's name keeps it
    // out of the three entries expected below.
    ASSERT_TRUE(archive.addProfile(QStringLiteral("other"), 0, later, setAt).ok);

    const ArchiveProfiles read = archive.profiles(recorder);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_EQ(read.history.size(), 3);
    EXPECT_EQ(read.history[0].setAt, setAt);
    EXPECT_EQ(read.history[2].setAt, setAt.addSecs(120));
    EXPECT_EQ(read.history[1].channel, 1);
    const ChannelProfile& p = read.history[0].profile;
    EXPECT_EQ(p.validFrom, RecordTable::kNoTime);
    EXPECT_EQ(p.place, first.place);
    EXPECT_EQ(p.low, std::optional<double>(2));
    EXPECT_EQ(p.high, std::optional<double>(8));
    EXPECT_EQ(p.alarmDelayMinutes, 30);
    EXPECT_FALSE(p.cumulative);
    // Compared without tolerance: the archive has to give back the very same double.
    EXPECT_EQ(p.calibration.offset, -0.3);
    EXPECT_EQ(p.calibration.gain, 1.002);
    EXPECT_EQ(p.calibration.certificate, first.calibration.certificate);
    EXPECT_EQ(p.calibration.calibrated, QDate(2024, 7, 1));
    EXPECT_EQ(p.calibration.due, QDate(2025, 7, 1));
    const ChannelProfile& q = read.history[2].profile;
    EXPECT_EQ(q.validFrom, later.validFrom);
    // The later profile does not inherit the low limit of 2 from the earlier one on its channel.
    EXPECT_FALSE(q.low);
    EXPECT_TRUE(q.cumulative);
    EXPECT_FALSE(q.calibration.calibrated.isValid());

    // There is one timeline per channel, and channel 0 has both its profiles, the one with the
    // high limit of 10 last.
    const QVector<ProfileTimeline> timelines = read.timelines();
    ASSERT_EQ(timelines.size(), Archive::kChannels);
    ASSERT_EQ(timelines[0].size(), 2);
    EXPECT_EQ(timelines[0][1].high, std::optional<double>(10));
    ASSERT_EQ(timelines[1].size(), 1);
    EXPECT_EQ(timelines[1][0].low, std::optional<double>(35));
    EXPECT_TRUE(archive.profiles(QStringLiteral("nobody")).history.isEmpty());
}

} // namespace kt
