#pragma once

#include "device/deviceservice.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "link/station.h"
#include "session/connection.h"
#include "session/recorderstate.h"
#include "session/tappedport.h"

#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kt {

// What a session's step ended with: Ok, or what went wrong with a one-line reason.
struct SessionResult {
    enum class Status {
        Ok,
        PortNotOpened, // the port did not open, or was lost
        NoAnswer,      // no valid reply to a request
        Failure,       // nothing was sent, or the step was stopped
    };
    Status status = Status::Ok;
    QString reason;
    bool ok() const { return status == Status::Ok; }
};

// The link to the recorder on the serial line of a Connection, for the device and record memory services.
// A tap on the port keeps each exchange, so that the replies can be judged, retried and named.
class RecorderSession {
public:
    // A session with a port and a link of its own.
    explicit RecorderSession(const Connection& connection);
    // A session on a line that a Site serves, on the line's thread: the line's link and the tap on its port,
    // set to the connection's device and speed. The session closes the port at its end; the line goes on.
    RecorderSession(Connection connection, Link& link, TappedPort& tap);
    // The tool serves a recorder of two channels.
    static constexpr int kChannels = 2;
    ~RecorderSession();
    RecorderSession(const RecorderSession&) = delete;
    RecorderSession& operator=(const RecorderSession&) = delete;

    // Opens the port; PortNotOpened with the reason when it cannot be opened.
    SessionResult open();

    const Connection& connection() const { return m_connection; }
    Link& link() { return m_link; }
    // The recorder state's station: the connection's.
    Station station() const { return m_state.station(); }
    // The device service of the connection's station; its reads end as soon as the reply is whole.
    DeviceService device() { return {m_link, station(), DeviceService::Reads::EndWhenWhole}; }

    // Runs a step that talks to the recorder (a service's operations in a command scope) once and returns
    // the exchanges it made.
    QList<Exchange> run(const std::function<void()>& step);

    // Runs the step until every exchange it made got a valid reply, at most `attempts` times. `what` names
    // the command in the reason ("读记录信息"). NoAnswer when the replies stayed missing or invalid,
    // PortNotOpened when the port was lost, Failure when the step sent nothing.
    SessionResult runChecked(const std::function<void()>& step, const QString& what, int attempts = 3);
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
    // The port and the link of a session that has its own.
    struct OwnLine {
        explicit OwnLine(const Connection& connection);
        QtSerialPortService serial;
        TappedPort tap{serial};
        Link link{tap};
    };
    RecorderSession(Connection connection, std::unique_ptr<OwnLine> own, Link* link, TappedPort* tap);

    Connection m_connection;
    RecorderState m_state;
    std::unique_ptr<OwnLine> m_own;
    TappedPort& m_tap;
    Link& m_link;
    QObject m_context; // of the connections to the link, which may outlive the session
    QList<Exchange> m_last;
    bool m_stopRequested = false;
    QEventLoop* m_pause = nullptr;
    bool m_portLost = false;
    QString m_portLostReason;
};

} // namespace kt
