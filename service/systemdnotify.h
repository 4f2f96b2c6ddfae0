#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace kt {

// The service manager's side of Type=notify (sd_notify): ready, stopping, a status line, and the watchdog's
// beat at half its period while the event loop runs. Outside systemd every call does nothing.
class SystemdNotify : public QObject {
    Q_OBJECT
public:
    explicit SystemdNotify(QObject* parent = nullptr);

    void ready();
    void stopping();
    void status(const QString& text);

private:
    void send(const QByteArray& state);
    QTimer m_watchdog;
};

} // namespace kt
