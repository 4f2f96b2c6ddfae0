/*
 * Runs the simulator as a child process and talks to it in text lines over stdin and stdout.
 * Whatever it prints passes through takeOutput(), which sorts requests, overlaps and addresses
 * into lists of their own and leaves the other lines pending for start() and command(). No event
 * loop is needed: the waiting methods pump the process through waitForOutput() until their
 * condition holds, the deadline passes or the process ends.
 */
#include "tests/support/simulatorprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

namespace kt {

SimulatorProcess::SimulatorProcess() {
    // The serial port layer locks a device by the file name of its path: a name per simulator.
    m_linkPath = m_dir.filePath(QStringLiteral("ttySIM-") + QFileInfo(m_dir.path()).fileName());
    m_process.setProgram(executable());
}

SimulatorProcess::~SimulatorProcess() {
    if (isRunning())
        stop();
}

QString SimulatorProcess::executable() {
    // The environment variable wins; the test program's own folder is the fallback, known only
    // once an application object exists.
    QString dir = qEnvironmentVariable("KT_BIN_DIR");
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(QStringLiteral("kt3650-sim"));
}

bool SimulatorProcess::start(const QStringList& arguments, int timeoutMs) {
    m_process.setArguments(QStringList{QStringLiteral("--link"), m_linkPath} + arguments);
    m_process.start();
    if (!m_process.waitForStarted(timeoutMs)) {
        m_lastAnswer = QStringLiteral("cannot start %1: %2").arg(executable(), m_process.errorString());
        return false;
    }
    const QString ready = QStringLiteral("READY ") + m_linkPath;
    const QDeadlineTimer deadline(timeoutMs);
    while (waitForOutput(deadline)) {
        const qsizetype at = m_pendingLines.indexOf(ready);
        if (at >= 0) {
            // Drops the READY line and everything before it: found at index 2, three lines go.
            // Later lines stay pending.
            m_pendingLines.remove(0, at + 1);
            return true;
        }
    }
    m_lastAnswer = QStringLiteral("no READY line; stderr: %1").arg(errorOutput());
    return false;
}

QString SimulatorProcess::networkAddress(const QString& scheme) const {
    for (const QString& address : m_listening) {
        if (address.startsWith(scheme + QStringLiteral("://")))
            return address;
    }
    return {};
}

void SimulatorProcess::takeOutput() {
    m_partialLine += m_process.readAllStandardOutput();
    m_errors += m_process.readAllStandardError();
    // A chunk may end in mid-line, so only text up to a newline is sorted. From "RX 02 03\nRX 0"
    // the frame "02 03" is stored and "RX 0" waits for its rest.
    for (qsizetype end = m_partialLine.indexOf('\n'); end >= 0; end = m_partialLine.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_partialLine.left(end)).trimmed();
        m_partialLine.remove(0, end + 1);
        if (line.startsWith(QLatin1String("RX ")))
            m_frames << line.mid(3);
        else if (line.startsWith(QLatin1String("LISTEN ")))
            m_listening << line.mid(7);
        else if (line.startsWith(QLatin1String("OVERLAP ")))
            m_overlaps << line.mid(8);
        else if (!line.isEmpty())
            m_pendingLines << line;
    }
}

bool SimulatorProcess::waitForOutput(const QDeadlineTimer& deadline) {
    if (deadline.hasExpired() || !isRunning()) {
        // Output is still collected here, so that the last lines and errors of an ended simulator
        // are not lost.
        takeOutput();
        return false;
    }
    // Returns true below even if nothing came, so callers must test their own condition again
    // after each round.
    m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    takeOutput();
    return true;
}

bool SimulatorProcess::command(const QString& line, int timeoutMs) {
    // Sorting before clearing keeps requests already printed, while leftover lines go, so an old
    // "OK" cannot pass as the answer to this command.
    takeOutput();
    m_pendingLines.clear();
    m_commandData.clear();
    if (!isRunning()) {
        m_lastAnswer = QStringLiteral("the simulator is not running");
        return false;
    }
    m_process.write(line.toUtf8() + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    do {
        while (!m_pendingLines.isEmpty()) {
            const QString out = m_pendingLines.takeFirst();
            // Lines before the closing one are the command's data: two RECORD lines and then "END"
            // leave two entries in m_commandData and return true.
            if (out == u"OK" || out == u"END" || out.startsWith(QLatin1String("ERR"))) {
                m_lastAnswer = out;
                return !out.startsWith(QLatin1String("ERR"));
            }
            m_commandData << out;
        }
    } while (waitForOutput(deadline));
    m_lastAnswer = QStringLiteral("no answer to \"%1\"; stderr: %2").arg(line, errorOutput());
    return false;
}

QStringList SimulatorProcess::dump() {
    QStringList records;
    if (!command(QStringLiteral("dump")))
        return records;
    for (const QString& l : std::as_const(m_commandData)) {
        if (l.startsWith(QLatin1String("RECORD ")))
            records << l.mid(7);
    }
    return records;
}

QStringList SimulatorProcess::receivedFrames() {
    // A zero timeout does not wait; each round only moves what the pipe already holds into the
    // process object's buffer, until nothing new arrives.
    while (m_process.waitForReadyRead(0)) {
    }
    takeOutput();
    return m_frames;
}

bool SimulatorProcess::waitForFrames(qsizetype count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    takeOutput();
    while (m_frames.size() < count) {
        if (!waitForOutput(deadline))
            return false;
    }
    return true;
}

void SimulatorProcess::clearReceivedFrames() {
    // Fetches first, so that requests printed but not yet read are cleared as well instead of
    // turning up in the next check.
    receivedFrames();
    m_frames.clear();
}

QStringList SimulatorProcess::overlappingFrames() {
    receivedFrames();
    return m_overlaps;
}

void SimulatorProcess::kill() {
    if (!isRunning())
        return;
    m_process.kill();
    // Waiting lets QProcess notice the end, so that isRunning() turns false and start() can be
    // called again.
    m_process.waitForFinished(5000);
    takeOutput();
}

void SimulatorProcess::stop() {
    if (!isRunning())
        return;
    m_process.terminate();
    // SIGTERM gets five seconds to work before the process is killed.
    if (!m_process.waitForFinished(5000))
        kill();
    takeOutput();
}

QString SimulatorProcess::errorOutput() {
    // Added to what takeOutput() gathered earlier, so the text covers all stderr output since this
    // object was made, across restarts.
    m_errors += m_process.readAllStandardError();
    return QString::fromUtf8(m_errors);
}

} // namespace kt
