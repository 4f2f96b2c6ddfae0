#pragma once

#include "link/link.h"
#include "link/qtserialport.h"
#include "model/mainmodel.h"
#include "model/programenvironment.h"
#include "records/recordcommands.h"
#include "tests/support/simulatorprocess.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace kt {

// The record commands on a real serial port, talking to the recorder simulator over a pseudo-terminal,
// with the program's files in a folder of their own.
struct SimRig {
    QTemporaryDir dir;
    SimulatorProcess sim;
    MainModel model;
    QtSerialPortService port;
    Link link{model, port};
    ProgramEnvironment env{dir.path()};
    RecordCommands records{model, link, env};
    QStringList notes;

    SimRig() {
        QLoggingCategory::setFilterRules(QStringLiteral("kt.link.hex.debug=false"));
        records.wire();
        QObject::connect(&model, &MainModel::noted, [this](const QString& text) { notes << text; });
    }

    // Starts the simulator and opens COM1 on its line.
    bool start(const QStringList& arguments = {}) {
        if (!sim.start(arguments))
            return false;
        port.setPortMap(PortMap({{1, sim.linkPath()}}));
        port.setPortNumber(1);
        return port.open(nullptr);
    }

    bool simCommand(const QString& line) { return sim.command(line); }
    void killSimulator() { sim.kill(); }
    QString file(const QString& name) const { return dir.filePath(name); }

    // The stored records, 12 bytes each.
    QList<QByteArray> dumpRecords() {
        QList<QByteArray> records;
        for (const QString& hex : sim.dump())
            records << QByteArray::fromHex(hex.toLatin1());
        return records;
    }

    // Every request the recorder took so far. The dump before makes sure all of them were printed.
    QList<QByteArray> receivedFrames() {
        sim.dump();
        QList<QByteArray> frames;
        for (const QString& hex : sim.receivedFrames())
            frames << QByteArray::fromHex(hex.toLatin1().replace(' ', ""));
        return frames;
    }

    // The record-memory reads (function 04) among them.
    QList<QByteArray> memoryReads() {
        QList<QByteArray> reads;
        for (const QByteArray& frame : receivedFrames()) {
            if (frame.size() > 1 && frame.at(1) == 0x04)
                reads << frame;
        }
        return reads;
    }
};

} // namespace kt
