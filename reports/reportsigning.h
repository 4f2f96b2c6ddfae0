#pragma once

#include "archive/archive.h"
#include "archive/reportentries.h"
#include "login/failedlogins.h"

#include <QString>

#include <chrono>
#include <functional>

#include <optional>

namespace kt {

// A report the archive keeps, what its chained entries state of it, and its records and profiles as the
// archive holds them now.
struct KeptReport {
    std::optional<ReportRow> row; // the archive's row; nothing when it holds no report of the id
    ArchiveReportTrail trail;     // the chained entries of the report
    ArchiveRange range;           // the range the chained entry states, read again
    QString digestNow;            // recordsDigest of that range
    QString profilesDigestNow;    // profilesDigest of that range judged by the archive's profiles now
    const ReportStatement* stated() const { return trail.made ? &*trail.made : nullptr; }
    // The chain is whole and holds the report's entry, and the row says what it says.
    bool chained() const;
    bool recordsUnchanged() const { return stated() && digestNow == stated()->recordsDigest; }
    bool profilesUnchanged() const { return stated() && profilesDigestNow == stated()->profilesDigest; }
    bool unchanged() const { return recordsUnchanged() && profilesUnchanged(); }
};

// Looks the report up, in its row and its chained entries, and reads the range the entry states again with
// the archive's profiles. False, with the archive's reason in *error, when the archive cannot be read; an
// unknown id leaves kept->row and the trail's report empty.
bool readKeptReport(Archive& archive, const QString& id, KeptReport* kept, QString* error);

// The name fullnames.set in the program folder gives the account; empty when it lists none or is absent.
// False, with the reason in *error, when the file is there but cannot be read.
bool listedFullName(const QString& programDir, const QString& account, QString* name, QString* error);

// signing.set in the program folder: "separateDuties",0 lets one account sign one report under two
// meanings; absent, or 1, refuses it. False, with the reason in *error, when the file cannot be read or
// holds another entry.
inline constexpr auto kSigningFileName = "signing.set";
bool dutiesSeparated(const QString& programDir, bool* separated, QString* error);

// How far a signing got; the reason says it for the operator.
struct SigningStep {
    enum class End {
        Ready,           // prepare(): the report may be signed, the password is to be asked for
        Signed,          // sign(): the signature and its audit entry are kept
        NoReport,        // the archive holds no report of the id
        NotChained,      // the audit trail is broken, holds no entry of the report, or its row differs
        RecordsChanged,  // the archive's records or profiles of the report are not those it stated
        UnknownDocument, // the PDF named is none the archive gave out for the report
        NameMissing,     // fullnames.set names no one for the account
        DutiesJoined,    // the account signed the report under another meaning
        WrongPassword,   // signed nothing; a refusal is in the audit trail (or the reason says why not)
        TooSoon,         // the account's last wrong password was too recent: the password was not checked
        Failed,          // a file or the archive could not be read or written
    };
    End end = End::Failed;
    QString reason;
    bool ok() const { return end == End::Ready || end == End::Signed; }
};

// One signing of a kept report by an account of login.set, the same in the window and in kt3650ctl.
// prepare() checks that the report may be signed: its chained entry states it, the archive's records and
// profiles are still those it stated (a signature is given to what the report showed), the document signed
// is one the archive gave out for it, the signer's name comes from fullnames.set, and (signing.set) the
// account has not signed it under another meaning. sign() then checks the password as a login does (the
// same entries, the same bounded hash work, the same time for an unknown name) and keeps the signature of
// the content digest and the document's SHA-256 with its "签署报告" audit entry in one transaction; a wrong
// password keeps nothing but a "签署被拒绝" entry naming `via` (how the signing was asked for). Wrong
// passwords in a row make the account wait before its next try as after failed logins, in the same
// loginfailures.set: a try within the wait is refused unchecked. The password is neither logged nor kept.
class ReportSigning {
public:
    // The time the attempts read: milliseconds since the epoch (UTC), replaced in tests.
    using Clock = std::function<std::chrono::milliseconds()>;
    ReportSigning(Archive& archive, QString programDir, Clock clock = {});

    // meaning: one of signatureMeanings(). document: the SHA-256 of the PDF signed; empty: the last one the
    // archive gave out for the report.
    SigningStep prepare(const QString& reportId, const QString& account, const QString& meaning,
                        const QString& document = {});
    // After prepare() was Ready.
    SigningStep sign(const QString& password, const QString& via);

    const KeptReport& report() const { return m_kept; }
    const QString& fullName() const { return m_fullName; }
    // The signature kept by sign().
    const SignatureRow& signature() const { return m_signature; }

private:
    SigningStep checkDuties() const;
    // loginfailures.set rewritten as the table has it; a file that cannot be written is logged.
    void keepFailures(const FailedLoginTable& table) const;

    Archive& m_archive;
    QString m_programDir;
    Clock m_clock;
    QString m_reportId;
    QString m_account;
    QString m_meaning;
    QString m_document;
    QString m_fullName;
    KeptReport m_kept;
    SignatureRow m_signature;
};

} // namespace kt
