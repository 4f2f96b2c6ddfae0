#pragma once

#include "device/devicecommands.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "model/mainmodel.h"
#include "model/programenvironment.h"
#include "tests/support/simulatorprocess.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>

namespace kt {

// The device commands on COM1, which is the line of a recorder simulator. The PC clock is fixed at
// Sunday 2 March 2025 08:05:09.
struct SimulatorRig {
    SimulatorProcess sim;
    MainModel model;
    std::unique_ptr<QtSerialPortService> port;
    std::unique_ptr<Link> link;
    ProgramEnvironment env{QStringLiteral("."), [] { return QDateTime(QDate(2025, 3, 2), QTime(8, 5, 9)); }};
    std::unique_ptr<DeviceCommands> commands;
    QList<Message> messages;

    // Starts the simulator and opens COM1 on its line; false (with the reason in *why) when either fails.
    bool start(const QStringList& simArguments, QString* why) {
        if (!sim.start(simArguments)) {
            *why = sim.lastAnswer();
            return false;
        }
        port = std::make_unique<QtSerialPortService>(PortMap({{1, sim.linkPath()}}));
        port->setPortNumber(1);
        if (!port->open(why))
            return false;
        link = std::make_unique<Link>(model, *port);
        commands = std::make_unique<DeviceCommands>(model, *link, env);
        commands->wire();
        QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
        return true;
    }

    QString timeField(int i) const { return model.text(QStringLiteral("txtTime(%1)").arg(i)); }
    QStringList clockFields() const {
        QStringList f;
        for (int i = 0; i < 7; ++i)
            f << timeField(i);
        return f;
    }
    void setClockFields(const QStringList& fields) {
        for (int i = 0; i < 7; ++i)
            model.setText(QStringLiteral("txtTime(%1)").arg(i), fields.value(i));
    }
};

// Declares `rig` and starts it, failing the test when the simulator or the port does not come up.
#define START_RIG(rig, ...)                                                                                  \
    SimulatorRig rig;                                                                                        \
    do {                                                                                                     \
        QString why_;                                                                                        \
        QVERIFY2(rig.start(QStringList{__VA_ARGS__}, &why_), qPrintable(why_));                              \
    } while (false)

} // namespace kt
