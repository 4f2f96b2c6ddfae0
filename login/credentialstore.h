#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace kt {

// The protected per-user store of remembered passwords, one per user name of one program folder.
class CredentialStore {
public:
    enum class ReadStatus { Found, NotFound, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::NotFound;
        QString password;
        QString error; // why the store could not be read (Failed)
    };
    using ReadDone = std::function<void(const ReadResult&)>;

    virtual ~CredentialStore() = default;

    // Asks for the user's password and returns at once; done runs when the store answers, on the thread
    // that asked, and never after the store is gone. A store that never answers never runs it.
    virtual void readPassword(const QString& userName, ReadDone done) = 0;
    // Replaces any password held for the user. On failure *error names the reason.
    virtual bool writePassword(const QString& userName, const QString& password, QString* error) = 0;
};

// Asks the store and waits for its answer in a nested event loop that leaves user input queued, for the
// callers that cannot go on without the password; a store that has not answered within the timeout counts
// as failed.
[[nodiscard]] CredentialStore::ReadResult readPasswordAndWait(CredentialStore& store, const QString& userName,
                                                              std::chrono::milliseconds timeout);

// The desktop's keyring through QtKeychain (the Secret Service on Linux). Entries are kept under a service
// name of their own per program folder and keyed by user name, so two installations never share one.
// A write waits for the keychain job in a nested event loop that leaves user input queued, so no second
// login attempt can start in the middle; a write that has not finished within the timeout counts as
// failed. Reads do not wait.
class KeychainCredentialStore : public CredentialStore {
public:
    // prefix names what the entries are for: the login's passwords ("KT3650"), the archive's.
    explicit KeychainCredentialStore(const QString& programDir,
                                     std::chrono::milliseconds timeout = std::chrono::minutes(2),
                                     const QString& prefix = QStringLiteral("KT3650"));

    // The prefix, a space and the program folder's canonical path: "KT3650 /home/op/kt3650".
    static QString serviceFor(const QString& programDir, const QString& prefix = QStringLiteral("KT3650"));

    void readPassword(const QString& userName, ReadDone done) override;
    bool writePassword(const QString& userName, const QString& password, QString* error) override;

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
    QObject m_answers; // the receiver of the jobs' answers: none arrives once the store is gone
};

} // namespace kt
