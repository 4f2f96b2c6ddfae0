#pragma once

#include <QString>
#include <QStringList>

namespace kt {

// The recorder at the other end of the program's port, as a test drives it: the simulator process on a
// pty (SimulatorProcess) or the same recorder logic on the fake port in virtual time (VirtualRecorder).
// Both take the simulator's arguments and control commands.
class RecorderPeer {
public:
    virtual ~RecorderPeer() = default;

    // Starts (or starts again) with the simulator's arguments besides --link.
    virtual bool start(const QStringList& arguments) = 0;
    // One control command ("fault silent", "live 2534 6000", "records 20"); true on OK.
    virtual bool command(const QString& line) = 0;
    // The last answer, or why there was none.
    virtual QString lastAnswer() const = 0;
    // The stored records, 24 hex digits each.
    virtual QStringList dump() = 0;
    // The requests the recorder took so far, as "02 03 00 1C 00 04 85 FC", oldest first.
    virtual QStringList receivedFrames() = 0;
    virtual bool waitForFrames(qsizetype count, int timeoutMs = 5000) = 0;
    virtual void clearReceivedFrames() = 0;
    // The requests that came in while a reply was still going out, as receivedFrames() writes them.
    virtual QStringList overlappingFrames() = 0;
    // The device vanishes at once: the program's port is lost.
    virtual void kill() = 0;
};

} // namespace kt
