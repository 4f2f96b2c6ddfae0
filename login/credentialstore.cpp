/*
 * Keeps passwords in the desktop keyring through asynchronous jobs. Reads report through a
 * callback; writes, and reads made through readPasswordAndWait, turn the asynchronous answer into
 * a blocking call with a nested event loop and a timeout. Either side may finish first, so each
 * wait handles an answer that comes before its loop runs and one that comes after it has given up.
 */
#include "login/credentialstore.h"

#include "login/loginlog.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <memory>
#include <optional>

#include <qt6keychain/keychain.h>

namespace kt {

namespace {

struct JobResult {
    // Starts as an error, so a result that was never filled in cannot pass for success.
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
};

// Starts the job and waits for its end. The job deletes itself once finished, also when the wait has
// given up first.
JobResult runJob(QKeychain::Job* job, std::chrono::milliseconds timeout) {
    JobResult result;
    bool finished = false;
    QEventLoop loop;
    // The loop is the connection's context object: once it is destroyed on return, a late finish
    // no longer reaches this lambda, whose references to the locals would then dangle.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        result.error = done->error();
        result.errorString = done->errorString();
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // A quit() before exec() has no effect, so a job that finished inside start() would otherwise
    // leave the loop running until the timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        result.error = QKeychain::OtherError;
        result.errorString = QStringLiteral("the keyring did not answer in time");
    }
    return result;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString& programDir, std::chrono::milliseconds timeout,
                                                 const QString& prefix)
    : m_service(serviceFor(programDir, prefix))
    , m_timeout(timeout) {}

QString KeychainCredentialStore::serviceFor(const QString& programDir, const QString& prefix) {
    const QString canonical = QFileInfo(programDir).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; the absolute path then keeps
    // the service name distinct.
    return prefix + u' ' + (canonical.isEmpty() ? QFileInfo(programDir).absoluteFilePath() : canonical);
}

CredentialStore::ReadResult readPasswordAndWait(CredentialStore& store, const QString& userName,
                                                std::chrono::milliseconds timeout) {
    // Shared with the answer, which may come after this wait has given up.
    struct Wait {
        std::optional<CredentialStore::ReadResult> answer;
        QEventLoop* loop = nullptr;
    };
    // Held by shared pointer, because the store may keep the callback, and run it, after this
    // function has returned.
    const auto wait = std::make_shared<Wait>();
    store.readPassword(userName, [wait](const CredentialStore::ReadResult& result) {
        wait->answer = result;
        if (wait->loop)
            wait->loop->quit();
    });
    // A store may answer inside readPassword(); no loop is needed then.
    if (!wait->answer) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeout);
        wait->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The loop dies with this block, so a late answer must find no pointer to it.
        wait->loop = nullptr;
    }
    if (wait->answer)
        return *wait->answer;
    return {CredentialStore::ReadStatus::Failed, {}, QStringLiteral("the keyring did not answer in time")};
}

void KeychainCredentialStore::readPassword(const QString& userName, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(userName);
    job->setAutoDelete(true);
    // With m_answers as receiver, destroying the store cuts the connection, and done is not called
    // for jobs still running.
    QObject::connect(job, &QKeychain::Job::finished, &m_answers,
                     [done = std::move(done)](QKeychain::Job* finished) {
                         ReadResult read;
                         switch (finished->error()) {
                         case QKeychain::NoError:
                             read.status = ReadStatus::Found;
                             // The cast holds because the sender is the ReadPasswordJob created
                             // above.
                             read.password = static_cast<QKeychain::ReadPasswordJob*>(finished)->textData();
                             break;
                         case QKeychain::EntryNotFound:
                             read.status = ReadStatus::NotFound;
                             break;
                         default:
                             read.status = ReadStatus::Failed;
                             read.error = finished->errorString();
                             break;
                         }
                         done(read);
                     });
    job->start();
}

bool KeychainCredentialStore::writePassword(const QString& userName, const QString& password,
                                            QString* error) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(userName);
    job->setTextData(password);
    // The job deletes itself after finishing, so only the copied result is used from here on.
    const JobResult result = runJob(job, m_timeout);
    if (result.error == QKeychain::NoError)
        return true;
    if (error)
        *error = result.errorString;
    return false;
}

} // namespace kt
