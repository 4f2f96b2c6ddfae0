#pragma once

#include "sim/bus.h"
#include "sim/recorder.h"
#include "sim/requestframer.h"
#include "tests/support/fakeserialport.h"
#include "tests/support/recorderpeer.h"
#include "tests/support/virtualclock.h"

#include <QDateTime>

#include <optional>

namespace kt {

// The recorder simulator's logic (kt_sim) on a fake port, in virtual time, one recorder for each station:
// every frame the program writes is taken as the simulator takes it, and each byte of the reply arrives when
// it would on a line at the simulator's baud rate, the line faults' delays included.
class VirtualRecorder : public RecorderPeer {
public:
    VirtualRecorder(FakeSerialPort& port, VirtualClock& clock);
    ~VirtualRecorder() override;

    bool start(const QStringList& arguments = {}) override;
    bool command(const QString& line) override;
    QString lastAnswer() const override { return m_lastAnswer; }
    QStringList dump() override;
    QStringList receivedFrames() override { return m_frames; }
    bool waitForFrames(qsizetype count, int) override { return m_frames.size() >= count; }
    void clearReceivedFrames() override {
        m_frames.clear();
        m_silences.clear();
    }
    QStringList overlappingFrames() override { return m_overlaps; }
    // The port is lost and cannot be opened until start() again.
    void kill() override;

    // The recorder of the lowest station; control commands with "@N" reach the others.
    Recorder& recorder() { return m_bus->first(); }
    Bus& bus() { return *m_bus; }
    // For each request of receivedFrames(): how long the line had been silent when it came, in ms since
    // the last byte of the previous reply was on the line (negative when it overlapped that reply).
    const QList<double>& silencesBefore() const { return m_silences; }

private:
    void take(const QByteArray& bytes);
    void send(const QList<ReplyPart>& parts);

    FakeSerialPort& m_port;
    VirtualClock& m_clock;
    QDateTime m_startTime = QDateTime::currentDateTime();
    std::optional<Bus> m_bus; // the stations on the line
    RequestFramer m_framer;
    double m_byteMs = 10'000.0 / 9600;
    double m_lineFreeAt = 0; // when the last byte queued is on the line
    int m_generation = 0;    // bytes of a recorder that was killed or restarted never arrive
    QStringList m_frames;
    QList<double> m_silences;
    QStringList m_overlaps;
    QString m_lastAnswer;
};

} // namespace kt
