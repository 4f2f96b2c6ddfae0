/*
 * Runs the simulator as a child process: start launches it and blocks until it reports ready,
 * command then writes lines to its input, and the destructor ends it.
 */
#include "bench/benchsimulator.h"

#include <QCoreApplication>

#include <cstdio>

namespace kt {

BenchSimulator::~BenchSimulator() {
    m_process.kill();
    // Waits up to two seconds for the killed process to be reaped before the QProcess member is
    // destroyed.
    m_process.waitForFinished(2000);
}

bool BenchSimulator::start(const QString& linkPath, int records, const QStringList& options) {
    m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/kt3650-sim"));
    m_process.setArguments(QStringList{QStringLiteral("--link"), linkPath, QStringLiteral("--records"),
                                       QString::number(records)} +
                           options);
    m_process.start();
    if (m_process.waitForStarted(5000)) {
        // The five seconds start anew with each arrival of output; the inner loop drains all
        // complete lines before waiting again.
        while (m_process.waitForReadyRead(5000)) {
            while (m_process.canReadLine()) {
                if (m_process.readLine().startsWith("READY"))
                    return true;
            }
        }
    }
    std::fprintf(stderr, "cannot start the simulator: %s\n", qPrintable(m_process.errorString()));
    return false;
}

void BenchSimulator::command(const QString& line) {
    m_process.write((line + u'\n').toUtf8());
}

QStringList BenchSimulator::pacedAt(int baud) {
    return {QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--request-time"),
            QStringLiteral("on")};
}

} // namespace kt
