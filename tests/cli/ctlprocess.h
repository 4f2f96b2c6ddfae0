#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kt {

// kt3650ctl (from $KT_BIN_DIR) run to its end, or kept running for a test that stops it.
struct CtlRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;

    QStringList lines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

inline QString ctlExecutable() {
    return QDir(qEnvironmentVariable("KT_BIN_DIR")).filePath(QStringLiteral("kt3650ctl"));
}

// Runs the tool with the arguments; gives up after timeoutMs (finished stays false, the process is killed).
inline CtlRun runCtl(const QStringList& arguments, int timeoutMs = 60000,
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(ctlExecutable(), arguments);
    CtlRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace kt
