#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kt {

// kt-archive-tool, the second process of the reliability tests, beside the test in the build's bin folder.
inline QString archiveToolPath() {
    return qEnvironmentVariable("KT_BIN_DIR") + QStringLiteral("/kt-archive-tool");
}

// Runs the tool to its end and returns its last line of output ("ok 5 0 0", "error ...").
inline QString runArchiveTool(const QStringList& arguments, int timeoutMs = 60000) {
    QProcess tool;
    tool.start(archiveToolPath(), arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return QStringLiteral("tool did not finish");
    }
    const QStringList lines =
        QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("no output, exit %1").arg(tool.exitCode()) : lines.last();
}

} // namespace kt
