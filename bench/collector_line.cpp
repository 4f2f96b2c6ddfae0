// The collector's poll round on one line at 9600 bit/s with 32 recorders (stations 1 to 32), against the
// simulator pacing requests and replies at the line's speed: the round's time beside the line's limit,
// every exchange's frames on the line and the silent interval before each of them.
#include "bench/benchsimulator.h"
#include "link/linetime.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "link/registermap.h"
#include "monitor/linecollector.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

using namespace kt;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.*.info=false"));
    constexpr int kBaud = 9600;
    constexpr int kRecorders = 32;
    constexpr int kRounds = 10;
    QTemporaryDir dir;
    const QString linkPath = dir.filePath(QStringLiteral("ttyBENCH"));
    QStringList stations;
    for (int s = 1; s <= kRecorders; ++s)
        stations << QString::number(s);
    BenchSimulator sim;
    if (!sim.start(linkPath, 10,
                   QStringList{QStringLiteral("--station"), stations.join(u',')} +
                       BenchSimulator::pacedAt(kBaud)))
        return 1;
    QtSerialPortService port(PortMap({{1, linkPath}}));
    port.setPortNumber(1);
    port.setSettings(QStringLiteral("%1,N,8,1").arg(kBaud));
    Link link(port);
    std::vector<WatchTarget> targets;
    for (int s = 1; s <= kRecorders; ++s)
        targets.push_back({QStringLiteral("站%1").arg(s), std::uint8_t(s), {1, 2}, {}});
    WatchSettings settings;
    settings.baud = kBaud;
    settings.downloadEveryMs = 24LL * 3600 * 1000;
    LineCollector line(targets, {}, settings);
    line.round(link); // the first round downloads every memory
    // The line's limit for one poll: the request (8 bytes) and the reply of two registers (9 bytes) at 10
    // bits a byte, each after its silent interval of 3.5 characters.
    const double frameMs = double((8 + readReplyLength(2)) * 10) * 1000.0 / kBaud;
    const double silenceMs = silentIntervalUs(kBaud) / 1000.0;
    const double limitMs = kRecorders * (frameMs + 2.0 * silenceMs);
    // Without the silence before the reply (a recorder that answers at once, as the simulator does).
    const double tightMs = kRecorders * (frameMs + silenceMs);
    double worst = 0;
    double total = 0;
    for (int n = 0; n < kRounds; ++n) {
        QElapsedTimer clock;
        clock.start();
        const RoundReport report = line.round(link);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        int answered = 0;
        for (const WatchReport& r : report.recorders)
            answered += r.reading ? 1 : 0;
        if (answered != kRecorders) {
            std::fprintf(stderr, "round %d: %d of %d answered\n", n + 1, answered, kRecorders);
            return 1;
        }
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("%d recorders at %d bit/s: line limit %.1f ms a round (%.1f ms with no silence before the "
                "replies); rounds %.1f ms on average, %.1f ms at worst: %.3f x the limit (%.3f x)\n",
                kRecorders, kBaud, limitMs, tightMs, total / kRounds, worst, worst / limitMs,
                worst / tightMs);
    return worst <= 1.15 * limitMs ? 0 : 2;
}
