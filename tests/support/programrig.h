#pragma once

#include "app/maincontroller.h"
#include "link/link.h"
#include "link/portmap.h"
#include "link/qtserialport.h"
#include "model/mainmodel.h"
#include "model/programenvironment.h"
#include "tests/support/simulatorprocess.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <optional>

namespace kt {

// The program as it starts (port service, window model, link, main controller, load step), without its
// windows, in a program folder of its own, with COM1 on the line of a recorder simulator. comm.set selects
// COM1 at 9600 bit/s and ModSet.set station 2, so the load step opens the simulator's line. A test may
// point env.programDir at another folder before start().
//
//   ProgramRig rig;
//   QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
//   rig.model.trigger("cmdPoint");
class ProgramRig {
public:
    QTemporaryDir dir;
    SimulatorProcess sim;
    ProgramEnvironment env{dir.path()};
    QtSerialPortService port;
    MainModel model;
    Link link{model, port};
    std::optional<MainController> controller;
    QStringList notes;
    QList<Message> messages;
    QString why; // what failed in start() or restartSimulator()

    ProgramRig() {
        QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false"));
        QObject::connect(&model, &MainModel::noted, [this](const QString& text) { notes << text; });
        QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
    }
    ~ProgramRig() {
        if (controller)
            controller->shutdown();
    }
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    // Starts the simulator with the arguments, writes the settings files and runs the load step.
    bool start(const QStringList& simArguments = {}) {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        port.setPortMap(PortMap({{1, sim.linkPath()}}));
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

    // A new simulator on the same link path, and the port picked again in the port list, as the operator
    // does after the recorder came back.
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

    QString file(const QString& name) const { return env.filePath(name); }

    QByteArray fileContent(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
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
