#include "login/credentialstore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <functional>

namespace kt {

namespace {

struct JobResult {
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
};

// Starts the job and waits for its end. The job deletes itself once finished, also when the wait has
// given up first; onFinished reads its data while it still exists.
JobResult runJob(QKeychain::Job* job, std::chrono::milliseconds timeout,
                 const std::function<void(QKeychain::Job*)>& onFinished = {}) {
    JobResult result;
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        result.error = done->error();
        result.errorString = done->errorString();
        if (onFinished)
            onFinished(done);
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        result.error = QKeychain::OtherError;
        result.errorString = QStringLiteral("the keyring did not answer in time");
    }
    return result;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service))
    , m_timeout(timeout) {}

CredentialStore::ReadResult KeychainCredentialStore::readPassword(const QString& userName) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(userName);
    ReadResult read;
    const JobResult result = runJob(job, m_timeout, [&](QKeychain::Job* done) {
        read.password = static_cast<QKeychain::ReadPasswordJob*>(done)->textData();
    });
    switch (result.error) {
    case QKeychain::NoError:
        read.status = ReadStatus::Found;
        break;
    case QKeychain::EntryNotFound:
        read.status = ReadStatus::NotFound;
        read.password.clear();
        break;
    default:
        read.status = ReadStatus::Failed;
        read.password.clear();
        read.error = result.errorString;
        break;
    }
    return read;
}

bool KeychainCredentialStore::writePassword(const QString& userName, const QString& password,
                                            QString* error) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(userName);
    job->setTextData(password);
    const JobResult result = runJob(job, m_timeout);
    if (result.error == QKeychain::NoError)
        return true;
    if (error)
        *error = result.errorString;
    return false;
}

} // namespace kt
