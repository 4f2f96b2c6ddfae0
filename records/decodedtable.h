#pragma once

#include "records/decoding.h"
#include "records/recordtable.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <cstdint>

namespace kt {

// A decoding pass's results as a RecordTable, and the names and texts its columns show.

// One row per decoded line, in the order of the pass: its chunk number, its time and one value per channel
// (channelTypes.size() channels). A line with fewer values than channels gets NaN for the missing ones; a
// value beyond the channels (the bytes after the last record of a whole-memory download) is no channel's
// reading and is not taken.
RecordTable decodedTable(const DecodingResult& result, const QVector<int>& channelTypes);

// A channel's column caption: the measurement type's caption and unit, "土壤水分 (%)"; the unit is left out
// when the type has none ("酸 碱 度"), and a code outside the table names the channel, "通道2".
QString channelHeader(const RecordTable& table, int channel);
// The header with a mark beside the unit: "环境温度 (℃，已校准)", "通道1 (已校准)".
QString markedChannelHeader(const RecordTable& table, int channel, const QString& mark);
// The header in the interface language, for the window ("Soil moisture (%)"); files take channelHeader.
QString shownChannelHeader(const RecordTable& table, int channel);

// A time as the workspace shows it, "2024-05-17 08:30:00" (ISO 8601 with a 'T' when iso is set); for a
// row whose time is not a date, the time text the pass wrote.
QString rowTimeText(const RecordTable& table, int row, bool iso = false);
QString timeText(std::int64_t time, bool iso = false);
// A UTC offset as ISO 8601 writes it: "+08:00", "-03:30", "+00:00".
QString utcOffsetText(std::int64_t offsetSeconds);
// The recorder time with the offset its instant gives, "2026-12-31T09:26:00+08:00"; the ISO time alone
// where the instant is not known (RecordTable::kNoTime).
QString instantText(std::int64_t time, std::int64_t instant);
// A row's time as instantText gives it when the table knows its instants, else as rowTimeText(.., true).
QString rowInstantText(const RecordTable& table, int row);
// A reading's time as the workspace shows it, with the offset its instant gives beside it when withOffset is
// set and the table knows the instant: "2026-10-25 02:00:00 +01:00"; empty for row −1.
QString readingTimeText(const RecordTable& table, int row, bool withOffset);

// A value in hundredths as the table and the CSV write it: "25.90", "-1.00"; empty for no value.
QString valueText(double value);

} // namespace kt
