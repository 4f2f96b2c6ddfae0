// Measures what the all-pages download spends per block beyond its two fixed waits (500 ms for the reply,
// 600 ms before the next block), against the recorder simulator on a pseudo-terminal.
//
//   bench_pagedownload [BLOCKS(6)]
//
// The simulator is taken from the folder of this program. Prints the time between the starts of
// consecutive blocks less 1100 ms (mean, min, max) and the whole run less BLOCKS × 1100 ms.

#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "app/recordcommands.h"
#include "app/recorderfields.h"
#include "bench/benchsimulator.h"
#include "link/link.h"
#include "link/qtserialport.h"
#include "model/measurementtypes.h"
#include "model/programenvironment.h"
#include "session/recorderstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace kt;

namespace {
constexpr double kFixedWaitsMs = 500 + 600;
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kt.*.debug=false\nkt.*.info=false"));
    const int blocks = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 6;

    QTemporaryDir dir;
    BenchSimulator sim;
    const QString linkPath = dir.filePath(QStringLiteral("recorder"));
    // Enough records to fill every block with record bytes.
    if (!sim.start(linkPath, blocks * 200 / 12 + 1))
        return 1;

    MainModel model;
    QtSerialPortService port(PortMap({{1, linkPath}}));
    port.setPortNumber(1);
    QString why;
    if (!port.open(&why)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(linkPath), qPrintable(why));
        return 1;
    }
    Link link(port);
    LinkPresenter linkView(model, link);
    const ProgramEnvironment env{dir.path()};
    const ChannelSetup channels;
    RecorderState recorder;
    const RecorderFields recorderFields(model, recorder);
    RecordCommands records(model, link, env, channels, recorder);
    records.wire();

    model.setText("lblCountIC", "-");
    model.setText("txtRecPages", QString::number(blocks));
    QElapsedTimer clock;
    std::vector<double> blockStarts;
    QObject::connect(&model, &MainModel::textChanged, [&](const QString& name, const QString&) {
        if (name == u"lblCountIC")
            blockStarts.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
    clock.start();
    model.trigger("CmdReadByPage");
    const double totalMs = double(clock.nsecsElapsed()) / 1e6;

    std::vector<double> overheads;
    for (std::size_t i = 1; i < blockStarts.size(); ++i)
        overheads.push_back(blockStarts[i] - blockStarts[i - 1] - kFixedWaitsMs);
    if (overheads.empty() || model.text("txtReceive").size() != blocks * 200 * 3) {
        std::fprintf(stderr, "the download did not read %d whole blocks\n", blocks);
        return 1;
    }
    const double mean = std::accumulate(overheads.begin(), overheads.end(), 0.0) / double(overheads.size());
    const auto [lowest, highest] = std::minmax_element(overheads.begin(), overheads.end());
    std::printf("blocks: %d\n", blocks);
    std::printf("overhead per block beyond 1100 ms: mean %.2f ms, min %.2f ms, max %.2f ms\n", mean, *lowest,
                *highest);
    std::printf("whole run: %.1f ms, overhead %.2f ms per block\n", totalMs,
                (totalMs - blocks * kFixedWaitsMs) / blocks);

    port.close();
    return 0;
}
