#pragma once

#include "records/recordstatistics.h"
#include "records/recordtable.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

namespace kt {

// The records as CSV: UTF-8 with a byte order mark (Excel then keeps the Chinese), a header row "序号",
// "时间" and one column per channel named by its type and unit, one row per record with the k of "@k", the
// time in ISO 8601 ("2024-05-17T08:30:00"; with its UTC offset, "2024-05-17T08:30:00+08:00", where the
// table knows the record's instant; the pass's time text for a time that is not a date) and the
// values with a point and two decimals, empty where a record has no value. Fields are quoted as RFC 4180
// asks (comma, double quote, CR or LF inside); lines end in CR LF. With a range, only the records whose
// time lies in it, in table order. The header of a channel whose values are corrected by a calibration
// (corrected[c]) says so: "环境温度 (℃，已校准)". The header stays Chinese in every interface language, so
// that the files read back the same.
QByteArray recordCsv(const RecordTable& table, const std::optional<TimeRange>& range = std::nullopt,
                     const QVector<bool>& corrected = {});

// The file whole through a temporary file and a rename, like the workbook. On failure *error names the
// reason and the old file is untouched.
[[nodiscard]] bool writeRecordCsv(const QString& path, const RecordTable& table,
                                  const std::optional<TimeRange>& range, QString* error,
                                  const QVector<bool>& corrected = {});

// One field in RFC 4180 form, UTF-8.
QByteArray csvField(QStringView text);

} // namespace kt
