/*
 * Runs the polling of the registered recorders, with a worker for each line, and hands the results
 * to the store. reload builds the lines from the register, the poll timer posts a round to the
 * lines that are idle, and kept takes the report back on this object's thread. The busy and
 * stopping flags belong to that thread, while a line's LineCollector is reached through jobs on
 * its worker. A line may be destroyed only after shutdown has delivered its last results.
 */
#include "monitor/collector.h"

#include "link/qtserialport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace kt {

namespace {
Q_LOGGING_CATEGORY(lcCollector, "kt.monitor.collector")

// The recorders of the register by their line, each line's targets in the register's order.
struct RegisterLine {
    std::vector<WatchTarget> targets;
    int baud = 9600;
};
std::map<QString, RegisterLine> linesOf(const ArchiveRegister& registered) {
    std::map<QString, RegisterLine> lines;
    for (qsizetype i = 0; i < registered.recorders.size(); ++i) {
        const RegisteredRecorder& r = registered.recorders.at(i);
        RegisterLine& line = lines[r.port];
        // The first recorder registered on a port decides the line's baud rate; a different rate
        // at a later one has no effect. The test has to come before the push_back below.
        if (line.targets.empty())
            line.baud = r.baud;
        const std::optional<ClockSetting> clock = registered.latestClock.value(i);
        line.targets.push_back({r.name,
                                std::uint8_t(r.station),
                                {r.type0, r.type1},
                                clock ? std::optional<std::int64_t>(clock->setUtc) : std::nullopt});
    }
    return lines;
}

// Compares in order and by length as well. The clock setting is left out, so a new setting in the
// register does not by itself restart a line.
bool sameTargets(const std::vector<WatchTarget>& a, const std::vector<WatchTarget>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const WatchTarget& x, const WatchTarget& y) {
        return x.name == y.name && x.station == y.station && x.types == y.types;
    });
}
} // namespace

Collector::Collector(Archive& archive, WatchSettings settings, PortMap ports, QString host,
                     ReadingSpool* spool, QObject* parent)
    : QObject(parent)
    , m_archive(archive)
    , m_store(archive, spool)
    , m_settings(settings)
    , m_ports(std::move(ports))
    , m_host(std::move(host)) {
    m_poll.setInterval(int(m_settings.pollMs));
    connect(&m_poll, &QTimer::timeout, this, &Collector::pollAll);
}

Collector::~Collector() {
    stop();
}

// Matches COM and digits in either case: "com3" is looked up as number 3, while a name such as
// "/dev/ttyUSB0" comes back unchanged.
QString Collector::deviceOf(const QString& port) const {
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(port);
    return match.hasMatch() ? m_ports.deviceFor(match.captured(1).toInt()) : port;
}

std::unique_ptr<Collector::Line> Collector::makeLine(const QString& port, std::vector<WatchTarget> targets,
                                                     int baud, const std::vector<WatchedRecorder>& known) {
    auto line = std::make_unique<Line>();
    line->port = port;
    // This copy is what reload compares with the register later; the original is moved into the
    // LineCollector below.
    line->targets = targets;
    line->baud = baud;
    WatchSettings settings = m_settings;
    settings.baud = baud;
    line->rounds = std::make_shared<LineCollector>(std::move(targets), known, settings);
    const QString device = deviceOf(port);
    // The worker gets a recipe for the port instead of an open one. device and baud are captured
    // by value, since the locals are gone once makeLine returns. The port map made inside has the
    // single entry 1, which setPortNumber selects.
    line->worker = std::make_unique<LineWorker>([device, baud] {
        auto serial = std::make_unique<QtSerialPortService>(PortMap({{1, device}}));
        serial->setPortNumber(1);
        serial->setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
        return serial;
    });
    line->reopen.setSingleShot(true);
    // The bare pointer is sound here because the timer is a member of the Line, and its connection
    // ends with it.
    Line* raw = line.get();
    connect(&line->reopen, &QTimer::timeout, this, [this, raw] { post(*raw, true); });
    qCInfo(lcCollector).noquote() << "line" << port << "(" << device << "," << baud
                                  << "bit/s ):" << line->targets.size() << "recorders";
    return line;
}

// m_sinceMs is set first because keepRun stores it and setBroker and stop read it as the sign of a
// run. The explicit pollAll spares the first round a wait of one whole period.
bool Collector::start(QString* error) {
    m_sinceMs = QDateTime::currentMSecsSinceEpoch();
    if (!reload(error))
        return false;
    keepRun(true);
    m_poll.start();
    pollAll();
    return true;
}

// Both archive reads come before the first change, so a failure leaves the present lines running.
bool Collector::reload(QString* error) {
    const ArchiveRegister registered = m_archive.registeredRecorders();
    if (!registered.ok) {
        *error = registered.error;
        return false;
    }
    const auto known = m_store.known(error);
    if (!known)
        return false;
    // Once the loop below has dropped the unchanged lines, wanted holds those to build: new ports
    // and changed ones. A port gone from the register ends up in changed alone.
    std::map<QString, RegisterLine> wanted = linesOf(registered);
    std::vector<Line*> changed;
    for (auto& [port, line] : m_lines) {
        const auto found = wanted.find(port);
        if (found == wanted.end() || found->second.baud != line->baud ||
            !sameTargets(found->second.targets, line->targets))
            changed.push_back(line.get());
        else
            wanted.erase(found);
    }
    // The old workers have to end before makeLine sets up new ones, or two workers could want the
    // same device.
    shutdown(changed);
    for (const Line* line : changed)
        m_lines.erase(line->port);
    for (auto& [port, line] : wanted)
        m_lines[port] = makeLine(port, std::move(line.targets), line.baud, *known);
    qCInfo(lcCollector).noquote() << "register:" << registered.recorders.size() << "recorders on"
                                  << m_lines.size() << "lines";
    return true;
}

// The destructor calls this too; after an earlier stop there are no lines and m_sinceMs is 0, so
// it returns at once. The run is marked stopped after shutdown, when the last rounds have been
// through the store.
void Collector::stop() {
    m_poll.stop();
    if (m_lines.empty() && m_sinceMs == 0)
        return;
    std::vector<Line*> all;
    for (auto& [port, line] : m_lines)
        all.push_back(line.get());
    shutdown(all);
    m_lines.clear();
    if (m_sinceMs != 0)
        keepRun(false);
    m_sinceMs = 0;
}

// Marks the whole set as stopping before the first worker is shut down, so that results arriving
// meanwhile post no further jobs. The queued results are then delivered here by hand, since their
// callbacks hold bare Line pointers and the callers destroy the lines right afterwards.
void Collector::shutdown(const std::vector<Line*>& lines) {
    for (Line* line : lines) {
        line->stopping = true;
        line->reopen.stop();
    }
    for (Line* line : lines)
        line->worker->shutdown();
    // The rounds the workers finished before they ended are kept.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

// A busy line misses its turn instead of queueing another round, so a slow line cannot pile up
// work. The keepRun at the end renews the service's beat once per poll.
void Collector::pollAll() {
    for (auto& [port, line] : m_lines) {
        if (!line->busy)
            post(*line, false);
        else
            qCInfo(lcCollector).noquote() << "line" << port << "still busy: this poll is left out";
    }
    keepRun(true);
}

void Collector::post(Line& line, bool reopenOnly) {
    if (line.busy || line.stopping)
        return;
    line.busy = true;
    // A full round makes a waiting reopen needless, so its timer is cancelled.
    line.reopen.stop();
    // The job shares ownership of the LineCollector, which keeps it alive for as long as the job
    // exists.
    std::shared_ptr<LineCollector> rounds = line.rounds;
    Line* raw = &line;
    line.worker->post(
        [rounds, reopenOnly](Link& link) { return reopenOnly ? rounds->reopen(link) : rounds->round(link); },
        this, [this, raw](const RoundReport& report) { kept(*raw, report); });
}

void Collector::kept(Line& line, const RoundReport& report) {
    line.busy = false;
    const CollectorStore::Kept kept = m_store.keep(report);
    // Sent as a job because the LineCollector is used on the worker's thread. A stopping line gets
    // none, as its worker is ending.
    if (!line.stopping) {
        std::shared_ptr<LineCollector> rounds = line.rounds;
        line.worker->post([rounds, ok = kept.ok](Link&) { rounds->setArchiveReachable(ok); }, this, [] {});
    }
    // The store could not keep these downloads, so the mark goes back to the last one stored and
    // the records after it can be read again.
    for (const CollectorStore::Setback& setback :
         line.stopping ? std::vector<CollectorStore::Setback>{} : kept.setbacks) {
        std::shared_ptr<LineCollector> rounds = line.rounds;
        line.worker->post([rounds, setback](Link&) { rounds->resetMark(setback.name, setback.mark); }, this,
                          [] {});
    }
    // With a poll period of 60000 ms, a reopen due in 10000 ms starts the timer; one due in 60000
    // ms or later is left to the next poll.
    if (!line.stopping && report.reopenInMs > 0 && report.reopenInMs < m_settings.pollMs)
        line.reopen.start(int(report.reopenInMs));
    emit roundReported(report);
    emit roundKept(line.port, kept.ok);
}

// Before start the values are just remembered; during a run they are written at once instead of
// with the next poll.
void Collector::setBroker(const QString& broker, bool connected) {
    m_broker = broker;
    m_brokerConnected = connected;
    if (m_sinceMs != 0)
        keepRun(true);
}

// A failed write is logged and not passed on, since the next poll writes the state again. A
// stopped run is stored with the broker as not connected.
void Collector::keepRun(bool running) {
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    if (const ArchiveWrite w = m_archive.putCollectorRun(
            {running, m_sinceMs, now, m_settings.pollMs, m_host, m_broker, running && m_brokerConnected});
        !w.ok)
        qCWarning(lcCollector).noquote() << "the service's state not kept:" << w.error;
}

} // namespace kt
