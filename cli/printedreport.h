#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>

namespace kt {

// What verify-report reads of a report's PDF: the report's id and the records' digest as the text of its
// pages (pdftotext's) names them, every page's footer naming both. Empty sets when pdftotext cannot read
// the file (readable false).
struct PrintedReport {
    QSet<QString> ids;
    QSet<QString> digests;
    bool readable = false;
};

// The ids and digests in the text of the pages; compatibility forms read as plain letters, so that a report
// whose font joined "ff" into "ﬀ" still reads.
PrintedReport printedReportOf(const QString& pagesText);

// The report ids a file's bytes hold as plain text (its metadata names the report).
QSet<QString> reportIdsInBytes(QByteArrayView bytes);

} // namespace kt
