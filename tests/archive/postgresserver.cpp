/*
 * Runs a throwaway PostgreSQL server out of a temporary folder. start() finds the binaries, writes
 * the password file, creates the data folder with initdb and hands over to resume(), which
 * launches the server through pg_ctl; stop() ends it but leaves the data, so resume() can follow.
 * External programs go through run(), which puts the reason of a failure into m_why. m_running is
 * set only after pg_ctl reported success, so stop() and the destructor do nothing for a server
 * that never came up.
 */
#include "tests/archive/postgresserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace kt {

namespace {
bool asRoot() {
    return geteuid() == 0;
}

// The newest installed server version's binaries (Debian keeps them out of PATH).
QString findBinDir() {
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, so that 15 comes before 9, which a sort by text would reverse; a folder
    // name that is no integer counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString bin = lib.filePath(v + QStringLiteral("/bin"));
        // A version folder lacking either program, as when only the client is installed, is passed
        // over for the next older one.
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return {};
}
} // namespace

PostgresServer::~PostgresServer() {
    // The body runs before the members are destroyed, so the server is told to stop before m_dir
    // removes the folder under it.
    stop();
}

QString PostgresServer::binary(const QString& name) const {
    return m_binDir + u'/' + name;
}

bool PostgresServer::run(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The caller's current folder may be closed to nobody; this one is open to whichever user the
    // program runs as.
    process.setWorkingDirectory(m_dir.path());
    if (asRoot())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                                             QStringLiteral("--"), program} +
                                                     arguments);
    else
        process.start(program, arguments);
    // Also false when the program could not be started at all; errorString() tells that from a
    // timeout.
    if (!process.waitForFinished(timeoutMs)) {
        m_why = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_why = QStringLiteral("%1 failed (%2): %3")
                    .arg(program)
                    .arg(process.exitCode())
                    .arg(QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool PostgresServer::start() {
    m_binDir = findBinDir();
    if (m_binDir.isEmpty()) {
        m_missing = true;
        m_why = QStringLiteral(
            "PostgreSQL server binaries (initdb, pg_ctl under /usr/lib/postgresql/*/bin) are not "
            "installed; scripts/install-deps.sh installs postgresql-15");
        return false;
    }
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    m_data = m_dir.filePath(QStringLiteral("data"));
    const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
    {
        // The scope closes the file, and so writes it out, before initdb reads the password from
        // it.
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(kPassword) < 0) {
            m_why = QStringLiteral("cannot write %1").arg(passwordFile);
            return false;
        }
    }
    if (asRoot()) {
        // The server's user must reach the folder and own it.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        if (::chown(qPrintable(m_dir.path()), 65534, 65534) != 0 ||
            ::chown(qPrintable(passwordFile), 65534, 65534) != 0) {
            m_why = QStringLiteral("cannot hand %1 to nobody").arg(m_dir.path());
            return false;
        }
    }
    if (!run(binary(QStringLiteral("initdb")),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), QString::fromLatin1(kUser),
              QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth=scram-sha-256"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync"),
              QStringLiteral("--locale=C")},
             120000))
        return false;
    return resume();
}

bool PostgresServer::resume() {
    // The port matters without TCP too, as it is part of the socket's file name: .s.PGSQL.5432.
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -p %2").arg(m_dir.path()).arg(kPort);
    // pg_ctl gives up after 60 seconds, before run() does at 90, so its own message reaches m_why.
    if (!run(binary(QStringLiteral("pg_ctl")),
             {QStringLiteral("-D"), m_data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("60"), QStringLiteral("start")},
             90000))
        return false;
    m_running = true;
    return true;
}

void PostgresServer::stop() {
    if (!m_running)
        return;
    // Cleared first, so that the destructor does not repeat a stop that failed.
    m_running = false;
    // An immediate stop skips the final checkpoint; the next start replays the write-ahead log, as
    // after a crash.
    run(binary(QStringLiteral("pg_ctl")),
        {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
         QStringLiteral("-w"), QStringLiteral("stop")},
        60000);
}

} // namespace kt
