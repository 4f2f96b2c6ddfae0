#pragma once

#include "tests/archive/postgresserver.h"
#include "tests/cli/ctlprocess.h"
#include "tests/support/simulatorprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace kt {

// A program folder whose settings point COM1 at a simulator's line: 9600 bit/s, station 2, channel types 1
// (环境温度) and 2 (环境湿度) unless a test writes others.
struct Site {
    QTemporaryDir dir;
    SimulatorProcess sim;
    QString why;

    bool start(const QStringList& simArguments, const QByteArray& modSet = "1,2,2\r\n") {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        return write("comm.set", "1,9600\r\n") && write("ModSet.set", modSet) &&
               write("ports.set", "1,\"" + sim.linkPath().toUtf8() + "\"\r\n");
    }
    bool write(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            why = f.errorString();
            return false;
        }
        return true;
    }
    // The tool on this folder.
    CtlRun run(const QStringList& arguments, int timeoutMs = 60000,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        return runCtl(arguments + QStringList{QStringLiteral("--dir"), dir.path()}, timeoutMs, environment);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The requests of a function code the simulator took.
    QStringList framesOf(const QString& function) {
        sim.dump(); // every request taken before it has been printed
        QStringList frames;
        for (const QString& f : sim.receivedFrames()) {
            if (f.mid(3, 2) == function)
                frames << f;
        }
        return frames;
    }
};

#define START_SITE(site, ...)                                                                                \
    Site site;                                                                                               \
    QVERIFY2(site.start(__VA_ARGS__), qPrintable(site.why))

// A PostgreSQL server of the test's own; the test is skipped on a machine without the server.
#define START_POSTGRES(server)                                                                               \
    PostgresServer server;                                                                                   \
    if (!server.start()) {                                                                                   \
        if (server.binariesMissing())                                                                        \
            QSKIP(qPrintable(server.why()));                                                                 \
        QFAIL(qPrintable(server.why()));                                                                     \
    }

// archive.set naming that server's database and user, then the further entries.
inline QByteArray postgresArchiveSet(const PostgresServer& server, const QByteArray& more = {}) {
    return QStringLiteral("\"backend\",\"postgresql\"\r\n\"host\",\"%1\"\r\n\"port\",%2\r\n"
                          "\"database\",\"%3\"\r\n\"user\",\"%4\"\r\n")
               .arg(server.socketDir())
               .arg(PostgresServer::kPort)
               .arg(PostgresServer::kDatabase, PostgresServer::kUser)
               .toUtf8() +
           more;
}

inline QString describe(const CtlRun& r) {
    return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(r.exitCode).arg(r.out, r.err);
}

#define VERIFY_EXIT(run, code) QVERIFY2((run).finished && (run).exitCode == (code), qPrintable(describe(run)))

// The lines of a CSV file without its byte order mark and line ends.
inline QStringList csvRows(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace kt
