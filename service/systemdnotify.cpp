/*
 * Reports the service's state to systemd, each message going through send(). The watchdog's beat
 * comes from a timer of the event loop, so a blocked loop stops it.
 */
#include "service/systemdnotify.h"

#include <QLoggingCategory>

#include <systemd/sd-daemon.h>

#include <cstdint>

namespace kt {

namespace {
Q_LOGGING_CATEGORY(lcNotify, "kt.service.notify")
} // namespace

SystemdNotify::SystemdNotify(QObject* parent)
    : QObject(parent) {
    std::uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0) {
        // Microseconds to milliseconds, then halved: 30000000 gives a beat every 15000 ms.
        m_watchdog.setInterval(int(usec / 2000));
        connect(&m_watchdog, &QTimer::timeout, this, [this] { send("WATCHDOG=1"); });
        m_watchdog.start();
    }
}

void SystemdNotify::ready() {
    send("READY=1");
}

void SystemdNotify::stopping() {
    m_watchdog.stop();
    send("STOPPING=1");
}

void SystemdNotify::status(const QString& text) {
    send("STATUS=" + text.toUtf8());
}

void SystemdNotify::send(const QByteArray& state) {
    // Zero means that no notification socket is set, which is no failure.
    if (const int r = sd_notify(0, state.constData()); r < 0)
        qCWarning(lcNotify) << "sd_notify failed:" << r;
}

} // namespace kt
