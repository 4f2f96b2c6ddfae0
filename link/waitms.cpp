#include "link/waitms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace kt {

namespace {
// Shorter pauses are slept precisely: the event loop's timers count whole milliseconds.
constexpr std::int64_t kPreciseUs = 2000;

// Monotonic, so neither a wrap nor a change of the PC's clock alters a wait; started once, never changed.
const QElapsedTimer& monotonic() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
} // namespace

bool Waiter::WaitMs(std::int32_t ms) {
    if (m_shuttingDown)
        return false;
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !m_shuttingDown;
    }
    if (m_source) {
        const std::int64_t start = m_source->nowMs();
        for (std::int64_t left = ms; left > 0 && !m_shuttingDown; left = ms - (m_source->nowMs() - start))
            m_source->pass(std::int32_t(left));
        return !m_shuttingDown;
    }
    QElapsedTimer clock; // monotonic, so neither a wrap nor a change of the PC's clock alters the wait
    clock.start();
    // A loop can end early when the application is told to exit; wait out the rest unless shutting down.
    for (qint64 left = ms; left > 0 && !m_shuttingDown; left = ms - clock.elapsed())
        sleep(std::int32_t(left));
    return !m_shuttingDown;
}

bool Waiter::napMs(std::int32_t ms) {
    if (m_source || ms <= 0 || m_nap)
        return WaitMs(ms);
    if (m_shuttingDown)
        return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    m_loops.append(&loop);
    m_nap = &loop;
    loop.exec();
    m_nap = nullptr;
    m_loops.removeOne(&loop);
    return !m_shuttingDown;
}

bool Waiter::quietUs(std::int32_t us, std::int64_t sinceUs) {
    const std::int64_t left = us - (nowUs() - sinceUs);
    if (left <= 0 || m_shuttingDown)
        return !m_shuttingDown;
    if (m_source || left >= kPreciseUs)
        return WaitMs(std::int32_t((left + 999) / 1000));
    std::this_thread::sleep_for(std::chrono::microseconds(left));
    return !m_shuttingDown;
}

void Waiter::wake() {
    if (m_nap)
        m_nap->quit();
}

void Waiter::sleep(std::int32_t ms) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    m_loops.append(&loop);
    loop.exec();
    m_loops.removeOne(&loop);
}

std::int64_t Waiter::nowMs() const {
    if (m_source)
        return m_source->nowMs();
    return monotonic().elapsed();
}

std::int64_t Waiter::nowUs() const {
    if (m_source)
        return m_source->nowMs() * 1000;
    return monotonic().nsecsElapsed() / 1000;
}

void Waiter::shutdown() {
    m_shuttingDown = true;
    for (QEventLoop* loop : std::as_const(m_loops))
        loop->quit();
}

} // namespace kt
