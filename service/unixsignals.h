#pragma once

#include <QObject>

class QSocketNotifier;

namespace kt {

// SIGTERM, SIGINT and SIGHUP as signals of the event loop, through a socket pair written by the handler.
// One at a time in a process; the handlers go back to the default when it is destroyed.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

signals:
    void stopRequested();   // SIGTERM, SIGINT
    void reloadRequested(); // SIGHUP

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kt
