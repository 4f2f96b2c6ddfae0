#pragma once

#include "tests/support/recorderpeer.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kt {

// The recorder simulator kt3650-sim (from $KT_BIN_DIR) run by a test, on a pty linked from a folder of its
// own:
//
//   SimulatorProcess sim;
//   ASSERT_TRUE(sim.start({"--records", "3"}));   // --link is added; waits for READY
//   port map: COM1 -> sim.linkPath();  ... the program talks to the recorder ...
//   sim.receivedFrames() == QStringList{"02 03 00 1C 00 04 85 FC"}
//   sim.command("fault silent");                  // true on OK
//   sim.kill();                                   // SIGKILL: the device vanishes, the link dangles
//
// The destructor ends a running simulator with SIGTERM, which removes its link.
class SimulatorProcess : public RecorderPeer {
public:
    SimulatorProcess();
    ~SimulatorProcess() override;
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // Starts the simulator with the arguments besides --link; true once it printed "READY <link>".
    bool start(const QStringList& arguments = {}) override { return start(arguments, 10000); }
    bool start(const QStringList& arguments, int timeoutMs);
    QString linkPath() const { return m_linkPath; }
    // The address of the TCP port served with --tcp ("tcp") or --modbus-tcp ("modbus-tcp"), as the
    // simulator announced it ("tcp://127.0.0.1:40123"); empty when it serves none.
    QString networkAddress(const QString& scheme) const;
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // Sends one control command and waits for its answer; true on "OK" ("END" for dump).
    bool command(const QString& line) override { return command(line, 5000); }
    bool command(const QString& line, int timeoutMs);
    // The last answer ("OK", "ERR reason") or why there was none.
    QString lastAnswer() const override { return m_lastAnswer; }
    // The stored records as the dump prints them (24 hex digits each).
    QStringList dump() override;

    // The requests the recorder took so far, as "02 03 00 1C 00 04 85 FC", oldest first.
    QStringList receivedFrames() override;
    // Waits until at least count requests were taken; false when the time ran out.
    bool waitForFrames(qsizetype count, int timeoutMs = 5000) override;
    void clearReceivedFrames() override;
    // The requests that came in while a reply was still going out, as receivedFrames() writes them.
    QStringList overlappingFrames() override;

    // SIGKILL: the simulator ends at once, the pty goes away and the link is left dangling.
    void kill() override;
    // SIGTERM: the simulator ends and takes its link away.
    void stop();
    // What the simulator wrote to stderr.
    QString errorOutput();

    static QString executable();

private:
    // Sorts what the simulator printed into requests and other lines.
    void takeOutput();
    // Waits for more output; false once the deadline passed or the simulator ended.
    bool waitForOutput(const QDeadlineTimer& deadline);

    QTemporaryDir m_dir;
    QString m_linkPath;
    QProcess m_process;
    QByteArray m_partialLine;
    QStringList m_frames;
    QStringList m_overlaps;
    QStringList m_pendingLines; // lines other than requests, not yet taken by a command
    QStringList m_listening;    // the addresses of the LISTEN lines
    QStringList m_commandData;  // the data lines of the last command (RECORD ...)
    QString m_lastAnswer;
    QByteArray m_errors;
};

} // namespace kt
