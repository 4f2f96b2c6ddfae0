#pragma once

#include "link/request.h"
#include "link/serialport.h"
#include "link/station.h"
#include "link/waitms.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace kt {

// The request/response exchange on one port that every device command follows, and the guard that keeps the
// port to one command routine at a time. The link knows no window: each exchange leaves it as neutral
// signals (it begins, its frame is sent, its reply is received), with notes and the moment a request goes
// out; a presenter turns them into texts.
//
// A command routine takes a CommandScope first; while it lives (waits between its exchanges included) no
// other routine gets one. Every send refuses to go out without a scope.
class Link : public QObject {
    Q_OBJECT
public:
    explicit Link(SerialPortService& port, QObject* parent = nullptr);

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
    // note naming the refused command) or the program is shutting down. A scope given starts the command's
    // notes afresh (commandStarted).
    [[nodiscard]] CommandScope beginCommand(const QString& command);
    // For timer ticks: an empty scope when busy, without a note.
    [[nodiscard]] CommandScope beginTick();
    // Whether the port is open. When it is not, a command's scope tells the operator so, once per command
    // (a tick's scope says nothing: its command said it when it started).
    bool requirePort();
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
        // Read requests hand 2n + 5 to the port as its receive threshold.
        bool setsReplyLength;
        // What the exchange is for, so that an observer can tell exchanges of one function apart.
        enum class Purpose { Query, Live, Write, Scan, Memory };
        Purpose purpose = Purpose::Query;
        // The station the request goes to; one without a byte sends nothing (after `refusal`).
        Station station;
        // A reason the request cannot go out; once the port is found open the operator is told and nothing
        // is sent.
        QString refusal;
        // A second wait after the first, with `betweenWaits` run between them.
        std::int32_t secondWaitMs = 0;
        std::function<void()> betweenWaits;
        // End the wait as soon as a complete reply (or a whole exception reply) is in; waitMs is then the
        // time-out.
        bool endsWhenComplete = false;
        // The request asks whether a station is there at all: no reply is an answer, not a fault, and is not
        // told (no `replied` for a missing reply).
        bool probes = false;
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
        bool replied() const { return outcome == Outcome::Replied; }
        explicit operator bool() const { return sent(); }
        // The reply, read like an optional that is empty when nothing went out.
        const QByteArray& operator*() const { return reply; }
        const QByteArray* operator->() const { return &reply; }
    };

    // Tells the operator why an exchange of this purpose sends nothing (the status line's note): it begins
    // and goes no further.
    void refuse(Exchange::Purpose purpose, const QString& reason);

    // The one request sequence every command follows: begun, port check, refusal, station, request started,
    // the silent interval since the last reply, input reset, threshold, send, wait, reply, decode, received.
    // A shutdown during the wait ends it before the decoding.
    Result exchange(const Exchange& exchange, const std::function<void(const QByteArray&)>& decode = {});

signals:
    // An exchange begins, before the port check: nothing of it may have gone out yet.
    void exchangeBegun(kt::Link::Exchange::Purpose purpose);
    // The exchange's frame went to the port (whether or not the port took it).
    void frameSent(const QByteArray& frame);
    // The exchange's wait is over: everything that came (maybe nothing) and what it is, after the decoding.
    void frameReceived(const QByteArray& reply, kt::ReplyStatus status, kt::Link::Exchange::Purpose purpose);
    // A note for the operator: a refused command or request, a lost port.
    void noted(const QString& text);
    // The exchange's station came from a text that names none (Station::invalidText): nothing went out.
    void stationRefused(const QString& text);
    // A request is about to go out (the indicator's yellow image).
    void requestStarted();

    // An exchange whose request went out has its reply (or none): a status line can name the station and
    // the function of every request that went unanswered.
    void replied(std::uint8_t station, std::uint8_t function, kt::ReplyStatus status);

    // The port vanished or failed in use; it is closed now.
    void portLost(const QString& reason);

    // A device command got the port: the notes of earlier commands no longer stand.
    void commandStarted(const QString& command);

private:
    // Sends the frame and tells of it.
    [[nodiscard]] bool send(const QByteArray& frame);
    // Everything received so far.
    QByteArray takeReply();
    // Waits out the silent interval of the port's speed, counted from the last reply byte taken.
    bool keepSilence();
    // Waits for the reply; with endsWhenComplete, only until a complete reply is in.
    bool waitForReply(const Exchange& exchange, std::uint8_t station, QByteArray* early);

    SerialPortService& m_port;
    Waiter m_waiter;
    bool m_busy = false;
    QString m_command;             // of the scope held; empty for a tick
    bool m_portClosedTold = false; // the command in progress said that the port is closed
    // When the last reply byte came, on the waiter's clock: told by the port's bytesArrived, else when taken.
    std::optional<std::int64_t> m_lastReplyByteUs;
    bool m_arrivalTold = false; // the port told of bytes since the last request went out
};

} // namespace kt
