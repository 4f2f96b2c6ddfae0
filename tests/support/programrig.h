#pragma once

#include "app/linkpresenter.h"
#include "app/maincontroller.h"
#include "app/mainmodel.h"
#include "model/programenvironment.h"
#include "tests/support/linerig.h"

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

// The program as it starts (port service, window model, link, main controller, load step), without its
// windows, in a program folder of its own, with COM1 on the line of a recorder simulator. comm.set selects
// COM1 at 9600 bit/s and ModSet.set station 2, so the load step opens the simulator's line. A test may
// point env.programDir at another folder before start().
//
//   ProgramRig rig(Line::Virtual);
//   QVERIFY2(rig.start({"--records", "20"}), qPrintable(rig.why));
//   rig.model.trigger("cmdPoint");
//   rig.clock.waits() == QList<std::int32_t>{200, 400}
class ProgramRig : public LineRig {
public:
    explicit ProgramRig(Line line = Line::Pty)
        : LineRig(line) {
        QObject::connect(&model, &MainModel::noted, [this](const QString& text) { notes << text; });
        QObject::connect(&model, &MainModel::messageRaised, [this](const Message& m) { messages << m; });
    }
    ~ProgramRig() {
        if (controller)
            controller->shutdown();
    }
    ProgramRig(const ProgramRig&) = delete;
    ProgramRig& operator=(const ProgramRig&) = delete;

    QTemporaryDir dir;
    ProgramEnvironment env{dir.path()};
    MainModel model;
    LinkPresenter linkView{model, link};
    std::optional<MainController> controller;
    QStringList notes;
    QList<Message> messages;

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

    // A new simulator on the same line, and the port picked again in the port list, as the operator does
    // after the recorder came back.
    bool restartSimulator(const QStringList& simArguments = {}) {
        if (!sim.start(simArguments)) {
            why = sim.lastAnswer();
            return false;
        }
        model.setSelectedIndex("Combo1", 0);
        model.trigger(QStringLiteral("Combo1"));
        if (!port.isOpen()) {
            why = QStringLiteral("COM1 did not open again");
            return false;
        }
        return true;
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
