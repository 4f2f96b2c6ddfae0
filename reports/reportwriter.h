#pragma once

#include "records/analysis.h"
#include "records/recordtable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

namespace kt {

// Where the report's records came from. An archive range names its archive and leaves the download's
// fields empty; a decoding pass names the port, the station and the download.
struct ReportDownload {
    QString archive;     // not empty: "从档案（archive）"
    QString port;        // "/dev/ttyUSB0", "tcp://…"
    QString station;     // the station number as the operator set it
    QString by;          // who downloaded
    QDateTime at;        // when the download ended, this computer's time; invalid: not known
    QString clockOffset; // "仪器比电脑慢 12 秒" as read at the download; empty: not read
    QString check;       // the download check's summary (gaps, repeats, time going backwards)
};

// One signature, shown on the first page under "签名".
struct ReportSignature {
    QString meaning; // "编写", "审核", "批准"
    QString account;
    QString fullName;
    QDateTime time; // shown in this computer's time with its offset
};

// What a PDF report of a record table shows; the analysis is the table's, made by the caller.
struct ReportContent {
    QString site; // the program setting; empty: the line is left out
    QString recorder;
    ReportDownload download;
    TableAnalysis analysis;
    // The table the analysis was made of, whose rows it names: where it knows its instants and the range's
    // offsets differ, each time shown carries its offset. Null: the times stand alone.
    std::shared_ptr<const RecordTable> analysed;
    // The records as the analysis judged them (calibrations applied), for the chart and the appendix, with
    // their instants where known; null: neither is drawn.
    std::shared_ptr<const RecordTable> table;
    bool appendix = false; // all readings of the range as the last pages
    std::int64_t from = 0; // the range asked for, recorder time
    std::int64_t to = 0;
    QString reportId; // a UUID without braces
    QString digest;   // recordsDigest of the report's records
    QString program;  // "kt3650ctl"
    QString version;
    QDateTime made; // this computer's time
    QString madeBy;
    // Shown on the first page in this order; none: "未签名".
    QVector<ReportSignature> signatures;
};

// The report as PDF bytes, A4, PDF/A-1b. The first page holds the header (site, recorder, period, the
// clock's zone where the instants are known, the download), the channels and the signatures; then the
// statistics, one chart per channel with its limit lines, the excursions, the daily table and, when asked,
// the appendix of readings. Every page carries "第 n 页 共 m 页", the program's name and version, the
// report's id and the records' digest. Needs a QGuiApplication (fonts). Empty with *error set on failure.
QByteArray reportPdf(const ReportContent& content, QString* error);

} // namespace kt
