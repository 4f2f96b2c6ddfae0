#pragma once

#include "tests/support/programrig.h"

#include <QDateTime>
#include <QStringList>

namespace kt {

// The program with the recorder on the line, for the device commands. The PC clock is fixed at Sunday
// 2 March 2025 08:05:09.
struct SimulatorRig : ProgramRig {
    explicit SimulatorRig(Line line = Line::Pty)
        : ProgramRig(line) {
        env.now = [] { return QDateTime(QDate(2025, 3, 2), QTime(8, 5, 9)); };
    }

    DeviceCommands& commands() { return controller->deviceCommands(); }

    QString timeField(int i) const { return model.text(FieldArray("txtTime").at(i)); }
    QStringList clockFields() const {
        QStringList f;
        for (int i = 0; i < 7; ++i)
            f << timeField(i);
        return f;
    }
    void setClockFields(const QStringList& fields) {
        for (int i = 0; i < 7; ++i)
            model.setText(FieldArray("txtTime").at(i), fields.value(i));
    }
};

// Declares `rig` on the line and starts it, failing the test when the simulator or the port does not come
// up.
#define START_RIG_ON(rig, line, ...)                                                                         \
    SimulatorRig rig(line);                                                                                  \
    QVERIFY2(rig.start(QStringList{__VA_ARGS__}), qPrintable(rig.why))

#define START_RIG(rig, ...) START_RIG_ON(rig, Line::Pty, __VA_ARGS__)

} // namespace kt
