#pragma once

#include <QString>

#include <chrono>

namespace kt {

// The protected per-user store of remembered passwords, one per user name.
class CredentialStore {
public:
    enum class ReadStatus { Found, NotFound, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::NotFound;
        QString password;
        QString error; // why the store could not be read (Failed)
    };

    virtual ~CredentialStore() = default;

    virtual ReadResult readPassword(const QString& userName) = 0;
    // Replaces any password held for the user. On failure *error names the reason.
    virtual bool writePassword(const QString& userName, const QString& password, QString* error) = 0;
};

// The desktop's keyring through QtKeychain (the Secret Service on Linux), entries under one service name.
// Each call waits for the keychain job in a nested event loop that leaves user input queued, so no second
// login attempt can start in the middle; a job that has not finished within the timeout counts as failed.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("KT3650"),
                                     std::chrono::milliseconds timeout = std::chrono::minutes(2));

    ReadResult readPassword(const QString& userName) override;
    bool writePassword(const QString& userName, const QString& password, QString* error) override;

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
};

} // namespace kt
