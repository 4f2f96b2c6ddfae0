#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kt {

// A PostgreSQL server of the test's own: initdb and pg_ctl in a temporary folder, listening only on a Unix
// socket there, with one password-protected superuser. The server refuses to run as root, so as root the
// folder is handed to the user nobody and the server binaries run as nobody (runuser).
//
//   PostgresServer pg;
//   if (!pg.start())
//       GTEST_SKIP() << pg.why().toStdString();
class PostgresServer {
public:
    static constexpr const char* kUser = "kt";
    static constexpr const char* kPassword = "kt-test-password";
    static constexpr const char* kDatabase = "postgres";
    static constexpr int kPort = 5432;

    PostgresServer() = default;
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False with why() set; binariesMissing() tells a machine without the server from a failure.
    bool start();
    void stop();
    // Starts the server stop() ended again, on its data; false with why() set.
    bool resume();
    bool binariesMissing() const { return m_missing; }
    QString why() const { return m_why; }

    QString socketDir() const { return m_dir.path(); }

private:
    bool run(const QString& program, const QStringList& arguments, int timeoutMs);
    QString binary(const QString& name) const;

    // Under /tmp whatever TMPDIR says: the server's user must reach it, and a socket path has at most
    // 107 characters.
    QTemporaryDir m_dir{QStringLiteral("/tmp/kt-pg-XXXXXX")};
    QString m_binDir;
    QString m_data;
    bool m_running = false;
    bool m_missing = false;
    QString m_why;
};

} // namespace kt
