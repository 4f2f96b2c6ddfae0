#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kt {

// The kinds of audit entries; the code is what the archive stores, auditKindText what the operator reads.
namespace audit {
inline const QString kArchiveSchema = QStringLiteral("archive.schema");
inline const QString kClockWrite = QStringLiteral("clock.write");
inline const QString kIntervalWrite = QStringLiteral("interval.write");
inline const QString kClearCount = QStringLiteral("records.clearCount");
inline const QString kClearPointer = QStringLiteral("records.clearPointer");
inline const QString kRecordsStored = QStringLiteral("records.store");
inline const QString kLogin = QStringLiteral("login");
inline const QString kLoginRefused = QStringLiteral("login.refused");
inline const QString kReportMade = QStringLiteral("report.make");
inline const QString kReportSigned = QStringLiteral("report.sign");
inline const QString kSignRefused = QStringLiteral("report.signRefused");
inline const QString kProfileSet = QStringLiteral("profile.set");
inline const QString kRecorderRenamed = QStringLiteral("recorder.rename");
inline const QString kWholeDownload = QStringLiteral("records.wholeDownload");
} // namespace audit

// "写时钟", "档案结构升级", ...; an unknown code comes back as it is.
QString auditKindText(const QString& kind);
// Every known code, in the order the filter lists them.
QStringList auditKinds();

// What happened, as the caller says it. Who and when are added by the archive when the entry is appended.
struct AuditEvent {
    QString kind;
    QString recorder; // empty when the event concerns no recorder
    QString oldValue;
    QString newValue;
    QString reason;
};

// One entry of the trail as stored. `previous` is the hash of the entry before (64 zeros for the first),
// `hash` the SHA-256 of auditCanonicalText(*this), both as lower-case hexadecimal.
struct AuditEntry {
    std::int64_t seq = 0;   // 1, 2, 3, ... in the order of appending
    std::int64_t utcMs = 0; // milliseconds since 1970-01-01 UTC
    QString localTime;      // the computer's local time then, "2026-12-31T20:00:00.000+08:00"
    QString user;
    AuditEvent event;
    QString previous;
    QString hash;
};

inline const QString kAuditGenesis = QString(64, u'0');

// The text an entry's hash is taken over, UTF-8: the line "kt3650-audit-1", then one line "name=value" for
// seq, utc, local, user, kind, recorder, old, new, reason and previous, in that order, each ending in LF.
// In a value a backslash is written "\\", a line feed "\n" and a carriage return "\r".
QByteArray auditCanonicalText(const AuditEntry& entry);
// A field on one line as the canonical text writes it (a backslash "\\", a line feed "\n", a carriage return
// "\r"), for the listings: a line break typed into a name or a reason cannot start a line that looks like
// another entry.
QString auditOneLine(const QString& value);
QString auditHashOf(const AuditEntry& entry);

// The outcome of checking a chain. On a break, `broken` is the first entry that fails and `reason` says how.
struct AuditCheck {
    std::int64_t checked = 0;
    std::optional<std::int64_t> broken;
    QString reason;
    bool whole() const { return !broken; }
};

// Checks entries in seq order: numbers without gaps from 1, each entry's `previous` equal to the hash of the
// one before, each hash equal to the hash of its content.
class AuditChainCheck {
public:
    // False once the chain is broken; later entries are not looked at.
    bool add(const AuditEntry& entry);
    const AuditCheck& result() const { return m_check; }

private:
    AuditCheck m_check;
    std::int64_t m_lastSeq = 0;
    QString m_lastHash = kAuditGenesis;
};
AuditCheck checkAuditChain(const std::vector<AuditEntry>& entries);

// Which entries a listing shows; empty and unset fields do not filter.
struct AuditFilter {
    QString recorder;
    QString user;
    QString kind;
    std::optional<std::int64_t> fromUtcMs;
    std::optional<std::int64_t> toUtcMs;
};
bool auditMatches(const AuditFilter& filter, const AuditEntry& entry);

// The entries as CSV (UTF-8 with a byte order mark, CR LF), with the hashes, for an auditor's spreadsheet.
QByteArray auditCsv(const std::vector<AuditEntry>& entries);

// The name of the account this process runs under: the user of kt3650ctl's entries.
QString systemUserName();

} // namespace kt
