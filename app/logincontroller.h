#pragma once

#include "login/credentialstore.h"
#include "model/mainmodel.h"
#include "model/programenvironment.h"

#include <QString>

#include <array>
#include <optional>

namespace kt {

// What the login window shows in its two boxes when it opens.
struct LoginBoxes {
    QString userName;
    QString password;
};

// The end of a login attempt: the main window opens when loggedIn; otherwise the window shows the
// message (if any) and stays as it is.
struct LoginOutcome {
    bool loggedIn = false;
    std::optional<Message> message;
};

// The login: the account file login.set, the remembered login in startlogin.set and the keyring, and the
// login attempt on the texts the operator typed.
//
// The initial account is a setting of the installation: when login.set does not exist, the file
// initial-account.set in the program folder supplies it as one entry "name","password" (the password in
// clear or already as an Argon2 PHC string). The opening hashes it into a new login.set and removes
// initial-account.set. Without it, the window asks the operator for the first account.
class LoginController {
public:
    static constexpr int kAccountSlots = 101;

    LoginController(ProgramEnvironment env, CredentialStore& store);

    // The opening of the login window: prepares login.set and startlogin.set, reads the remembered login
    // (its password from the entry or else from the keyring) and fills the account table. Files that
    // cannot be read, created or parsed are reported under lcLogin; the opening always completes.
    LoginBoxes open();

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
    bool rememberLogin(const QString& userName, const QString& password, QString* reason);
    void rehashClearEntries(const QList<int>& clearSlots, const QString& password);

    ProgramEnvironment m_env;
    CredentialStore& m_store;
    bool m_needsFirstAccount = false;
    // login.set as it would have been written, when the initial account could not be saved.
    std::optional<QByteArray> m_unsavedAccounts;
    // The login.set line each slot was read from.
    std::array<qsizetype, kAccountSlots> m_accountLines{};
};

} // namespace kt
