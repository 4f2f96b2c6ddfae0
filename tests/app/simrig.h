#pragma once

#include "app/recordcommands.h"
#include "tests/support/programrig.h"

#include <QByteArray>
#include <QList>

namespace kt {

// The program with the recorder on the line, for the record commands; the item timer that the load step
// starts is off, so that only the test's commands read.
struct SimRig : ProgramRig {
    explicit SimRig(Line line = Line::Virtual)
        : ProgramRig(line) {}

    bool start(const QStringList& arguments = {}) {
        if (!ProgramRig::start(arguments))
            return false;
        model.timer3().stop();
        return true;
    }

    RecordCommands& records() { return controller->recordCommands(); }
    bool simCommand(const QString& line) { return sim.command(line); }
    void killSimulator() { sim.kill(); }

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
