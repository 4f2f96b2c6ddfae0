#pragma once

// The records of a recorder whose clock was set in summer time (+02:00) and set back an hour, 03:00 to 02:00,
// in winter time (+01:00) on 2026-10-25, as the archive gives them: every 10 minutes from 01:00 to 02:50 at
// +02:00 (rows 0 to 11), then from 02:00 to 03:00 at +01:00 (rows 12 to 18), in the order of their instants,
// each 600 s after the one before. One temperature channel, judged against 2 to 8 ℃ with an alarm after 40
// minutes:
//   row  9 02:30 +02:00  8.50  above, the first of five
//   row 10 02:40 +02:00  9.00
//   row 11 02:50 +02:00  8.80
//   row 12 02:00 +01:00  9.50  the peak and the highest; the fourth reading above: 40 minutes, the alarm
//   row 13 02:10 +01:00  8.20  the last above
//   row 15 02:30 +01:00  1.50  below, alone; the lowest
// and 5.00 everywhere else. Read by recorder time alone, the set-back is a step backwards that cuts the
// excursion in two (three readings and two, no alarm), and 02:00 to 02:50 each name two readings.
#include "records/analysis.h"
#include "records/recordtable.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace kt::test {

struct SetBackReading {
    int hour;
    int minute;
    int offsetHours;
    double value;
};

inline constexpr SetBackReading kSetBackReadings[] = {
    {1, 0, 2, 5},    {1, 10, 2, 5},   {1, 20, 2, 5},  {1, 30, 2, 5},   {1, 40, 2, 5},
    {1, 50, 2, 5},   {2, 0, 2, 5},    {2, 10, 2, 5},  {2, 20, 2, 5},   {2, 30, 2, 8.5},
    {2, 40, 2, 9},   {2, 50, 2, 8.8}, {2, 0, 1, 9.5}, {2, 10, 1, 8.2}, {2, 20, 1, 5},
    {2, 30, 1, 1.5}, {2, 40, 1, 5},   {2, 50, 1, 5},  {3, 0, 1, 5},
};

// Recorder time on 2026-10-25, seconds read as UTC as RecordTable keeps them.
inline std::int64_t setBackDay(int hour, int minute) {
    return QDateTime(QDate(2026, 10, 25), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
}

// The table with its instants, or without them as a fresh download would have it.
inline RecordTable clockSetBackTable(bool withInstants = true) {
    RecordTable t;
    t.channelTypes = {1};
    t.values = {{}};
    for (const SetBackReading& r : kSetBackReadings) {
        const std::int64_t time = setBackDay(r.hour, r.minute);
        t.numbers.append(0);
        t.times.append(time);
        t.timeTexts.append(QString());
        t.values[0].append(r.value);
        if (withInstants)
            t.instants.append(time - 3600LL * r.offsetHours);
    }
    return t;
}

inline ChannelProfile clockSetBackLimits() {
    ChannelProfile p;
    p.low = 2;
    p.high = 8;
    p.alarmDelayMinutes = 40;
    return p;
}

} // namespace kt::test
