#include "link/waitms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace kt {

bool Waiter::WaitMs(std::int32_t ms) {
    if (m_shuttingDown)
        return false;
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return !m_shuttingDown;
    }
    QElapsedTimer clock; // monotonic, so neither a wrap nor a change of the PC's clock alters the wait
    clock.start();
    // A loop can end early when the application is told to exit; wait out the rest unless shutting down.
    for (qint64 left = ms; left > 0 && !m_shuttingDown; left = ms - clock.elapsed()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(left));
        m_loops.append(&loop);
        loop.exec();
        m_loops.removeOne(&loop);
    }
    return !m_shuttingDown;
}

void Waiter::shutdown() {
    m_shuttingDown = true;
    for (QEventLoop* loop : std::as_const(m_loops))
        loop->quit();
}

} // namespace kt
