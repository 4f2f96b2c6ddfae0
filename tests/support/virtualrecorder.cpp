/*
 * Answers the bytes written to a fake port with the simulator's bus, in virtual time. start()
 * hangs take() on the port as its peer; take() cuts the bytes into frames, hands each to the bus
 * and gives the reply to send(), which queues it byte by byte on the clock. m_lineFreeAt links the
 * two: send() moves it to the end of the reply, take() measures silence and overlap against it.
 */
#include "tests/support/virtualrecorder.h"

#include "sim/controlcommand.h"
#include "sim/simoptions.h"

#include <algorithm>
#include <cmath>

namespace kt {

VirtualRecorder::VirtualRecorder(FakeSerialPort& port, VirtualClock& clock)
    : m_port(port)
    , m_clock(clock) {}

VirtualRecorder::~VirtualRecorder() {
    // The peer holds a pointer to this object, so it must not outlive it.
    m_port.setPeer({});
}

bool VirtualRecorder::start(const QStringList& arguments) {
    const auto options = SimOptions::parse(QStringList{"--link", "virtual"} + arguments, &m_lastAnswer);
    // Refused arguments leave a running bus, its peer and its queued bytes untouched.
    if (!options)
        return false;
    ++m_generation;
    m_bus.emplace();
    for (const int station : options->stations) {
        Recorder& recorder =
            m_bus->add(std::uint8_t(station), [this] { return m_startTime.addMSecs(m_clock.nowMs()); });
        if (options->time)
            recorder.setTime(*options->time);
        recorder.setInterval(options->interval);
        recorder.fillRecords(options->records, nullptr);
        recorder.setFault(options->fault);
    }
    // Ten bit times a byte, in ms: 9600 baud gives about 1.04.
    m_byteMs = 10'000.0 / options->baud;
    m_framer = {};
    m_port.setOpenable(true);
    m_port.setPeer([this](const QByteArray& bytes) { take(bytes); });
    m_lastAnswer = QStringLiteral("OK");
    return true;
}

bool VirtualRecorder::command(const QString& line) {
    if (!m_bus) {
        m_lastAnswer = QStringLiteral("not started");
        return false;
    }
    const QStringList out = runBusCommand(*m_bus, line);
    // With no output the index is -1 and value() gives an empty string, which counts as failure.
    m_lastAnswer = out.value(out.size() - 1);
    return m_lastAnswer == u"OK" || m_lastAnswer == u"END";
}

QStringList VirtualRecorder::dump() {
    QStringList records;
    if (!m_bus)
        return records;
    m_bus->tick();
    for (const QString& line : runControlCommand(m_bus->first(), QStringLiteral("dump"))) {
        if (line.startsWith(u"RECORD "))
            records << line.mid(7);
    }
    return records;
}

void VirtualRecorder::kill() {
    ++m_generation;
    m_bus.reset();
    m_port.setPeer({});
    m_port.setOpenable(false, QStringLiteral("No such file or directory"));
    m_port.loseDevice(QStringLiteral("the device vanished"));
}

void VirtualRecorder::take(const QByteArray& bytes) {
    QList<QByteArray> frames = m_framer.feed(bytes);
    // A write is one whole request: the line falls silent after it.
    if (m_framer.hasPartial())
        frames << m_framer.silence();
    for (const QByteArray& frame : frames) {
        m_bus->tick();
        const Recorder::Handling h = m_bus->handle(frame);
        if (!h.accepted)
            continue;
        const QString text = QString::fromLatin1(frame.toHex(' ').toUpper());
        if (double(m_clock.nowMs()) < m_lineFreeAt)
            m_overlaps << text;
        m_frames << text;
        // Taken before send() moves m_lineFreeAt to the end of this request's own reply.
        m_silences << double(m_clock.nowMs()) - m_lineFreeAt;
        send(h.parts);
    }
}

void VirtualRecorder::send(const QList<ReplyPart>& parts) {
    const double now = double(m_clock.nowMs());
    const int generation = m_generation;
    for (const ReplyPart& part : parts) {
        // A delay counts from now, but no part starts before the line is free. At now 100, delay 5
        // and 1.04 ms a byte, two bytes end at 106.04 and 107.08 and arrive at 107 and 108; due
        // keeps its fraction, so rounding does not add up.
        double due = std::max(now + part.delayMs, m_lineFreeAt);
        for (const char byte : part.bytes) {
            due += m_byteMs;
            m_clock.after(std::int64_t(std::ceil(due)) - m_clock.nowMs(), [this, byte, generation] {
                if (generation == m_generation && m_port.isOpen())
                    m_port.deliver(QByteArray(1, byte));
            });
        }
        m_lineFreeAt = due;
    }
}

} // namespace kt
