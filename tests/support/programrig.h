#pragma once

#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "link/link.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "model/mainmodel.h"
#include "model/programenvironment.h"
#include "tests/support/fakeserialport.h"
#include "tests/support/simulatorprocess.h"
#include "tests/support/virtualclock.h"
#include "tests/support/virtualrecorder.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMetaType>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace kt {

// The line between the program and the recorder: the simulator process on a pseudo-terminal through the
// QSerialPort service, waiting in real time, or the simulator's logic on the fake port in virtual time.
enum class Line { Pty, Virtual };

// The program as it starts (port service, window model, link, main controller, load step), without its
// windows, in a program folder of its own, with COM1 on the line of a recorder simulator. comm.set selects
// COM1 at 9600 bit/s and ModSet.set station 2, so the load step opens the simulator's line. A test may
// point env.programDir at another folder before start().
//
//   ProgramRig rig(Line::Virtual);
//   QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
//   rig.model.trigger("cmdPoint");
//   rig.clock.waits() == QList<std::int32_t>{200, 400}
class ProgramRig {
    // Declared first: the members below are built on them.
    std::unique_ptr<SerialPortService> m_port;
    std::unique_ptr<RecorderPeer> m_sim;

public:
    explicit ProgramRig(Line line = Line::Pty)
        : m_port(line == Line::Pty ? std::unique_ptr<SerialPortService>(new QtSerialPortService)
                                   : std::unique_ptr<SerialPortService>(new FakeSerialPort))
        , m_sim(line == Line::Pty ? std::unique_ptr<RecorderPeer>(new SimulatorProcess)
                                  : std::unique_ptr<RecorderPeer>(
                                        new VirtualRecorder(static_cast<FakeSerialPort&>(*m_port), clock)))
        , line(line) {
        QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false"));
        if (line == Line::Virtual)
            link.waiter().setTimeSource(&clock);
        QObject::connect(&model, &MainModel::noted, [this](const QString& text) { notes << text; });
        QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
    }
    ~ProgramRig() {
        if (controller)
            controller->shutdown();
    }
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    VirtualClock clock; // the time of the waits on the virtual line
    const Line line;
    QTemporaryDir dir;
    RecorderPeer& sim = *m_sim;
    ProgramEnvironment env{dir.path()};
    SerialPortService& port = *m_port;
    MainModel model;
    Link link{port};
    LinkPresenter linkView{model, link};
    std::optional<MainController> controller;
    QStringList notes;
    QList<Message> messages;
    QString why; // what failed in start() or restartSimulator()

    // The simulator process of the pty line, for what only the process tells (overlapping requests, whether
    // it still runs).
    SimulatorProcess& process() {
        if (line != Line::Pty)
            qFatal("ProgramRig::process() on the virtual line: it has no simulator process");
        return static_cast<SimulatorProcess&>(sim);
    }

    // The fake port of the virtual line (what the program wrote, openable or not).
    FakeSerialPort& fakePort() { return static_cast<FakeSerialPort&>(port); }

    // Starts the simulator with the arguments, writes the settings files and runs the load step.
    bool start(const QStringList& simArguments = {}) {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        mapPort();
        if (!writeFile(QStringLiteral("comm.set"), "1,9600\r\n") ||
            !writeFile(QStringLiteral("ModSet.set"), "1,2,2\r\n"))
            return false;
        controller.emplace(model, link, env);
        controller->Form_Load();
        if (!port.isOpen()) {
            why = QStringLiteral("the load step did not open COM1");
            return false;
        }
        return true;
    }

    // Starts the simulator and opens COM1 on its line without the load step, for tests of the link alone.
    bool openLine(const QStringList& simArguments = {}) {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        mapPort();
        port.setPortNumber(1);
        return port.open(&why);
    }

    // A new simulator on the same line, and the port picked again in the port list, as the operator does
    // after the recorder came back.
    bool restartSimulator(const QStringList& simArguments = {}) {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        model.setSelectedIndex(QStringLiteral("Combo1"), 0);
        model.trigger(QStringLiteral("Combo1"));
        if (!port.isOpen()) {
            why = QStringLiteral("COM1 did not open again");
            return false;
        }
        return true;
    }

    // Runs the action ms from now: inside the program's waits on the virtual clock, or in real time.
    void after(int ms, std::function<void()> action) {
        if (line == Line::Virtual)
            clock.after(ms, std::move(action));
        else
            QTimer::singleShot(ms, std::move(action));
    }

    // The ticks of one of the window's timers until it stops: on the virtual line each comes one interval
    // after the last on the virtual clock; on the pty the timer runs in real time. False when it did not
    // stop within the ticks (or the time) given.
    bool runTimer(QTimer& timer, int maxTicks = 100'000) {
        if (line == Line::Pty) {
            QDeadlineTimer deadline(std::int64_t(maxTicks) * std::max(timer.interval(), 1) + 5'000);
            while (timer.isActive() && !deadline.hasExpired())
                QTest::qWait(10);
            return !timer.isActive();
        }
        for (int i = 0; i < maxTicks && timer.isActive(); ++i) {
            clock.advance(timer.interval());
            QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection);
        }
        return !timer.isActive();
    }

    QString file(const QString& name) const { return env.filePath(name); }

    QByteArray fileContent(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // COM1 is the simulator's pty; the fake port needs no map.
    void mapPort() {
        if (line == Line::Pty) {
            static_cast<QtSerialPortService&>(port).setPortMap(
                PortMap({{1, static_cast<SimulatorProcess&>(sim).linkPath()}}));
        }
    }

    bool writeFile(const QString& name, const QByteArray& content) {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
            why = QStringLiteral("cannot write %1: %2").arg(name, f.errorString());
            return false;
        }
        return true;
    }
};

} // namespace kt

Q_DECLARE_METATYPE(kt::Line)
