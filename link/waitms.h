#pragma once

#include <QList>

#include <cstdint>

class QEventLoop;

namespace kt {

// Waits while the window keeps working: pending events (clicks, timer ticks, serial input) are processed
// until the time has passed on a monotonic clock. The wait sleeps in a nested event loop, so it costs no
// processor time of its own.
class Waiter {
public:
    // Returns true when the time has passed; false at once when the program is shutting down, so that a
    // running command finishes without further waits. 0 or less processes the pending events once.
    bool WaitMs(std::int32_t ms);

    // Ends every wait in progress and makes later waits return at once.
    void shutdown();
    bool isShuttingDown() const { return m_shuttingDown; }

private:
    QList<QEventLoop*> m_loops;
    bool m_shuttingDown = false;
};

} // namespace kt
