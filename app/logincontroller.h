#pragma once

#include "app/mainmodel.h"
#include "archive/audittrail.h"
#include "login/credentialstore.h"
#include "login/failedlogins.h"
#include "model/programenvironment.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace kt {

// What the login window shows in its two boxes when it opens. A password remembered in the keyring is
// not here: it comes later, through recallRememberedPassword.
struct LoginBoxes {
    QString userName;
    QString password;
};

// The end of a login attempt: the main window opens when loggedIn; otherwise the window shows the
// message (if any) and stays as it is. After a wrong password the next attempt is refused until
// retryAfter has passed.
struct LoginOutcome {
    bool loggedIn = false;
    std::optional<Message> message;
    std::chrono::milliseconds retryAfter{0};
    QString auditText; // a refusal's text as the audit trail keeps it, in Chinese as its other entries
};

// The login: the account file login.set, the remembered login in startlogin.set and the keyring, and the
// login attempt on the texts the operator typed.
//
// The initial account is a setting of the installation: when login.set does not exist, the file
// initial-account.set in the program folder supplies it as one entry "name","password" (the password in
// clear or already as an Argon2 PHC string). The opening hashes it into a new login.set and removes
// initial-account.set. Without it, the window asks the operator for the first account.
//
// A login attempt checks the slots of the typed name until one matches (all of them when the login is to
// be remembered, since each match is remembered), at most kMaxHashWorkPerAttempt of hash work in all, and
// hashes once with the program's parameters when it checked no hash, so that a wrong name takes as long
// as a wrong password. Failed attempts in a row with one name make that name's next one wait: 1 s after the
// first, doubling up to 30 s; a success ends the row. The rows are kept in loginfailures.set, so that they
// go on after a restart.
class LoginController {
public:
    static constexpr int kAccountSlots = 101;
    // Two checks of the costliest hash allowed (or 16 of the hashes the program writes).
    static constexpr quint64 kMaxHashWorkPerAttempt = 2 * 256 * 1024 * 4;
    // The time the attempts read: milliseconds since the epoch (UTC), replaced in tests. A wait is never
    // longer than its delay, so that a clock set back cannot lengthen it.
    using Clock = std::function<std::chrono::milliseconds()>;

    LoginController(ProgramEnvironment env, CredentialStore& store, Clock clock = {});

    // Receives an audit event for each login and each refused one, with the name typed.
    using AuditHook = std::function<void(const QString& user, const AuditEvent& event)>;
    void setAuditHook(AuditHook hook) { m_audit = std::move(hook); }

    // The opening of the login window: prepares login.set and startlogin.set, reads the remembered login
    // from its entry and fills the account table. Files that cannot be read, created or parsed are
    // reported under lcLogin and in notes(); the opening always completes and never waits for the keyring.
    LoginBoxes open();

    // When the remembered entry carries no password, asks the keyring for it; fill runs with the password
    // when the keyring answers with one (maybe never). Returns at once.
    void recallRememberedPassword(std::function<void(const QString&)> fill);

    // For the operator: the files refused and the lines skipped while opening.
    const QStringList& notes() const { return m_notes; }

    // No account file exists and none was supplied: the window asks for the first account.
    bool needsFirstAccount() const { return m_needsFirstAccount; }

    // cmdOK, Enter in txtPassword or on the window. On success a matched entry in clear form is rewritten
    // as a hash; the other lines of login.set stay byte for byte.
    LoginOutcome attempt(const QString& userName, const QString& password, bool remember);

    // The first account, typed in the login window: the password twice. Writes login.set with the hashed
    // entry and logs in with it.
    LoginOutcome createFirstAccount(const QString& userName, const QString& password, const QString& repeated,
                                    bool remember);

    // The account table, in file order; slots without an entry are empty.
    std::array<QString, kAccountSlots> accountNames;
    std::array<QString, kAccountSlots> accountPasswords;
    int accountCount = 0;
    // The user name of the account that logged in; empty until a login succeeds.
    QString currentUser;

private:
    void prepareAccountFile();
    bool consumeInitialAccount(const QString& initialPath);
    void prepareRememberedFile();
    LoginBoxes readRememberedLogin();
    void readAccounts();
    void fillAccounts(const QByteArray& content);
    QByteArray readReported(const QString& path);
    void noteSkippedLines(const QString& fileName, const QList<int>& skipped);
    enum class Remembering { Done, KeyringRefused, Failed };
    Remembering rememberLogin(const QString& userName, const QString& password, QString* reason);
    void rehashClearEntries(const QList<int>& clearSlots, const QString& password);
    LoginOutcome checkLogin(const QString& userName, const QString& password, bool remember);
    LoginOutcome refuseWrongLogin(const QString& userName);
    std::chrono::milliseconds waitBefore(const QString& userName);
    void readFailedLogins();
    void saveFailedLogins(const QString& userName);

    ProgramEnvironment m_env;
    CredentialStore& m_store;
    Clock m_clock;
    AuditHook m_audit;
    QStringList m_notes;
    QString m_rememberedName; // the remembered entry's name when its password is in the keyring
    FailedLoginTable m_failures;
    bool m_needsFirstAccount = false;
    // login.set as it would have been written, when the initial account could not be saved.
    std::optional<QByteArray> m_unsavedAccounts;
    // The login.set line each slot was read from.
    std::array<qsizetype, kAccountSlots> m_accountLines{};
};

} // namespace kt
