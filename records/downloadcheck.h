#pragma once

#include "records/recordtable.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace kt {

// What a look over a download finds. The recorder stores one record per interval in time order, so each
// record is compared with the previous record that has a date: by recorder time, or by instant where the
// table knows its instants (archive records), so that a clock set back or forward is a step of one interval.
struct DownloadFinding {
    enum class Kind {
        Gap,           // a step longer than 1.5 intervals: records are missing
        RepeatedTime,  // the same time as the previous record
        Backwards,     // earlier than the previous record (a clock set back)
        NotADate,      // the time bytes are not a date
        MissingValues, // fewer values than channels
        CountMismatch, // the number decoded is not the number of valid records
        ClockSet, // the recorder time's offset from the instant changed: the clock was set (with instants)
    };
    Kind kind;
    int row = -1; // the table row it points at; -1 for the count
    std::int64_t time = RecordTable::kNoTime;
    QString text;
};

struct DownloadCheck {
    int records = 0;
    std::int64_t firstTime =
        RecordTable::kNoTime; // earliest and latest recorder time, with or without instants
    std::int64_t lastTime = RecordTable::kNoTime;
    int interval = 0;                   // the interval checked against, seconds; 0 when none could be had
    bool intervalGuessed = false;       // taken from the records' most common step
    std::optional<int> refusedInterval; // the interval given, when most steps exceed it by half
    int gaps = 0;
    int repeats = 0;
    int backwards = 0;
    int clockSettings = 0; // places where the offset changed, with instants
    int notDates = 0;
    int missingValues = 0;
    std::optional<int> expectedRecords;
    QVector<DownloadFinding> findings; // in table order, the count last
    // "5466 条，2024-05-17 08:30 至 2024-05-21 03:35，间隔 60 秒，缺 2 段，重复 0", and what else was found.
    // With instants, the ends are the first and last reading by instant, each with its offset when the
    // offsets differ.
    QString summary;
};

// What the steps between records are measured on: the instants where every record with a date has one (real
// elapsed time, whatever the recorder's clock was set to), else the recorder times.
const QVector<std::int64_t>& elapsedTimes(const RecordTable& table);

// The most common positive step between records with a date, in table order, on elapsedTimes; 0 without any.
int mostCommonStep(const RecordTable& table);
// The same over times in the table's order (recorder times or instants); kNoTime ones are skipped.
int mostCommonStep(const QVector<std::int64_t>& times);

// interval: the recording interval in seconds (read from the recorder or typed); nothing, 0 or less, or an
// interval that the most common step between the records exceeds by half takes that step instead. Steps,
// gaps, repeats and times going backwards are those of elapsedTimes: for records with their instants, a clock
// set back or forward is neither a step backwards nor a gap but a finding of its own (ClockSet). The times
// named stay recorder time, with their offsets where the offsets differ.
// expectedRecords: the number of valid records the recorder reported, when known and above 0.
DownloadCheck checkDownload(const RecordTable& table, std::optional<int> interval,
                            std::optional<int> expectedRecords);

} // namespace kt
