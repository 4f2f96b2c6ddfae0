#pragma once

#include <QList>

#include <cstdint>

class QEventLoop;

namespace kt {

// Where a wait's time comes from. Without one the waiter sleeps in nested event loops on a monotonic
// clock; a test gives it a virtual clock that runs the pending events and moves on at once.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Milliseconds on a monotonic clock.
    virtual std::int64_t nowMs() const = 0;
    // Lets ms pass while pending events run; may come back early (the waiter then waits the rest).
    virtual void pass(std::int32_t ms) = 0;
};

// Waits while the window keeps working: pending events (clicks, timer ticks, serial input) are processed
// until the time has passed on a monotonic clock. The wait sleeps in a nested event loop, so it costs no
// processor time of its own.
class Waiter {
public:
    // Returns true when the time has passed; false at once when the program is shutting down, so that a
    // running command finishes without further waits. 0 or less processes the pending events once.
    bool WaitMs(std::int32_t ms);

    // Waits as WaitMs does, but wake() ends it early (with true), so that a wait for input can look at what
    // came in at once. On a time source the nap is a plain wait.
    bool napMs(std::int32_t ms);
    void wake();

    // A pause of `us` microseconds counted from the moment `sinceUs` (of nowUs()), for the silences a line
    // needs between frames: what is left of it, precisely when under 2 ms (the events wait that long). On a
    // time source, what is left in milliseconds, rounded up.
    bool quietUs(std::int32_t us, std::int64_t sinceUs);

    // The time source of later waits; nullptr for the real one. The source outlives the waiter's use of it.
    void setTimeSource(TimeSource* source) { m_source = source; }
    // Milliseconds on the clock of the waits: the time source's, or a monotonic clock of the system.
    std::int64_t nowMs() const;
    // The same clock in microseconds.
    std::int64_t nowUs() const;

    // Ends every wait in progress and makes later waits return at once.
    void shutdown();
    bool isShuttingDown() const { return m_shuttingDown; }

private:
    void sleep(std::int32_t ms);

    TimeSource* m_source = nullptr;
    QList<QEventLoop*> m_loops;
    QEventLoop* m_nap = nullptr;
    bool m_shuttingDown = false;
};

} // namespace kt
