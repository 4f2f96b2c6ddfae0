#pragma once

#include "link/waitms.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <map>

namespace kt {

// Virtual time for the program's waits: a wait runs the pending events and the actions that fall due
// within it, and moves the clock on at once. The waits are recorded, so a test can assert them.
//
//   VirtualClock clock;
//   link.waiter().setTimeSource(&clock);
//   clock.after(150, [&] { port.deliver(reply); });   // bytes on the line 150 ms from now
//   model.trigger("cmdTimeRead");
//   clock.waits() == QList<std::int32_t>{200}
class VirtualClock : public TimeSource {
public:
    std::int64_t nowMs() const override { return m_now; }
    // One wait of the program: recorded, then the time passes.
    void pass(std::int32_t ms) override;

    // Lets time pass outside the program's waits (between two clicks); not recorded.
    void advance(std::int64_t ms) { runUntil(m_now + ms); }
    // Runs the action once the clock reaches now + ms; actions due at the same time run in the order given.
    void after(std::int64_t ms, std::function<void()> action);

    // The program's waits so far, oldest first.
    const QList<std::int32_t>& waits() const { return m_waits; }
    void clearWaits() { m_waits.clear(); }

private:
    void runUntil(std::int64_t end);

    std::int64_t m_now = 0;
    std::multimap<std::int64_t, std::function<void()>> m_due;
    QList<std::int32_t> m_waits;
};

} // namespace kt
