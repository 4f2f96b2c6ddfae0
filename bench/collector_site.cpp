// The collector in one process serving 100 gateways of 10 recorders each over TCP (100 simulators, each a
// transparent gateway): the poll round's time (from the round's start to the last line's round kept in a
// SQLite archive), the processor time a round costs as a share of a core at a 60 s period, and the
// resident memory.
#include "archive/archive.h"
#include "monitor/collector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kt;

namespace {
constexpr int kGateways = 100;
constexpr int kPerGateway = 10;
constexpr std::int64_t kPollMs = 5000;

// A simulator serving a line as a gateway on a loopback TCP port; its address once it listens.
QString startGateway(QProcess& process) {
    process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/kt3650-sim"));
    process.setArguments({"--tcp", "0", "--station", "1,2,3,4,5,6,7,8,9,10", "--records", "10"});
    process.start();
    if (!process.waitForStarted(5000))
        return {};
    QString address;
    while (process.waitForReadyRead(5000)) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(u"LISTEN "))
                address = line.mid(7);
            if (line.startsWith(u"READY"))
                return address;
        }
    }
    return {};
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.*.info=false"));
    QTemporaryDir dir;
    Archive archive(ArchiveLocation::sqlite(dir.filePath(QStringLiteral("archive.sqlite"))));
    std::vector<std::unique_ptr<QProcess>> gateways;
    for (int g = 0; g < kGateways; ++g) {
        gateways.push_back(std::make_unique<QProcess>());
        const QString address = startGateway(*gateways.back());
        if (address.isEmpty()) {
            std::fprintf(stderr, "gateway %d did not start\n", g + 1);
            return 1;
        }
        for (int s = 1; s <= kPerGateway; ++s) {
            QString error;
            if (!archive.registerRecorder(
                    {QStringLiteral("网关%1-%2").arg(g + 1).arg(s), address, s, 9600, 1, 2, {}}, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
    }
    WatchSettings settings;
    settings.pollMs = kPollMs;
    settings.downloadEveryMs = 24LL * 3600 * 1000;
    Collector collector(archive, settings, PortMap(), QStringLiteral("bench"));
    QElapsedTimer clock;
    int kept = 0;
    int failed = 0;
    std::vector<double> roundEnds; // ms since the start, the last line of each round
    QObject::connect(&collector, &Collector::roundKept, [&](const QString&, bool ok) {
        failed += ok ? 0 : 1;
        if (++kept % kGateways == 0)
            roundEnds.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (roundEnds.size() == 4)
            app.quit();
    });
    double cpuBefore = 0;
    QTimer::singleShot(0, [&] {
        clock.start();
        QString error;
        if (!collector.start(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            app.exit(1);
        }
    });
    // The processor time of the rounds after the first (which downloads every memory).
    QTimer::singleShot(int(kPollMs) - 100, [&] { cpuBefore = cpuSeconds(); });
    if (QCoreApplication::exec() != 0)
        return 1;
    const double cpu = cpuSeconds() - cpuBefore;
    collector.stop();
    double worst = 0;
    for (std::size_t n = 1; n < roundEnds.size(); ++n)
        worst = std::max(worst, roundEnds[n] - double(n) * double(kPollMs));
    const double perRound = cpu / double(roundEnds.size() - 1);
    std::printf(
        "%d gateways x %d recorders: first round (with the downloads) %.0f ms, poll rounds %.0f ms at "
        "worst; %.3f s of processor time a round = %.2f %% of a core at a 60 s period; resident "
        "memory %.1f MiB; %d rounds not kept\n",
        kGateways, kPerGateway, roundEnds[0], worst, perRound, perRound / 60.0 * 100.0,
        double(residentKiB()) / 1024.0, failed);
    return worst < 2000 ? 0 : 2;
}
