#pragma once

#include "records/decoding.h"

#include <QDateTime>
#include <QString>

namespace kt {

// The files of the spreadsheet export: the data folder, the marker file that refuses exports, the export
// file's name and the workbook itself.

// Creates every missing directory along path, parents first. The path receives the trailing '/' the
// routine adds. A directory that cannot be created is passed over (most often it exists already); the
// reason of the last such failure lands in *lastFailure.
void CreateNewDirectory(QString& path, QString* lastFailure = nullptr);

// Removes the temporary workbooks ("~<name>.<32 hex digits>.tmp") that an export killed before its rename
// left in the folder.
void removeStaleWorkbookTemporaries(const QString& folder);

// "excel.bz" appended directly to the program folder's path: a file beside the folder, named after it.
QString markerFilePath(const QString& programDir);

// month-day-hour-minute.xls, decimal without leading zeros: 3-5-14-7.xls for 14:07 on 5 March.
QString exportFileName(const QDateTime& time);

// Writes the workbook of a decoding pass: row 1 the title "LD5840记录数据表", row 2 "日期" and a header per
// channel ("1#土壤温度", "1#土壤水分", "2#土壤温度", ...), row k + 2 the time text of chunk k with a trailing
// space and its readings as numbers shown "#00.00" (value index 0 to 31 at most). The whole workbook goes
// to a temporary file in the same folder that replaces path only when complete, so path holds either its
// old content or the new workbook, put on the disk before the rename. A symbolic link or something other
// than a regular file at path is refused and left as it is. On failure *error names the reason and
// no temporary file stays behind.
bool writeRecordWorkbook(const QString& path, int channelCount, const DecodingResult& records,
                         QString* error);

} // namespace kt
