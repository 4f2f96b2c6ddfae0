/*
 * Moves virtual time forward by running each due action at its own time, with Qt's events
 * processed before the first action and after each one.
 */
#include "tests/support/virtualclock.h"

#include <QCoreApplication>

#include <algorithm>

namespace kt {

void VirtualClock::pass(std::int32_t ms) {
    m_waits.append(ms);
    runUntil(m_now + ms);
}

void VirtualClock::after(std::int64_t ms, std::function<void()> action) {
    m_due.emplace(m_now + std::max<std::int64_t>(ms, 0), std::move(action));
}

void VirtualClock::runUntil(std::int64_t end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (!m_due.empty() && m_due.begin()->first <= end) {
        // The action leaves the map before it runs, so a nested wait inside it cannot run it
        // again.
        auto due = m_due.extract(m_due.begin());
        m_now = std::max(m_now, due.key());
        due.mapped()();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_now = std::max(m_now, end);
}

} // namespace kt
