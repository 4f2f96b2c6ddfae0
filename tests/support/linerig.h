#pragma once

#include "link/link.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "tests/support/fakeserialport.h"
#include "tests/support/simulatorprocess.h"
#include "tests/support/virtualclock.h"
#include "tests/support/virtualrecorder.h"

#include <QLoggingCategory>
#include <QMetaType>
#include <QTimer>

#include <functional>
#include <memory>

namespace kt {

// The line between the program and the recorder: the simulator process on a pseudo-terminal through the
// QSerialPort service, waiting in real time, or the simulator's logic on the fake port in virtual time.
enum class Line { Pty, Virtual };

// A recorder simulator on a line and the link on COM1 of that line, without any window: what the services
// run on. ProgramRig adds the window model and the program around it.
class LineRig {
    // Declared first: the members below are built on them.
    std::unique_ptr<SerialPortService> m_port;
    std::unique_ptr<RecorderPeer> m_sim;

public:
    explicit LineRig(Line line = Line::Pty)
        : m_port(line == Line::Pty ? std::unique_ptr<SerialPortService>(new QtSerialPortService)
                                   : std::unique_ptr<SerialPortService>(new FakeSerialPort))
        , m_sim(line == Line::Pty ? std::unique_ptr<RecorderPeer>(new SimulatorProcess)
                                  : std::unique_ptr<RecorderPeer>(
                                        new VirtualRecorder(static_cast<FakeSerialPort&>(*m_port), clock)))
        , line(line) {
        QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false"));
        if (line == Line::Virtual)
            link.waiter().setTimeSource(&clock);
    }
    LineRig(const LineRig&) = delete;
    LineRig& operator=(const LineRig&) = delete;

    VirtualClock clock; // the time of the waits on the virtual line
    const Line line;
    RecorderPeer& sim = *m_sim;
    SerialPortService& port = *m_port;
    Link link{port};
    QString why; // what failed in a start

    // Starts the simulator and opens COM1 on its line, for tests of the link and the services.
    bool openLine(const QStringList& simArguments = {}) {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        mapPort();
        port.setPortNumber(1);
        return port.open(&why);
    }

    // The simulator process of the pty line, for what only the process tells (overlapping requests, whether
    // it still runs).
    SimulatorProcess& process() {
        if (line != Line::Pty)
            qFatal("LineRig::process() on the virtual line: it has no simulator process");
        return static_cast<SimulatorProcess&>(sim);
    }

    // The fake port of the virtual line (what the program wrote, openable or not).
    FakeSerialPort& fakePort() { return static_cast<FakeSerialPort&>(port); }

    // Runs the action ms from now: inside the program's waits on the virtual clock, or in real time.
    void after(int ms, std::function<void()> action) {
        if (line == Line::Virtual)
            clock.after(ms, std::move(action));
        else
            QTimer::singleShot(ms, std::move(action));
    }

protected:
    // COM1 is the simulator's pty; the fake port needs no map.
    void mapPort() {
        if (line == Line::Pty) {
            static_cast<QtSerialPortService&>(port).setPortMap(
                PortMap({{1, static_cast<SimulatorProcess&>(sim).linkPath()}}));
        }
    }
};

} // namespace kt

Q_DECLARE_METATYPE(kt::Line)
