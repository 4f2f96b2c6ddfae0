#pragma once

#include <QObject>

class QSocketNotifier;

namespace kt {

// SIGINT, SIGTERM and SIGHUP become a signal of the event loop, so that a running command ends in order
// (the port closed with its lock file, the files whole) when the operator presses Ctrl+C, systemd stops
// the unit or the session ends: kt3650ctl stops its command, the window program closes its windows. One at a
// time in a process; the handlers go back to the default when it is destroyed.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kt
