#pragma once

#include "archive/archive.h"
#include "tests/archive/archivetables.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

namespace kt {

// A recorder set in summer time (+02:00) on 1 July and an hour back in winter time (+01:00) on 25 October at
// 01:00 UTC; its memory holds four readings of summer time and three of winter time, the hour from 02:00 of
// recorder time twice.
inline void addSummerAndWinterSettings(Archive& archive, const QString& recorder) {
    ASSERT_TRUE(archive
                    .addClockSetting(recorder, {recorderTime(2026, 7, 1, 10), recorderTime(2026, 7, 1, 12),
                                                7200, QStringLiteral("同步时钟")})
                    .ok);
    ASSERT_TRUE(archive
                    .addClockSetting(recorder, {recorderTime(2026, 10, 25, 1), recorderTime(2026, 10, 25, 2),
                                                3600, QStringLiteral("同步时钟")})
                    .ok);
}

inline RecordTable autumnDownload() {
    RecordTable table = makeTable(7, 0);
    table.times = {recorderTime(2026, 10, 25, 1), recorderTime(2026, 10, 25, 1, 30),
                   recorderTime(2026, 10, 25, 2), recorderTime(2026, 10, 25, 2, 30),
                   recorderTime(2026, 10, 25, 2), recorderTime(2026, 10, 25, 2, 30),
                   recorderTime(2026, 10, 25, 3)};
    for (int row = 0; row < 7; ++row)
        table.values[0][row] = 10.0 + row; // tells the readings of the repeated hour apart
    return table;
}

// Every record once and in the order of its instant, the repeated hour included; a second import of the same
// download adds nothing.
inline void expectTheRepeatedHourKeptOncePerReading(Archive& archive, const QString& recorder) {
    addSummerAndWinterSettings(archive, recorder);
    const ArchiveImport first = archive.import(recorder, autumnDownload());
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.added, 7);
    const ArchiveImport again = archive.import(recorder, autumnDownload());
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.present, 7);

    const ArchiveRange range =
        archive.range(recorder, recorderTime(2026, 10, 25, 0), recorderTime(2026, 10, 25, 4));
    ASSERT_TRUE(range.ok) << range.error.toStdString();
    // UTC: 23:00 and 23:30 the day before, then every half hour from midnight to 02:00.
    const QVector<std::int64_t> instants{recorderTime(2026, 10, 24, 23), recorderTime(2026, 10, 24, 23, 30),
                                         recorderTime(2026, 10, 25, 0),  recorderTime(2026, 10, 25, 0, 30),
                                         recorderTime(2026, 10, 25, 1),  recorderTime(2026, 10, 25, 1, 30),
                                         recorderTime(2026, 10, 25, 2)};
    EXPECT_EQ(range.table.instants, instants);
    EXPECT_EQ(range.table.times, autumnDownload().times);
    EXPECT_EQ(range.table.values.at(0), (QVector<double>{10, 11, 12, 13, 14, 15, 16}));
    // A range that ends inside the repeated hour: its first half hour of recorder time, read in both
    // passes, at 00:00 and 01:00 UTC.
    const ArchiveRange half =
        archive.range(recorder, recorderTime(2026, 10, 25, 2), recorderTime(2026, 10, 25, 2, 29, 59));
    ASSERT_TRUE(half.ok) << half.error.toStdString();
    EXPECT_EQ(half.table.times,
              (QVector<std::int64_t>{recorderTime(2026, 10, 25, 2), recorderTime(2026, 10, 25, 2)}));
    EXPECT_EQ(half.table.instants,
              (QVector<std::int64_t>{recorderTime(2026, 10, 25, 0), recorderTime(2026, 10, 25, 1)}));
    EXPECT_EQ(half.table.values.at(0), (QVector<double>{12, 14}));
    // The repeated hour counts both of its readings.
    const ArchiveCount repeated =
        archive.count(recorder, recorderTime(2026, 10, 25, 2), recorderTime(2026, 10, 25, 2, 59));
    ASSERT_TRUE(repeated.ok);
    EXPECT_EQ(repeated.count, 4);
    // The first made is the summer reading of 01:00, the last made the winter reading of 03:00; the lowest
    // and highest recorder times bound a range.
    const ArchiveSpan span = archive.span(recorder);
    ASSERT_TRUE(span.ok) << span.error.toStdString();
    EXPECT_EQ(span.first, recorderTime(2026, 10, 25, 1));
    EXPECT_EQ(span.last, recorderTime(2026, 10, 25, 3));
    EXPECT_EQ(span.earliest, (ArchivedMoment{recorderTime(2026, 10, 25, 1), recorderTime(2026, 10, 24, 23)}));
    EXPECT_EQ(span.latest, (ArchivedMoment{recorderTime(2026, 10, 25, 3), recorderTime(2026, 10, 25, 2)}));
    // Registered after its settings, the recorder keeps them: the register shows the winter one.
    QString error;
    ASSERT_TRUE(archive.registerRecorder({recorder, QStringLiteral("COM1"), 2, 9600, -1, -1, {}}, &error))
        << error.toStdString();
    const ArchiveRegister site = archive.registeredRecorders();
    ASSERT_TRUE(site.ok) << site.error.toStdString();
    ASSERT_EQ(site.latestClock.size(), 1);
    EXPECT_EQ(site.latestClock.at(0),
              (ClockSetting{recorderTime(2026, 10, 25, 1), recorderTime(2026, 10, 25, 2), 3600,
                            QStringLiteral("同步时钟")}));
}

// This process's zone, UTC+08:00 all year (a POSIX zone: no zone files needed).
inline void useChinaTime() {
    qputenv("TZ", QByteArrayLiteral("CST-8"));
    tzset();
}

} // namespace kt
