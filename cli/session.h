#pragma once

#include "app/devicecommands.h"
#include "cli/connection.h"
#include "cli/exitstatus.h"
#include "cli/tappedport.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "model/mainmodel.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"

#include <QEventLoop>
#include <QList>
#include <QString>

#include <functional>

namespace kt {

// What a subcommand step ended with: Ok, or a status with a one-line reason.
struct StepResult {
    ExitStatus status = ExitStatus::Ok;
    QString reason;
    bool ok() const { return status == ExitStatus::Ok; }
};

// The window's model, link and commands without a window, on the serial line of a Connection. The tool
// drives the same commands the window's buttons start (by control name) and reads their fields; a tap on
// the port keeps each exchange so that the replies can be judged.
class RecorderSession {
public:
    explicit RecorderSession(Connection connection);
    // The tool serves a recorder of two channels.
    static constexpr int kChannels = 2;
    ~RecorderSession();
    RecorderSession(const RecorderSession&) = delete;
    RecorderSession& operator=(const RecorderSession&) = delete;

    // Opens the port; PortNotOpened with the reason when it cannot be opened.
    StepResult open();

    const Connection& connection() const { return m_connection; }
    MainModel& model() { return m_model; }
    const ChannelSetup& channels() const { return m_channels; }
    Link& link() { return m_link; }
    TappedPort& port() { return m_tap; }

    // Runs the window command of that control name once and returns the exchanges it made.
    QList<Exchange> run(const QString& command);
    QList<Exchange> run(const std::function<void()>& step);

    // Runs the command until every exchange it made got a valid reply, at most `attempts` times. `what`
    // names the command in the reason ("读记录信息"). NoAnswer when the replies stayed missing or invalid,
    // PortNotOpened when the port was lost, Failure when the command sent nothing.
    StepResult runChecked(const QString& command, const QString& what, int attempts = 3);
    // The same for any step that talks to the recorder (a service's operation) instead of a window command.
    StepResult runChecked(const std::function<void()>& step, const QString& what, int attempts = 3);
    // The exchanges of the last runChecked attempt.
    const QList<Exchange>& lastExchanges() const { return m_last; }

    // The tool is told to end (SIGINT, SIGTERM): a running download stops before its next block, waits end.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }
    // Waits ms milliseconds with events running; false at once when a stop was requested (also during it).
    bool pause(int ms);
    bool portLost() const { return m_portLost; }
    QString portLostReason() const { return m_portLostReason; }

    // "站号 2，COM1 (/dev/ttyUSB0)，9600 bit/s".
    QString lineDescription() const;

private:
    Connection m_connection;
    ProgramEnvironment m_env;
    QtSerialPortService m_serial;
    TappedPort m_tap{m_serial};
    MainModel m_model;
    ChannelSetup m_channels;
    Link m_link{m_tap};
    DeviceCommands m_device{m_model, m_link, m_env, m_channels};
    QList<Exchange> m_last;
    bool m_stopRequested = false;
    QEventLoop* m_pause = nullptr;
    bool m_portLost = false;
    QString m_portLostReason;
};

} // namespace kt
