#pragma once

#include "archive/archive.h"
#include "link/lineworker.h"
#include "link/portmap.h"
#include "monitor/collectorstore.h"
#include "monitor/linecollector.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace kt {

// The collector service's work on the event loop of its thread: every recorder of the archive's register
// served on its line's own worker (the recorders of one port or gateway one after the other, different
// lines at the same time), a poll round every period, each round kept in the archive by one store, and the
// service's run (running, since, host, its beat) kept there too. Nothing global: one process serves every
// line of the register.
class Collector : public QObject {
    Q_OBJECT
public:
    // `ports` maps COMn port names of the register to devices (ports.set); `spool` (may be null) keeps the
    // readings while the archive cannot be reached.
    Collector(Archive& archive, WatchSettings settings, PortMap ports, QString host,
              ReadingSpool* spool = nullptr, QObject* parent = nullptr);
    ~Collector() override;

    // Reads the register and the recorders' states, starts a worker per line and the first round. False
    // with the reason when the archive cannot be read.
    [[nodiscard]] bool start(QString* error);
    // Reads the register again: lines whose recorders changed are started anew, the others go on.
    [[nodiscard]] bool reload(QString* error);
    // Ends every line within the exchange in progress, keeps what their last rounds found and marks the run
    // stopped.
    void stop();

    std::size_t lineCount() const { return m_lines.size(); }

    // The MQTT broker the service publishes on (empty: none) and whether it is connected, kept with the
    // run for the front ends.
    void setBroker(const QString& broker, bool connected);

signals:
    // What a round of the line found, once the archive has it (or could not keep it).
    void roundReported(const RoundReport& report);
    // A round of the line was kept (or could not be: ok false).
    void roundKept(const QString& port, bool ok);

private:
    struct Line {
        QString port;
        std::vector<WatchTarget> targets;
        int baud = 9600;
        std::unique_ptr<LineWorker> worker;
        std::shared_ptr<LineCollector> rounds; // used on the worker's thread only, inside its jobs
        bool busy = false;
        bool stopping = false;
        QTimer reopen;
    };

    void pollAll();
    void post(Line& line, bool reopenOnly);
    void kept(Line& line, const RoundReport& report);
    std::unique_ptr<Line> makeLine(const QString& port, std::vector<WatchTarget> targets, int baud,
                                   const std::vector<WatchedRecorder>& known);
    QString deviceOf(const QString& port) const;
    void keepRun(bool running);
    // Shuts the lines' workers down and keeps the rounds they finished on the way.
    void shutdown(const std::vector<Line*>& lines);

    Archive& m_archive;
    CollectorStore m_store;
    const WatchSettings m_settings;
    const PortMap m_ports;
    const QString m_host;
    QString m_broker;
    bool m_brokerConnected = false;
    std::int64_t m_sinceMs = 0;
    QTimer m_poll;
    std::map<QString, std::unique_ptr<Line>> m_lines; // by port
};

} // namespace kt
