#include "fuzz/fuzzsupport.h"

#include "app/linkpresenter.h"
#include "app/mainmodel.h"
#include "app/recorderfields.h"
#include "link/link.h"
#include "session/recorderstate.h"
#include "tests/support/fakeserialport.h"

#include <QCoreApplication>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kt {

namespace {
std::atomic<bool> g_warp{false};
std::atomic<std::int64_t> g_warpSeconds{0};

void fuzzMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}
} // namespace

// Replaces the C library's clock_gettime for the whole process (Qt's timers and QElapsedTimer read it).
// The real time comes from the system call, the warp is added to the monotonic clocks only: libFuzzer's own
// time limits use the wall clock and stay true.
extern "C" int clock_gettime(clockid_t clock, struct timespec* ts) {
    const long rc = syscall(SYS_clock_gettime, clock, ts);
    if (rc == 0 && g_warp.load(std::memory_order_relaxed) &&
        (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_MONOTONIC_RAW ||
         clock == CLOCK_BOOTTIME))
        ts->tv_sec += g_warpSeconds.fetch_add(1, std::memory_order_relaxed) + 1;
    return int(rc);
}

void initFuzzApplication(int* argc, char*** argv) {
    qInstallMessageHandler(fuzzMessageHandler);
    // The plain Unix event dispatcher: fewer clocks of its own than the GLib one.
    qputenv("QT_NO_GLIB", "1");
    static QCoreApplication app(*argc, *argv);
}

void enableClockWarp() {
    g_warp = true;
}

QString utf16Of(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "contract broken: %s\n", what);
        std::abort();
    }
}

CommandBench::CommandBench()
    : model(std::make_unique<MainModel>())
    , recorder(std::make_unique<RecorderState>())
    , recorderFields(std::make_unique<RecorderFields>(*model, *recorder))
    , port(std::make_unique<FakeSerialPort>())
    , link(std::make_unique<Link>(*port))
    , linkView(std::make_unique<LinkPresenter>(*model, *link)) {
    require(port->open(nullptr), "the fake port opens");
}

CommandBench::~CommandBench() = default;

const QTemporaryDir& fuzzProgramDir() {
    static const QTemporaryDir dir;
    return dir;
}

} // namespace kt
