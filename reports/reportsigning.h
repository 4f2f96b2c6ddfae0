#pragma once

#include "archive/archive.h"

#include <QString>

#include <optional>

namespace kt {

// A report the archive keeps, and its records as the archive holds them now.
struct KeptReport {
    std::optional<ReportRow> row; // nothing when the archive holds no report of the id
    ArchiveRange range;           // the report's range read again
    QString digestNow;            // recordsDigest of that range
    bool unchanged() const { return row && digestNow == row->digest; }
};

// Looks the report up and reads its range again. False, with the archive's reason in *error, when the
// archive cannot be read; an unknown id leaves kept->row empty.
bool readKeptReport(Archive& archive, const QString& id, KeptReport* kept, QString* error);

// The name fullnames.set in the program folder gives the account; empty when it lists none or is absent.
// False, with the reason in *error, when the file is there but cannot be read.
bool listedFullName(const QString& programDir, const QString& account, QString* name, QString* error);

// How far a signing got; the reason says it for the operator.
struct SigningStep {
    enum class End {
        Ready,          // prepare(): the report may be signed, the password is to be asked for
        Signed,         // sign(): the signature and its audit entry are kept
        NoReport,       // the archive holds no report of the id
        RecordsChanged, // the archive's records of the report are not those it showed
        NameMissing,    // fullnames.set names no one for the account and none was given
        NameDiffers,    // the name given is not the one fullnames.set lists
        WrongPassword,  // signed nothing; a refusal is in the audit trail (or the reason says why not)
        Failed,         // a file or the archive could not be read or written
    };
    End end = End::Failed;
    QString reason;
    bool ok() const { return end == End::Ready || end == End::Signed; }
};

// One signing of a kept report by an account of login.set, the same in the window and in kt3650ctl.
// prepare() checks that the report may be signed: the archive holds it, its records are unchanged since it
// was made (a signature is given to the records the report showed), and the signer has a name to sign with.
// sign() then checks the password as a login does (the same entries, the same bounded hash work, the same
// time for an unknown name) and keeps the signature with its "签署报告" audit entry in one transaction; a
// wrong password keeps nothing but a "签署被拒绝" entry naming `via` (how the signing was asked for). The
// password is neither logged nor kept.
class ReportSigning {
public:
    ReportSigning(Archive& archive, QString programDir);

    // givenName: the name to sign with where fullnames.set lists none (it must agree with a listed one).
    SigningStep prepare(const QString& reportId, const QString& account, const QString& givenName);
    // After prepare() was Ready.
    SigningStep sign(const QString& meaning, const QString& password, const QString& via);

    const KeptReport& report() const { return m_kept; }
    const QString& fullName() const { return m_fullName; }
    // The signature kept by sign().
    const SignatureRow& signature() const { return m_signature; }

private:
    Archive& m_archive;
    QString m_programDir;
    QString m_reportId;
    QString m_account;
    QString m_fullName;
    KeptReport m_kept;
    SignatureRow m_signature;
};

} // namespace kt
