#pragma once

#include "records/analysis.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kt {

// The canonical text of the profiles that judged a report's readings, UTF-8, each line ending in LF: the
// line "kt3650-profiles-1", then one line per profile of each channel in the analysis's order:
//   channel=<1-based>;from=<validFrom or "-">;place=<place>;low=<limit or "-">;high=<…>;delay=<minutes>;
//   cumulative=<0|1>;offset=<offset>;gain=<gain>;certificate=<…>;calibrated=<yyyy-MM-dd or "-">;due=<…>
// Numbers are written as the shortest text that reads back the same double.
QByteArray profilesCanonicalText(const TableAnalysis& analysis);
// SHA-256 of that text, lower-case hexadecimal.
QString profilesDigest(const TableAnalysis& analysis);

// What a report states, for its content digest.
struct ReportStatedContent {
    QString recordsDigest;  // recordsDigest of its records
    QString profilesDigest; // profilesDigest of its analysis
    QJsonObject figures;    // analysisJson of its analysis: range, figures, excursions, alarms, days
    QString program;        // "kt3650ctl"
    QString version;
};

// The canonical text a report's content digest is taken over, UTF-8: the lines "kt3650-report-1",
// "records=<digest>", "profiles=<digest>", "figures=<the figures as compact JSON, keys sorted>" and
// "program=<program> <version>", each ending in LF.
QByteArray reportCanonicalText(const ReportStatedContent& content);
// SHA-256 of that text, lower-case hexadecimal: two reports with the same digest state the same.
QString reportContentDigest(const ReportStatedContent& content);

} // namespace kt
