// Measures "快速读取全部记录" against the recorder simulator on a pseudo-terminal, the simulator pacing both
// the requests and the replies at the line's speed (10 bits a byte).
//
//   bench_fastdownload [BLOCKS(20)]       seconds per 200-byte block at 9600, 19200 and 38400 bit/s against
//                                         the line's time, and the cost of a reply lost once
//   bench_fastdownload full               a full record memory (65,600 bytes) at 9600 and 38400 bit/s
//
// The simulator is taken from the folder of this program.

#include "app/fastdownload.h"
#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "app/recorderfields.h"
#include "bench/benchsimulator.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "model/settingsfiles.h"
#include "session/recorderstate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kt;

namespace {
constexpr int kRecordBytes = 12;

struct Run {
    double totalMs = 0;
    std::vector<double> blockMs; // time of each block, from the start of the download
    qsizetype bytes = 0;
    QString note;
};

// One fast download of `blocks` blocks at the line speed; lostAt >= 0 loses the reply at that address once.
std::optional<Run> download(int baud, int blocks, int lostAt = -1) {
    QTemporaryDir dir;
    BenchSimulator sim;
    const QString linkPath = dir.filePath(QStringLiteral("recorder"));
    // The download reads as far as the recorder's pointer: the records of `blocks` blocks, the last one
    // filled but for its last few bytes.
    const int records = std::min(65535 / kRecordBytes, blocks * 200 / kRecordBytes);
    if (!sim.start(linkPath, records, BenchSimulator::pacedAt(baud)))
        return std::nullopt;
    if (lostAt >= 0)
        sim.command(QStringLiteral("faultat %1 1 silent").arg(lostAt));

    MainModel model;
    QtSerialPortService port(PortMap({{1, linkPath}}));
    port.setPortNumber(1);
    port.setSettings(QString::number(baud) + QStringLiteral(",N,8,1"));
    QString why;
    if (!port.open(&why)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(linkPath), qPrintable(why));
        return std::nullopt;
    }
    Link link(port);
    LinkPresenter linkView(model, link);
    const ProgramEnvironment env{dir.path()};
    const ChannelSetup channels;
    const CommSettings line{0, 0}; // the port's own settings give the speed
    RecorderState recorder;
    const RecorderFields recorderFields(model, recorder);
    RecordCommands recordCommands(model, link, env, channels, recorder);
    recordCommands.wire();
    FastDownload fast(model, link, env, recordCommands, channels, line, recorder);
    fast.wire();
    model.setText("txtRecPoint", QString::number(std::min(blocks * 200, 65535)));

    Run run;
    QElapsedTimer clock;
    QObject::connect(&model, &MainModel::textAppended, [&](const QString& name, const QString&) {
        if (name == u"txtReceive")
            run.blockMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
    QObject::connect(&model, &MainModel::noted, [&](const QString& text) { run.note = text; });
    clock.start();
    model.trigger("cmdFastRead");
    run.totalMs = double(clock.nsecsElapsed()) / 1e6;
    run.bytes = model.text("txtReceive").size() / 3;
    port.close();
    if (int(run.blockMs.size()) != blocks) {
        std::fprintf(stderr, "the download read %zu of %d blocks: %s\n", run.blockMs.size(), blocks,
                     qPrintable(run.note));
        return std::nullopt;
    }
    return run;
}

double lineSecondsPerBlock(int baud) {
    return LineTiming{baud}.exchangeMs(100) / 1000.0;
}

int perBlock(int blocks) {
    std::printf("%-8s %12s %12s %10s\n", "bit/s", "s per block", "line s", "of line");
    for (const int baud : {9600, 19200, 38400}) {
        const auto run = download(baud, blocks);
        if (!run)
            return 1;
        // From the first block's end to the last one's: the steady pace, without the start-up.
        const double seconds = (run->blockMs.back() - run->blockMs.front()) / 1000.0 / double(blocks - 1);
        const double line = lineSecondsPerBlock(baud);
        std::printf("%-8d %12.4f %12.4f %9.1f%%\n", baud, seconds, line, 100.0 * line / seconds);
    }
    // The reply to the middle block lost once: that block costs its time-out and one more read.
    for (const int baud : {9600, 38400}) {
        const int lost = blocks / 2;
        const auto run = download(baud, blocks, lost * 200);
        if (!run)
            return 1;
        const double extra = run->blockMs.at(lost) - run->blockMs.at(lost - 1);
        const double normal = run->blockMs.at(lost - 1) - run->blockMs.at(lost - 2);
        std::printf("lost once at %d bit/s: block %.1f ms (normal %.1f ms, time-out %d ms); %s\n", baud,
                    extra, normal, LineTiming{baud}.timeoutMs(100), qPrintable(run->note));
    }
    return 0;
}

int fullMemory() {
    for (const int baud : {9600, 38400}) {
        const auto run = download(baud, 328);
        if (!run)
            return 1;
        std::printf("full memory at %d bit/s: %lld bytes in %.1f s (line %.1f s); %s\n", baud,
                    static_cast<long long>(run->bytes), run->totalMs / 1000.0,
                    328 * lineSecondsPerBlock(baud), qPrintable(run->note));
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.*.debug=false\nkt.*.info=false"));
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"full")
        return fullMemory();
    return perBlock(mode.isEmpty() ? 20 : std::max(4, mode.toInt()));
}
