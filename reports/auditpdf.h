#pragma once

#include "archive/archive.h"
#include "archive/audittrail.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace kt {

// What a PDF of audit entries shows: the entries a listing chose, which ones they are, and the state of
// the whole trail's chain when the PDF was made.
struct AuditReport {
    QString archive;   // the archive's name
    QString selection; // which entries, as auditSelectionText words it
    std::vector<AuditEntry> entries;
    std::optional<AuditCheck> chain; // nothing: the chain could not be checked, chainError says why
    QString chainError;
    QString program; // "kt3650", "kt3650ctl"
    QString version;
    QDateTime made; // this computer's time
    QString madeBy;
};

// The report of the entries a filter listed, with the chain's state as checked (or why it could not be),
// made now by madeBy with this program's name and version.
AuditReport auditReport(QString archive, const AuditFilter& filter, std::vector<AuditEntry> entries,
                        const ArchiveAuditCheck& checked, QString madeBy);

// The filter as the operator reads it: "记录仪“冷库一号”，事件“写时钟”，2026-12-01 08:00:00 +08:00 起", or
// "全部条目" for none; times in this computer's time with their offset from UTC.
QString auditSelectionText(const AuditFilter& filter);

// The entries as an A4 landscape PDF, PDF/A-1b. The first page names the archive, the selection, the chain's
// state and the hash of the last entry shown; then one row per entry: its number, the time in UTC and in
// the local time it was written with, the user, the event, the recorder, the old and the new value and the
// reason. Every page carries "第 n 页 共 m 页", the program's name and version, the archive and the chain's
// state. Needs a QGuiApplication (fonts). Empty with *error set on failure.
QByteArray auditPdf(const AuditReport& report, QString* error);

} // namespace kt
