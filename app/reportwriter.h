#pragma once

#include "archive/archive.h"
#include "records/analysis.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

namespace kt {

// What a PDF report of a record table shows; the analysis is the table's, made by the caller.
struct ReportContent {
    QString site; // the program setting; empty: the line is left out
    QString recorder;
    QString source; // the download line: who made it and when, or "从档案"
    TableAnalysis analysis;
    std::int64_t from = 0; // the range asked for, recorder time
    std::int64_t to = 0;
    QString reportId; // a UUID without braces
    QString digest;   // recordsDigest of the report's records
    QString program;  // "kt3650ctl"
    QString version;
    QDateTime made; // this computer's time
    QString madeBy;
    // The report's signatures, shown on its first page; only those given to this digest belong here.
    std::vector<ReportSignature> signatures;
};

// The report as PDF bytes, A4. Every page carries "第 n 页 共 m 页", the program's name and version, the
// report's id and the records' digest. Needs a QGuiApplication (fonts). Empty with *error set on failure.
QByteArray reportPdf(const ReportContent& content, QString* error);

} // namespace kt
