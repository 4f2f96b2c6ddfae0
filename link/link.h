#pragma once

#include "link/request.h"
#include "link/serialport.h"
#include "link/waitms.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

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
    [[nodiscard]] CommandScope beginCommand(const QString& command);
    // For timer ticks: an empty scope when busy, without a note.
    [[nodiscard]] CommandScope beginTick();
    bool busy() const { return m_busy; }

    // What one exchange sends, how long it waits and what it does before and after.
    struct Exchange {
        Exchange(Request request, std::int32_t waitMs, bool setsReplyLength = false)
            : request(std::move(request))
            , waitMs(waitMs)
            , setsReplyLength(setsReplyLength) {}

        Request request;
        // The fixed wait for the reply.
        std::int32_t waitMs;
        // Read requests hand 2n + 5 to the port as its receive threshold (and to replyLength).
        bool setsReplyLength;
        enum class Clears { Nothing, RequestText, AllTexts };
        // The texts emptied before the port check: none (the routine did it), requestText and txtCommand,
        // or those and txtState.
        Clears clears = Clears::Nothing;
        // The station byte; without one, the whole number in txtStationID (1 to 250).
        std::optional<std::uint8_t> station;
        // A reason the request cannot go out; once the port is found open the operator is told and nothing
        // is sent.
        QString refusal;
        // A second wait after the first, with `betweenWaits` run between them.
        std::int32_t secondWaitMs = 0;
        std::function<void()> betweenWaits;
        // End the wait as soon as a complete reply (or a whole exception reply) is in; waitMs is then the
        // time-out.
        bool endsWhenComplete = false;
        // A pause after the reply is taken, before the next request may follow.
        std::int32_t pauseMs = 0;
        enum class Shows { Reply, ReplyWithGoodCrc };
        // Whether txtState shows the reply always or only when its CRC matches.
        Shows shows = Shows::Reply;
    };

    // How an exchange ended.
    struct Result {
        enum class Outcome { PortClosed, Refused, NotSent, Interrupted, Replied };
        explicit Result(Outcome outcome)
            : outcome(outcome) {}

        Outcome outcome;
        // Set when the outcome is Replied.
        ReplyStatus status = ReplyStatus::Missing;
        // Everything that arrived within the wait.
        QByteArray reply;

        bool sent() const { return outcome == Outcome::Interrupted || outcome == Outcome::Replied; }
        explicit operator bool() const { return sent(); }
        // The reply, read like an optional that is empty when nothing went out.
        const QByteArray& operator*() const { return reply; }
        const QByteArray* operator->() const { return &reply; }
    };

    // Empties requestText, txtState and txtCommand: the first step of a command routine.
    void clearTexts();

    // The one request sequence every command follows: texts emptied (as the exchange says), port check,
    // refusal, station, yellow indicator, input reset, threshold, send, request text, wait, reply, decode,
    // reply text. A shutdown during the wait ends it before the decoding.
    Result exchange(const Exchange& exchange, const std::function<void(const QByteArray&)>& decode = {});

signals:
    // An exchange whose request went out has its reply (or none): a status line can name the station and
    // the function of every request that went unanswered.
    void replied(std::uint8_t station, std::uint8_t function, kt::ReplyStatus status);

    // The port vanished or failed in use; it is closed now.
    void portLost(const QString& reason);

private:
    // The station byte in txtStationID: a whole number from 1 to 250; otherwise a note and nothing.
    std::optional<std::uint8_t> stationByte();
    // Sends the frame and appends its request text to requestText, shown in txtCommand.
    [[nodiscard]] bool send(const QByteArray& frame);
    // Everything received so far.
    QByteArray takeReply();
    // Waits for the reply; with endsWhenComplete, only until a complete reply is in.
    bool waitForReply(const Exchange& exchange, std::uint8_t station, QByteArray* early);

    MainModel& m_model;
    SerialPortService& m_port;
    Waiter m_waiter;
    bool m_busy = false;
};

} // namespace kt
