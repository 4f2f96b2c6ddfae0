#pragma once

#include <QObject>

class QSocketNotifier;

namespace kt {

// SIGINT, SIGTERM and SIGHUP become a signal of the event loop, so that a running command ends in order
// (the port closed, the files whole) when the operator presses Ctrl+C or systemd stops the unit.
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
