#pragma once

#include "records/recordtable.h"

#include <QByteArray>
#include <QString>

namespace kt {

// The canonical text of a report's records, UTF-8, each line ending in LF:
//   kt3650-records-1
//   recorder=<name>
//   types=<type code of each channel, comma-separated>
//   then one line per record with a date, in table order: the recorder time as yyyy-MM-ddTHH:mm:ss, then
//   per channel a comma and the value in hundredths as a decimal with two places ("21.50", "-3.05"),
//   nothing for a record without the channel's value.
// Values are rounded to hundredths as the archive keeps them, so a table and its archive range agree.
QByteArray recordsCanonicalText(const QString& recorder, const RecordTable& table);
// SHA-256 of the canonical text, lower-case hexadecimal.
QString recordsDigest(const QString& recorder, const RecordTable& table);

} // namespace kt
