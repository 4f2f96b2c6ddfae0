// Long runs of the program against the recorder simulator, outside the test suite (scripts/soak.sh):
// a cyclic live reading at 100 ms and an item download of many records. Prints the resident memory at the
// start and the end of each run and checks that every exchange happened once, in order: the simulator's
// requests against the program's counters.
//
//   kt_soak [--cyclic-seconds S(600)] [--records N(1000)]
#include "link/hextext.h"
#include "records/itemline.h"
#include "tests/support/programrig.h"
#include "tests/support/testbytes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace kt;

namespace {
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void runEventsFor(qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

bool report(bool ok, const QString& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", qPrintable(what));
    std::fflush(stdout);
    return ok;
}

bool cyclicReading(int seconds) {
    ProgramRig rig;
    if (!report(rig.start() && rig.sim.command(QStringLiteral("live 2534 6000")),
                QStringLiteral("start: ") + rig.why))
        return false;
    const qint64 rssStart = residentKiB();
    rig.model.setText("txtTimerSet(0)", QStringLiteral("100"));
    rig.model.trigger("cmdOneM");
    runEventsFor(qint64(seconds) * 1000);
    // Stop at the end of a reading, so that no request is under way when the counts are compared.
    QObject::connect(&rig.model, &MainModel::textChanged, [&](const QString& name) {
        if (name == u"lblCounter")
            rig.model.timer2().stop();
    });
    while (rig.model.timer2().isActive() || rig.link.busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const qint64 rssEnd = residentKiB();
    const qint64 counter = rig.model.text("lblCounter").toLongLong();
    rig.sim.waitForFrames(counter, 10'000);
    const QStringList frames = rig.sim.receivedFrames();
    const qsizetype liveFrames = frames.count(QStringLiteral("02 03 00 00 00 02 C4 38"));
    // A request sent while the previous one was still on the line reaches the recorder as one run of bytes
    // that is no whole request; a request taken without a reading shown, or the reverse, is a missed one.
    const qsizetype overlapping = frames.size() - liveFrames;
    const qint64 missed = std::abs(qint64(liveFrames) - counter);
    std::printf("cyclic reading: %d s, %lld readings, %lld requests taken, missed %lld, overlapping %lld, "
                "RSS %lld KiB -> %lld KiB\n",
                seconds, counter, qlonglong(frames.size()), missed, qlonglong(overlapping), rssStart, rssEnd);
    bool ok = report(counter > 0 && missed == 0 && overlapping == 0,
                     QStringLiteral("one request per reading, nothing missed or overlapping"));
    ok &= report(rig.model.text("txtValue1(0)") == u"25.34" && rig.model.text("txtValue1(1)") == u"60.00",
                 QStringLiteral("values shown"));
    return ok;
}

bool itemDownload(int records) {
    ProgramRig rig;
    if (!report(rig.start({QStringLiteral("--records"), QString::number(records)}),
                QStringLiteral("start: ") + rig.why))
        return false;
    QByteArray memory;
    for (const QString& hex : rig.sim.dump())
        memory += QByteArray::fromHex(hex.toLatin1());
    rig.model.trigger("cmdPoint");
    while (rig.link.busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    rig.sim.clearReceivedFrames();
    const qint64 rssStart = residentKiB();
    QElapsedTimer clock;
    clock.start();
    rig.model.trigger("cmdRedall");
    while (rig.model.timer3().isActive() || rig.link.busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const qint64 rssEnd = residentKiB();
    const qint64 dataBytes = QFileInfo(rig.file(QStringLiteral("data.txt"))).size();

    const QStringList frames = rig.sim.receivedFrames();
    QStringList addresses;
    for (const QString& frame : frames) {
        if (frame.startsWith(QLatin1String("02 04 ")))
            addresses << frame.mid(6, 5);
    }
    QStringList expectedAddresses;
    QString expectedLines;
    for (int n = 0; n < records; ++n) {
        expectedAddresses << QStringLiteral("%1 %2").arg(FormatHex(std::uint8_t(n * 12 / 256)),
                                                         FormatHex(std::uint8_t(n * 12 % 256)));
        expectedLines += DoneData(shownHex(memory.mid(n * 12, 12))) + QStringLiteral("\r\n");
    }
    const QSet<QString> read(addresses.cbegin(), addresses.cend());
    const qsizetype missed = std::count_if(expectedAddresses.cbegin(), expectedAddresses.cend(),
                                           [&](const QString& a) { return !read.contains(a); });
    const qsizetype repeated = addresses.size() - read.size();
    // Other frames between the record reads are requests the program sent while a read was under way.
    const qsizetype overlapping = std::count_if(frames.cbegin(), frames.cend(), [](const QString& f) {
        return !f.startsWith(QLatin1String("02 04 ")) || f.size() != 23;
    });
    std::printf("item download: %d records in %lld s, %lld reads taken, missed %lld, repeated %lld, "
                "overlapping %lld, data.txt %lld bytes, RSS %lld KiB -> %lld KiB\n",
                records, clock.elapsed() / 1000, qlonglong(addresses.size()), qlonglong(missed),
                qlonglong(repeated), qlonglong(overlapping), dataBytes, rssStart, rssEnd);
    bool ok = report(addresses == expectedAddresses,
                     QStringLiteral("one read per record, in order, none missed or repeated"));
    ok &= report(rig.model.text("txtHaveDone") == expectedLines, QStringLiteral("every record decoded once"));
    ok &= report(rig.model.text("txtRecCount") == QString::number(records + 1),
                 QStringLiteral("txtRecCount after the last record"));
    const QByteArray lastEntry = '"' + expectedLines.toUtf8() + "\"\r\n";
    QFile data(rig.file(QStringLiteral("data.txt")));
    bool lastEntryWhole = data.open(QIODevice::ReadOnly) && data.seek(data.size() - lastEntry.size());
    lastEntryWhole = lastEntryWhole && data.readAll() == lastEntry;
    ok &= report(lastEntryWhole, QStringLiteral("data.txt ends with the whole processed text"));
    return ok;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("cyclic-seconds"), QStringLiteral("length of the cyclic reading"),
                      QStringLiteral("S"), QStringLiteral("600")});
    parser.addOption({QStringLiteral("records"), QStringLiteral("records of the item download"),
                      QStringLiteral("N"), QStringLiteral("1000")});
    parser.addHelpOption();
    parser.process(app);
    const int seconds = parser.value(QStringLiteral("cyclic-seconds")).toInt();
    const int records = parser.value(QStringLiteral("records")).toInt();
    bool ok = true;
    if (seconds > 0)
        ok &= cyclicReading(seconds);
    if (records > 0)
        ok &= itemDownload(records);
    return ok ? 0 : 1;
}
