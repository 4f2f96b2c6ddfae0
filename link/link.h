#pragma once

#include "link/serialport.h"
#include "link/waitms.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace kt {

class MainModel;

// The request/response exchange that every device command follows, and the guard that keeps the port to
// one command routine at a time.
//
// A command routine takes a CommandScope first; while it lives (waits between its exchanges included) no
// other routine gets one. Every send refuses to go out without a scope.
class Link : public QObject {
    Q_OBJECT
public:
    Link(MainModel& model, SerialPortService& port, QObject* parent = nullptr);

    MainModel& model() { return m_model; }
    SerialPortService& port() { return m_port; }
    Waiter& waiter() { return m_waiter; }
    bool WaitMs(std::int32_t ms) { return m_waiter.WaitMs(ms); }

    class CommandScope {
    public:
        CommandScope() = default;
        CommandScope(CommandScope&& other) noexcept
            : m_link(std::exchange(other.m_link, nullptr)) {}
        CommandScope& operator=(CommandScope&&) = delete;
        ~CommandScope();
        explicit operator bool() const { return m_link != nullptr; }

    private:
        friend class Link;
        explicit CommandScope(Link* link)
            : m_link(link) {}
        Link* m_link = nullptr;
    };

    // The scope for a device command; an empty one when another routine holds the port (the operator gets a
    // note naming the refused command) or the program is shutting down.
    CommandScope beginCommand(const QString& command);
    // For timer ticks: an empty scope when busy, without a note.
    CommandScope beginTick();
    bool busy() const { return m_busy; }

    // A read or write with its fixed wait.
    struct Request {
        std::uint8_t function;
        std::uint8_t b2, b3, b4, b5;
        std::int32_t waitMs;
        bool setsReplyLength; // read requests hand 2 × b5 + 5 to the port as its receive threshold
    };

    // Empties requestText, txtState and txtCommand: the first step of a command routine.
    void clearTexts();

    // One exchange without clearing the texts first: port check, yellow indicator, input reset, frame with
    // the station of txtStationID and its CRC, threshold, send, request text, wait, reply, decode, reply
    // text. Returns the reply, or nothing when nothing was sent (port closed, station field invalid).
    std::optional<QByteArray> exchange(const Request& request,
                                       const std::function<void(const QByteArray&)>& decode = {});

    // The pieces, for the routines that deviate from the common order.
    // The station byte in txtStationID: a whole number from 1 to 250; otherwise a note and nothing.
    std::optional<std::uint8_t> stationByte();
    // Yellow indicator to the front and the port's input reset.
    void prepareInput();
    // Sends the frame and appends its request text to requestText, shown in txtCommand.
    bool send(const QByteArray& frame);
    // Everything received so far.
    QByteArray takeReply();

signals:
    // The port vanished or failed in use; it is closed now.
    void portLost(const QString& reason);

private:
    MainModel& m_model;
    SerialPortService& m_port;
    Waiter m_waiter;
    bool m_busy = false;
};

} // namespace kt
